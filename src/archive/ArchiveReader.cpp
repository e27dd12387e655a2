/*
 * Opens an archive by choosing a back end, gathers the files of all its volumes, and caches the
 * entry list that extraction works from. ArchiveBackend's accessors read the reader's private
 * state (path, volumes, password, delegate) and write its last error, so a back end sees a
 * password the delegate sets in the middle of a call. open asks LibarchiveBackend to probe first,
 * and its outcome decides whether SevenZipBackend is tried. parse fills m_entries; the entry
 * accessors and extractEntries parse first when no listing has succeeded yet.
 */
#include "archive/ArchiveReader.h"

#include "archive/ArchiveBackend.h"
#include "archive/ArchiveDelegate.h"
#include "archive/ArchiveError.h"
#include "archive/LibarchiveBackend.h"
#include "archive/SevenZipBackend.h"

#include <QDir>
#include <QRegularExpression>
#include <dirent.h>

#include <QFileInfo>

ArchiveDelegate *ArchiveBackend::delegate() const
{
    return m_reader.m_delegate;
}
// Without a delegate the work is never stopped from outside.
bool ArchiveBackend::shouldStop() const
{
    return m_reader.m_delegate && m_reader.m_delegate->shouldStop();
}
QString ArchiveBackend::password() const
{
    return m_reader.m_password;
}
bool ArchiveBackend::hasPassword() const
{
    return m_reader.m_hasPassword;
}
QString ArchiveBackend::passwordEncoding() const
{
    return m_reader.m_passwordEncoding;
}
QStringList ArchiveBackend::volumes() const
{
    return m_reader.m_volumes;
}
QString ArchiveBackend::path() const
{
    return m_reader.m_path;
}
void ArchiveBackend::setLastError(const QString &detail) const
{
    m_reader.m_lastError = detail;
}
// The delegate gets the reader itself, so its setPassword call lands in the fields that password()
// and hasPassword() read right after.
void ArchiveBackend::askPassword() const
{
    if (m_reader.m_delegate)
        m_reader.m_delegate->passwordNeeded(m_reader);
}

ArchiveReader::ArchiveReader() = default;
ArchiveReader::~ArchiveReader() = default;

std::unique_ptr<ArchiveReader> ArchiveReader::open(const QString &path, ArchiveDelegate *delegate,
                                                   const QString &sevenZipProgram, int *error)
{
    std::unique_ptr<ArchiveReader> reader(new ArchiveReader);
    reader->m_path = QFileInfo(path).absoluteFilePath();
    reader->m_sevenZip = sevenZipProgram;
    reader->m_delegate = delegate;
    // Volumes are scanned before any probe so back ends can read volumes() while probing.
    reader->scanVolumes();
    if (!QFileInfo(reader->m_path).isFile()) {
        if (error)
            *error = ArchiveError::OpenError;
        return nullptr;
    }
    int code = ArchiveError::UnknownFormat;
    LibarchiveBackend::Probe outcome = LibarchiveBackend::Probe::Unreadable;
    // The program counts only when a path is given and it is executable; the libarchive probe is
    // told so, and without a program it reads 7z itself.
    const bool haveSevenZip =
        !sevenZipProgram.isEmpty() && QFileInfo(sevenZipProgram).isExecutable();
    std::unique_ptr<ArchiveBackend> backend =
        LibarchiveBackend::probe(*reader, haveSevenZip, &outcome, &code);
    // Only these two outcomes bring in 7-Zip; any other failed probe keeps libarchive's code.
    if (!backend && (outcome == LibarchiveBackend::Probe::SevenZipFormat ||
                     outcome == LibarchiveBackend::Probe::TrySevenZip)) {
        const bool known = outcome == LibarchiveBackend::Probe::SevenZipFormat;
        int sevenZipCode = ArchiveError::UnknownFormat;
        backend = SevenZipBackend::probe(*reader, sevenZipProgram, known, &sevenZipCode);
        // What libarchive learnt (damaged data) says more than "unknown".
        if (!backend && (known || code == ArchiveError::UnknownFormat))
            code = sevenZipCode;
    }
    if (!backend) {
        if (error)
            *error = code;
        return nullptr;
    }
    reader->m_backend = std::move(backend);
    if (error)
        *error = ArchiveError::NoError;
    return reader;
}

