#include "browser/GetAllFilesInfoInArchive.h"

#include "archive/ArchiveEncodings.h"
#include "archive/ArchiveReader.h"
#include "archive/ChildProcess.h"
#include "browser/ListingPaths.h"
#include "browser/PathInterner.h"
#include "compression/ArchivePasswordPrompt.h"
#include "compression/ChineseNameEncoding.h"
#include "compression/SevenZipArguments.h"
#include "compression/SevenZipText.h"
#include "core/ArchivePasswordMemory.h"
#include "core/SystemHiddenNames.h"

#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <cstring>
#include <future>
#include <memory>
#include <unzip.h>
#include <utility>

using namespace ListingPaths;

namespace
{

QString withoutNestedSuffix(const QString &path)
{
    return path.endsWith(nestedArchiveSuffix) ? path.chopped(nestedArchiveSuffix.size()) : path;
}

// The extension as the listing compares it: after the last "." of the last
// component, with a trailing nested-archive suffix removed.
QString listingExtension(const QString &archivePath)
{
    return withoutNestedSuffix(QFileInfo(archivePath).suffix());
}

QString decodeZipName(QByteArrayView view, bool utf8Flag)
{
    // Plain ASCII reads the same in every encoding tried below.
    if (isAscii(view))
        return QString::fromLatin1(view);
    const QByteArray bytes = view.toByteArray();
    if (auto text = ArchiveEncodings::decodeStrict(bytes, QStringLiteral("UTF-8")))
        return *text;
    if (!utf8Flag) {
        for (const char *encoding : {"GB18030", "Shift_JIS"}) {
            if (auto text = ArchiveEncodings::decodeStrict(bytes, QString::fromLatin1(encoding)))
                return *text;
        }
        const ArchiveEncodings::Guess guess = ArchiveEncodings::detect({bytes});
        if (!guess.encoding.isEmpty()) {
            if (auto text = ArchiveEncodings::decodeStrict(bytes, guess.encoding))
                return *text;
        }
    }
    return QString::fromLatin1(bytes.toHex());
}

// A zip file mapped into memory, read through minizip's file functions.
struct MappedZip {
    const uchar *data = nullptr;
    quint64 size = 0;
    quint64 position = 0;
};

void fillMappedZipFunctions(zlib_filefunc64_def *functions, MappedZip *mapped)
{
    functions->zopen64_file = [](voidpf opaque, const void *, int mode) -> voidpf {
        if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
            return nullptr;
        static_cast<MappedZip *>(opaque)->position = 0;
        return opaque;
    };
    functions->zread_file = [](voidpf, voidpf stream, void *buffer, uLong size) -> uLong {
        auto *zip = static_cast<MappedZip *>(stream);
        const quint64 available = zip->position < zip->size ? zip->size - zip->position : 0;
        const uLong count = uLong(qMin<quint64>(size, available));
        // minizip reads the entry headers one byte at a time.
        if (count == 1)
            *static_cast<uchar *>(buffer) = zip->data[zip->position];
        else
            std::memcpy(buffer, zip->data + zip->position, count);
        zip->position += count;
        return count;
    };
    functions->zwrite_file = [](voidpf, voidpf, const void *, uLong) -> uLong { return 0; };
    functions->ztell64_file = [](voidpf, voidpf stream) -> ZPOS64_T {
        return static_cast<MappedZip *>(stream)->position;
    };
    functions->zseek64_file = [](voidpf, voidpf stream, ZPOS64_T offset, int origin) -> long {
        auto *zip = static_cast<MappedZip *>(stream);
        quint64 base = 0;
        switch (origin) {
        case ZLIB_FILEFUNC_SEEK_SET:
            break;
        case ZLIB_FILEFUNC_SEEK_CUR:
            base = zip->position;
            break;
        case ZLIB_FILEFUNC_SEEK_END:
            base = zip->size;
            break;
        default:
            return -1;
        }
        // Like a file, a position past the end may be set; reads there find nothing.
        zip->position = base + offset;
        return 0;
    };
    functions->zclose_file = [](voidpf, voidpf) -> int { return 0; };
    functions->zerror_file = [](voidpf, voidpf) -> int { return 0; };
    functions->opaque = mapped;
}

} // namespace

GetAllFilesInfoInArchive::GetAllFilesInfoInArchive(QString sevenZipProgram)
    : m_sevenZipProgram(std::move(sevenZipProgram)), m_hiddenPatterns(systemHiddenNames())
{
}

GetAllFilesInfoInArchive::~GetAllFilesInfoInArchive() = default;

