/*
 * Turns each 7-Zip job into an argument list and the bytes to write to the program's standard
 * input. Each builder collects its switches, then either assemble or the same test written inline
 * decides the order: names before the switches, or switches first and names after "-spd" and "--".
 * A password is never placed among the arguments. Update commands add a bare "-p" and send the
 * password on standard input. Extract and list use a bare "-p" only for an empty password.
 */
#include "compression/SevenZipArguments.h"

#include <QFileInfo>
#include <cmath>

namespace SevenZipArguments
{

namespace
{

QByteArray passwordLines(const QString &password, int times)
{
    // The newline ends each answer, and each copy answers one question, so "ab" twice gives
    // "ab\nab\n".
    QByteArray line = password.toUtf8() + '\n';
    return line.repeated(times);
}

QString threadSwitch(qint64 threads)
{
    return QStringLiteral("-mmt") + QString::number(threads);
}

// The plain order is: command, archive, names..., switches... When a name
// needs protection: command, archive, switches..., -spd, --, names...
QStringList assemble(const QStringList &head, const QStringList &names, const QStringList &switches)
{
    QStringList arguments = head;
    // The names are tested as one list, so for names {"a.txt", "-x"} and switches {"-mmt4"} the
    // result is head, "-mmt4", "-spd", "--", "a.txt", "-x".
    if (needsLiteralNames(names)) {
        arguments << switches << QStringLiteral("-spd") << QStringLiteral("--") << names;
    } else {
        arguments << names << switches;
    }
    return arguments;
}

} // namespace

bool needsLiteralNames(const QStringList &names)
{
    for (const QString &name : names) {
        // "-" and "@" count only as the first character, while "*" and "?" count anywhere, so
        // "a-b" stays plain and "a?b" does not.
        if (name.startsWith(u'-') || name.startsWith(u'@') || name.contains(u'*') ||
            name.contains(u'?'))
            return true;
    }
    return false;
}

SevenZipCommand addFiles(const QString &archive, const QStringList &paths, const QString &password,
                         qint64 threads)
{
    QStringList switches;
    SevenZipCommand command;
    if (!password.isEmpty()) {
        switches << QStringLiteral("-p");
        command.standardInput = passwordLines(password, 2);
    }
    switches << threadSwitch(threads);
    command.arguments = assemble({QStringLiteral("a"), archive}, paths, switches);
    return command;
}

SevenZipCommand rename(const QString &archive, const QStringList &pairs, const QString &password,
                       qint64 threads)
{
    SevenZipCommand command;
    command.arguments << QStringLiteral("rn") << archive;
    QStringList before;
    if (!password.isEmpty()) {
        before << QStringLiteral("-p");
        command.standardInput = passwordLines(password, 2);
    }
    const QStringList after{threadSwitch(threads)};
    // The pairs are tested as a whole, so one new name such as "-x" moves every pair behind "--",
    // old names included.
    if (needsLiteralNames(pairs)) {
        command.arguments << before << after << QStringLiteral("-spd") << QStringLiteral("--")
                          << pairs;
    } else {
        command.arguments << before << pairs << after;
    }
    return command;
}

SevenZipCommand deleteFiles(const QString &archive, const QStringList &names,
                            const QString &password, qint64 threads)
{
    QStringList switches;
    SevenZipCommand command;
    if (!password.isEmpty()) {
        switches << QStringLiteral("-p");
        command.standardInput = passwordLines(password, 2);
    }
    switches << threadSwitch(threads);
    command.arguments = assemble({QStringLiteral("d"), archive}, names, switches);
    return command;
}

QString volumeSwitch(double sizeOfVolumeInMegabytes)
{
    // 100 megabytes gives 100 * 1000 * 1000 / 1024 = 97656.25, which rounds to the switch
    // "-v97656k".
    const float kibibytes = float(sizeOfVolumeInMegabytes) * 1000.0f * 1000.0f / 1024.0f;
    return QStringLiteral("-v%1k").arg(qint64(std::lround(kibibytes)));
}

SevenZipCommand compressFiles(const QStringList &sources, const QString &temporaryArchive,
                              bool isDirectCompression, const CompressionOptions &options)
{
    const QString extension = QFileInfo(temporaryArchive).suffix();
    SevenZipCommand command;
    QStringList &arguments = command.arguments;
    arguments << QStringLiteral("a");
    // Direct and copy compression always give zip, whatever the extension of the temporary
    // archive.
    const bool isZip =
        extension == QLatin1String("zip") || isDirectCompression || options.copyCompression;
    arguments << (isZip ? QStringLiteral("-tzip") : QStringLiteral("-t7z"));
    // A size of 0 adds no volume switch, even when splitting is enabled.
    if (options.enableSplitToVolumes && options.sizeOfVolume != 0)
        arguments << volumeSwitch(options.sizeOfVolume);
    arguments << temporaryArchive;

    QStringList switches;
    // The first matching case wins: copy compression stores with level 0 even when the compression
    // is also direct.
    if (options.copyCompression)
        switches << QStringLiteral("-mx0");
    else if (isDirectCompression)
        switches << QStringLiteral("-mx1");
    else if (options.modeOfCompression == 0)
        switches << QStringLiteral("-mx1");
    else if (options.modeOfCompression == 1)
        switches << QStringLiteral("-mx5");
    else
        switches << QStringLiteral("-mx9");

    // 7-Zip refuses any solid switch for a zip ("E_INVALIDARG"), so it is
    // given for a 7z archive only.
    if (!isZip) {
        // With solid mode off, "-ms=off" is added only for a "7z" extension, so a non-zip archive
        // with any other extension gets no solid switch at all.
        if (options.enableSolidArchive)
            switches << QStringLiteral("-ms=on");
        else if (extension == QLatin1String("7z"))
            switches << QStringLiteral("-ms=off");
    }

    bool withPassword = false;
    // Direct compression never takes a password, even when one is enabled and set.
    if (!isDirectCompression && options.enablePasswordWhenArchiving &&
        !options.passwordOfCompression.isEmpty()) {
        switches << QStringLiteral("-p");
        // A new archive asks once; a second line is left unread.
        command.standardInput = passwordLines(options.passwordOfCompression, 2);
        withPassword = true;
    }
    // Encrypted names need both a password and the "7z" extension; otherwise the option is
    // ignored.
    if (options.enableEncryptedFileName && withPassword && extension == QLatin1String("7z"))
        switches << QStringLiteral("-mhe");
    // "-bsp1" sends the progress percentage to standard output, where the output reader reads it.
    switches << QStringLiteral("-bsp1") << threadSwitch(options.threadCount);
    if (options.enableExcludeSystemHiddenFiles) {
        for (const QString &pattern : options.systemHiddenNames)
            switches << QStringLiteral("-xr!") + pattern;
    }

    // Only the sources are tested, since the "-xr!" exclusion patterns are switches and stay
    // before "--".
    if (needsLiteralNames(sources)) {
        arguments << switches << QStringLiteral("-spd") << QStringLiteral("--") << sources;
    } else {
        arguments << sources << switches;
    }
    return command;
}

SevenZipCommand extractFiles(const QString &archive, const QStringList &names,
                             const QString &destination, const QString &password)
{
    QStringList bare;
    bare.reserve(names.size());
    for (const QString &name : names)
        bare << (name.startsWith(u'/') ? name.mid(1) : name);
    SevenZipCommand command;
    QStringList switches{QStringLiteral("-o") + destination};
    // A bare "-p" gives the empty password and nothing is read; otherwise one line is enough,
    // because extraction asks only once.
    if (password.isEmpty()) {
        switches << QStringLiteral("-p");
    } else {
        command.standardInput = passwordLines(password, 1);
    }
    // "-y" answers yes to every prompt, so existing files in the destination are overwritten
    // without a question.
    switches << QStringLiteral("-y");
    command.arguments = assemble({QStringLiteral("x"), archive}, bare, switches);
    return command;
}

SevenZipCommand list(const QString &archive, const QString &password)
{
    SevenZipCommand command;
    command.arguments << QStringLiteral("l") << archive;
    if (password.isEmpty())
        command.arguments << QStringLiteral("-p");
    else
        command.standardInput = passwordLines(password, 1);
    return command;
}

} // namespace SevenZipArguments
