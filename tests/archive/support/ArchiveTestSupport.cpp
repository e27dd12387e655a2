/*
 * Helpers for archive tests. makeSourceTree builds a fixed file tree with fixed timestamps.
 * sevenZipAdd (through the binary returned by sevenZip) and libarchiveWrite turn a folder into an
 * archive. snapshot records a folder's entries so that two trees can be compared as maps.
 * RecordingDelegate logs the callbacks made by the code under test and can be set up in advance to
 * stop, refuse an encoding, or hand out passwords in order.
 */
#include "support/ArchiveTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ArchiveTest
{

QString sevenZip()
{
    return QStringLiteral(VEXNA_TEST_RESOURCES "/vexna");
}

QDateTime sourceDate()
{
    // Whole seconds in UTC, so it compares exactly with the st_mtime seconds that snapshot reads
    // back.
    return QDateTime(QDate(2021, 3, 4), QTime(5, 6, 8), Qt::UTC);
}

static void setDate(const QString &path, const QDateTime &date)
{
    // Access and modification times are both set to the date with zero nanoseconds.
    // AT_SYMLINK_NOFOLLOW dates a link itself, not its target.
    const timespec t{date.toSecsSinceEpoch(), 0};
    const timespec times[2] = {t, t};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

// Creates a nested folder, an empty folder, a name with spaces and parentheses, and large.txt of
// exactly largeFileSize bytes.
void makeSourceTree(const QString &folder, qint64 largeFileSize)
{
    QDir dir(folder);
    dir.mkpath(QStringLiteral("docs/deep/er"));
    dir.mkpath(QStringLiteral("empty"));
    auto write = [&](const QString &name, const QByteArray &data) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(data);
    };
    write(QStringLiteral("readme.txt"), "Read me first.\n");
    write(QStringLiteral("docs/a.txt"), QByteArray("alpha\n").repeated(100));
    write(QStringLiteral("docs/deep/er/b.txt"), "bravo\n");
    write(QStringLiteral("docs/name with spaces (1).txt"), "spaces\n");
    QByteArray large;
    large.reserve(largeFileSize);
    // A fixed seed gives the same bytes on every run: lowercase letters with a newline now and
    // then.
    quint32 x = 12345;
    while (large.size() < largeFileSize) {
        x = x * 1103515245u + 12345u;
        large.append(char('a' + (x >> 16) % 26));
        if ((x >> 8) % 61 == 0)
            large.append('\n');
    }
    // A step can append a letter and a newline, overshooting by one byte, so the data is cut back
    // to the exact size.
    large.truncate(largeFileSize);
    write(QStringLiteral("large.txt"), large);
    // Dates last, deepest first, so folders keep theirs.
    QStringList all;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        all.append(it.next());
    // Writing inside a folder changes its time, so dates come after all writes, deepest paths
    // first by slash count. E.g. docs/deep/er/b.txt, then docs/deep/er, then docs.
    std::sort(all.begin(), all.end(), [](const QString &a, const QString &b) {
        return a.count(QLatin1Char('/')) > b.count(QLatin1Char('/'));
    });
    for (const QString &p : all)
        setDate(p, sourceDate());
}

bool sevenZipAdd(const QString &archive, const QString &sourceFolder, const QStringList &switches,
                 const QString &password, QString *output)
{
    QProcess p;
    p.setWorkingDirectory(sourceFolder);
    // Runs "a" inside sourceFolder and adds ".", so stored names are relative. Caller switches go
    // before the password switch and "--".
    QStringList args = {QStringLiteral("a"), QStringLiteral("-bso0"), QStringLiteral("-bsp0")};
    args += switches;
    if (!password.isEmpty())
        args << QStringLiteral("-p");
    // "--" stops an archive path that begins with "-" from being read as a switch.
    args << QStringLiteral("--") << archive << QStringLiteral(".");
    p.start(sevenZip(), args);
    if (!p.waitForStarted())
        return false;
    if (!password.isEmpty())
        p.write((password + QLatin1Char('\n') + password + QLatin1Char('\n')).toUtf8());
    p.closeWriteChannel();
    // Waits up to 60 s. Output is stdout followed by stderr, and success needs a normal exit with
    // code 0.
    p.waitForFinished(60000);
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool libarchiveWrite(const QString &archivePath, const QString &sourceFolder, const QString &format,
                     const QString &filter)
{
    struct archive *a = archive_write_new();
    // format and filter use libarchive's names; an empty filter adds no compression.
    if (archive_write_set_format_by_name(a, format.toUtf8().constData()) != ARCHIVE_OK)
        return false;
    if (!filter.isEmpty() &&
        archive_write_add_filter_by_name(a, filter.toUtf8().constData()) != ARCHIVE_OK)
        return false;
    if (format == QLatin1String("iso9660"))
        archive_write_set_format_option(a, "iso9660", "rockridge", "1");
    if (archive_write_open_filename(a, QFile::encodeName(archivePath).constData()) != ARCHIVE_OK)
        return false;
    QDirIterator it(sourceFolder,
                    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext())
        paths.append(it.next());
    // Sorting fixes the entry order and places each folder before its contents, since a prefix
    // sorts first.
    paths.sort();
    bool ok = true;
    for (const QString &path : std::as_const(paths)) {
        const QString rel = QDir(sourceFolder).relativeFilePath(path);
        struct stat st;
        ::lstat(QFile::encodeName(path).constData(), &st);
        struct archive_entry *e = archive_entry_new();
        archive_entry_copy_stat(e, &st);
        archive_entry_set_pathname_utf8(e, rel.toUtf8().constData());
        if (S_ISLNK(st.st_mode)) {
            char buf[4096];
            const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buf, sizeof buf - 1);
            // readlink does not add a terminator, so one is written after the n bytes read.
            buf[n > 0 ? n : 0] = 0;
            archive_entry_copy_symlink(e, buf);
            archive_entry_set_size(e, 0);
        }
        // Failures are collected in ok while the loop goes on, so the archive is still closed and
        // freed.
        ok = ok && archive_write_header(a, e) == ARCHIVE_OK;
        if (S_ISREG(st.st_mode)) {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            const QByteArray data = f.readAll();
            ok = ok && archive_write_data(a, data.constData(), data.size()) == data.size();
        }
        archive_entry_free(e);
    }
    // close runs even after an earlier failure, and its result joins ok.
    ok = archive_write_close(a) == ARCHIVE_OK && ok;
    archive_write_free(a);
    return ok;
}

// Keys are paths relative to folder, and QMap keeps them sorted, so comparing two snapshots
// compares the trees. Entries lstat cannot read are skipped.
QMap<QString, Item> snapshot(const QString &folder)
{
    QMap<QString, Item> items;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        Item item;
        item.mtime = QDateTime::fromSecsSinceEpoch(st.st_mtime, Qt::UTC);
        // Keeps permission, setuid, setgid and sticky bits and drops the file-type bits.
        item.mode = st.st_mode & 07777;
        if (S_ISLNK(st.st_mode)) {
            item.type = QStringLiteral("link");
            char buf[4096];
            const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buf, sizeof buf);
            // A link's content is its target text; directories get no content or size.
            item.content = QByteArray(buf, n > 0 ? n : 0);
        } else if (S_ISDIR(st.st_mode)) {
            item.type = QStringLiteral("dir");
        } else if (S_ISREG(st.st_mode)) {
            item.type = QStringLiteral("file");
            item.size = st.st_size;
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                item.content = f.readAll();
        } else {
            item.type = QStringLiteral("other");
        }
        items.insert(QDir(folder).relativeFilePath(path), item);
    }
    return items;
}