const QString &GetAllFilesInfoInArchive::tableSeparator()
{
    static const QString separator = QStringLiteral(
        "------------------- ----- ------------ ------------  ------------------------");
    return separator;
}

bool GetAllFilesInfoInArchive::isInsideTemporaryFolder(const QString &path) const
{
    return !m_browserTemporaryFolder.isEmpty() && path.startsWith(m_browserTemporaryFolder);
}

QString GetAllFilesInfoInArchive::nestedPrefix(const QString &archivePath,
                                               const QString &browserTemporaryFolder)
{
    if (browserTemporaryFolder.isEmpty() || !archivePath.startsWith(browserTemporaryFolder))
        return {};
    QString prefix = archivePath.mid(browserTemporaryFolder.size()) + u'/';
    const QString suffixed = nestedArchiveSuffix + u'/';
    if (prefix.endsWith(suffixed))
        prefix = prefix.chopped(suffixed.size()) + u'/';
    return prefix;
}

bool GetAllFilesInfoInArchive::isSystemHiddenName(const QString &fullPath,
                                                  const QStringList &patterns)
{
    const QString name = fullPath.mid(fullPath.lastIndexOf(u'/') + 1);
    if (!name.startsWith(u'.'))
        return false;
    for (QString pattern : patterns) {
        pattern.remove(u'*');
        if (name.startsWith(pattern))
            return true;
    }
    return false;
}

std::optional<ArchiveListing>
GetAllFilesInfoInArchive::getAllInfoFromArchiveFile(const QString &archivePath,
                                                    const QString &parentDirectory)
{
    m_childIndex.reset();
    const QString extension = listingExtension(archivePath);
    static const QStringList sevenZipKinds{QStringLiteral("zip"), QStringLiteral("7z"),
                                           QStringLiteral("tar"), QStringLiteral("tgz"),
                                           QStringLiteral("gz")};
    if (sevenZipKinds.contains(extension))
        return fileListForArchiveBy7z(archivePath);
    return fileListForArchive(archivePath, parentDirectory);
}

void GetAllFilesInfoInArchive::runList(const QString &archivePath, const QString &password,
                                       ListTableParser &parser,
                                       const std::atomic<qint64> *expectedRecords,
                                       std::future<QStringList> *zipNames) const
{
    const SevenZipCommand command = SevenZipArguments::list(archivePath, password);
    QProcess process;
    process.setProgram(m_sevenZipProgram);
    process.setArguments(command.arguments);
    process.setStandardErrorFile(QProcess::nullDevice());
    // 7-Zip prints every entry's time in local time. With TZ unset, the C
    // library checks /etc/localtime for changes at each conversion (a file
    // status call per entry, half of 7-Zip's time for a large archive);
    // naming that same file in TZ gives the same zone without the checks.
    if (!qEnvironmentVariableIsSet("TZ")) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TZ"), QStringLiteral(":/etc/localtime"));
        process.setProcessEnvironment(environment);
    }
    ChildProcess::endsWithParent(process);
    process.start();
    if (!process.waitForStarted())
        return;
    process.write(command.standardInput);
    // Closed at once: a program asking for more reads an end of input.
    process.closeWriteChannel();
    // The table is read while 7-Zip still writes it: the two share the
    // time instead of this thread waiting for the whole output.
    bool reserved = false;
    while (process.state() != QProcess::NotRunning) {
        // Room for every record at once, so that the listing never grows
        // (growing rehashes every key it holds).
        if (!reserved && expectedRecords && expectedRecords->load() > 0) {
            parser.reserve(qsizetype(qMin<qint64>(expectedRecords->load(), 1 << 24)));
            reserved = true;
        }
        // Names compared while 7-Zip still writes are not compared at the end.
        if (zipNames && zipNames->valid() &&
            zipNames->wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            parser.setZipNames(zipNames->get());
        // False on a time-out, or when the program has ended.
        if (!process.waitForReadyRead(50)) {
            if (process.state() == QProcess::NotRunning)
                break;
            waiting();
            continue;
        }
        parser.addOutput(process.readAllStandardOutput());
        waiting();
    }
    parser.addOutput(process.readAllStandardOutput());
    parser.endOutput();
}

void GetAllFilesInfoInArchive::waiting() const
{
    if (!m_whileWaiting)
        return;
    if (m_sinceWaiting.isValid() && m_sinceWaiting.elapsed() < 100)
        return;
    m_sinceWaiting.start();
    m_whileWaiting();
}

