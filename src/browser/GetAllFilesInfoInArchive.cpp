#include "browser/GetAllFilesInfoInArchive.h"

#include "archive/ArchiveEncodings.h"
#include "archive/ArchiveReader.h"
#include "compression/ArchivePasswordPrompt.h"
#include "compression/ChineseNameEncoding.h"
#include "compression/SevenZipArguments.h"
#include "compression/SevenZipText.h"
#include "core/ArchivePasswordMemory.h"
#include "core/SystemHiddenNames.h"

#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <climits>
#include <cstring>
#include <future>
#include <unordered_set>
#include <unzip.h>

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

// Archives made from "." (tar -C dir .) name their entries "./a.txt" and hold
// an entry "." for the folder itself; the browser shows them without those
// components, and 7-Zip still gets its own names through fullPathBy7z.
bool hasDotComponent(QStringView path)
{
    return path.contains(u"/./") || path.endsWith(u"/.");
}

QString withoutDotComponents(QStringView path)
{
    QString out;
    out.reserve(path.size());
    for (const QStringView part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        out.append(u'/').append(part);
    }
    return out.isEmpty() ? QStringLiteral("/") : out;
}

QString parentOf(const QString &fullPath)
{
    const qsizetype slash = fullPath.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : fullPath.left(slash);
}

bool isOpenableArchive(QStringView fullPath)
{
    const QStringView name = fullPath.mid(fullPath.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    const QStringView extension = name.mid(dot + 1);
    for (const QString &openable : openableArchiveExtensions()) {
        if (extension == openable)
            return true;
    }
    return false;
}

// "yyyy-MM-dd HH:mm:ss", read by hand: a quarter of a million dates through
// the format parser would take seconds. False when it is not a date.
bool readDate(QStringView text, QDate *dateOut, QTime *timeOut)
{
    if (text.size() < 19)
        return false;
    auto number = [&](qsizetype from, qsizetype length, bool *ok) {
        return text.mid(from, length).toInt(ok);
    };
    bool ok[6];
    const int year = number(0, 4, &ok[0]), month = number(5, 2, &ok[1]), day = number(8, 2, &ok[2]),
              hour = number(11, 2, &ok[3]), minute = number(14, 2, &ok[4]),
              second = number(17, 2, &ok[5]);
    for (bool b : ok) {
        if (!b)
            return false;
    }
    *dateOut = QDate(year, month, day);
    *timeOut = QTime(hour, minute, second);
    return dateOut->isValid() && timeOut->isValid();
}

// The dates of a table, read in local time. Building a local QDateTime asks
// the C library for the zone (a file status check each time), which for a
// quarter of a million distinct dates costs more than the rest of a line.
// When the zone's offset stays the same from a day before an hour to a day
// after it, every local time of that hour has that offset, so its dates are
// built with the offset found once for the hour: the same instant and the
// same wall-clock time as a local QDateTime (only the time spec differs).
class LocalDateReader
{
public:
    QDateTime read(QStringView text)
    {
        if (text == m_lastText)
            return m_lastDate;
        m_lastText = text.toString();
        m_lastDate = parse(text);
        if (!m_lastDate.isValid())
            m_lastDate = m_now;
        return m_lastDate;
    }

private:
    QDateTime parse(QStringView text)
    {
        QDate date;
        QTime time;
        if (!readDate(text, &date, &time))
            return {};
        const qint64 hourKey = date.toJulianDay() * 24 + time.hour();
        auto it = m_hourOffsets.constFind(hourKey);
        if (it == m_hourOffsets.cend())
            it = m_hourOffsets.insert(hourKey, steadyOffset(date, time.hour()));
        if (*it == NoSteadyOffset)
            return QDateTime(date, time);
        return QDateTime(date, time, Qt::OffsetFromUTC, *it);
    }

    // The offset from UTC of every local time in this hour, or NoSteadyOffset
    // when the zone's offset changes within a day of it: such hours may hold
    // times the clocks skip or pass twice, which are left to QDateTime.
    static int steadyOffset(QDate date, int hour)
    {
        const QDateTime first(date, QTime(hour, 0, 0));
        const QDateTime last(date, QTime(hour, 59, 59));
        if (!first.isValid() || !last.isValid() || first.time() != QTime(hour, 0, 0) ||
            last.time() != QTime(hour, 59, 59) || first.secsTo(last) != 3599)
            return NoSteadyOffset;
        const int offset = first.offsetFromUtc();
        const qint64 start = first.toSecsSinceEpoch();
        for (const qint64 instant : {start - 86400, start + 3599, start + 3600 + 86400}) {
            if (QDateTime::fromSecsSinceEpoch(instant).offsetFromUtc() != offset)
                return NoSteadyOffset;
        }
        return offset;
    }

    static constexpr int NoSteadyOffset = INT_MIN;
    QHash<qint64, int> m_hourOffsets;

    QDateTime m_now = QDateTime::currentDateTime();
    QString m_lastText = QStringLiteral("-");
    QDateTime m_lastDate;
};

// Shares one QString per folder path among all records that name it; looked
// up by view, so that a path already known costs no allocation.
class PathInterner
{
public:
    QString intern(QStringView path)
    {
        const auto it = m_paths.find(path);
        if (it != m_paths.end())
            return *it;
        return *m_paths.emplace(path.toString()).first;
    }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(QStringView view) const { return qHash(view); }
    };
    struct Equal {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const { return a == b; }
    };
    std::unordered_set<QString, Hash, Equal> m_paths;
};

