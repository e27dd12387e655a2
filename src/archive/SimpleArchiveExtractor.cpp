#include "archive/SimpleArchiveExtractor.h"

#include "archive/ArchiveBackend.h"
#include "archive/ArchiveError.h"
#include "archive/ArchivePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

namespace
{
mode_t currentUmask()
{
    static const mode_t mask = [] {
        const mode_t m = ::umask(022);
        ::umask(m);
        return m;
    }();
    return mask;
}

bool lexists(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool isRealDir(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

void setDate(const QString &path, const QDateTime &date)
{
    const qint64 ms = date.toMSecsSinceEpoch();
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = ms / 1000;
    times[0].tv_nsec = times[1].tv_nsec = (ms % 1000) * 1000000;
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

// Puts src at target: beside what is there when renaming on conflict, else
// merged into an existing folder or replacing a file or link there (a folder
// in the way is kept and src goes beside it). Links in the destination are
// replaced, never followed. Returns the path used.
QString place(const QString &src, const QString &target, bool renameOnConflict, QString *error)
{
    if (!lexists(target))
        return ArchivePaths::move(src, target, error) ? target : QString();
    if (renameOnConflict) {
        const QString unique = ArchivePaths::uniquePath(target);
        return ArchivePaths::move(src, unique, error) ? unique : QString();
    }
    if (isRealDir(src) && isRealDir(target)) {
        const QStringList names = QDir(src).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                      QDir::Hidden | QDir::System);
        for (const QString &name : names)
            if (place(src + QLatin1Char('/') + name, target + QLatin1Char('/') + name, false, error)
                    .isEmpty())
                return QString();
        ArchivePaths::remove(src);
        return target;
    }
    if (isRealDir(target)) {
        // A folder is never thrown away to make room for a file.
        const QString unique = ArchivePaths::uniquePath(target);
        return ArchivePaths::move(src, unique, error) ? unique : QString();
    }
    if (!ArchivePaths::remove(target)) {
        if (error)
            *error = target;
        return QString();
    }
    return ArchivePaths::move(src, target, error) ? target : QString();
}
} // namespace

SimpleArchiveExtractor::~SimpleArchiveExtractor() = default;

std::unique_ptr<SimpleArchiveExtractor>
SimpleArchiveExtractor::create(const QString &path, const QString &sevenZipProgram, int *error)
{
    auto reader = ArchiveReader::open(path, nullptr, sevenZipProgram, error);
    if (!reader)
        return nullptr;
    std::unique_ptr<SimpleArchiveExtractor> extractor(new SimpleArchiveExtractor);
    extractor->m_reader = std::move(reader);
    extractor->m_enclosingName = defaultEnclosingFolderName(path);
    return extractor;
}

void SimpleArchiveExtractor::setDelegate(ArchiveDelegate *delegate)
{
    m_reader->setDelegate(delegate);
}

QString SimpleArchiveExtractor::defaultEnclosingFolderName(const QString &archivePath)
{
    QString name = QFileInfo(archivePath).fileName();
    static const QRegularExpression volume(QStringLiteral("(\\.part\\d+\\.rar|\\.\\d{3,})$"),
                                           QRegularExpression::CaseInsensitiveOption);
    name.remove(volume);
    // Compound extensions of compressed tar files go as a whole.
    static const QRegularExpression tar(QStringLiteral("\\.tar\\.(gz|bz2|xz|zst|lz|lzma|lz4|z|Z)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (name.contains(tar)) {
        name.remove(tar);
        return name;
    }
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return name;
}

int SimpleArchiveExtractor::parse()
{
    // Listing a compressed tar means decompressing all of it; unarchive()
    // reads it anyway and reports the same errors, so it is not read twice.
    if (m_reader->m_backend && !m_reader->m_backend->listingIsCheap())
        return ArchiveError::NoError;
    return m_reader->parse();
}

int SimpleArchiveExtractor::unarchive()
{
    m_singleItem = false;
    m_usedEnclosingName.reset();
    m_createdItem.clear();
    if (m_destination.isEmpty() || !QDir().mkpath(m_destination))
        return ArchiveError::DestinationError;
    const QString destination = QDir(m_destination).absolutePath();

    // Everything goes into a private folder first: nothing half-done ever
    // shows up among the user's files, and the layout is decided once the
    // top-level items are known.
    QString stagingPath;
    if (m_stagingFolder.isEmpty()) {
        QTemporaryDir staging(destination + QStringLiteral("/.vexna-staging-XXXXXX"));
        if (!staging.isValid())
            return ArchiveError::DestinationError;
        staging.setAutoRemove(false);
        stagingPath = staging.path();
    } else {
        // Never adopt an existing folder: its contents would be placed as ours.
        stagingPath = QDir(m_stagingFolder).absolutePath();
        if (::mkdir(QFile::encodeName(stagingPath).constData(), 0700) != 0)
            return ArchiveError::DestinationError;
    }
    struct Cleanup {
        QString path;
        ~Cleanup() { ArchivePaths::remove(path); }
    } cleanup{stagingPath};

    ExtractionSettings settings;
    settings.propagateMetadata = m_propagateMetadata;
    settings.renameOnConflict = m_renameOnConflict;
    const int result = m_reader->extractAll(stagingPath, settings);
    if (result != ArchiveError::NoError)
        return result;

    const QStringList top =
        QDir(stagingPath)
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                       QDir::Name);
    m_singleItem = top.size() == 1;
    const QDateTime archiveDate = QFileInfo(m_reader->filename()).lastModified();
    QString error;
    QString singlePath;

    if (m_enclosingName && !(m_singleItem && m_leaveOutForSingle)) {
        QString name = m_enclosingName->isEmpty() ? QStringLiteral("Archive") : *m_enclosingName;
        name.replace(QLatin1Char('/'), QLatin1Char('_'));
        const QString target = ArchivePaths::uniquePath(destination + QLatin1Char('/') + name);
        // The private folder becomes the enclosing folder: ordinary permissions.
        if (::chmod(QFile::encodeName(stagingPath).constData(), 0777 & ~currentUmask()) != 0 ||
            !ArchivePaths::move(stagingPath, target, &error))
            return ArchiveError::WriteError;
        m_usedEnclosingName = QFileInfo(target).fileName();
        m_createdItem = target;
        if (m_singleItem)
            singlePath = target + QLatin1Char('/') + top.first();
        if (m_enclosingGetsArchiveDate)
            setDate(target, archiveDate);
    } else {
        for (const QString &name : top) {
            const QString placed =
                place(stagingPath + QLatin1Char('/') + name, destination + QLatin1Char('/') + name,
                      m_renameOnConflict, &error);
            if (placed.isEmpty())
                return ArchiveError::WriteError;
            if (m_singleItem)
                singlePath = placed;
        }
        if (m_enclosingName)
            m_usedEnclosingName = *m_enclosingName;
        m_createdItem = singlePath;
    }
    if (!singlePath.isEmpty()) {
        if (m_singleGetsArchiveDate)
            setDate(singlePath, archiveDate);
        else if (m_singleGetsCurrentDate)
            setDate(singlePath, QDateTime::currentDateTime());
    }
    return ArchiveError::NoError;
}