bool GetAllFilesInfoInArchive::shouldStop()
{
    waiting();
    return false;
}

std::optional<ArchiveListing>
GetAllFilesInfoInArchive::fileListForArchiveBy7z(const QString &archivePath)
{
    const bool isZip = listingExtension(archivePath) == QLatin1String("zip");
    const bool is7z = listingExtension(archivePath) == QLatin1String("7z");
    // The zip names are read while 7-Zip lists (the caller waits for both).
    std::future<QStringList> zipNames;
    // The names' thread tells how many entries the zip declares long before
    // 7-Zip prints its table, so that the listing is made that large at once.
    auto zipEntries = std::make_shared<std::atomic<qint64>>(0);
    if (isZip)
        zipNames = std::async(std::launch::async, [archivePath, zipEntries] {
            return getZipFileInfo(archivePath, zipEntries.get());
        });
    TableContext context;
    context.archivePath = archivePath;
    context.nestedPrefix = nestedPrefix(archivePath, m_browserTemporaryFolder);
    context.isZip = isZip;
    context.collectHiddenFiles = !isInsideTemporaryFolder(archivePath);
    context.browserListing = context.collectHiddenFiles ? nullptr : m_browserListing;
    context.hiddenPatterns = m_hiddenPatterns;
    auto parser = std::make_unique<ListTableParser>(context);
    runList(archivePath, rememberedArchivePassword(archivePath, m_browserTemporaryFolder), *parser,
            zipEntries.get(), &zipNames);
    while (is7z && parser->reportsErrors()) {
        const PasswordAnswer answer = passwordAlert(archivePath);
        if (!answer.password.isEmpty())
            rememberArchivePassword(answer.password, archivePath, m_browserTemporaryFolder);
        if (answer.cancelled)
            return std::nullopt;
        parser = std::make_unique<ListTableParser>(context);
        runList(archivePath, rememberedArchivePassword(archivePath, m_browserTemporaryFolder),
                *parser, zipEntries.get(), &zipNames);
    }
    if (zipNames.valid())
        parser->setZipNames(zipNames.get());
    ArchiveListing listing = parser->finish(m_hiddenFiles);
    m_childIndex = parser->takeChildIndex();
    return listing;
}

ArchiveListing GetAllFilesInfoInArchive::parseListOutput(const QString &output,
                                                         const TableContext &context,
                                                         QStringList *hiddenFiles)
{
    ListTableParser parser(context);
    parser.addText(output);
    return parser.finish(hiddenFiles);
}

QStringList GetAllFilesInfoInArchive::getZipFileInfo(const QString &zipPath,
                                                     std::atomic<qint64> *entryCount)
{
    QStringList names;
    // The central directory is read from a mapping of the file: minizip's
    // own file functions read it a byte at a time through stdio and seek
    // (discarding the buffer) before every entry, which costs more than
    // 7-Zip's whole listing for a large zip.
    QFile file(zipPath);
    MappedZip mapped;
    zlib_filefunc64_def functions{};
    unzFile zip = nullptr;
    if (file.open(QIODevice::ReadOnly) && file.size() > 0 &&
        (mapped.data = file.map(0, file.size())) != nullptr) {
        mapped.size = quint64(file.size());
        fillMappedZipFunctions(&functions, &mapped);
        zip = unzOpen2_64(&mapped, &functions);
    } else {
        zip = unzOpen64(QFile::encodeName(zipPath).constData());
    }
    if (!zip)
        return names;
    unz_global_info64 global;
    const bool known = unzGetGlobalInfo64(zip, &global) == UNZ_OK;
    // The declared count is only believed as far as the file can hold that
    // many entries (46 bytes each at least): a damaged or hostile zip must
    // not make room for billions.
    const ZPOS64_T plausible =
        known ? qMin<ZPOS64_T>(global.number_entry, ZPOS64_T(qMax<qint64>(file.size(), 0)) / 46)
              : 0;
    if (entryCount)
        entryCount->store(qint64(plausible));
    if (known && unzGoToFirstFile(zip) == UNZ_OK) {
        names.reserve(qsizetype(qMin<ZPOS64_T>(plausible, 1 << 24)));
        // A name is at most 65,535 bytes (a 16-bit length), so one buffer
        // holds any name and the entry information is read once.
        QByteArray buffer(0x10000 + 1, Qt::Uninitialized);
        // The entries are not opened: an encrypted entry cannot be opened
        // without its password and must not end the list.
        do {
            unz_file_info64 info;
            if (unzGetCurrentFileInfo64(zip, &info, buffer.data(), uLong(buffer.size()), nullptr, 0,
                                        nullptr, 0) != UNZ_OK)
                break;
            const QByteArrayView raw(buffer.constData(),
                                     qsizetype(qMin<uLong>(info.size_filename, 0x10000)));
            QString name = decodeZipName(raw, info.flag & 0x800);
            if (name.endsWith(u'/'))
                name.chop(1);
            names << name;
        } while (unzGoToNextFile(zip) == UNZ_OK);
    }
    unzClose(zip);
    return names;
}

