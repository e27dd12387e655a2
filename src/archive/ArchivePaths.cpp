/*
 * File helpers used around extraction: picking a free name, moving results into place without
 * replacing anything, and deleting trees. Every existence and type check uses lstat, so a symbolic
 * link is handled as an entry of its own and never followed. move tries an atomic no-replace
 * rename first and falls back to copyTree followed by remove when source and target lie on
 * different file systems.
 */
#include "archive/ArchivePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// lstat makes a dangling link count as existing.
bool existsNoFollow(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Recursive copy that recreates links as links with the same target text and folders with their
// permission bits; it stops at the first failure and leaves what it has copied for the caller to
// remove.
bool copyTree(const QString &from, const QString &to, QString *error)
{
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    struct stat st;
    if (::lstat(src.constData(), &st) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (S_ISLNK(st.st_mode)) {
        // st_size of a link is the length of its target; readlink adds no terminator, so left(n)
        // cuts to the bytes it wrote.
        QByteArray target(st.st_size + 1, '\0');
        const ssize_t n = ::readlink(src.constData(), target.data(), target.size());
        if (n < 0 || ::symlink(target.left(n).constData(), dst.constData()) != 0) {
            if (error)
                *error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        return true;
    }
    if (S_ISDIR(st.st_mode)) {
        // Masking with 0777 drops set-id and sticky bits from the new folder.
        if (::mkdir(dst.constData(), st.st_mode & 0777) != 0) {
            if (error)
                *error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        const QStringList names = QDir(from).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                       QDir::Hidden | QDir::System);
        for (const QString &name : names)
            if (!copyTree(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name, error))
                return false;
        return true;
    }
    if (!QFile::copy(from, to)) {
        if (error)
            *error = QStringLiteral("could not copy %1").arg(from);
        return false;
    }
    return true;
}
} // namespace

QString ArchivePaths::uniquePath(const QString &wanted)
{
    if (!existsNoFollow(wanted))
        return wanted;
    const QFileInfo info(wanted);
    const QString folder = info.path();
    const QString name = info.fileName();
    QString stem = name;
    QString extension;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // Folders keep their whole name as stem, and dot > 0 keeps a name such as ".config" whole;
    // "/d/report.tar.gz" taken gives "/d/report.tar 2.gz".
    if (dot > 0 && !info.isDir()) {
        stem = name.left(dot);
        extension = name.mid(dot);
    }
    // Counting starts at 2 and has no upper bound; it ends at the first free name.
    for (int n = 2;; ++n) {
        const QString candidate =
            folder + QLatin1Char('/') + stem + QLatin1Char(' ') + QString::number(n) + extension;
        if (!existsNoFollow(candidate))
            return candidate;
    }
}

bool ArchivePaths::move(const QString &from, const QString &to, QString *error)
{
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    // RENAME_NOREPLACE makes the existence check and the rename one step.
    if (::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0)
        return true;
    const int err = errno;
    // Only EXDEV (another file system), EINVAL and ENOSYS (flag or call not supported) lead to a
    // fallback; every other error, EEXIST included, is final.
    if (err != EXDEV && err != EINVAL && err != ENOSYS) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(err));
        return false;
    }
    if (existsNoFollow(to)) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(EEXIST));
        return false;
    }
    if (err != EXDEV) {
        // The file system cannot rename without replacing; nothing is at to.
        if (::rename(src.constData(), dst.constData()) == 0)
            return true;
        // A plain rename can still meet EXDEV, which then falls through to the copy.
        if (errno != EXDEV) {
            if (error)
                *error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
    }
    // A failed copy is removed again so nothing half-copied stays at to; the source goes only
    // after a complete copy.
    if (!copyTree(from, to, error)) {
        remove(to);
        return false;
    }
    // The move reports failure when the source cannot be fully removed, even though to is
    // complete.
    return remove(from);
}

bool ArchivePaths::remove(const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    struct stat st;
    // A missing path counts as removed; any other lstat error is a failure.
    if (::lstat(p.constData(), &st) != 0)
        return errno == ENOENT;
    if (S_ISDIR(st.st_mode)) {
        // Folders we made read-only (restored permissions) must be opened up
        // before their contents can go.
        ::chmod(p.constData(), (st.st_mode & 0777) | 0700);
        QDir dir(path);
        const QStringList names =
            dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        // Results inside are not checked; anything left makes rmdir fail, and that is what the
        // call returns.
        for (const QString &name : names)
            remove(path + QLatin1Char('/') + name);
        return ::rmdir(p.constData()) == 0;
    }
    // unlink removes a link itself, never what it points to.
    return ::unlink(p.constData()) == 0;
}
