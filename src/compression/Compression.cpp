/*
 * Drives one SevenZipProcess for the archive jobs. Each request builds a SevenZipCommand with
 * SevenZipArguments and passes it to initialization, which clears the buffered error text and
 * starts the child. Output chunks become size and progress signals, and error chunks a
 * permission-denied signal. The child's end records its exit code before notifiedForComplete runs.
 * An add into a folder inside the archive is kept in m_pendingRename and started as a rename job
 * when the add ends, so CommandLineNotifier is told only after the request's last child.
 */
#include "compression/Compression.h"

#include "compression/CommandLineNotifier.h"
#include "compression/ListingLookup.h"
#include "compression/SevenZipOutputReader.h"
#include "compression/SevenZipProcess.h"
#include "core/ArchivePasswordMemory.h"
#include "core/SystemHiddenNames.h"
#include "platform/CredentialStore.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QVariantMap>

namespace
{

bool isEditableArchive(const QString &archive)
{
    // Only the last suffix counts, case-sensitively: "a.tar.gz" gives "gz" and "a.ZIP" gives
    // "ZIP", and neither is editable.
    const QString extension = QFileInfo(archive).suffix();
    return extension == QLatin1String("zip") || extension == QLatin1String("7z") ||
           extension == QLatin1String("tar");
}

} // namespace

Compression::Compression(const QString &sevenZipProgram, Settings &standard, Settings &shared,
                         QObject *parent)
    : QObject(parent), m_standard(standard), m_shared(shared),
      m_process(new SevenZipProcess(sevenZipProgram, this))
{
    // A failed store read becomes nothing rather than an empty password, so compressionOptions can
    // refuse the job.
    m_passwordSource = []() -> std::optional<QString> {
        const CredentialStore::Reply reply = CredentialStore::standard().readCompressionPassword();
        if (!reply.ok())
            return std::nullopt;
        return reply.value;
    };
    connect(m_process, &SevenZipProcess::standardOutputChunk, this,
            &Compression::notifiedForStdOutput);
    connect(m_process, &SevenZipProcess::standardErrorChunk, this,
            &Compression::notifiedForStdError);
    // The code is stored first so lastExitCode already holds it for anyone reacting to
    // compressionFinished.
    connect(m_process, &SevenZipProcess::finished, this, [this](int exitCode) {
        m_lastExitCode = exitCode;
        notifiedForComplete();
    });
}

Compression::~Compression() = default;

bool Compression::isRunning() const
{
    return m_process->isRunning();
}

QVariantMap Compression::pendingRename() const
{
    // Emptiness depends on zipFile alone; an empty record gives an empty map.
    if (m_pendingRename.isEmpty())
        return {};
    QVariantList urls;
    for (const QUrl &url : m_pendingRename.urlArray)
        urls << url;
    return {{QStringLiteral("urlArray"), urls},
            {QStringLiteral("zipFile"), m_pendingRename.zipFile},
            {QStringLiteral("archiveSubPath"), m_pendingRename.archiveSubPath}};
}

QString Compression::rememberedPassword(const QString &archive) const
{
    return rememberedArchivePassword(archive, m_browserTemporaryFolder);
}

qint64 Compression::threadCount() const
{
    return m_standard.integerForKey(QStringLiteral("countThreadOfCPUWhenCompressing"));
}

void Compression::addFiles(const QList<QUrl> &urls, const QString &archiveSubPath,
                           const QString &archive)
{
    // Recorded before the add starts so notifiedForComplete finds it when the add's child ends.
    if (!archiveSubPath.isEmpty())
        m_pendingRename = {urls, archive, archiveSubPath};
    if (isEditableArchive(archive)) {
        run7ZCommandAddFiles(urls, archive);
    } else {
        // Nothing runs, so nothing may stay pending for a later job.
        m_pendingRename = {};
    }
}

void Compression::deleteFiles(const QStringList &keys, const QString &archive)
{
    if (isEditableArchive(archive))
        run7ZCommandDeleteFiles(archive, keys);
}

void Compression::run7ZCommandAddFiles(const QList<QUrl> &urls, const QString &archive)
{
    QStringList paths;
    // Each URL becomes a cleaned local path, so a folder URL ending in "/" loses that slash.
    for (const QUrl &url : urls)
        paths << QDir::cleanPath(url.toLocalFile());
    initialization(
        SevenZipArguments::addFiles(archive, paths, rememberedPassword(archive), threadCount()));
}

