#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class BrowserState;

// One node of the browser's tree. Holds a name only; every attribute is read
// from the browser listing by the node's full path. Children are found on
// first request and kept once there is at least one; folders come before
// files at every level, each group ordered by the browser's sort column.
class FileSystemItem
{
public:
    using List = std::vector<std::unique_ptr<FileSystemItem>>;

    // initWithPath:parent:
    FileSystemItem(BrowserState *state, const QString &path, FileSystemItem *parent, int row = 0);

    // The ordered root level for these listing keys: folders, then files.
    static List rootItemWithArr(BrowserState *state, const QStringList &keys);

    QString relativePath() const { return m_relativePath; }
    QString rootPath() const { return m_rootPath; }
    void setRootPath(const QString &path) { m_rootPath = path; }
    FileSystemItem *parent() const { return m_parent; }
    // Position among the parent's children (or among the root nodes).
    int row() const { return m_row; }

    // The listing key of the node.
    QString fullPath() const;
    // The last component of fullPath: what the Name column shows.
    QString displayName() const;

    // Null when the node has no children (asking again scans again).
    const List *children();
    int numberOfChildren();
    FileSystemItem *childAtIndex(int index);
    // The record was a folder or an archive that opens inline when the node
    // was made (the tree is rebuilt whenever the listing is replaced).
    bool isDir() const { return m_isDir; }
    bool isExpandable() const { return m_expandable; }
    // Whether children were built and kept.
    bool hasBuiltChildren() const { return m_childrenBuilt; }
    // Drops the kept children, so that the next request finds them anew.
    void forgetChildren();

    // Orders texts (names below parentPath, or listing keys when parentPath
    // is empty) in place by the state's sort column and direction.
    static void reSort(BrowserState &state, QStringList &texts, const QString &parentPath);
    QString getTypeFromFile(const QString &key) const;
    // The order reSort would give, as positions into texts.
    static std::vector<int> sortOrder(BrowserState &state, const QStringList &texts,
                                      const QString &parentPath);

private:
    BrowserState *m_state;
    QString m_rootPath;
    QString m_relativePath;
    // Root nodes: the key itself; children: parent key + "/" + name, kept so
    // that the join happens once.
    QString m_fullPath;
    FileSystemItem *m_parent;
    int m_row;
    bool m_isDir = false;
    bool m_expandable = false;
    List m_children;
    bool m_childrenBuilt = false;
};
