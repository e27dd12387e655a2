#include "compression/Decompression.h"

#include "archive/ArchiveReader.h"
#include "compression/ArchivePasswordPrompt.h"
#include "compression/ChineseNameEncoding.h"
#include "compression/CommandLineNotifier.h"
#include "compression/ListingLookup.h"
#include "compression/SevenZipOutputReader.h"
#include "compression/SevenZipProcess.h"
#include "compression/SevenZipText.h"
#include "core/ArchivePasswordMemory.h"
#include "core/SharedHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace
{

const QString nestedSuffix = QStringLiteral("_VexnaTempCompressFile");

QString extensionOf(const QString &path)
{
    QString extension = QFileInfo(path).suffix();
    if (extension.endsWith(nestedSuffix))
        extension.chop(nestedSuffix.size());
    return extension;
}

QString join(const QString &folder, const QString &path)
{
    if (path.startsWith(u'/'))
        return folder.endsWith(u'/') ? folder + path.mid(1) : folder + path;
    return folder.endsWith(u'/') ? folder + path : folder + u'/' + path;
}

// Paths may hold the raw bytes of 7-Zip names (see SevenZipText).
bool itemExists(const QString &path)
{
    struct stat status;
    return ::lstat(SevenZipText::encode(path).constData(), &status) == 0;
}

// True when the item at path lies inside folder once links and ".." are
// resolved: names from a hostile archive ("../x", a folder that is a link)
// must never make the delivery move anything else.
bool isInsideFolder(const QString &path, const QString &folder)
{
    char resolvedFolder[PATH_MAX];
    char resolvedParent[PATH_MAX];
    const QByteArray parent = SevenZipText::encode(QFileInfo(path).path());
    if (!::realpath(SevenZipText::encode(folder).constData(), resolvedFolder) ||
        !::realpath(parent.constData(), resolvedParent))
        return false;
    const QByteArray name = SevenZipText::encode(QFileInfo(path).fileName());
    if (name == "." || name == "..")
        return false;
    const QByteArray base = QByteArray(resolvedFolder) + '/';
    const QByteArray inside = QByteArray(resolvedParent) + '/';
    return inside.startsWith(base);
}

// Moves source to target within boundary: the target is checked by its text
// before any folder above it is made, and both again once links resolve.
bool safeMove(const QString &source, const QString &target, const QString &boundary)
{
    const QString cleanBoundary = QDir::cleanPath(boundary) + u'/';
    if (!QDir::cleanPath(target).startsWith(cleanBoundary) ||
        !QDir::cleanPath(source).startsWith(cleanBoundary))
        return false;
    if (!itemExists(source) || !isInsideFolder(source, boundary))
        return false;
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (!isInsideFolder(target, boundary))
        return false;
    return ::rename(SevenZipText::encode(source).constData(),
                    SevenZipText::encode(target).constData()) == 0;
}

// Removes a folder with everything in it, whatever bytes its names hold
// (QDir cannot name entries that are not UTF-8).
void removeFolder(const QString &path)
{
    std::error_code error;
    std::filesystem::remove_all(std::filesystem::path(SevenZipText::encode(path).toStdString()),
                                error);
}

// Moves a file or folder, first making the folders above the target.
bool moveItem(const QString &source, const QString &target)
{
    QDir().mkpath(QFileInfo(target).absolutePath());
    return ::rename(SevenZipText::encode(source).constData(),
                    SevenZipText::encode(target).constData()) == 0;
}

} // namespace

Decompression::Decompression(const QString &sevenZipProgram, QObject *parent)
    : QObject(parent), m_process(new SevenZipProcess(sevenZipProgram, this)),
      m_sevenZipProgram(sevenZipProgram)
{
    // Standard output is not parsed: the browser shows only its busy indicator.
    connect(m_process, &SevenZipProcess::standardErrorChunk, this,
            &Decompression::notifiedForStdError);
    connect(m_process, &SevenZipProcess::finished, this, [this] { notifiedForComplete(); });
}

Decompression::~Decompression() = default;

bool Decompression::isRunning() const
{
    return m_process->isRunning();
}

bool Decompression::isInsideTemporaryFolder(const QString &path) const
{
    return !m_browserTemporaryFolder.isEmpty() && path.startsWith(m_browserTemporaryFolder);
}

QString Decompression::withoutSuffix(const QString &path) const
{
    return path.endsWith(nestedSuffix) ? path.chopped(nestedSuffix.size()) : path;
}

