#pragma once

#include <QByteArray>
#include <QDateTime>

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Writes entries below one root folder and nowhere else. Every folder on the
// way is opened relative to the one above it without following symbolic
// links, so neither a link in the archive nor one already present in the
// folder can redirect a write. File data goes to a hidden temporary name
// and is renamed into place only when complete. Internal to the library.
class SafeWriter
{
public:
    SafeWriter() = default;
    ~SafeWriter();
    SafeWriter(const SafeWriter &) = delete;
    SafeWriter &operator=(const SafeWriter &) = delete;

    // Creates folder (with parents) when missing. An error code or 0.
    int openRoot(const QString &folder);
    QString root() const { return m_rootPath; }

    void setRestorePermissions(bool on) { m_restorePermissions = on; }
    void setRenameOnConflict(bool on) { m_renameOnConflict = on; }

    // Splits an archive path into components; UnsafePath for absolute paths
    // and ".." components. "." and empty components are dropped, so an
    // empty list is the root itself.
    static int splitPath(const QString &name, QStringList *components);
    // Whether a symbolic link at components may point to target without
    // leaving the root (relative, leading ".." only, no deeper than the link).
    static bool isSafeLinkTarget(const QStringList &components, const QString &target);

    int makeDirectory(const QStringList &components, quint32 mode, const QDateTime &mtime);
    // A file being written: begin, write any number of times, then commit or abort.
    int beginFile(const QStringList &components);
    int write(const char *data, size_t size);
    // Seeks forward (sparse data): the hole stays zero.
    int seek(qint64 offset);
    // Makes the file this long (a hole at the end of sparse data).
    int setSize(qint64 size);
    int commitFile(quint32 mode, const QDateTime &mtime, QString *writtenPath);
    void abortFile();
    int makeSymlink(const QStringList &components, const QString &target, const QDateTime &mtime,
                    QString *writtenPath);
    int makeHardLink(const QStringList &components, const QStringList &targetComponents,
                     QString *writtenPath);
    // Moves a regular file out of another folder (srcDir, srcName) into
    // place, as if it had been written here.
    int adoptFile(int srcDir, const QByteArray &srcName, const QStringList &components,
                  quint32 mode, const QDateTime &mtime, QString *writtenPath);
    // A borrowed descriptor of the folder at components (see openFolder).
    int folderFd(const QStringList &components, bool create, int *error)
    {
        return openFolder(components, create, error);
    }
    // Gives folders their permissions and dates, deepest first (their dates
    // change while entries are added, so this comes last).
    void finish();

    QString lastDetail() const { return m_detail; }
    QString pathOf(const QStringList &components) const;

private:
    // An open descriptor of the folder at components, created when create is
    // set; -1 with *error set otherwise. The caller must not close it.
    int openFolder(const QStringList &components, bool create, int *error);
    int finalName(int dirfd, const QString &wanted, bool isDir, QByteArray *name);
    int nameAnonymousFile(QByteArray *name);
    // Calls create with fresh private names (kept in m_tempName) until it
    // succeeds; a failure other than "exists" is returned as a write error.
    int createPrivately(const std::function<bool(const QByteArray &name)> &create);
    // The item made privately in dir becomes the entry at components, under
    // its final name (see finalName), and the file state is cleared.
    int placePrivateItem(int dir, const QStringList &components, QString *writtenPath);
    // Ends the current file: on success names the written path, on failure
    // removes what was made.
    int endFile(int result, const QByteArray &name, QString *writtenPath);
    int fail(int code, const QString &detail);

    QString m_rootPath;
    int m_root = -1;
    bool m_restorePermissions = true;
    bool m_renameOnConflict = false;
    QString m_detail;

    QStringList m_cachedComponents;
    int m_cachedFd = -1;

    int m_fileFd = -1;
    int m_fileDir = -1;
    QByteArray m_tempName;
    QStringList m_fileComponents;

    struct FolderMeta {
        QStringList components;
        quint32 mode;
        QDateTime mtime;
    };
    QList<FolderMeta> m_folders;
};
