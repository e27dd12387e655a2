#include "browser/ListTableParser.h"

#include "browser/GetAllFilesInfoInArchive.h"
#include "browser/ListingPaths.h"
#include "browser/PathInterner.h"
#include "compression/SevenZipText.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringMatcher>
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

using namespace ListingPaths;

namespace
{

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
        // Copied into the same buffer: most lines bring a new date.
        m_lastText.resize(text.size());
        std::copy(text.begin(), text.end(), m_lastText.begin());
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

// The size column: right-aligned digits, or blank.
quint64 readSize(QStringView column)
{
    column = column.trimmed();
    // Up to 19 digits cannot overflow; anything else is left to Qt.
    if (column.size() > 19)
        return column.toULongLong();
    quint64 size = 0;
    for (const QChar c : column) {
        if (c < u'0' || c > u'9')
            return column.toULongLong();
        size = size * 10 + (c.unicode() - u'0');
    }
    return size;
}

// White space as QChar::isSpace() sees it, for ASCII bytes.
bool isAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

QString decodeOutput(QByteArrayView bytes)
{
    // Plain ASCII reads the same either way, and is read many times faster
    // as Latin-1.
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    return SevenZipText::decode(QByteArray::fromRawData(bytes.data(), bytes.size()));
}

} // namespace

struct ListTableParser::Private {
    enum class Stage { BeforeTable, InTable, AfterTable };

    // One table line as read, before it becomes a record.
    struct TableLine {
        qsizetype position = 0; // 1 for the line below the separator
        QString by7z;
        QDateTime date;
        quint64 size = 0;
        bool isDir = false;
    };
    // A folder the table implies, with what its record takes if the table
    // does not list it.
    struct Candidate {
        QString by7z;
        QDateTime date;
    };
    explicit Private(Context c)
        : context(std::move(c)), separator(GetAllFilesInfoInArchive::tableSeparator())
    {
        root = folders.intern(u"/");
        lastParent = root;
    }

    void readBytes(QByteArrayView bytes);
    void readLines(QStringView text, qsizetype end);
    void readLine(QStringView line);
    void readTableLine(QStringView line);
    void addRecord(const TableLine &line, QString fullPath);
    void endOutput();
    void addCandidates(const QString &parentPath, const ListingRecord &record);
    QString parentFolder(const QString &folder);
    void compareZipNames();
    void applyZipNames();
    ArchiveListing finish(QStringList *hiddenFiles);

    Context context;
    QStringMatcher separator;
    Stage stage = Stage::BeforeTable;
    qsizetype position = 0;
    QByteArray pending; // output not read yet: lines not known to be followed by text
    bool errors = false;

    ArchiveListing listing;
    QHash<QString, Candidate> candidates;
    // The listing's keys by folder, the folder known by where its text lies.
    ChildIndexBuilder children;
    QHash<QString, QStringList> childIndex;
    // The texts of the folders files were seen in, by where the text lies.
    QSet<const QChar *> reachedFolders;
    // Each folder's parent, shared like the folders themselves.
    QHash<QString, QString> parents;
    // For zips, the lines are kept: a zip name that differs from 7-Zip's
    // spelling (rare) changes keys, and the records are then made anew.
    std::vector<TableLine> lines;
    bool zipNamesKnown = false;
    size_t linesCompared = 0;
    bool zipNamesDiffer = false;
    // System hidden entries, top-down.
    QStringList hidden;
    PathInterner folders;
    LocalDateReader dates;
    QString root;
    QString lastParent;
};

ListTableParser::ListTableParser(Context context) : d(std::make_unique<Private>(std::move(context)))
{
}

ListTableParser::~ListTableParser() = default;

void ListTableParser::addOutput(QByteArrayView bytes)
{
    d->pending.append(bytes.data(), bytes.size());
    // The output is read trimmed: a line counts once text follows it. The
    // last ASCII byte that is not white space is such text; other bytes are
    // left to the end, where they are decoded.
    qsizetype last = d->pending.size() - 1;
    const char *const data = d->pending.constData();
    while (last >= 0 && (isAsciiSpace(data[last]) || uchar(data[last]) >= 0x80))
        --last;
    if (last < 0)
        return;
    const qsizetype newline = d->pending.lastIndexOf('\n', last);
    if (newline < 0)
        return;
    d->readBytes(QByteArrayView(data, newline + 1));
    d->pending.remove(0, newline + 1);
}

void ListTableParser::addText(QStringView text)
{
    // Every line that ends in a line feed counts; the rest is the last piece.
    const qsizetype newline = text.lastIndexOf(u'\n');
    if (newline >= 0)
        d->readLines(text, newline + 1);
}