void Decompression::extrectFiles(const QStringList &keys, const QString &archive,
                                 const QString &destination)
{
    Request request;
    request.keys = keys;
    request.archive = archive;
    request.deliveryPaths = keys;
    request.destination = destination;
    const bool archiveNested = isInsideTemporaryFolder(archive);
    const bool destinationTemporary = isInsideTemporaryFolder(destination);
    if (archiveNested && !destinationTemporary) {
        // Entries of a nested archive going to a user folder: their paths
        // below the nested archive.
        request.deliveryPaths.clear();
        for (const QString &key : keys) {
            const auto entry = m_listing ? m_listing->entry(key) : std::nullopt;
            const QString copy = entry ? entry->pathOfCompressionFile : archive;
            const QString nestedPath = withoutSuffix(copy.mid(m_browserTemporaryFolder.size()));
            request.nestedStrip = int(nestedPath.size()) + 1;
            request.deliveryPaths << key.mid(request.nestedStrip);
            request.sevenZipNames << (entry ? entry->fullPathBy7z : key).mid(request.nestedStrip);
        }
    } else {
        for (const QString &key : keys) {
            const auto entry = m_listing ? m_listing->entry(key) : std::nullopt;
            request.sevenZipNames << (entry ? entry->fullPathBy7z : key);
        }
    }
    m_request = request;
    m_cancelled = false;
    m_wrongPassword = false;
    m_announced = false;

    static const QStringList sevenZipKinds{QStringLiteral("zip"), QStringLiteral("7z"),
                                           QStringLiteral("rar"), QStringLiteral("tar"),
                                           QStringLiteral("tgz"), QStringLiteral("gz")};
    if (sevenZipKinds.contains(extensionOf(archive)))
        run7ZCommandExtractFiles();
    else
        extractWithLibrary();
}

void Decompression::run7ZCommandExtractFiles()
{
    Request &request = m_request;
    QString file = request.archive;
    if (isInsideTemporaryFolder(file) && !file.endsWith(nestedSuffix))
        file += nestedSuffix;
    QStringList names = request.sevenZipNames;
    request.runDestination = request.destination;
    request.nestedPreview = false;
    if (isInsideTemporaryFolder(request.archive) && isInsideTemporaryFolder(request.destination) &&
        !names.isEmpty()) {
        // An entry of a nested archive opened from its copy: it goes into
        // the folder named like the nested archive beside the copy.
        const QString nestedPath =
            withoutSuffix(request.archive.mid(m_browserTemporaryFolder.size()));
        names = {names.constFirst().mid(nestedPath.size() + 2)};
        request.sevenZipNames = names;
        request.runDestination = withoutSuffix(request.archive);
        request.nestedPreview = true;
    }
    m_process->start(
        SevenZipArguments::extractFiles(file, names, request.runDestination,
                                        rememberedArchivePassword(file, m_browserTemporaryFolder)));
}

void Decompression::notifiedForStdError(const QByteArray &chunk)
{
    // The question waits until this run has ended, so that the repeated run
    // never shares the staging folder with it.
    const QByteArray text = m_errorLines.add(chunk);
    // The message may follow earlier lines of the same text.
    const qsizetype error = text.indexOf("ERROR:");
    if (error >= 0 && SevenZipOutputReader::reportsWrongPassword(text.mid(error))) {
        m_wrongPassword = true;
        m_errorLines.clear();
    }
}

void Decompression::notifiedForComplete()
{
    if (m_wrongPassword) {
        m_wrongPassword = false;
        const QString password = passwordAlert(m_request.archive);
        if (!password.isEmpty()) {
            rememberArchivePassword(password, m_request.archive, m_browserTemporaryFolder);
            const Request request = m_request;
            extrectFiles(request.keys, request.archive, request.destination);
            return;
        }
        // Cancelled (already announced) or an empty answer: the request
        // ends here, leaving no staging folder behind.
        if (!isInsideTemporaryFolder(m_request.destination))
            removeFolder(m_request.destination);
        decompressionFinished();
        return;
    }
    repairNames();
    deliver();
    decompressionFinished();
}

void Decompression::repairNames()
{
    if (!m_listing)
        return;
    const Request &request = m_request;
    const bool needed =
        std::any_of(request.keys.cbegin(), request.keys.cend(), [&](const QString &key) {
            const auto entry = m_listing->entry(key);
            return entry && entry->fullPathBy7z != key;
        });
    if (!needed)
        return;
    const QString destination = request.runDestination;
    for (qsizetype j = 0; j < request.sevenZipNames.size() && j < request.keys.size(); ++j) {
        const QString &key = request.keys.at(j);
        const auto entry = m_listing->entry(key);
        const QString source = join(destination, request.sevenZipNames.at(j));
        // A nested entry previewed from its copy belongs at its listing path
        // in the browser temporary folder.
        const QString target = request.nestedPreview
                                   ? join(m_browserTemporaryFolder, key)
                                   : join(destination, request.deliveryPaths.at(j));
        if (!entry || !entry->isDir) {
            if (source != target)
                safeMove(source, target,
                         request.nestedPreview ? m_browserTemporaryFolder : destination);
            continue;
        }
        // A folder: its entries are moved one by one from their 7-Zip names
        // to their browser names, shallowest first.
        QStringList keys = m_listing->keys();
        std::stable_sort(keys.begin(), keys.end(), [](const QString &a, const QString &b) {
            return slashCount(a) < slashCount(b);
        });
        const QString strip = key;
        for (const QString &inner : keys) {
            if (inner != strip && !inner.startsWith(strip + u'/'))
                continue;
            const auto innerEntry = m_listing->entry(inner);
            if (!innerEntry)
                continue;
            const QString relativeKey = inner.mid(request.nestedStrip);
            if (innerEntry->isDir) {
                const QString folder = join(destination, relativeKey);
                if (QDir::cleanPath(folder).startsWith(QDir::cleanPath(destination) + u'/'))
                    QDir().mkpath(folder);
            } else {
                const QString from =
                    join(destination, innerEntry->fullPathBy7z.mid(request.nestedStrip));
                const QString to = join(destination, relativeKey);
                if (from != to)
                    safeMove(from, to, destination);
            }
        }
    }
}

