/*
 * Writes archive entries below one root folder using descriptor-relative system calls. openRoot
 * opens the root, and openFolder walks each path component with openat and O_NOFOLLOW, caching the
 * last non-root folder descriptor it reached. Each item is first made under a private name in its
 * parent folder, then renamed or linked to its final name. A file goes through beginFile, then
 * write, seek or setSize, then commitFile or abortFile; its state lives in m_fileFd, m_fileDir,
 * m_tempName and m_fileComponents, which createPrivately, finalName and endFile share. Folders are
 * recorded as they are made and get their modes and dates only in finish. Each failure returns an
 * ArchiveError code, and its text is kept for lastDetail.
 */
#include "archive/SafeWriter.h"

#include "archive/ArchiveError.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// umask cannot be read without setting it, so this sets a placeholder and restores the old value
// at once. The result is computed once per process, so a later umask change is not seen.
mode_t currentUmask()
{
    static const mode_t mask = [] {
        const mode_t m = ::umask(022);
        ::umask(m);
        return m;
    }();
    return mask;
}

QString errnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// Produces the timespec that futimens and utimensat take; an invalid date becomes UTIME_OMIT,
// which leaves that time unchanged.
timespec toTimespec(const QDateTime &time)
{
    timespec ts;
    if (!time.isValid()) {
        ts.tv_sec = 0;
        ts.tv_nsec = UTIME_OMIT;
        return ts;
    }
    // Integer division truncates toward zero, so dates before 1970 give a negative remainder:
    // -1500 ms becomes sec -1, nsec -500000000, and the check below turns that into sec -2, nsec
    // 500000000.
    const qint64 ms = time.toMSecsSinceEpoch();
    ts.tv_sec = ms / 1000;
    ts.tv_nsec = (ms % 1000) * 1000000;
    if (ts.tv_nsec < 0) {
        ts.tv_sec -= 1;
        ts.tv_nsec += 1000000000;
    }
    return ts;
}

// Builds the n-th conflict name by putting " n" before the last extension: ("report.txt", 2) gives
// "report 2.txt". A folder, or a name whose only dot is its first character, gets the number at
// the end: "docs 2", ".profile 2".
QByteArray numbered(const QByteArray &name, int n, bool isDir)
{
    QByteArray stem = name;
    QByteArray extension;
    const int dot = name.lastIndexOf('.');
    if (dot > 0 && !isDir) {
        stem = name.left(dot);
        extension = name.mid(dot);
    }
    return stem + ' ' + QByteArray::number(n) + extension;
}

// Shared by every writer in the process, so private names from concurrent writers do not repeat.
std::atomic<unsigned> tempCounter{0};
} // namespace

// Any unfinished file is dropped first, which removes its private name, before the cached folder
// descriptor and the root are closed.
SafeWriter::~SafeWriter()
{
    abortFile();
    if (m_cachedFd >= 0)
        ::close(m_cachedFd);
    if (m_root >= 0)
        ::close(m_root);
}

// Keeps the detail for lastDetail and passes the code through, so callers can write return
// fail(...).
int SafeWriter::fail(int code, const QString &detail)
{
    m_detail = detail;
    return code;
}

int SafeWriter::openRoot(const QString &folder)
{
    m_rootPath = QDir::cleanPath(folder);
    if (!QDir().mkpath(m_rootPath))
        return fail(ArchiveError::DestinationError, m_rootPath);
    // Every later call resolves relative to this descriptor, so moving or replacing the root path
    // afterwards does not change where entries land.
    m_root = ::open(QFile::encodeName(m_rootPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_root < 0)
        return fail(ArchiveError::DestinationError, errnoText(errno));
    return ArchiveError::NoError;
}

// Builds a textual path for reporting only; nothing is opened through it.
QString SafeWriter::pathOf(const QStringList &components) const
{
    return components.isEmpty() ? m_rootPath
                                : m_rootPath + QLatin1Char('/') + components.join(QLatin1Char('/'));
}

int SafeWriter::splitPath(const QString &name, QStringList *components)
{
    components->clear();
    if (name.startsWith(QLatin1Char('/')))
        return ArchiveError::UnsafePath;
    const QStringList parts = name.split(QLatin1Char('/'));
    // "a/./b//c" gives [a, b, c]. ".." is rejected outright rather than resolved. A component with
    // an embedded NUL is rejected, because the encoded name would be cut short at the NUL when
    // passed to the system calls.
    for (const QString &part : parts) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..") || part.contains(QChar(0)))
            return ArchiveError::UnsafePath;
        components->append(part);
    }
    return ArchiveError::NoError;
}