void ListTableParser::reserve(qsizetype records)
{
    d->listing.reserve(records);
}

void ListTableParser::setZipNames(QStringList names)
{
    d->context.zipNames = std::move(names);
    d->zipNamesKnown = true;
    d->compareZipNames();
}

void ListTableParser::endOutput()
{
    d->endOutput();
}

bool ListTableParser::reportsErrors() const
{
    return d->errors;
}

ArchiveListing ListTableParser::finish(QStringList *hiddenFiles)
{
    return d->finish(hiddenFiles);
}

QHash<QString, QStringList> ListTableParser::takeChildIndex()
{
    return std::move(d->childIndex);
}

void ListTableParser::Private::readBytes(QByteArrayView bytes)
{
    // "Errors: 1" is ASCII and cannot span lines: the bytes hold it exactly
    // when their text does.
    static constexpr char errorText[] = "Errors: 1";
    if (!errors && memmem(bytes.data(), size_t(bytes.size()), errorText, sizeof errorText - 1))
        errors = true;
    if (stage == Stage::AfterTable)
        return;
    const QString text = decodeOutput(bytes);
    readLines(text, text.size());
}

void ListTableParser::Private::readLines(QStringView text, qsizetype end)
{
    qsizetype start = 0;
    while (start < end && stage != Stage::AfterTable) {
        const qsizetype newline = text.indexOf(u'\n', start);
        if (newline < 0 || newline >= end)
            break;
        readLine(text.mid(start, newline - start));
        start = newline + 1;
    }
}

void ListTableParser::Private::readLine(QStringView line)
{
    const qsizetype separatorSize = GetAllFilesInfoInArchive::tableSeparator().size();
    switch (stage) {
    case Stage::BeforeTable: {
        const qsizetype at = separator.indexIn(line);
        if (at < 0)
            return;
        // The rest of the separator's line is no table line, but a second
        // separator there ends the table at once.
        stage =
            separator.indexIn(line, at + separatorSize) >= 0 ? Stage::AfterTable : Stage::InTable;
        return;
    }
    case Stage::InTable:
        if (separator.indexIn(line) >= 0) {
            stage = Stage::AfterTable;
            return;
        }
        ++position;
        readTableLine(line);
        return;
    case Stage::AfterTable:
        return;
    }
}

void ListTableParser::Private::readTableLine(QStringView line)
{
    if (line.endsWith(u'\r'))
        line.chop(1);
    if (line.size() < 54)
        return;
    const QStringView name7z = line.mid(53);
    const QStringView prefix = context.nestedPrefix;
    TableLine parsed;
    parsed.position = position;
    parsed.isDir = line.at(20) == u'D';
    parsed.date = dates.read(line.mid(0, 19));
    parsed.size = readSize(line.mid(26, 12));
    parsed.by7z.reserve(1 + prefix.size() + name7z.size());
    parsed.by7z.append(u'/').append(prefix).append(name7z);
    // Zip names are compared once known (usually they match 7-Zip's).
    addRecord(parsed, parsed.by7z);
    if (context.isZip) {
        lines.push_back(std::move(parsed));
        if (zipNamesKnown)
            compareZipNames();
    }
}

void ListTableParser::Private::addRecord(const TableLine &line, QString fullPath)
{
    const QStringView prefix = context.nestedPrefix;
    if (hasDotComponent(fullPath)) {
        fullPath = withoutDotComponents(fullPath);
        // The entry "." stands for the archive's (or nested archive's) own top.
        if (fullPath.size() <= 1 ||
            QStringView(fullPath).mid(1) == prefix.chopped(prefix.endsWith(u'/') ? 1 : 0))
            return;
    }

    const qsizetype slash = fullPath.lastIndexOf(u'/');
    if (context.collectHiddenFiles && slash + 1 < fullPath.size() &&
        fullPath.at(slash + 1) == u'.' &&
        GetAllFilesInfoInArchive::isSystemHiddenName(fullPath, context.hiddenPatterns))
        hidden.append(fullPath);

    // Neighbouring lines mostly share their folder.
    const QStringView parentView =
        slash <= 0 ? QStringView(root) : QStringView(fullPath).left(slash);
    if (parentView != lastParent)
        lastParent = folders.intern(parentView);

    ListingRecord record;
    record.fullPath = line.isDir ? folders.intern(fullPath) : fullPath;
    record.parentPath = lastParent;
    record.fullPathBy7z =
        line.by7z.isSharedWith(fullPath) || line.by7z == fullPath ? record.fullPath : line.by7z;
    record.size = line.size;
    record.isDir = line.isDir;
    record.modificationDate = line.date;
    record.pathOfCompressionFile = context.archivePath;
    record.isCanOpenCompressionPackage = !line.isDir && isOpenableArchive(fullPath);
    if (!line.isDir)
        addCandidates(lastParent, record);
    // The same path twice: the upper line's record stays.
    ListingRecord &slot = listing[record.fullPath];
    if (slot.fullPath.isNull()) {
        children.add(lastParent, record.fullPath);
        slot = std::move(record);
    }
}