// Builds m_volumes, first volume first, from files next to the opened one; when no scheme matches,
// or the series found does not include the opened file, the list is the path alone. The schemes
// are tried in order and a name takes only the first that matches, so "a.part1.rar.001" is read as
// numbered.
void ArchiveReader::scanVolumes()
{
    m_volumes = {m_path};
    const QFileInfo info(m_path);
    const QString folder = info.absolutePath();
    const QString name = info.fileName();
    // The folder is opened only to learn whether it can be listed; on failure this is recorded for
    // volumeScanningFailed and the list stays the single path.
    if (DIR *dir = ::opendir(QFile::encodeName(folder).constData())) {
        ::closedir(dir);
    } else {
        m_volumeScanFailed = true;
        return;
    }
    auto exists = [&](const QString &file) {
        return QFileInfo::exists(folder + QLatin1Char('/') + file);
    };
    auto full = [&](const QString &file) { return folder + QLatin1Char('/') + file; };

    // a.7z.001, a.zip.001, a.001: plain byte splits read as one stream.
    static const QRegularExpression numbered(QStringLiteral("^(.*)\\.(\\d{3,})$"));
    // a.part1.rar, a.part01.rar
    static const QRegularExpression parts(QStringLiteral("^(.*)\\.part(\\d+)\\.rar$"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression rar(QStringLiteral("^(.*)\\.rar$"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression zip(QStringLiteral("^(.*)\\.zip$"),
                                        QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch m;
    if ((m = numbered.match(name)).hasMatch()) {
        const QString base = m.captured(1);
        const int width = m.captured(2).size();
        QStringList found;
        // A zero-numbered file starts the series at 0, else it starts at 1; opening "a.7z.002"
        // with a.7z.001 to .003 present yields those three. The width of the opened suffix is
        // kept, so "a.7z.0002" looks for four-digit names.
        for (int n = exists(base + QLatin1Char('.') + QString(width, QLatin1Char('0'))) ? 0 : 1;;
             ++n) {
            const QString file =
                base + QLatin1Char('.') + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
            if (!exists(file))
                break;
            found.append(full(file));
        }
        // The scan stops at the first gap, so a file opened beyond a gap leaves the list as the
        // path alone.
        if (found.contains(m_path))
            m_volumes = found;
    } else if ((m = parts.match(name)).hasMatch()) {
        const QString base = m.captured(1);
        const int width = m.captured(2).size();
        // The extension keeps the case it has in the opened name: "a.part1.RAR" looks for
        // "a.part2.RAR".
        const QString suffix = name.right(3);
        QStringList found;
        for (int n = 1;; ++n) {
            const QString file = base + QStringLiteral(".part") +
                                 QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')) +
                                 QLatin1Char('.') + suffix;
            if (!exists(file))
                break;
            found.append(full(file));
        }
        if (found.contains(m_path))
            m_volumes = found;
    } else if ((m = rar.match(name)).hasMatch()) {
        const QString base = m.captured(1);
        for (int n = 0;; ++n) {
            // Old-style RAR: the .rar file stays first and a.r00, a.r01 and so on are appended
            // until a number is missing.
            const QString file = base + QStringLiteral(".r%1").arg(n, 2, 10, QLatin1Char('0'));
            if (!exists(file))
                break;
            m_volumes.append(full(file));
        }
    } else if ((m = zip.match(name)).hasMatch()) {
        const QString base = m.captured(1);
        QStringList found;
        for (int n = 1;; ++n) {
            const QString file = base + QStringLiteral(".z%1").arg(n, 2, 10, QLatin1Char('0'));
            if (!exists(file))
                break;
            found.append(full(file));
        }
        // Split zip: a.z01, a.z02 and so on come first and the .zip file is the last volume; with
        // no a.z01 the list stays the path.
        if (!found.isEmpty())
            m_volumes = found << m_path;
    }
}

QString ArchiveReader::currentFilename() const
{
    // Before a back end exists, the outer file's own name is reported.
    return m_backend ? m_backend->currentFilename() : QFileInfo(m_path).fileName();
}

QString ArchiveReader::formatName() const
{
    return m_backend ? m_backend->formatName() : QString();
}
bool ArchiveReader::usesSevenZip() const
{
    return m_backend && m_backend->usesSevenZip();
}

int ArchiveReader::parse()
{
    QList<ArchiveEntry> entries;
    const int result = m_backend->list(entries);
    // A listing that succeeded, was stopped, or failed after finding entries replaces m_entries; a
    // failure that found none keeps the previous list.
    if (result == ArchiveError::NoError || result == ArchiveError::Break || !entries.isEmpty()) {
        m_entries = entries;
        // Only full success marks the reader parsed, so after a stop or failure the accessors
        // below list again.
        m_parsed = result == ArchiveError::NoError;
    }
    return result;
}

int ArchiveReader::numberOfEntries()
{
    if (!m_parsed)
        parse();
    return m_entries.size();
}

ArchiveEntry ArchiveReader::entry(int index)
{
    if (!m_parsed)
        parse();
    // An index out of range gives a default ArchiveEntry, whose index is -1.
    return m_entries.value(index);
}

const QList<ArchiveEntry> &ArchiveReader::entries()
{
    if (!m_parsed)
        parse();
    return m_entries;
}

void ArchiveReader::setPassword(const QString &password)
{
    m_password = password;
    // Kept apart from the text so an empty password that was set differs from none at all.
    m_hasPassword = true;
}

void ArchiveReader::setPasswordEncodingName(const QString &encodingName)
{
    m_passwordEncoding = encodingName;
}

bool ArchiveReader::caresAboutPasswordEncoding() const
{
    return m_backend && m_backend->caresAboutPasswordEncoding();
}

int ArchiveReader::extractEntry(int index, const QString &folder)
{
    return extractEntries({index}, folder);
}

int ArchiveReader::extractEntries(const QList<int> &indices, const QString &folder)
{
    if (!m_parsed) {
        const int parsed = parse();
        // A stopped or failed listing ends the call here, so extraction never runs on a partial
        // list.
        if (parsed != ArchiveError::NoError)
            return parsed;
    }
    ExtractionSettings settings;
    settings.onlySelected = true;
    // Positions are turned into the entries' own index values, which the back end selects by;
    // positions out of range are dropped, so a list of only bad positions selects nothing.
    for (int i : indices)
        if (i >= 0 && i < m_entries.size())
            settings.selected.insert(m_entries.at(i).index);
    settings.renameOnConflict = false;
    return extractAll(folder, settings);
}

int ArchiveReader::extractAll(const QString &folder, const ExtractionSettings &settings)
{
    return m_backend->extract(folder, settings);
}