bool SafeWriter::isSafeLinkTarget(const QStringList &components, const QString &target)
{
    // An empty component list is the root itself, which cannot be replaced by a link.
    if (target.isEmpty() || target.startsWith(QLatin1Char('/')) || components.isEmpty())
        return false;
    int up = 0;
    bool down = false;
    for (const QString &part : target.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            // After a name, ".." would climb out of whatever that name (maybe
            // itself a link) leads to; only leading ".." can be counted.
            if (down)
                return false;
            ++up;
        } else {
            down = true;
        }
    }
    // The link's own name is not a folder it can climb out of. A link at a/b/link (3 components)
    // may start with at most two "..": "../../x" passes and "../../../x" fails. A top-level link
    // may not use ".." at all.
    return up <= components.size() - 1;
}

int SafeWriter::openFolder(const QStringList &components, bool create, int *error)
{
    // Consecutive entries in one folder reuse a single descriptor instead of reopening each
    // component.
    if (m_cachedFd >= 0 && components == m_cachedComponents)
        return m_cachedFd;
    int fd = m_root;
    for (const QString &component : components) {
        const QByteArray name = QFile::encodeName(component);
        // O_NOFOLLOW makes the open fail on a symbolic link at any level instead of following it.
        int next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT && create) {
            // EEXIST is tolerated because the folder may appear between the failed open and
            // mkdirat; the reopen below then decides.
            if (::mkdirat(fd, name.constData(), 0777 & ~currentUmask()) != 0 && errno != EEXIST) {
                *error = fail(ArchiveError::WriteError, errnoText(errno));
                if (fd != m_root)
                    ::close(fd);
                return -1;
            }
            next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (next < 0) {
            // errno is saved because fstatat may overwrite it. fstatat without following
            // distinguishes a link in the way, reported as WriteThroughLink with the component
            // name, from other failures.
            const int err = errno;
            struct stat st;
            if (::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(st.st_mode))
                *error = fail(ArchiveError::WriteThroughLink, component);
            else
                *error = fail(ArchiveError::WriteError,
                              component + QLatin1String(": ") + errnoText(err));
            if (fd != m_root)
                ::close(fd);
            return -1;
        }
        // Each intermediate descriptor is closed once the next one is open, so the walk holds at
        // most two at a time and never closes the root.
        if (fd != m_root)
            ::close(fd);
        fd = next;
    }
    if (fd == m_root) {
        // The root is never cached; callers treat the result as borrowed.
        return m_root;
    }
    // Only one folder is cached. Replacing it closes the previous descriptor, so a descriptor
    // returned earlier is invalid after a call with other components.
    if (m_cachedFd >= 0)
        ::close(m_cachedFd);
    m_cachedFd = fd;
    m_cachedComponents = components;
    return fd;
}

int SafeWriter::makeDirectory(const QStringList &components, quint32 mode, const QDateTime &mtime)
{
    // An empty list is the root, which openRoot has already made.
    if (components.isEmpty())
        return ArchiveError::NoError;
    int error = 0;
    if (openFolder(components, true, &error) < 0)
        return error;
    // Mode and date are only recorded here; finish applies them once the folder's contents are in
    // place.
    m_folders.append({components, mode, mtime});
    return ArchiveError::NoError;
}

