/*
 * Uses an external 7-Zip program as an archive back end. probe checks that the program can run and
 * reads the format from its listing. list parses the "l -slt" technical listing into ArchiveEntry
 * records and keeps them in m_entries. extract runs "x" into a hidden staging folder inside the
 * destination, then moves each entry out through a SafeWriter, whose path and link checks apply.
 * run is the single process helper: it feeds the password on standard input, gathers output,
 * reports ticks, and kills the program when shouldStop turns true. Password retries go through
 * askPassword until the delegate offers nothing new.
 */
#include "archive/SevenZipBackend.h"

#include "archive/ArchiveDelegate.h"
#include "archive/ArchiveError.h"
#include "archive/ArchivePaths.h"
#include "archive/ArchiveReader.h"
#include "archive/ChildProcess.h"
#include "archive/SafeWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
QProcessEnvironment programEnvironment()
{
    // English messages (parsed below) and UTF-8 names whatever the user's locale.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // LANGUAGE is removed because gettext lets it override LC_ALL when choosing message
    // translations.
    env.remove(QStringLiteral("LANGUAGE"));
    return env;
}

QDateTime parseDate(const QString &text)
{
    // "2026-12-15 04:06:24.2509435", local time.
    QDateTime date = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The fraction is cut to milliseconds: ".2509435" gives "250", so 250 ms are added, and ".5"
    // is padded to "500". The date is parsed without a time zone, so Qt treats it as local time.
    if (date.isValid() && text.size() > 20 && text.at(19) == QLatin1Char('.'))
        date = date.addMSecs(text.mid(20, 3).leftJustified(3, QLatin1Char('0')).toInt());
    return date;
}

quint32 parsePermissions(const QString &attributes)
{
    // "A -rw-r--r--" / "D drwxr-xr-x": the second word is the POSIX mode.
    const QStringList words = attributes.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2 || words.at(1).size() != 10)
        return 0;
    const QString m = words.at(1);
    quint32 mode = 0;
    const char letters[] = "rwxrwxrwx";
    // i runs over the nine letters after the type character, and bit 8-i goes from owner read
    // (0400) at i=0 to others execute (01) at i=8; "-rwxr-x---" gives 0750. Lower-case 's' and 't'
    // count as execute present, upper-case 'S' and 'T' do not, and the special bits themselves are
    // dropped.
    for (int i = 0; i < 9; ++i)
        if (m.at(i + 1) == QLatin1Char(letters[i]) || m.at(i + 1) == QLatin1Char('s') ||
            m.at(i + 1) == QLatin1Char('t'))
            mode |= 1u << (8 - i);
    return mode;
}
} // namespace

std::unique_ptr<SevenZipBackend> SevenZipBackend::probe(ArchiveReader &reader,
                                                        const QString &program, bool knownSevenZip,
                                                        int *error)
{
    if (program.isEmpty() || !QFileInfo(program).isExecutable()) {
        *error = knownSevenZip ? ArchiveError::ToolFailed : ArchiveError::UnknownFormat;
        return nullptr;
    }
    std::unique_ptr<SevenZipBackend> backend(new SevenZipBackend(reader, program));
    // A known 7z archive skips the probing run; list reads the format later.
    if (knownSevenZip) {
        backend->m_format = QStringLiteral("7z");
        return backend;
    }
    // No password yet: an empty standard input makes the program give up
    // at once instead of waiting for one.
    const Run r =
        backend->run({QStringLiteral("l"), QStringLiteral("-slt"), QStringLiteral("-sccUTF-8"),
                      QStringLiteral("--"), reader.filename()},
                     QByteArray());
    const QString out = QString::fromUtf8(r.out);
    static const QRegularExpression type(QStringLiteral("\\nType = ([^\\n]+)\\n"));
    const QRegularExpressionMatch m = type.match(out);
    if (!r.started) {
        *error = ArchiveError::ToolFailed;
        return nullptr;
    }
    // The "Type = " line of the listing header gives the format, stored in lower case, such as
    // "zip".
    if (m.hasMatch()) {
        backend->m_format = m.captured(1).trimmed().toLower();
        return backend;
    }
    // A password prompt before any type line means the headers are encrypted; list replaces this
    // name once it can read them.
    if (out.contains(QLatin1String("Enter password"))) {
        backend->m_format = QStringLiteral("encrypted");
        return backend;
    }
    *error = ArchiveError::UnknownFormat;
    return nullptr;
}

