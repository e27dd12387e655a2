#pragma once

#include "browser/FileSystemItem.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <functional>

class BrowserState;

// Serves the browser's FileSystemItem nodes to a QTreeView: columns "Name",
// "Size", "Date" and "Type", the node's key under FullPathRole. Nodes are
// plain objects owned here (roots) and by their parents (children).
class ArchiveTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Column { NameColumn, SizeColumn, DateColumn, TypeColumn, ColumnCount };
    enum Role { FullPathRole = Qt::UserRole + 1, IsDirRole };

    // The format that marks drag data made by mimeData's writeItems hook.
    static constexpr const char *ownDragFormat = "application/x-vexna-browser-entries";

    explicit ArchiveTreeModel(BrowserState *state, QObject *parent = nullptr);
    ~ArchiveTreeModel() override;

    // The column identifiers, by column.
    static QString columnIdentifier(int column);

    // Replaces the root level (a reset of the whole tree).
    void setRootItems(FileSystemItem::List roots);
    void clear() { setRootItems({}); }
    const FileSystemItem::List &rootItems() const { return m_roots; }
    // Runs merge, which adds newChildCount children below the node to the
    // listing (a nested archive merged in), telling views about the new rows.
    // Returns false when the node already had rows and the whole tree was
    // reset instead.
    bool mergeChildren(FileSystemItem *node, int newChildCount, const std::function<void()> &merge);
    // Reports that every row's values may have changed (not the structure).
    void refreshValues();

    FileSystemItem *itemForIndex(const QModelIndex &index) const;
    QModelIndex indexForItem(FileSystemItem *item, int column = 0) const;
    // The node with this key (its ancestors' children are found on the way).
    QModelIndex indexForPath(const QString &fullPath) const;

    // "Today HH:mm", "Yestoday HH:mm" or "yyyy-MM-dd HH:mm" relative to now.
    static QString dateText(const QDateTime &date, const QDateTime &now);
    // For tests and screenshots: the time "today" is judged by.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

    // Set by the window controller: drop validation and acceptance on the
    // target node (null for the root level) and the proposed child index.
    std::function<bool(FileSystemItem *, int)> validateDrop;
    std::function<bool(const QMimeData *, FileSystemItem *, int)> acceptDrop;
    // Called when a drag starts with the dragged nodes; returns the data.
    std::function<QMimeData *(const QList<FileSystemItem *> &)> writeItems;

private:
    QIcon iconFor(const QString &key, bool isDir) const;

    BrowserState *m_state;
    FileSystemItem::List m_roots;
    std::function<QDateTime()> m_clock;
    mutable QHash<QString, QIcon> m_icons;
};