int SafeWriter::beginFile(const QStringList &components)
{
    // Discards a file left unfinished by an earlier call.
    abortFile();
    if (components.isEmpty())
        return fail(ArchiveError::UnsafePath, QString());
    int error = 0;
    const int dir = openFolder(components.mid(0, components.size() - 1), true, &error);
    if (dir < 0)
        return error;
    m_fileComponents = components;
    // A file without a name until it is complete: nothing half-written is
    // ever visible, even after a crash, and naming it costs one operation.
    static const bool procAvailable = ::access("/proc/self/fd", X_OK) == 0;
    if (procAvailable) {
        // A filesystem without O_TMPFILE support makes this fail, and the code falls back to an
        // exclusively created, hidden private name.
        m_fileFd = ::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (m_fileFd >= 0) {
            m_tempName.clear();
            // A duplicate is kept because the cached descriptor dir may be closed by a later
            // openFolder call before the file is committed.
            m_fileDir = ::dup(dir);
            return ArchiveError::NoError;
        }
    }
    const int result = createPrivately([&](const QByteArray &name) {
        m_fileFd = ::openat(dir, name.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        return m_fileFd >= 0;
    });
    if (result == ArchiveError::NoError)
        m_fileDir = ::dup(dir);
    return result;
}

int SafeWriter::createPrivately(const std::function<bool(const QByteArray &name)> &create)
{
    // Names combine the process id with the shared counter. Only EEXIST loops to the next counter
    // value, which relies on create leaving errno set when it fails.
    for (;;) {
        m_tempName = ".vexna-part-" + QByteArray::number(::getpid()) + '-' +
                     QByteArray::number(tempCounter++);
        if (create(m_tempName))
            return ArchiveError::NoError;
        if (errno != EEXIST) {
            const int err = errno;
            // Cleared so that abortFile does not unlink a name that was never created.
            m_tempName.clear();
            return fail(ArchiveError::WriteError, errnoText(err));
        }
    }
}

int SafeWriter::placePrivateItem(int dir, const QStringList &components, QString *writtenPath)
{
    // Used once a symbolic link, hard link or adopted file already exists under m_tempName in dir;
    // it is duplicated for the same reason as in beginFile.
    m_fileDir = ::dup(dir);
    m_fileComponents = components;
    QByteArray name;
    const int result = finalName(m_fileDir, components.last(), false, &name);
    return endFile(result, name, writtenPath);
}

int SafeWriter::endFile(int result, const QByteArray &name, QString *writtenPath)
{
    if (result != ArchiveError::NoError) {
        abortFile();
        return result;
    }
    // Clearing the private name before abortFile can run keeps the item, now under its final name,
    // from being unlinked.
    m_tempName.clear();
    ::close(m_fileDir);
    m_fileDir = -1;
    if (writtenPath) {
        QStringList c = m_fileComponents;
        // Reports the name actually chosen, such as "report 2.txt" after a conflict.
        c.last() = QFile::decodeName(name);
        *writtenPath = pathOf(c);
    }
    return ArchiveError::NoError;
}

int SafeWriter::nameAnonymousFile(QByteArray *name)
{
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(m_fileFd);
    const QByteArray base = QFile::encodeName(m_fileComponents.last());
    // linkat with AT_SYMLINK_FOLLOW on /proc/self/fd/N gives the unnamed file a name. linkat fails
    // with EEXIST rather than replacing, so conflicts are handled below.
    auto link = [&](const QByteArray &target) {
        return ::linkat(AT_FDCWD, proc.constData(), m_fileDir, target.constData(),
                        AT_SYMLINK_FOLLOW) == 0;
    };
    if (m_renameOnConflict) {
        // Tries the plain name first, then "name 2", "name 3" and so on; the first free one wins.
        for (int n = 1;; ++n) {
            const QByteArray candidate = n == 1 ? base : numbered(base, n, false);
            if (link(candidate)) {
                *name = candidate;
                return ArchiveError::NoError;
            }
            if (errno != EEXIST)
                return fail(ArchiveError::WriteError, errnoText(errno));
        }
    }
    if (link(base)) {
        *name = base;
        return ArchiveError::NoError;
    }
    if (errno != EEXIST)
        return fail(ArchiveError::WriteError, errnoText(errno));
    // Something is there: name the file privately, then replace it (a link
    // there is replaced, never followed; a folder is kept).
    const int result = createPrivately(link);
    if (result != ArchiveError::NoError)
        return result;
    // The file now has a private name, and finalName renames it over the existing entry.
    return finalName(m_fileDir, m_fileComponents.last(), false, name);
}

int SafeWriter::write(const char *data, size_t size)
{
    // write may accept fewer bytes than asked, so the rest is retried; EINTR is retried without
    // advancing.
    while (size > 0) {
        const ssize_t n = ::write(m_fileFd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(ArchiveError::WriteError, errnoText(errno));
        }
        data += n;
        size -= size_t(n);
    }
    return ArchiveError::NoError;
}

int SafeWriter::seek(qint64 offset)
{
    if (::lseek(m_fileFd, offset, SEEK_SET) < 0)
        return fail(ArchiveError::WriteError, errnoText(errno));
    return ArchiveError::NoError;
}

int SafeWriter::setSize(qint64 size)
{
    if (::ftruncate(m_fileFd, size) != 0)
        return fail(ArchiveError::WriteError, errnoText(errno));
    return ArchiveError::NoError;
}

int SafeWriter::finalName(int dirfd, const QString &wanted, bool isDir, QByteArray *name)
{
    // Moves the temporary name into place: beside what exists when renaming
    // on conflict, else replacing it (a link there is replaced, never followed).
    const QByteArray base = QFile::encodeName(wanted);
    if (m_renameOnConflict) {
        for (int n = 1;; ++n) {
            const QByteArray candidate = n == 1 ? base : numbered(base, n, isDir);
            // RENAME_NOREPLACE makes the existence check and the rename one step, so an entry
            // created in the meantime is not overwritten.
            if (::renameat2(dirfd, m_tempName.constData(), dirfd, candidate.constData(),
                            RENAME_NOREPLACE) == 0) {
                *name = candidate;
                return ArchiveError::NoError;
            }
            if (errno != EEXIST)
                return fail(ArchiveError::WriteError, errnoText(errno));
        }
    }
    struct stat st;
    // In replace mode an existing folder is kept: the entry fails with an EISDIR message that
    // names it.
    if (::fstatat(dirfd, base.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
        return fail(ArchiveError::WriteError, wanted + QLatin1String(": ") + errnoText(EISDIR));
    if (::renameat(dirfd, m_tempName.constData(), dirfd, base.constData()) != 0)
        return fail(ArchiveError::WriteError, errnoText(errno));
    *name = base;
    return ArchiveError::NoError;
}

int SafeWriter::commitFile(quint32 mode, const QDateTime &mtime, QString *writtenPath)
{
    if (m_fileFd < 0)
        return fail(ArchiveError::WriteError, QString());
    // Uses the archive's permission bits when restoring them and they are non-zero: mode 0100755
    // gives 0755. Otherwise it uses the default for a new file: 0666 under umask 022 gives 0644.
    // The file was created 0600, so fchmod is needed either way.
    const mode_t perms =
        (m_restorePermissions && (mode & 0777)) ? (mode & 0777) : (0666 & ~currentUmask());
    ::fchmod(m_fileFd, perms);
    if (mtime.isValid()) {
        const timespec times[2] = {toTimespec(mtime), toTimespec(mtime)};
        ::futimens(m_fileFd, times);
    }
    QByteArray name;
    int result = ArchiveError::NoError;
    // An empty private name means the O_TMPFILE path, where the file is named through its
    // descriptor before it is closed.
    if (m_tempName.isEmpty()) {
        result = nameAnonymousFile(&name);
        ::close(m_fileFd);
        m_fileFd = -1;
    } else {
        const int fd = m_fileFd;
        m_fileFd = -1;
        // The result of close is checked because some filesystems report write failures only then;
        // abortFile then removes the partial file.
        if (::close(fd) != 0) {
            const int err = errno;
            abortFile();
            return fail(ArchiveError::WriteError, errnoText(err));
        }
        result = finalName(m_fileDir, m_fileComponents.last(), false, &name);
    }
    return endFile(result, name, writtenPath);
}

void SafeWriter::abortFile()
{
    if (m_fileFd >= 0) {
        ::close(m_fileFd);
        m_fileFd = -1;
    }
    if (m_fileDir >= 0) {
        // Only a named private file needs unlinking; an unnamed O_TMPFILE file disappears when its
        // descriptor closes.
        if (!m_tempName.isEmpty())
            ::unlinkat(m_fileDir, m_tempName.constData(), 0);
        ::close(m_fileDir);
        m_fileDir = -1;
    }
    m_tempName.clear();
}

int SafeWriter::makeSymlink(const QStringList &components, const QString &target,
                            const QDateTime &mtime, QString *writtenPath)
{
    // The target is checked before anything is created.
    if (!isSafeLinkTarget(components, target))
        return fail(ArchiveError::UnsafeLink, target);
    int error = 0;
    const int dir = openFolder(components.mid(0, components.size() - 1), true, &error);
    if (dir < 0)
        return error;
    const QByteArray linkTarget = QFile::encodeName(target);
    const int made = createPrivately([&](const QByteArray &name) {
        return ::symlinkat(linkTarget.constData(), dir, name.constData()) == 0;
    });
    if (made != ArchiveError::NoError)
        return made;
    if (mtime.isValid()) {
        // AT_SYMLINK_NOFOLLOW sets the link's own dates, not those of what it points to.
        const timespec times[2] = {toTimespec(mtime), toTimespec(mtime)};
        ::utimensat(dir, m_tempName.constData(), times, AT_SYMLINK_NOFOLLOW);
    }
    return placePrivateItem(dir, components, writtenPath);
}

int SafeWriter::makeHardLink(const QStringList &components, const QStringList &targetComponents,
                             QString *writtenPath)
{
    if (targetComponents.isEmpty() || components.isEmpty())
        return fail(ArchiveError::UnsafeLink, QString());
    int error = 0;
    const int targetDirBorrowed =
        openFolder(targetComponents.mid(0, targetComponents.size() - 1), false, &error);
    if (targetDirBorrowed < 0)
        return error;
    // The next openFolder call may replace the cached descriptor and close targetDirBorrowed, so a
    // private duplicate is held until linkat is done.
    const int targetDir = ::dup(targetDirBorrowed);
    const QByteArray targetName = QFile::encodeName(targetComponents.last());
    struct stat st;
    // Only regular files already written below the root can be linked to.
    if (::fstatat(targetDir, targetName.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode)) {
        ::close(targetDir);
        return fail(ArchiveError::UnsafeLink, targetComponents.join(QLatin1Char('/')));
    }
    const int dir = openFolder(components.mid(0, components.size() - 1), true, &error);
    if (dir < 0) {
        ::close(targetDir);
        return error;
    }
    const int made = createPrivately([&](const QByteArray &name) {
        // With flags 0, linkat does not follow a symbolic link at the target name; the S_ISREG
        // check above has already excluded one.
        return ::linkat(targetDir, targetName.constData(), dir, name.constData(), 0) == 0;
    });
    ::close(targetDir);
    if (made != ArchiveError::NoError)
        return made;
    return placePrivateItem(dir, components, writtenPath);
}

int SafeWriter::adoptFile(int srcDir, const QByteArray &srcName, const QStringList &components,
                          quint32 mode, const QDateTime &mtime, QString *writtenPath)
{
    if (components.isEmpty())
        return fail(ArchiveError::UnsafePath, QString());
    int error = 0;
    const int dir = openFolder(components.mid(0, components.size() - 1), true, &error);
    if (dir < 0)
        return error;
    const int made = createPrivately([&](const QByteArray &name) {
        // A rename cannot cross filesystems, so srcDir must be on the same filesystem as the
        // destination. NOREPLACE keeps an existing private name from being overwritten.
        return ::renameat2(srcDir, srcName.constData(), dir, name.constData(), RENAME_NOREPLACE) ==
               0;
    });
    if (made != ArchiveError::NoError)
        return made;
    // O_NOFOLLOW makes open fail on a symbolic link instead of changing what it points to. If open
    // fails, the item is still placed with the mode and date it already had.
    const int fd = ::openat(dir, m_tempName.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        const mode_t perms =
            (m_restorePermissions && (mode & 0777)) ? (mode & 0777) : (0666 & ~currentUmask());
        ::fchmod(fd, perms);
        if (mtime.isValid()) {
            const timespec times[2] = {toTimespec(mtime), toTimespec(mtime)};
            ::futimens(fd, times);
        }
        ::close(fd);
    }
    return placePrivateItem(dir, components, writtenPath);
}

void SafeWriter::finish()
{
    // Sorted by depth, deepest first. The sort is stable, so folders at the same depth keep the
    // order in which they were made.
    std::stable_sort(m_folders.begin(), m_folders.end(),
                     [](const FolderMeta &a, const FolderMeta &b) {
                         return a.components.size() > b.components.size();
                     });
    for (const FolderMeta &folder : std::as_const(m_folders)) {
        int error = 0;
        const int fd = openFolder(folder.components, false, &error);
        // A folder that can no longer be opened, because it was removed or replaced by a link, is
        // skipped.
        if (fd < 0)
            continue;
        // The owner keeps full access so the folder can still be moved into
        // place and removed by the extraction that made it.
        if (m_restorePermissions && (folder.mode & 0777))
            ::fchmod(fd, (folder.mode & 0777) | 0700);
        if (folder.mtime.isValid()) {
            const timespec times[2] = {toTimespec(folder.mtime), toTimespec(folder.mtime)};
            ::futimens(fd, times);
        }
    }
    m_folders.clear();
}