QString SevenZipBackend::currentFilename() const
{
    return QFileInfo(path()).fileName();
}

SevenZipBackend::Run SevenZipBackend::run(const QStringList &arguments, const QByteArray &input,
                                          const std::function<void(const QByteArray &)> &onOutput,
                                          const std::function<void()> &onTick) const
{
    Run result;
    QProcess process;
    process.setProcessEnvironment(programEnvironment());
    process.setProgram(m_program);
    process.setArguments(arguments);
    ChildProcess::endsWithParent(process);
    process.start(QIODevice::ReadWrite);
    // If the program has not started within 10 s, result.started stays false.
    if (!process.waitForStarted(10000))
        return result;
    result.started = true;
    if (!input.isEmpty())
        process.write(input);
    // Closing standard input gives the program end of file, so any further prompt gets no answer.
    process.closeWriteChannel();
    // Polls every 50 ms. Each round drains standard output to onOutput, collects standard error,
    // calls onTick, and checks shouldStop. Reading during the run keeps the pipes from filling up.
    while (process.state() != QProcess::NotRunning) {
        process.waitForFinished(50);
        const QByteArray chunk = process.readAllStandardOutput();
        if (!chunk.isEmpty()) {
            result.out += chunk;
            if (onOutput)
                onOutput(chunk);
        }
        result.err += process.readAllStandardError();
        if (onTick)
            onTick();
        if (shouldStop() && process.state() != QProcess::NotRunning) {
            result.stopped = true;
            // After kill, the wait is at most 5 s before the remaining output is read.
            process.kill();
            process.waitForFinished(5000);
            break;
        }
    }
    result.out += process.readAllStandardOutput();
    result.err += process.readAllStandardError();
    // A crash or a kill gives exit code -1.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

QByteArray SevenZipBackend::passwordInput() const
{
    // 7z keys come from the password's UTF-16 form; the program takes UTF-8.
    // An empty line stands for "no password", which fails only the
    // encrypted entries instead of stopping the program.
    return (hasPassword() ? password().toUtf8() : QByteArray()) + '\n';
}

int SevenZipBackend::listOnce(QList<ArchiveEntry> &entries, bool *needsPassword)
{
    *needsPassword = false;
    const Run r = run({QStringLiteral("l"), QStringLiteral("-slt"), QStringLiteral("-sccUTF-8"),
                       QStringLiteral("--"), path()},
                      hasPassword() ? passwordInput() : QByteArray());
    if (r.stopped)
        return ArchiveError::Break;
    if (!r.started)
        return ArchiveError::ToolFailed;
    const QString out = QString::fromUtf8(r.out);
    const QString err = QString::fromUtf8(r.err);
    // The "----------" line separates the archive's properties from the per-entry blocks; without
    // it the program failed before listing anything.
    const int table = out.indexOf(QLatin1String("\n----------\n"));
    if (table < 0) {
        setLastError(err.trimmed());
        if (out.contains(QLatin1String("Enter password")) ||
            err.contains(QLatin1String("Wrong password"))) {
            *needsPassword = true;
            return ArchiveError::EncryptedHeaders;
        }
        // Exit code 0 with no table is a read error; any other code is treated as damage.
        return r.exitCode == 0 ? ArchiveError::ReadError : ArchiveError::DamagedData;
    }
    static const QRegularExpression type(QStringLiteral("\\nType = ([^\\n]+)\\n"));
    // Only the part before the table is searched, so the archive's own Type is taken.
    const QRegularExpressionMatch m = type.match(out.left(table + 1));
    if (m.hasMatch())
        m_format = m.captured(1).trimmed().toLower();

    entries.clear();
    // The offset 12 skips the separator "\n----------\n", and blank lines separate the entry
    // blocks.
    const QStringList blocks =
        out.mid(table + 12).split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);
    for (const QString &block : blocks) {
        QHash<QString, QString> fields;
        for (const QString &line : block.split(QLatin1Char('\n'))) {
            const int eq = line.indexOf(QLatin1String(" = "));
            // Each line is split at its first " = ", and a line ending in " =" is a key with an
            // empty value.
            if (eq > 0)
                fields.insert(line.left(eq), line.mid(eq + 3));
            else if (line.endsWith(QLatin1String(" =")))
                fields.insert(line.left(line.size() - 2), QString());
        }
        if (!fields.contains(QStringLiteral("Path")))
            continue;
        ArchiveEntry entry;
        entry.index = entries.size();
        QString name = fields.value(QStringLiteral("Path"));
        entry.rawName = name.toUtf8();
        // Trailing slashes are trimmed from the display name, while rawName keeps the path as
        // listed.
        while (name.endsWith(QLatin1Char('/')))
            name.chop(1);
        entry.name = name;
        const QString attributes = fields.value(QStringLiteral("Attributes"));
        entry.isDir = fields.value(QStringLiteral("Folder")) == QLatin1String("+") ||
                      attributes.startsWith(QLatin1Char('D'));
        const QString mode = attributes.section(QLatin1Char(' '), 1, 1);
        entry.isSymlink = mode.startsWith(QLatin1Char('l'));
        bool ok = false;
        const qint64 size = fields.value(QStringLiteral("Size")).toLongLong(&ok);
        // Folders get size 0; an unreadable Size field gives UnknownSize.
        entry.size = entry.isDir ? 0 : (ok ? size : ArchiveEntry::UnknownSize);
        entry.isEncrypted = fields.value(QStringLiteral("Encrypted")) == QLatin1String("+");
        entry.modificationDate = parseDate(fields.value(QStringLiteral("Modified")));
        entry.permissions = parsePermissions(attributes);
        entries.append(entry);
    }
    // Entries read before a non-zero exit are still returned, but with DamagedData, so list does
    // not keep them in m_entries.
    if (r.exitCode != 0) {
        setLastError(err.trimmed());
        return ArchiveError::DamagedData;
    }
    return ArchiveError::NoError;
}