void Decompression::deliver()
{
    const Request &request = m_request;
    if (isInsideTemporaryFolder(request.destination))
        return;
    const QString parent = QFileInfo(QDir::cleanPath(request.destination)).absolutePath();
    for (const QString &path : request.deliveryPaths) {
        const QString source = join(request.destination, path);
        if (!itemExists(source) || !isInsideFolder(source, request.destination))
            continue;
        const QString name = QFileInfo(path).fileName();
        // Never over a user's file: the first free name.
        moveItem(source, uniqueFilePath(join(parent, name)));
    }
    removeFolder(request.destination);
}

void Decompression::decompressionFinished()
{
    announceOnce();
}

void Decompression::announceOnce()
{
    if (m_announced)
        return;
    m_announced = true;
    CommandLineNotifier::instance().postExecuteCommandLineFinished();
}

QString Decompression::passwordAlert(const QString &archive)
{
    const QString fileName = QFileInfo(withoutSuffix(archive)).fileName();
    PasswordAnswer answer;
    if (m_prompt) {
        answer = m_prompt(fileName);
    } else {
        const ArchivePasswordPrompt::Answer asked = ArchivePasswordPrompt::ask(fileName);
        answer = {asked.password, asked.cancelled};
    }
    if (answer.cancelled) {
        m_cancelled = true;
        announceOnce();
        return {};
    }
    return answer.password;
}

void Decompression::extractWithLibrary()
{
    Request &request = m_request;
    QStringList keys = request.keys;
    QString archive = request.archive;
    QString destination = request.destination;
    if (isInsideTemporaryFolder(archive)) {
        const QString nestedName = QFileInfo(withoutSuffix(archive)).fileName();
        for (QString &key : keys)
            key = key.split(nestedName).constLast();
        if (!archive.endsWith(nestedSuffix))
            archive += nestedSuffix;
        if (isInsideTemporaryFolder(destination))
            destination = withoutSuffix(request.archive);
    }
    request.runDestination = destination;
    m_cancelled = false;
    m_pendingCount = 0;
    std::unique_ptr<ArchiveReader> reader = ArchiveReader::open(archive, this, m_sevenZipProgram);
    if (reader) {
        for (int index = reader->numberOfEntries() - 1; index >= 0; --index) {
            const QString name = u'/' + reader->entry(index).name;
            bool matches = false;
            for (const QString &key : keys) {
                const auto entry = m_listing ? m_listing->entry(key) : std::nullopt;
                // A folder brings the entries below it (and not "/docs2"
                // for "/docs").
                if (name == key || (entry && entry->isDir && name.startsWith(key + u'/'))) {
                    matches = true;
                    break;
                }
            }
            if (matches) {
                ++m_pendingCount;
                reader->extractEntry(index, destination);
            }
            if (m_cancelled)
                break;
        }
    }
    // Every request ends with its delivery and one announcement, also when
    // an entry failed or nothing matched; a cancelled prompt has announced.
    QTimer::singleShot(0, this, [this] {
        deliver();
        decompressionFinished();
    });
}

void Decompression::passwordNeeded(ArchiveReader &reader)
{
    const QString remembered =
        rememberedArchivePassword(reader.filename(), m_browserTemporaryFolder);
    if (!remembered.isEmpty()) {
        reader.setPassword(remembered);
        return;
    }
    const QString password = passwordAlert(reader.filename());
    if (!password.isEmpty()) {
        reader.setPassword(password);
        rememberArchivePassword(password, reader.filename(), m_browserTemporaryFolder);
    }
}

QString Decompression::encodingNameForUndecodableName(const UndecodableName &name)
{
    return chineseEncodingForUndecodableName(name, true);
}

bool Decompression::entryResult(const ArchiveEntry &entry, const QString &path, int error,
                                const QString &detail)
{
    Q_UNUSED(path)
    Q_UNUSED(detail)
    if (error == 0) {
        --m_pendingCount;
        return true;
    }
    if (entry.isResourceFork) {
        qWarning("error:-----%d", error);
        return false;
    }
    return true;
}
