#pragma once

#include "archive/ArchiveDelegate.h"
#include "archive/ArchiveReader.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

// Shared helpers of the archive tests: source trees, archives made with the
// real 7-Zip program and libarchive's writer, tree snapshots and a delegate
// that records what the library asked.
namespace ArchiveTest
{

QString sevenZip(); // the build's resources folder link to 7-Zip

// A fixed date with even seconds (zip keeps two-second precision).
QDateTime sourceDate();

// Writes a small tree into folder: text files at several depths, an empty
// folder and one larger file, all dated sourceDate().
void makeSourceTree(const QString &folder, qint64 largeFileSize = 300 * 1024);

// Runs 7-Zip "a" in sourceFolder with the extra switches (e.g. "-mem=AES256").
// A non-empty password is typed on standard input ("-p" alone makes the
// program ask for it). Returns false with the program's output on failure.
bool sevenZipAdd(const QString &archive, const QString &sourceFolder, const QStringList &switches,
                 const QString &password = QString(), QString *output = nullptr);

// Writes sourceFolder with libarchive's writer: format "ustar"/"pax"/"iso9660",
// filter "gzip"/"xz"/"zstd"/"" .
bool libarchiveWrite(const QString &archive, const QString &sourceFolder, const QString &format,
                     const QString &filter);

struct Item {
    QString type; // "file", "dir", "link", "other"
    qint64 size = 0;
    QByteArray content; // files: content; links: target
    QDateTime mtime;
    quint32 mode = 0;
};
// Every item below folder, keyed by relative path ("a/b.txt").
QMap<QString, Item> snapshot(const QString &folder);

struct Result {
    ArchiveEntry entry;
    QString path;
    int error = 0;
    QString detail;
};

class RecordingDelegate : public ArchiveDelegate
{
public:
    QStringList passwords;  // handed out one per request, in order
    QString encodingAnswer; // empty: the library's guess
    bool refuseEncoding = false;
    qint64 stopAfterBytes = -1; // stop once this much entry data was reported
    bool stopAtNextBlock = false;

    int passwordRequests = 0;
    QList<UndecodableName> undecodable;
    QList<Result> results;
    int progressCalls = 0;
    qint64 bytesSeen = 0;
    bool stopped = false;

    bool shouldStop() override;
    QString encodingNameForUndecodableName(const UndecodableName &name) override;
    void passwordNeeded(ArchiveReader &reader) override;
    void progress(const ArchiveEntry &entry, qint64 entryBytesDone, qint64 entrySize,
                  qint64 totalDone, qint64 totalSize) override;
    bool entryResult(const ArchiveEntry &entry, const QString &path, int error,
                     const QString &detail) override;

    QList<Result> failures() const;
};

} // namespace ArchiveTest