int SevenZipBackend::list(QList<ArchiveEntry> &entries)
{
    for (;;) {
        // The password state is captured before the attempt, so a delegate that returns the same
        // password ends the loop instead of repeating it.
        const bool had = hasPassword();
        const QString used = password();
        bool needsPassword = false;
        const int result = listOnce(entries, &needsPassword);
        if (!needsPassword) {
            if (result == ArchiveError::NoError) {
                m_entries = entries;
                m_listed = true;
            }
            return result;
        }
        // Encrypted names: the password in hand (if any) did not open them.
        if (shouldStop())
            return ArchiveError::Break;
        askPassword();
        if (shouldStop())
            return ArchiveError::Break;
        // Without a new password, the result is WrongPassword if one was tried and
        // EncryptedHeaders if none was.
        if (!hasPassword() || (had && password() == used))
            return had ? ArchiveError::WrongPassword : ArchiveError::EncryptedHeaders;
    }
}

int SevenZipBackend::extract(const QString &folder, const ExtractionSettings &settings)
{
    // extract works from m_entries, so a listing must have succeeded first.
    if (!m_listed) {
        QList<ArchiveEntry> entries;
        const int listed = list(entries);
        if (listed != ArchiveError::NoError)
            return listed;
    }
    SafeWriter writer;
    int result = writer.openRoot(folder);
    if (result != ArchiveError::NoError)
        return result;
    writer.setRestorePermissions(settings.propagateMetadata);
    writer.setRenameOnConflict(settings.renameOnConflict);

    bool anyEncrypted = false;
    QStringList names;
    qint64 totalSize = 0;
    // names is used both for selective extraction and for matching error lines to entries.
    for (const ArchiveEntry &e : std::as_const(m_entries)) {
        if (settings.onlySelected && !settings.selected.contains(e.index))
            continue;
        anyEncrypted = anyEncrypted || e.isEncrypted;
        names.append(e.name);
    }
    // The size of all volumes on disk serves only to scale the program's percentage into byte
    // counts.
    for (const QString &v : volumes())
        totalSize += QFileInfo(v).size();
    // Asking before the first run avoids a run in which every encrypted entry fails.
    if (anyEncrypted && !hasPassword()) {
        askPassword();
        if (shouldStop())
            return ArchiveError::Break;
    }

    QHash<QString, QPair<int, QString>> failures;
    std::unique_ptr<QTemporaryDir> staging;
    QString tried;
    bool givenPassword = false;
    bool cleanupStaging = true;
    for (;;) {
        if (staging)
            ArchivePaths::remove(staging->path());
        // Each attempt gets a fresh staging folder inside the destination, on the same filesystem,
        // so that adoptFile can rename files out of it.
        staging = std::make_unique<QTemporaryDir>(folder + QStringLiteral("/.vexna-7z-XXXXXX"));
        if (!staging->isValid())
            return ArchiveError::DestinationError;
        // Automatic removal is off; the guard below removes the folder unless cleanupStaging is
        // cleared, which lets the last attempt's output outlive the loop.
        staging->setAutoRemove(false);
        const auto removeStaging = qScopeGuard([&] {
            if (cleanupStaging)
                ArchivePaths::remove(staging->path());
        });
        // -y answers every prompt with yes, -bsp1 sends progress to standard output, and -spd
        // takes names literally without wildcards. "--" ends the switches, so an archive path or
        // entry name that starts with '-' is not read as a switch.
        QStringList arguments = {QStringLiteral("x"),
                                 QStringLiteral("-y"),
                                 QStringLiteral("-bsp1"),
                                 QStringLiteral("-bb0"),
                                 QStringLiteral("-sccUTF-8"),
                                 QStringLiteral("-spd"),
                                 QStringLiteral("-o") + staging->path(),
                                 QStringLiteral("--"),
                                 path()};
        if (settings.onlySelected)
            arguments += names;
        // QList::value gives a default entry when the archive has no entries.
        const ArchiveEntry progressEntry = m_entries.value(0);
        givenPassword = hasPassword();
        tried = password();
        // The program prints its percentage now and then; the delegate
        // hears the latest figure every 50 ms.
        int percent = 0;
        // The last "NN%" in a chunk wins, clamped to 0–100.
        const auto onOutput = [&](const QByteArray &chunk) {
            static const QRegularExpression pattern(QStringLiteral("(\\d+)%"));
            QRegularExpressionMatchIterator it = pattern.globalMatch(QString::fromLatin1(chunk));
            while (it.hasNext())
                percent = qBound(0, it.next().captured(1).toInt(), 100);
        };
        const auto onTick = [&] {
            if (delegate())
                delegate()->progress(progressEntry, 0, progressEntry.size,
                                     totalSize * percent / 100, totalSize);
        };
        const Run r = run(arguments, passwordInput(), onOutput, onTick);
        if (r.stopped)
            return ArchiveError::Break;
        if (!r.started)
            return ArchiveError::ToolFailed;
        failures.clear();
        bool passwordTrouble = false;
        bool unattributed = false;
        const QString err = QString::fromUtf8(r.err);
        for (const QString &line : err.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (!line.startsWith(QLatin1String("ERROR: ")))
                continue;
            // "ERROR: <message> : <entry>[ : <detail>]"; names may hold " : "
            // themselves, so the entry is the part that names a listed entry.
            QString name;
            QString message;
            // Tries each " : " from left to right. For the line "ERROR: Wrong password : dir/x :
            // detail" with listed name "dir/x", the first rest is "dir/x : detail", which is not
            // listed; its left part "dir/x" is, so the message becomes "Wrong password : detail".
            for (int sep = line.indexOf(QLatin1String(" : ")); sep >= 0 && name.isEmpty();
                 sep = line.indexOf(QLatin1String(" : "), sep + 1)) {
                const QString rest = line.mid(sep + 3);
                const int next = rest.indexOf(QLatin1String(" : "));
                if (names.contains(rest))
                    name = rest;
                else if (next >= 0 && names.contains(rest.left(next)))
                    name = rest.left(next);
                if (!name.isEmpty())
                    message = line.mid(7, sep - 7) + rest.mid(name.size());
            }
            if (name.isEmpty()) {
                unattributed = true;
                continue;
            }
            int code = ArchiveError::DamagedData;
            if (message.contains(QLatin1String("Wrong password"))) {
                // WrongPassword only when a non-empty password was given for this run; otherwise
                // the password was missing.
                code = givenPassword && !tried.isEmpty() ? ArchiveError::WrongPassword
                                                         : ArchiveError::PasswordMissing;
                passwordTrouble = true;
            } else if (message.contains(QLatin1String("Dangerous link"))) {
                code = ArchiveError::UnsafeLink;
            } else if (message.contains(QLatin1String("CRC"))) {
                code = ArchiveError::ChecksumError;
            } else if (message.contains(QLatin1String("Unsupported"))) {
                code = ArchiveError::Unsupported;
            }
            failures.insert(name, {code, message});
        }
        // An error the entries cannot account for leaves every file of this
        // run in doubt: nothing is moved into place.
        if ((r.exitCode >= 2 && failures.isEmpty()) || unattributed) {
            setLastError(err.trimmed());
            return err.contains(QLatin1String("Wrong password")) ? ArchiveError::WrongPassword
                                                                 : ArchiveError::DamagedData;
        }
        // Without password errors the staging folder is kept for the move below.
        if (!passwordTrouble) {
            cleanupStaging = false;
            break;
        }
        // Ask once more; a delegate that has nothing new ends the retries.
        askPassword();
        if (shouldStop())
            return ArchiveError::Break;
        // Stops on the same condition as list; failures from the last run remain, so those entries
        // report password errors.
        if (!hasPassword() || (givenPassword && password() == tried)) {
            cleanupStaging = false;
            break;
        }
    }

    // What is left behind (failed and rejected entries) goes with the folder.
    const auto removeAtEnd = qScopeGuard([&] { ArchivePaths::remove(staging->path()); });
    // Move what the program wrote into place, entry by entry, under the
    // same rules as every other back end.
    SafeWriter source;
    // The staging folder is opened as a root of its own, so reading from it also goes through
    // descriptors that do not follow links.
    if (source.openRoot(staging->path()) != ArchiveError::NoError)
        return ArchiveError::DestinationError;
    int firstEntryError = ArchiveError::NoError;
    for (const ArchiveEntry &entry : std::as_const(m_entries)) {
        if (settings.onlySelected && !settings.selected.contains(entry.index))
            continue;
        if (shouldStop()) {
            result = ArchiveError::Break;
            break;
        }
        QStringList components;
        // splitPath rejects absolute paths and ".."; an empty result, which would be the root
        // itself, is treated as unsafe too.
        int entryError = SafeWriter::splitPath(QString::fromUtf8(entry.rawName), &components);
        QString detail;
        QString written;
        // failures is keyed by the name as the program printed it, which matches entry.name.
        const auto failure = failures.constFind(entry.name);
        if (entryError != ArchiveError::NoError || components.isEmpty()) {
            entryError = ArchiveError::UnsafePath;
            detail = entry.name;
        } else if (failure != failures.constEnd()) {
            entryError = failure->first;
            detail = failure->second;
        } else {
            int error = 0;
            const int srcDir =
                source.folderFd(components.mid(0, components.size() - 1), false, &error);
            const QByteArray srcName = QFile::encodeName(components.last());
            struct stat st;
            // A folder the program did not write is created here; a missing file is a read error.
            if (srcDir < 0 ||
                ::fstatat(srcDir, srcName.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (entry.isDir) {
                    entryError =
                        writer.makeDirectory(components, entry.permissions, entry.modificationDate);
                } else {
                    entryError = ArchiveError::ReadError;
                    detail = entry.name;
                }
            } else if (S_ISDIR(st.st_mode)) {
                entryError =
                    writer.makeDirectory(components, st.st_mode & 0777, entry.modificationDate);
            } else if (S_ISREG(st.st_mode)) {
                entryError = writer.adoptFile(srcDir, srcName, components, st.st_mode & 0777,
                                              entry.modificationDate, &written);
            } else if (S_ISLNK(st.st_mode)) {
                // readlinkat does not add a terminating NUL, so only n bytes are kept; a failure
                // (-1) gives an empty target, which makeSymlink rejects.
                QByteArray target(4096, '\0');
                const ssize_t n =
                    ::readlinkat(srcDir, srcName.constData(), target.data(), target.size());
                const QString text = QFile::decodeName(target.left(qMax<ssize_t>(n, 0)));
                entryError = writer.makeSymlink(components, text, entry.modificationDate, &written);
                if (entryError != ArchiveError::NoError)
                    detail = text;
            } else {
                // Devices, pipes and sockets are not placed.
                entryError = ArchiveError::SpecialFile;
                detail = entry.name;
            }
            if (entryError != ArchiveError::NoError && detail.isEmpty())
                detail = writer.lastDetail();
        }
        // A path is reported even when nothing was written, so the delegate can name the entry.
        if (written.isEmpty())
            written = writer.pathOf(components);
        if (delegate()) {
            delegate()->progress(entry, entry.size, entry.size, totalSize, totalSize);
            // A delegate that returns false stops the extraction, just as shouldStop does.
            if (!delegate()->entryResult(entry, written, entryError, detail) || shouldStop()) {
                result = ArchiveError::Break;
                break;
            }
        }
        if (entryError != ArchiveError::NoError && firstEntryError == ArchiveError::NoError)
            firstEntryError = entryError;
    }
    // Folder modes and dates are applied even after a stop, for the folders made so far.
    writer.finish();
    // Only a selective extraction returns the first entry error; a full extraction returns NoError
    // even when some entries failed, since the delegate heard each one.
    if (result == ArchiveError::NoError && settings.onlySelected)
        result = firstEntryError;
    return result;
}