void Compression::run7ZCommandDeleteFiles(const QString &archive, const QStringList &keys)
{
    QStringList names;
    for (const QString &key : keys) {
        const auto entry = m_listing ? m_listing->entry(key) : std::nullopt;
        // A key missing from the listing is named as the browser shows it.
        const QString byName = entry ? entry->fullPathBy7z : key;
        // mid(1) drops the first character, so a name "/docs/a.txt" is passed to 7-Zip as
        // "docs/a.txt".
        names << byName.mid(1);
    }
    initialization(
        SevenZipArguments::deleteFiles(archive, names, rememberedPassword(archive), threadCount()));
}

void Compression::run7ZCommandRename()
{
    // Copied and cleared before starting, so when the rename's own child ends no rename is pending
    // and the notifier is posted instead.
    const PendingRename pending = m_pendingRename;
    m_pendingRename = {};
    QStringList pairs;
    const QString folder = pending.archiveSubPath.mid(1);
    for (const QUrl &url : pending.urlArray) {
        // The name the item got at the top level (a folder URL may end in "/").
        const QString name = QFileInfo(QDir::cleanPath(url.toLocalFile())).fileName();
        pairs << name << folder + u'/' + name;
    }
    initialization(SevenZipArguments::rename(pending.zipFile, pairs,
                                             rememberedPassword(pending.zipFile), threadCount()));
}

std::optional<CompressionOptions> Compression::compressionOptions(bool readPassword) const
{
    CompressionOptions options;
    options.threadCount = threadCount();
    options.modeOfCompression = m_standard.integerForKey(QStringLiteral("modeOfCompression"));
    options.enableSplitToVolumes = m_standard.boolForKey(QStringLiteral("enableSplitToVolumes"));
    options.sizeOfVolume = m_standard.doubleForKey(QStringLiteral("sizeOfVolume"));
    options.enableSolidArchive = m_standard.boolForKey(QStringLiteral("enableSolidArchive"));
    options.enablePasswordWhenArchiving =
        m_standard.boolForKey(QStringLiteral("enablePasswordWhenArchiving"));
    options.enableEncryptedFileName =
        m_standard.boolForKey(QStringLiteral("enableEncryptedFileName"));
    options.enableExcludeSystemHiddenFiles =
        m_standard.boolForKey(QStringLiteral("enableExcludeSystemHiddenFiles"));
    options.systemHiddenNames = systemHiddenNames();
    options.copyCompression = m_shared.boolForKey(QStringLiteral("copyCompression"));
    // A store failure ends the whole call with nothing, and it can only happen when a password is
    // both asked for and enabled.
    if (readPassword && options.enablePasswordWhenArchiving) {
        const std::optional<QString> password = m_passwordSource();
        if (!password)
            return std::nullopt;
        options.passwordOfCompression = *password;
    }
    return options;
}

bool Compression::run7zCommandCompressFiles(const QStringList &sources,
                                            const QString &temporaryArchive,
                                            bool isDirectCompression)
{
    // A direct compression never takes a password, so it never needs the store.
    const std::optional<CompressionOptions> options = compressionOptions(!isDirectCompression);
    if (!options)
        return false;
    const QString folder = QFileInfo(temporaryArchive).absolutePath();
    // The staging folder is removed and made again, so leftovers of an earlier run cannot be taken
    // for this archive or its volumes.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    initialization(
        SevenZipArguments::compressFiles(sources, temporaryArchive, isDirectCompression, *options));
    return true;
}

void Compression::initialization(const SevenZipCommand &command)
{
    m_errorLines.clear();
    m_process->start(command);
}

void Compression::notifiedForStdOutput(const QByteArray &chunk)
{
    const SevenZipOutputReader::OutputReport report =
        SevenZipOutputReader::readStandardOutput(chunk);
    if (report.archiveFileSize)
        emit archiveFileSize(*report.archiveFileSize);
    if (report.progress)
        emit refreshZipCompressionProgress(*report.progress);
}

void Compression::notifiedForStdError(const QByteArray &chunk)
{
    // Chunks accumulate so a message split across reads is still found; clearing after a match
    // stops the same text from signalling twice.
    if (SevenZipOutputReader::reportsPermissionDenied(m_errorLines.add(chunk))) {
        m_errorLines.clear();
        emit permissionDenied();
    }
}

void Compression::notifiedForComplete()
{
    // compressionFinished: a pending rename is the second half of this request.
    if (!m_pendingRename.isEmpty())
        run7ZCommandRename();
    else
        CommandLineNotifier::instance().postExecuteCommandLineFinished();
    emit compressionFinished();
}

void Compression::stopExecuteCommandLine()
{
    m_process->stop();
}