bool isAscii(QByteArrayView bytes)
{
    const char *c = bytes.data();
    const char *const end = c + bytes.size();
    for (; end - c >= 8; c += 8) {
        quint64 word;
        std::memcpy(&word, c, 8);
        if (word & 0x8080808080808080ULL)
            return false;
    }
    for (; c != end; ++c) {
        if (uchar(*c) >= 0x80)
            return false;
    }
    return true;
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
    const QString extension = listingExtension(archivePath);
    static const QStringList sevenZipKinds{QStringLiteral("zip"), QStringLiteral("7z"),
                                           QStringLiteral("tar"), QStringLiteral("tgz"),
                                           QStringLiteral("gz")};
    if (sevenZipKinds.contains(extension))
        return fileListForArchiveBy7z(archivePath);
    return fileListForArchive(archivePath, parentDirectory);
}

QString GetAllFilesInfoInArchive::runList(const QString &archivePath, const QString &password) const
{
    const SevenZipCommand command = SevenZipArguments::list(archivePath, password);
    QProcess process;
    process.setProgram(m_sevenZipProgram);
    process.setArguments(command.arguments);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted())
        return {};
    process.write(command.standardInput);
    // Closed at once: a program asking for more reads an end of input.
    process.closeWriteChannel();
    process.waitForFinished(-1);
    const QByteArray output = process.readAllStandardOutput();
    // Plain ASCII reads the same either way, and is read many times faster
    // as Latin-1.
    if (isAscii(output))
        return QString::fromLatin1(output).trimmed();
    // Names stay the bytes 7-Zip printed, so that they can be handed back.
    return SevenZipText::decode(output).trimmed();
}