ArchiveListing GetAllFilesInfoInArchive::fileListForArchive(const QString &archivePath,
                                                            const QString &parentDirectory)
{
    ArchiveListing listing;
    std::unique_ptr<ArchiveReader> reader =
        ArchiveReader::open(archivePath, this, m_sevenZipProgram);
    if (!reader)
        return listing;
    const QDateTime now = QDateTime::currentDateTime();
    const bool isRoot = parentDirectory == QLatin1String("/");
    QHash<QString, QDateTime> candidates;
    PathInterner folders;
    const QString root = QStringLiteral("/");
    for (int i = 0; i < reader->numberOfEntries(); ++i) {
        const ArchiveEntry entry = reader->entry(i);
        QString key = isRoot ? u'/' + entry.name : parentDirectory + u'/' + entry.name;
        if (hasDotComponent(key)) {
            key = withoutDotComponents(key);
            if (key == root || key == parentDirectory)
                continue;
        }
        if (isRoot && m_hiddenFiles && isSystemHiddenName(key, m_hiddenPatterns))
            m_hiddenFiles->append(key);
        const QDateTime date = entry.modificationDate.isValid() ? entry.modificationDate : now;
        if (!entry.isDir) {
            for (QString ancestor = parentOf(key); ancestor != root; ancestor = parentOf(ancestor))
                candidates.insert(ancestor, date);
        }
        ListingRecord record;
        record.fullPath = entry.isDir ? folders.intern(key) : key;
        record.parentPath = folders.intern(parentOf(key));
        record.fullPathBy7z = record.fullPath;
        record.size =
            entry.size == ArchiveEntry::UnknownSize ? 0 : quint64(qMax<qint64>(0, entry.size));
        record.isDir = entry.isDir;
        record.modificationDate = date;
        record.pathOfCompressionFile = archivePath;
        record.isCanOpenCompressionPackage = !entry.isDir && isOpenableArchive(key);
        listing.insert(record.fullPath, record);
    }
    const bool nested = !isRoot;
    for (auto it = candidates.cbegin(); it != candidates.cend(); ++it) {
        if (listing.contains(it.key()))
            continue;
        if (nested && m_browserListing && m_browserListing->contains(it.key()))
            continue;
        ListingRecord folder;
        folder.fullPath = folders.intern(it.key());
        folder.fullPathBy7z = folder.fullPath;
        folder.parentPath = folders.intern(parentOf(it.key()));
        folder.isDir = true;
        folder.modificationDate = it.value();
        folder.pathOfCompressionFile = archivePath;
        listing.insert(folder.fullPath, folder);
    }
    return listing;
}

std::optional<QHash<QString, QStringList>> GetAllFilesInfoInArchive::takeChildIndex()
{
    return std::exchange(m_childIndex, std::nullopt);
}

GetAllFilesInfoInArchive::PasswordAnswer
GetAllFilesInfoInArchive::passwordAlert(const QString &archivePath)
{
    const QString fileName = QFileInfo(withoutNestedSuffix(archivePath)).fileName();
    if (m_prompt)
        return m_prompt(fileName);
    const ArchivePasswordPrompt::Answer answer =
        ArchivePasswordPrompt::ask(fileName, m_promptParent);
    return {answer.password, answer.cancelled};
}

void GetAllFilesInfoInArchive::passwordNeeded(ArchiveReader &reader)
{
    const QString remembered =
        rememberedArchivePassword(reader.filename(), m_browserTemporaryFolder);
    if (!remembered.isEmpty()) {
        reader.setPassword(remembered);
        return;
    }
    const PasswordAnswer answer = passwordAlert(reader.filename());
    if (!answer.password.isEmpty()) {
        reader.setPassword(answer.password);
        rememberArchivePassword(answer.password, reader.filename(), m_browserTemporaryFolder);
    }
}

QString GetAllFilesInfoInArchive::encodingNameForUndecodableName(const UndecodableName &name)
{
    return chineseEncodingForUndecodableName(name, false);
}
