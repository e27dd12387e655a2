#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One 7-Zip command line: the arguments (each one argument, no shell) and
// what is written to the program's standard input before it is closed.
// Passwords never appear among the arguments, where any local user could
// read them: the update commands (a, d, rn) get "-p" alone and read the
// password from standard input (twice, because a, d and rn on a 7z with
// encrypted names ask once to open it and once for the new header); the
// read commands (l, x) get no "-p" and are asked on standard input, while
// "-p" alone means the empty password and nothing is read.
struct SevenZipCommand {
    QStringList arguments;
    QByteArray standardInput;
};

// The options of a new archive, as the compression job reads them from the
// settings (and the password from the credential store).
struct CompressionOptions {
    qint64 threadCount = 0;       // countThreadOfCPUWhenCompressing
    qint64 modeOfCompression = 0; // 0 -> -mx1, 1 -> -mx5, other -> -mx9
    bool enableSplitToVolumes = false;
    double sizeOfVolume = 0; // megabytes
    bool enableSolidArchive = false;
    bool enablePasswordWhenArchiving = false;
    QString passwordOfCompression;
    bool enableEncryptedFileName = false;
    bool enableExcludeSystemHiddenFiles = false;
    QStringList systemHiddenNames; // the twelve patterns, in order
    bool copyCompression = false;  // shared domain: store as zip
};

// Builds the argument lists of every 7-Zip job, in the order the runners
// rely on. Names that 7-Zip would read as a switch ("-x"), a list file
// ("@x") or a wildcard ("a*.txt") are protected by "-spd" and "--", with
// the switches moved before them; any other list is exactly the plain one.
namespace SevenZipArguments
{

SevenZipCommand addFiles(const QString &archive, const QStringList &paths, const QString &password,
                         qint64 threads);
// pairs: old name, new name, old name, new name, ...
SevenZipCommand rename(const QString &archive, const QStringList &pairs, const QString &password,
                       qint64 threads);
// names: 7-Zip entry names without their leading "/".
SevenZipCommand deleteFiles(const QString &archive, const QStringList &names,
                            const QString &password, qint64 threads);
SevenZipCommand compressFiles(const QStringList &sources, const QString &temporaryArchive,
                              bool isDirectCompression, const CompressionOptions &options);
// names may carry a leading "/", which is dropped.
SevenZipCommand extractFiles(const QString &archive, const QStringList &names,
                             const QString &destination, const QString &password);
SevenZipCommand list(const QString &archive, const QString &password);

// "-v%.fk" figure: megabytes * 1000 * 1000 / 1024 in 32-bit float, rounded.
QString volumeSwitch(double sizeOfVolumeInMegabytes);
// Whether 7-Zip would read the name as something other than a literal name.
bool needsLiteralNames(const QStringList &names);

} // namespace SevenZipArguments
