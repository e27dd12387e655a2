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

QString parentOf(const QString &fullPath)
{
    const qsizetype slash = fullPath.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : fullPath.left(slash);
}

bool isOpenableArchive(const QString &fullPath)
{
    const QString name = fullPath.mid(fullPath.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 && openableArchiveExtensions().contains(name.mid(dot + 1));
}

// "yyyy-MM-dd HH:mm:ss" in local time, read by hand: a quarter of a million
// dates through the format parser would take seconds.
QDateTime readDate(QStringView text)
{
    if (text.size() < 19)
        return {};
    auto number = [&](qsizetype from, qsizetype length, bool *ok) {
        return text.mid(from, length).toInt(ok);
    };
    bool ok[6];
    const int year = number(0, 4, &ok[0]), month = number(5, 2, &ok[1]), day = number(8, 2, &ok[2]),
              hour = number(11, 2, &ok[3]), minute = number(14, 2, &ok[4]),
              second = number(17, 2, &ok[5]);
    for (bool b : ok) {
        if (!b)
            return {};
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

// Shares one QString per folder path among all records that name it.
class PathInterner
{
public:
    QString intern(const QString &path)
    {
        const auto it = m_paths.constFind(path);
        if (it != m_paths.constEnd())
            return *it;
        m_paths.insert(path);
        return path;
    }

private:
    QSet<QString> m_paths;
};

QString decodeZipName(const QByteArray &bytes, bool utf8Flag)
{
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
    // Names stay the bytes 7-Zip printed, so that they can be handed back.
    return SevenZipText::decode(process.readAllStandardOutput()).trimmed();
}

std::optional<ArchiveListing>
GetAllFilesInfoInArchive::fileListForArchiveBy7z(const QString &archivePath)
{
    const bool isZip = listingExtension(archivePath) == QLatin1String("zip");
    const bool is7z = listingExtension(archivePath) == QLatin1String("7z");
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
        context.zipNames = getZipFileInfo(archivePath);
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

    const QDateTime now = QDateTime::currentDateTime();
    struct FileLine
    {
        QString fullPath;
        QString by7z;
        QDateTime date;
    };
    QList<FileLine> files;
    files.reserve(pieces);
    PathInterner folders;
    QString lastDateText = QStringLiteral("-");
    QDateTime lastDate;
    const QString root = QStringLiteral("/");
    for (qsizetype position = pieces - 2; position >= 1; --position) {
        QStringView line = table.mid(starts[position], starts[position + 1] - 1 - starts[position]);
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.size() < 54)
            continue;
        const QString name7z = line.mid(53).toString();
        const bool isDir = line.at(20) == u'D';
        // Entries of one archive share few dates; turning a date into local
        // time is the costly part.
        const QStringView dateText = line.mid(0, 19);
        if (dateText != lastDateText) {
            lastDateText = dateText.toString();
            lastDate = readDate(dateText);
            if (!lastDate.isValid())
                lastDate = now;
        }
        const QDateTime date = lastDate;
        const quint64 size = line.mid(26, 12).trimmed().toULongLong();

        const QString by7z = u'/' + context.nestedPrefix + name7z;
        QString fullPath = by7z;
        if (context.isZip && !context.zipNames.isEmpty() && position - 1 < context.zipNames.size())
            fullPath = u'/' + context.nestedPrefix + context.zipNames.at(position - 1);

        if (context.collectHiddenFiles && hiddenFiles &&
            isSystemHiddenName(fullPath, context.hiddenPatterns))
            hiddenFiles->append(fullPath);

        if (!isDir)
            files.append({fullPath, by7z, date});

        ListingRecord record;
        record.fullPath = isDir ? folders.intern(fullPath) : fullPath;
        record.parentPath = folders.intern(parentOf(fullPath));
        record.fullPathBy7z = by7z == fullPath ? record.fullPath : by7z;
        record.size = size;
        record.isDir = isDir;
        record.modificationDate = date;
        record.pathOfCompressionFile = context.archivePath;
        record.isCanOpenCompressionPackage = !isDir && isOpenableArchive(fullPath);
        listing.insert(record.fullPath, record);
    }

    // Folders the table does not list get a record of their own, dated like
    // the topmost entry below them (the last one of a bottom-up walk). Read
    // top-down, the first entry that reaches a folder is that one, and its
    // ancestors were reached with it.
    struct Candidate
    {
        QString by7z;
        QDateTime date;
    };
    QHash<QString, Candidate> candidates;
    for (auto file = files.crbegin(); file != files.crend(); ++file) {
        // A synthesized folder is named for 7-Zip like its entry's own 7-Zip
        // path at the same depth, so that commands naming it reach the
        // entries below it when zip names were decoded differently.
        const bool parallel = file->by7z.count(u'/') == file->fullPath.count(u'/');
        QString ancestor7z = parentOf(file->by7z);
        for (QString ancestor = parentOf(file->fullPath); ancestor != root;
             ancestor = parentOf(ancestor), ancestor7z = parentOf(ancestor7z)) {
            if (candidates.contains(ancestor))
                break;
            candidates.insert(ancestor,
                              {parallel && ancestor7z != ancestor ? ancestor7z : QString(), file->date});
        }
    }
    for (auto it = candidates.cbegin(); it != candidates.cend(); ++it) {
        if (listing.contains(it.key()))
            continue;
        if (context.browserListing && context.browserListing->contains(it.key()))
            continue;
        ListingRecord folder;
        folder.fullPath = folders.intern(it.key());
        folder.fullPathBy7z = it->by7z.isEmpty() ? folder.fullPath : it->by7z;
        folder.parentPath = folders.intern(parentOf(it.key()));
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
    unzFile zip = unzOpen64(QFile::encodeName(zipPath).constData());
    if (!zip)
        return names;
    unz_global_info64 global;
    if (unzGetGlobalInfo64(zip, &global) == UNZ_OK && unzGoToFirstFile(zip) == UNZ_OK) {
        // The entries are not opened: an encrypted entry cannot be opened
        // without its password and must not end the list.
        do {
            unz_file_info64 info;
            if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
                break;
            QByteArray raw(qsizetype(info.size_filename) + 1, '\0');
            if (unzGetCurrentFileInfo64(zip, &info, raw.data(), uLong(raw.size()), nullptr, 0,
                                        nullptr, 0) != UNZ_OK)
                break;
            raw.truncate(qsizetype(info.size_filename));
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
        const QString key = isRoot ? u'/' + entry.name : parentDirectory + u'/' + entry.name;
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