// Folders the table does not list get a record of their own, dated like
// the topmost file below them: read top-down, the first file that reaches a
// folder is that one, and the folder's ancestors were reached with it.
void ListTableParser::Private::addCandidates(const QString &parentPath, const ListingRecord &record)
{
    // Folder texts are shared (one per text): a folder already reached is
    // known by where its text lies, without hashing the text.
    if (reachedFolders.contains(parentPath.constData()))
        return;
    reachedFolders.insert(parentPath.constData());
    if (record.fullPathBy7z.isSharedWith(record.fullPath)) {
        // 7-Zip spells the path like the listing: so it spells every folder.
        for (QString ancestor = parentPath; ancestor != root; ancestor = parentFolder(ancestor)) {
            if (candidates.contains(ancestor))
                break;
            candidates.insert(ancestor, {QString(), record.modificationDate});
        }
        return;
    }
    // A synthesized folder is named for 7-Zip like its entry's own 7-Zip
    // path at the same depth, so that commands naming it reach the entries
    // below it when zip names were decoded differently.
    const bool parallel = record.fullPathBy7z.count(u'/') == record.fullPath.count(u'/');
    QString ancestor7z = parentOf(record.fullPathBy7z);
    for (QString ancestor = parentPath; ancestor != root;
         ancestor = parentFolder(ancestor), ancestor7z = parentOf(ancestor7z)) {
        if (candidates.contains(ancestor))
            break;
        candidates.insert(ancestor, {parallel && ancestor7z != ancestor ? ancestor7z : QString(),
                                     record.modificationDate});
    }
}

QString ListTableParser::Private::parentFolder(const QString &folder)
{
    auto it = parents.constFind(folder);
    if (it == parents.cend())
        it = parents.insert(folder, folders.intern(parentOf(folder)));
    return *it;
}

// The zip names by table position replace 7-Zip's spelling where they
// differ; lines are compared as they come once the names are known.
void ListTableParser::Private::compareZipNames()
{
    const QStringList &names = context.zipNames;
    const qsizetype prefixSize = context.nestedPrefix.size();
    for (; linesCompared < lines.size() && !zipNamesDiffer; ++linesCompared) {
        const TableLine &line = lines[linesCompared];
        zipNamesDiffer = line.position - 1 < names.size() &&
                         QStringView(line.by7z).mid(1 + prefixSize) != names.at(line.position - 1);
    }
}

void ListTableParser::Private::applyZipNames()
{
    const QStringList &names = context.zipNames;
    if (!context.isZip || names.isEmpty())
        return;
    compareZipNames();
    if (!zipNamesDiffer)
        return;
    const qsizetype prefixSize = context.nestedPrefix.size();
    listing.clear();
    candidates.clear();
    reachedFolders.clear();
    children.clear();
    hidden.clear();
    lastParent = root;
    for (const TableLine &line : lines) {
        if (line.position - 1 >= names.size()) {
            addRecord(line, line.by7z);
            continue;
        }
        const QString &zipName = names.at(line.position - 1);
        if (QStringView(line.by7z).mid(1 + prefixSize) == zipName) {
            addRecord(line, line.by7z);
            continue;
        }
        QString fullPath;
        fullPath.reserve(1 + prefixSize + zipName.size());
        fullPath.append(u'/').append(context.nestedPrefix).append(zipName);
        addRecord(line, fullPath);
    }
}

void ListTableParser::Private::endOutput()
{
    if (!pending.isEmpty()) {
        const QString text = decodeOutput(pending);
        if (!errors && text.contains(QLatin1String("Errors: 1")))
            errors = true;
        // Trailing white space is no text: a line followed by nothing else
        // is the last piece, which is never a table line.
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1).isSpace())
            --end;
        readLines(text, end);
        pending.clear();
    }
}

ArchiveListing ListTableParser::Private::finish(QStringList *hiddenFiles)
{
    endOutput();
    applyZipNames();
    if (hiddenFiles && context.collectHiddenFiles) {
        for (auto it = hidden.crbegin(); it != hidden.crend(); ++it)
            hiddenFiles->append(*it);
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
        children.add(folder.parentPath, folder.fullPath);
        listing.insert(folder.fullPath, folder);
    }
    lines = {};
    childIndex = children.take();
    return std::move(listing);
}