std::optional<ArchiveListing>
GetAllFilesInfoInArchive::fileListForArchiveBy7z(const QString &archivePath)
{
    const bool isZip = listingExtension(archivePath) == QLatin1String("zip");
    const bool is7z = listingExtension(archivePath) == QLatin1String("7z");
    // The zip names are read while 7-Zip lists (the caller waits for both).
    std::future<QStringList> zipNames;
    if (isZip)
        zipNames =
            std::async(std::launch::async, [archivePath] { return getZipFileInfo(archivePath); });
    QString output =
        runList(archivePath, rememberedArchivePassword(archivePath, m_browserTemporaryFolder));
    while (is7z && output.contains(QLatin1String("Errors: 1"))) {
        const PasswordAnswer answer = passwordAlert(archivePath);
        if (!answer.password.isEmpty())
            rememberArchivePassword(answer.password, archivePath, m_browserTemporaryFolder);
        if (answer.cancelled)
            return std::nullopt;
        output =
            runList(archivePath, rememberedArchivePassword(archivePath, m_browserTemporaryFolder));
    }

    TableContext context;
    context.archivePath = archivePath;
    context.nestedPrefix = nestedPrefix(archivePath, m_browserTemporaryFolder);
    context.isZip = isZip;
    if (isZip)
        context.zipNames = zipNames.get();
    context.collectHiddenFiles = !isInsideTemporaryFolder(archivePath);
    context.browserListing = context.collectHiddenFiles ? nullptr : m_browserListing;
    context.hiddenPatterns = m_hiddenPatterns;
    return parseListOutput(output, context, m_hiddenFiles);
}

