#include "archive/ArchiveReader.h"

#include "archive/ArchiveBackend.h"
#include "archive/ArchiveDelegate.h"
#include "archive/ArchiveError.h"

#include <QFileInfo>

ArchiveDelegate *ArchiveBackend::delegate() const { return m_reader.m_delegate; }
bool ArchiveBackend::shouldStop() const
{
    return m_reader.m_delegate && m_reader.m_delegate->shouldStop();
}
QString ArchiveBackend::password() const { return m_reader.m_password; }
bool ArchiveBackend::hasPassword() const { return m_reader.m_hasPassword; }
QString ArchiveBackend::passwordEncoding() const { return m_reader.m_passwordEncoding; }
QStringList ArchiveBackend::volumes() const { return m_reader.m_volumes; }
QString ArchiveBackend::path() const { return m_reader.m_path; }
void ArchiveBackend::setLastError(const QString &detail) const { m_reader.m_lastError = detail; }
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
    reader->m_volumes = {reader->m_path};
    if (error)
        *error = ArchiveError::Unsupported;
    return nullptr;
}

QString ArchiveReader::currentFilename() const
{
    return m_backend ? m_backend->currentFilename() : QFileInfo(m_path).fileName();
}

QString ArchiveReader::formatName() const { return m_backend ? m_backend->formatName() : QString(); }
bool ArchiveReader::usesSevenZip() const { return m_backend && m_backend->usesSevenZip(); }

int ArchiveReader::parse()
{
    QList<ArchiveEntry> entries;
    const int result = m_backend->list(entries);
    if (result == ArchiveError::NoError || result == ArchiveError::Break || !entries.isEmpty()) {
        m_entries = entries;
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
    ExtractionSettings settings;
    settings.onlySelected = true;
    settings.selected = QSet<int>(indices.begin(), indices.end());
    settings.renameOnConflict = false;
    return extractAll(folder, settings);
}

int ArchiveReader::extractAll(const QString &folder, const ExtractionSettings &settings)
{
    return m_backend->extract(folder, settings);
}