bool RecordingDelegate::shouldStop()
{
    // Set by refuseEncoding or by reaching stopAfterBytes.
    return stopped;
}

// Every undecodable name is recorded. With refuseEncoding set it stops and answers empty;
// otherwise it answers encodingAnswer, or the name's own guess when that is empty.
QString RecordingDelegate::encodingNameForUndecodableName(const UndecodableName &name)
{
    undecodable.append(name);
    if (refuseEncoding) {
        stopped = true;
        return QString();
    }
    return encodingAnswer.isEmpty() ? name.guessedEncoding() : encodingAnswer;
}

void RecordingDelegate::passwordNeeded(ArchiveReader &reader)
{
    // Passwords are handed out in list order, one per request. The counter keeps rising after the
    // list runs out, so extra requests can be counted while no password is set for them.
    if (passwordRequests < passwords.size())
        reader.setPassword(passwords.at(passwordRequests));
    ++passwordRequests;
}

void RecordingDelegate::progress(const ArchiveEntry &, qint64 entryBytesDone, qint64, qint64,
                                 qint64)
{
    // Only entryBytesDone is used; the largest value seen is kept, and a negative stopAfterBytes
    // never stops.
    ++progressCalls;
    bytesSeen = qMax(bytesSeen, entryBytesDone);
    if (stopAfterBytes >= 0 && entryBytesDone >= stopAfterBytes)
        stopped = true;
}

bool RecordingDelegate::entryResult(const ArchiveEntry &entry, const QString &path, int error,
                                    const QString &detail)
{
    // Every result is recorded in order, and the delegate always answers true.
    results.append({entry, path, error, detail});
    return true;
}

QList<Result> RecordingDelegate::failures() const
{
    QList<Result> out;
    // Keeps only results with a non-zero error, in their original order.
    for (const Result &r : results)
        if (r.error != 0)
            out.append(r);
    return out;
}

} // namespace ArchiveTest