ArchiveListing GetAllFilesInfoInArchive::parseListOutput(const QString &output,
                                                         const TableContext &context,
                                                         QStringList *hiddenFiles)
{
    ArchiveListing listing;
    const QString &separator = tableSeparator();
    const qsizetype first = output.indexOf(separator);
    if (first < 0)
        return listing;
    const qsizetype start = first + separator.size();
    qsizetype end = output.indexOf(separator, start);
    if (end < 0)
        end = output.size();
    const QStringView table = QStringView(output).mid(start, end - start);

    // Line starts, so that the lines can be read from the last to the first
    // with their positions among the pieces.
    QList<qsizetype> starts{0};
    for (qsizetype i = table.indexOf(u'\n'); i >= 0; i = table.indexOf(u'\n', i + 1))
        starts << i + 1;
    const qsizetype pieces = starts.size();
    if (pieces < 3)
        return listing;
    listing.reserve(pieces);

    // Files in table order from the bottom: their folder (shared with the
    // record), date, and their own paths only when 7-Zip's spelling differs.
    struct FileLine {
        QString parentPath;
        QDateTime date;
        QString fullPath; // empty unless by7z differs
        QString by7z;
    };
    std::vector<FileLine> files;
    files.reserve(size_t(pieces));
    PathInterner folders;
    LocalDateReader dates;
    const QString root = folders.intern(u"/");
    const bool useZipNames = context.isZip && !context.zipNames.isEmpty();
    const QStringView prefix = context.nestedPrefix;
    QString lastParent = root;
    for (qsizetype position = pieces - 2; position >= 1; --position) {
        QStringView line = table.mid(starts[position], starts[position + 1] - 1 - starts[position]);
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.size() < 54)
            continue;
        const QStringView name7z = line.mid(53);
        const bool isDir = line.at(20) == u'D';
        const QDateTime date = dates.read(line.mid(0, 19));
        const quint64 size = line.mid(26, 12).trimmed().toULongLong();

        QString by7z;
        by7z.reserve(1 + prefix.size() + name7z.size());
        by7z.append(u'/').append(prefix).append(name7z);
        QString fullPath = by7z;
        if (useZipNames && position - 1 < context.zipNames.size()) {
            const QString &zipName = context.zipNames.at(position - 1);
            const QStringView tail = QStringView(by7z).mid(1 + prefix.size());
            if (tail != zipName) {
                fullPath.clear();
                fullPath.reserve(1 + prefix.size() + zipName.size());
                fullPath.append(u'/').append(prefix).append(zipName);
            }
        }

        if (hasDotComponent(fullPath)) {
            fullPath = withoutDotComponents(fullPath);
            // The entry "." stands for the archive's (or nested archive's) own top.
            if (fullPath.size() <= 1 || QStringView(fullPath).mid(1) == prefix.chopped(prefix.endsWith(u'/') ? 1 : 0))
                continue;
        }

        const qsizetype slash = fullPath.lastIndexOf(u'/');
        if (context.collectHiddenFiles && hiddenFiles && slash + 1 < fullPath.size() &&
            fullPath.at(slash + 1) == u'.' && isSystemHiddenName(fullPath, context.hiddenPatterns))
            hiddenFiles->append(fullPath);

        // Neighbouring lines mostly share their folder.
        const QStringView parentView =
            slash <= 0 ? QStringView(root) : QStringView(fullPath).left(slash);
        if (parentView != lastParent)
            lastParent = folders.intern(parentView);

        ListingRecord record;
        record.fullPath = isDir ? folders.intern(fullPath) : fullPath;
        record.parentPath = lastParent;
        record.fullPathBy7z = by7z == fullPath ? record.fullPath : by7z;
        record.size = size;
        record.isDir = isDir;
        record.modificationDate = date;
        record.pathOfCompressionFile = context.archivePath;
        record.isCanOpenCompressionPackage = !isDir && isOpenableArchive(fullPath);
        if (!isDir) {
            if (record.fullPathBy7z.isSharedWith(record.fullPath))
                files.push_back({lastParent, date, {}, {}});
            else
                files.push_back({lastParent, date, record.fullPath, record.fullPathBy7z});
        }
        const QString key = record.fullPath;
        listing.emplace(key, std::move(record));
    }

    // Folders the table does not list get a record of their own, dated like
    // the topmost entry below them (the last one of a bottom-up walk). Read
    // top-down, the first entry that reaches a folder is that one, and its
    // ancestors were reached with it.
    struct Candidate {
        QString by7z;
        QDateTime date;
    };
    QHash<QString, Candidate> candidates;
    // Each folder's parent, shared like the folders themselves.
    QHash<QString, QString> parents;
    auto parentFolder = [&](const QString &folder) -> QString {
        auto it = parents.constFind(folder);
        if (it == parents.cend())
            it = parents.insert(folder, folders.intern(parentOf(folder)));
        return *it;
    };
    for (auto file = files.crbegin(); file != files.crend(); ++file) {
        if (file->fullPath.isEmpty()) {
            // 7-Zip spells the path like the listing: so it spells every folder.
            for (QString ancestor = file->parentPath; ancestor != root;
                 ancestor = parentFolder(ancestor)) {
                if (candidates.contains(ancestor))
                    break;
                candidates.insert(ancestor, {QString(), file->date});
            }
            continue;
        }
        // A synthesized folder is named for 7-Zip like its entry's own 7-Zip
        // path at the same depth, so that commands naming it reach the
        // entries below it when zip names were decoded differently.
        const bool parallel = file->by7z.count(u'/') == file->fullPath.count(u'/');
        QString ancestor7z = parentOf(file->by7z);
        for (QString ancestor = file->parentPath; ancestor != root;
             ancestor = parentFolder(ancestor), ancestor7z = parentOf(ancestor7z)) {
            if (candidates.contains(ancestor))
                break;
            candidates.insert(
                ancestor,
                {parallel && ancestor7z != ancestor ? ancestor7z : QString(), file->date});
        }
    }
    for (auto it = candidates.cbegin(); it != candidates.cend(); ++it) {
        if (listing.contains(it.key()))
            continue;
        if (context.browserListing && context.browserListing->contains(it.key()))
            continue;
        ListingRecord folder;
        folder.fullPath = it.key();
        folder.fullPathBy7z = it->by7z.isEmpty() ? folder.fullPath : it->by7z;
        folder.parentPath = parentFolder(it.key());
        folder.isDir = true;
        folder.modificationDate = it->date;
        folder.pathOfCompressionFile = context.archivePath;
        listing.insert(folder.fullPath, folder);
    }
    return listing;
}

QStringList GetAllFilesInfoInArchive::getZipFileInfo(const QString &zipPath)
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
    if (unzGetGlobalInfo64(zip, &global) == UNZ_OK && unzGoToFirstFile(zip) == UNZ_OK) {
        names.reserve(qsizetype(qMin<ZPOS64_T>(global.number_entry, 1 << 24)));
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
