/*
 * Tests how archive contents are listed: recorded list-command tables parsed into records keyed by
 * path, the incremental parser fed output in arbitrary pieces, table dates read across time-zone
 * changes, zip central-directory names read directly, and the real archiver binary run on
 * generated archives, including password prompts, nested copies and damaged files. The helpers at
 * the top build table lines with fixed column widths, wrap them between separators, and flatten
 * each record into one string. Whole listings then compare as sorted string lists. Remembered
 * passwords are cleared before each test so that prompt counts never depend on an earlier test.
 */
#include "browser/GetAllFilesInfoInArchive.h"
#include "browser/ListTableParser.h"
#include "compression/ArchivePasswordPrompt.h"
#include "compression/SevenZipText.h"
#include "core/ArchivePasswordMemory.h"
#include "core/SystemHiddenNames.h"

#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <QProcess>
#include <QtTest>
#include <ctime>
#include <zip.h>

namespace
{

// Taken from the parser itself, so the built tables always carry the exact line it searches for.
const QString separator = GetAllFilesInfoInArchive::tableSeparator();

QString line(const QString &date, const QString &attributes, const QString &size,
             const QString &name)
{
    // Right-aligns the date to 19 characters, the attributes to 5, the size to 12 and an empty
    // compressed column to 12, then adds two spaces and the name unpadded. For example, size "3"
    // becomes eleven spaces and "3", and a name may contain spaces.
    return QStringLiteral("%1 %2 %3 %4  %5")
        .arg(date, 19)
        .arg(attributes, 5)
        .arg(size, 12)
        .arg(QString(), 12)
        .arg(name);
}

QString table(const QStringList &lines)
{
    // Header, column titles, opening separator, the entry lines, closing separator, then a summary
    // line that lies outside the table and must not become a record.
    return QStringLiteral(
               "Listing archive: x\n\n   Date      Time    Attr         Size   Compressed  "
               "Name\n") +
           separator + u'\n' + lines.join(u'\n') + u'\n' + separator +
           QStringLiteral("\n2026-01-01 00:00:00                  0            0  1 files");
}

// One record as "fullPath|fullPathBy7z|parentPath|D or F|size|openable".
QString describe(const ListingRecord &record)
{
    // The four strings go through a single multi-argument arg call, so their text is substituted
    // in one pass; size and the openable flag then fill %5 and %6.
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(record.fullPath, record.fullPathBy7z, record.parentPath,
             record.isDir ? QStringLiteral("D") : QStringLiteral("F"))
        .arg(record.size)
        .arg(record.isCanOpenCompressionPackage ? 1 : 0);
}

// Flattens every record of the listing into one string each.
QStringList describe(const ArchiveListing &listing)
{
    QStringList all;
    for (const ListingRecord &record : listing)
        all << describe(record);
    // Sorted because ArchiveListing iteration order is hash order; expected lists are sorted the
    // same way before comparison.
    all.sort();
    return all;
}

// Path of the archiver binary, built from a compile-time resource folder.
QString sevenZip()
{
    return QStringLiteral(VEXNA_TEST_RESOURCES "/vexna");
}

// Runs the archiver in the given folder, so the paths it stores are relative to that folder.
bool run7z(const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(sevenZip(), arguments);
    // With the write channel closed, any read from standard input sees end of file instead of
    // blocking.
    process.closeWriteChannel();
    // False on a start failure, on a 30-second timeout, or on a nonzero exit code.
    return process.waitForFinished(30000) && process.exitCode() == 0;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // Creates the missing parent folders first; false if the open fails or fewer bytes are written
    // than given.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A zip whose entry names are stored as the given raw bytes, without the
// UTF-8 flag (as old archivers on Chinese systems wrote them).
bool writeRawNameZip(const QString &path, const QList<QByteArray> &names)
{
    // APPEND_STATUS_CREATE makes a new archive; names are passed as raw bytes, with no conversion.
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    for (const QByteArray &name : names) {
        // Zero-initialised, so entries carry no date or attributes.
        zip_fileinfo info{};
        if (zipOpenNewFileInZip64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                  Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) != ZIP_OK)
            return false;
        // Every entry gets the same four bytes of content, so only the names differ.
        zipWriteInFileInZip(zip, "data", 4);
        zipCloseFileInZip(zip);
    }
    return zipClose(zip, nullptr) == ZIP_OK;
}

} // namespace

// Qt Test calls init before every test function and, for data-driven tests, before every row.
class TestListing : public QObject
{
    Q_OBJECT
private slots:
    // Clears the passwords remembered for archives, so each test starts with no remembered
    // password.
    void init() { forgetArchivePasswords(); }
    void recordedTables_data();
    void recordedTables();
    void outputInPiecesReadsLikeTheWhole_data();
    void outputInPiecesReadsLikeTheWhole();
    void blankAndRealDates();
    void datesAroundZoneChanges_data();
    void datesAroundZoneChanges();
    void zipNamesInDirectoryOrder();
    void implausibleEntryCount();
    void realZipSynthesizesFolders();
    void realZipWithGb18030Names();
    void realTarGzListsTheGzipLayer();
    void realEncrypted7zAsksUntilRight();
    void listCommandZone_data();
    void listCommandZone();
    void recordedErrorsAsk_data();
    void recordedErrorsAsk();
    void damagedArchivesGiveEmptyListings_data();
    void damagedArchivesGiveEmptyListings();
    void nestedArchiveListing();
    void libraryListing();
    void defaultPrompt();
};

// Each row gives the list output, the zip's own names in entry order, the expected flattened
// records and the expected hidden-file paths.
void TestListing::recordedTables_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("zipNames");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QStringList>("hidden");

    const QString date = "2024-05-06 07:08:09";
    // replaceInStrings turns the top folder's empty parent into "/", the parent every top-level
    // entry gets.
    QTest::newRow("synthesized folders")
        << table({line(date, "....A", "3", "a/b/c.txt")}) << QStringList()
        << QStringList{"/a/b/c.txt|/a/b/c.txt|/a/b|F|3|0", "/a/b|/a/b|/a|D|0|0", "/a|/a||D|0|0"}
               .replaceInStrings("/a||", "/a|/|")
        << QStringList();
    // The later folder line still yields its own record, with parent "/", rather than being
    // dropped as a duplicate of the folder its file already implied.
    QTest::newRow("folder listed after its file keeps its own record")
        << table({line(date, "....A", "1", "docs/x.txt"),
                  line("2020-01-01 00:00:00", "D....", "0", "docs")})
        << QStringList()
        << QStringList{"/docs/x.txt|/docs/x.txt|/docs|F|1|0", "/docs|/docs|/|D|0|0"}
        << QStringList();
    // A twelve-digit size fills its whole column. The iso and the size-less tar are marked
    // openable and the upper-case ZIP is not. A blank size reads as 0.
    QTest::newRow("twelve-digit sizes, openable archives, spaces in names")
        << table({line(date, "....A", "123456789012", "big disk.iso"),
                  line(date, "....A", "5", "in ner.ZIP"), line(date, "....A", "", "nosize.tar")})
        << QStringList()
        << QStringList{"/big disk.iso|/big disk.iso|/|F|123456789012|1",
                       "/in ner.ZIP|/in ner.ZIP|/|F|5|0", "/nosize.tar|/nosize.tar|/|F|0|1"}
        << QStringList();
    // All four entries get records. The hidden list holds only the names that the system patterns
    // match, in the order the parser meets them.
    QTest::newRow("hidden entries")
        << table({line(date, "D....", "0", ".Trashes"), line(date, "....A", "1", "._photo.jpg"),
                  line(date, "....A", "1", ".hidden"), line(date, "....A", "1", "x/.DS_Store")})
        << QStringList()
        << QStringList{"/.Trashes|/.Trashes|/|D|0|0", "/._photo.jpg|/._photo.jpg|/|F|1|0",
                       "/.hidden|/.hidden|/|F|1|0", "/x/.DS_Store|/x/.DS_Store|/x|F|1|0",
                       "/x|/x|/|D|0|0"} // Bottom-up: the last table line is tested first.
        << QStringList{"/x/.DS_Store", "/._photo.jpg", "/.Trashes"};
    // Zip names replace the table's names one by one in line order and set fullPath and
    // parentPath, while fullPathBy7z keeps the table's text. extra.txt has no zip name and keeps
    // its own.
    QTest::newRow("zip names replace 7-Zip's by position")
        << table({line(date, "D....", "0", "ÖÐÎÄ"), line(date, "....A", "4", "ÖÐÎÄ/a.txt"),
                  line(date, "....A", "4", "extra.txt")})
        << QStringList{"中文", "中文/a.txt"}
        << QStringList{"/中文/a.txt|/ÖÐÎÄ/a.txt|/中文|F|4|0", "/中文|/ÖÐÎÄ|/|D|0|0",
                       "/extra.txt|/extra.txt|/|F|4|0"}
        << QStringList();
    // The "." line gives no record, and "./" is stripped from fullPath but kept in fullPathBy7z.
    QTest::newRow("entries of an archive made from \".\" lose the dot components")
        << table({line(date, "D....", "0", "."), line(date, "D....", "0", "./sub"),
                  line(date, "....A", "2", "./sub/b.txt"), line(date, "....A", "3", "./a.txt")})
        << QStringList()
        << QStringList{"/a.txt|/./a.txt|/|F|3|0", "/sub|/./sub|/|D|0|0",
                       "/sub/b.txt|/./sub/b.txt|/sub|F|2|0"}
        << QStringList();
    // Only one record exists per path, and it carries the first line's size, 1.
    QTest::newRow("the same path twice: the upper line wins")
        << table({line(date, "....A", "1", "twice.txt"), line(date, "....A", "2", "twice.txt")})
        << QStringList() << QStringList{"/twice.txt|/twice.txt|/|F|1|0"} << QStringList();
    // A line that ends after the size has no name and is skipped; the line after it is still read.
    QTest::newRow("short lines are skipped; no table, no listing")
        << table({"2024-05-06 07:08:09 ....A            1", line(date, "....A", "1", "a")})
        << QStringList() << QStringList{"/a|/a|/|F|1|0"} << QStringList();
    // Without any separator no table is found, and the listing is empty.
    QTest::newRow("no separator") << "ERROR: x : Can not open the file as archive\n\nErrors: 1"
                                  << QStringList() << QStringList() << QStringList();
}

void TestListing::recordedTables()
{
    QFETCH(QString, output);
    QFETCH(QStringList, zipNames);
    QFETCH(QStringList, records);
    QFETCH(QStringList, hidden);
    // collectHiddenFiles with the system patterns makes the parser fill hiddenFiles as it reads.
    GetAllFilesInfoInArchive::TableContext context;
    // Every record, synthesized folders included, must point back to this archive path.
    context.archivePath = "/t/x.zip";
    context.isZip = true;
    context.zipNames = zipNames;
    context.collectHiddenFiles = true;
    context.hiddenPatterns = systemHiddenNames();
    QStringList hiddenFiles;
    const ArchiveListing listing =
        GetAllFilesInfoInArchive::parseListOutput(output, context, &hiddenFiles);
    // describe sorts its output, so the expected list is sorted to match.
    records.sort();
    QCOMPARE(describe(listing), records);
    QCOMPARE(hiddenFiles, hidden);
    for (const ListingRecord &record : listing) {
        QCOMPARE(record.pathOfCompressionFile, QString("/t/x.zip"));
        QVERIFY(!record.isDecompressed);
        // No record, not even a synthesized folder, may be left without a date.
        QVERIFY(record.modificationDate.isValid());
    }
}

void TestListing::outputInPiecesReadsLikeTheWhole_data()
{
    // Same columns as recordedTables plus whether the parser reports errors, with the output given
    // as raw bytes so that cuts can fall inside UTF-8 sequences.
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QStringList>("zipNames");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<bool>("errors");

    const QString date = "2024-05-06 07:08:09";
    // No column-title line; the table starts at the separator.
    const QByteArray header = "Listing archive: x\n\n" + separator.toLatin1() + '\n';
    // Joins the lines and ends the last one with a newline.
    auto bytes = [](const QStringList &lines) { return lines.join(u'\n').toUtf8() + '\n'; };
    const QByteArray three =
        bytes({line(date, "....A", "1", "a/one.txt"), line(date, "....A", "2", ".hidden"),
               line(date, "....A", "3", "a/three.txt")});
    // The three entries plus the folder /a synthesized from a/one.txt and a/three.txt.
    const QStringList threeRecords{"/.hidden|/.hidden|/|F|2|0", "/a/one.txt|/a/one.txt|/a|F|1|0",
                                   "/a/three.txt|/a/three.txt|/a|F|3|0", "/a|/a|/|D|0|0"};
    // What remains when the last line, a/three.txt, is not read.
    const QStringList twoRecords{"/.hidden|/.hidden|/|F|2|0", "/a/one.txt|/a/one.txt|/a|F|1|0",
                                 "/a|/a|/|D|0|0"};

    // The line after the closing separator is summary text and gives no record.
    QTest::newRow("ended table, summary after it")
        << header + three + separator.toLatin1() + "\n" + bytes({line(date, "....A", "9", "no")})
        << QStringList() << threeRecords << QStringList{"/.hidden"} << false;
    // Without the closing separator the output ends the table; read trimmed,
    // its last line is no table line.
    QTest::newRow("no closing separator: the last line is not read")
        << header + three << QStringList() << twoRecords << QStringList{"/.hidden"} << false;
    // Trailing white space alone does not count as text, so the last table line is still treated
    // as the end of output.
    QTest::newRow("no closing separator, white space after the last line")
        << header + three + " \t\r\n\n  " << QStringList() << twoRecords << QStringList{"/.hidden"}
        << false;
    // A no-break space counts as white space here, just like the row above.
    QTest::newRow("no closing separator, a no-break space after the last line")
        << header + three + "\xC2\xA0\n"
        << QStringList() << twoRecords << QStringList{"/.hidden"} << false;
    // Visible text after the last line means that line is no longer the last, so all three are
    // read.
    QTest::newRow("no closing separator, text after the last line")
        << header + three + "\xC2\xA0x" << QStringList() << threeRecords << QStringList{"/.hidden"}
        << false;
    // CR LF endings must give the same records as LF.
    QTest::newRow("carriage returns")
        << header + QByteArray(three).replace("\n", "\r\n") + separator.toLatin1() + "\r\n"
        << QStringList() << threeRecords << QStringList{"/.hidden"} << false;
    // Whatever the project's decoder makes of these bytes is the text the expected names are built
    // from.
    const QString raw = SevenZipText::decode("\xD6\xD0\xCE\xC4");
    // The second entry's name is "x" directly followed by raw bytes that are not UTF-8, read in
    // the same line as a UTF-8 name.
    QTest::newRow("UTF-8 and raw bytes in names")
        << header + bytes({line(date, "....A", "4", "café/中.txt")}) +
               line(date, "....A", "5", "x").toUtf8() + "\xD6\xD0\xCE\xC4/r.txt\n" +
               separator.toLatin1()
        << QStringList()
        << QStringList{"/café/中.txt|/café/中.txt|/café|F|4|0", "/café|/café|/|D|0|0",
                       QString("/x%1/r.txt|/x%1/r.txt|/x%1|F|5|0").arg(raw),
                       QString("/x%1|/x%1|/|D|0|0").arg(raw)}
        << QStringList() << false;
    // Same substitution by position as in recordedTables, here checked under every cut.
    QTest::newRow("zip names differing from 7-Zip's")
        << header +
               bytes({line(date, "D....", "0", "ÖÐÎÄ"), line(date, "....A", "4", "ÖÐÎÄ/a.txt"),
                      line(date, "....A", "4", "extra.txt")}) +
               separator.toLatin1()
        << QStringList{"中文", "中文/a.txt"}
        << QStringList{"/中文/a.txt|/ÖÐÎÄ/a.txt|/中文|F|4|0", "/中文|/ÖÐÎÄ|/|D|0|0",
                       "/extra.txt|/extra.txt|/|F|4|0"}
        << QStringList() << false;
    // A line holding two separators is not an opening separator, so the lines that follow are
    // never read as a table.
    QTest::newRow("two separators on one line: no table")
        << "x\n" + separator.toLatin1() + " " + separator.toLatin1() + "\n" + three +
               separator.toLatin1()
        << QStringList() << QStringList() << QStringList() << false;
    // Error text after the table keeps all records and still sets the error flag.
    QTest::newRow("errors after the table")
        << header + three + separator.toLatin1() + "\n\nErrors: 12\n"
        << QStringList() << threeRecords << QStringList{"/.hidden"} << true;
    // Error text alone gives no records and sets the flag.
    QTest::newRow("errors as the last text") << QByteArray("ERROR: x\n\nErrors: 1") << QStringList()
                                             << QStringList() << QStringList() << true;
}

// 7-Zip's output arrives in pieces cut anywhere (inside a line, inside a
// UTF-8 sequence, between a carriage return and its line feed): every cut
// gives the listing of the whole output.
void TestListing::outputInPiecesReadsLikeTheWhole()
{
    QFETCH(QByteArray, output);
    QFETCH(QStringList, zipNames);
    QFETCH(QStringList, records);
    QFETCH(QStringList, hidden);
    QFETCH(bool, errors);
    // Sorted once, because every call of check compares against it.
    records.sort();
    GetAllFilesInfoInArchive::TableContext context;
    context.archivePath = "/t/x.zip";
    context.isZip = true;
    context.collectHiddenFiles = true;
    // Only ".hidden" counts as hidden in this test.
    context.hiddenPatterns = {".hidden"};

    // The zip names arrive from another thread: before the output, between
    // two pieces, or at the end.
    auto check = [&](const QList<QByteArray> &pieces, const QString &how, qsizetype namesAt = -1) {
        // A fresh parser for each call, so no state leaks between cuts.
        ListTableParser parser(context);
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            // Names are handed over just before the piece with that index; -1 matches no index.
            if (i == namesAt)
                parser.setZipNames(zipNames);
            parser.addOutput(pieces[i]);
        }
        // endOutput flushes the final partial line and must come before reportsErrors and finish.
        parser.endOutput();
        QCOMPARE(parser.reportsErrors(), errors);
        // With no index given, the names arrive after all output and before finish.
        if (namesAt < 0)
            parser.setZipNames(zipNames);
        QStringList hiddenFiles;
        const ArchiveListing listing = parser.finish(&hiddenFiles);
        QVERIFY2(describe(listing) == records,
                 qPrintable(how + ": " + describe(listing).join(", ")));
        QVERIFY2(hiddenFiles == hidden, qPrintable(how));
        // The children index made on the way is the one the listing gives.
        auto sorted = [](QHash<QString, QStringList> index) {
            for (QStringList &keys : index)
                keys.sort();
            return index;
        };
        // The index built incrementally must equal the one derived afterwards from the finished
        // listing.
        QVERIFY2(sorted(parser.takeChildIndex()) == sorted(listingIndexByParentPath(listing)),
                 qPrintable(how));
        for (const ListingRecord &record : listing) {
            // Every record, synthesized folders included, carries the table's one date.
            QVERIFY2(record.modificationDate == QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)),
                     qPrintable(how + ": " + record.fullPath));
        }
    };
    // Runs once whole with late names and once with the names set before the only piece.
    check({output}, "whole");
    check({output}, "whole, names first", 0);
    // Cuts run from 0 to the full size inclusive, so an empty first piece and an empty last piece
    // are both tried, each with late names and with names at the second piece.
    for (qsizetype cut = 0; cut <= output.size(); ++cut) {
        check({output.left(cut), output.mid(cut)}, QString("cut at %1").arg(cut));
        check({output.left(cut), output.mid(cut)}, QString("cut at %1, names there").arg(cut), 1);
    }
    // Even-sized chunks; the last one is shorter, so a 10-byte output at size 3 gives 3, 3, 3 and
    // 1 bytes.
    for (qsizetype size : {1, 2, 3, 5, 7, 13, 64}) {
        QList<QByteArray> pieces;
        for (qsizetype at = 0; at < output.size(); at += size)
            pieces << output.mid(at, size);
        check(pieces, QString("pieces of %1").arg(size));
    }
}

void TestListing::blankAndRealDates()
{
    // One blank date, one real folder date, and a file two folder levels deep whose folders are
    // synthesized.
    const QString output = table({line("", "....A", "1", "blank.txt"),
                                  line("2020-01-01 00:00:00", "D....", "0", "docs"),
                                  line("2024-05-06 07:08:09", "....A", "1", "deep/er/f.txt")});
    GetAllFilesInfoInArchive::TableContext context;
    context.archivePath = "/t/x.7z";
    // One second early, so a listing time read at the same second still passes the check below.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const ArchiveListing listing =
        GetAllFilesInfoInArchive::parseListOutput(output, context, nullptr);
    // A blank date is read as the time of listing.
    QVERIFY(listing.value("/blank.txt").modificationDate >= before);
    // A folder's own line keeps its own date.
    QCOMPARE(listing.value("/docs").modificationDate, QDateTime(QDate(2020, 1, 1), QTime(0, 0, 0)));
    // Synthesized folders are dated like the entry that caused them.
    QCOMPARE(listing.value("/deep/er").modificationDate,
             QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    // Both synthesized levels take the date of the file that caused them.
    QCOMPARE(listing.value("/deep").modificationDate, listing.value("/deep/er").modificationDate);
}

void TestListing::datesAroundZoneChanges_data()
{
    // A TZ zone name and the day of an offset change in that zone.
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("day");
    // Clocks go forward, leaving a gap of local times.
    QTest::newRow("Berlin, spring") << QByteArray("Europe/Berlin") << QDate(2024, 3, 31);
    // Clocks go back, so local times repeat and no gap exists.
    QTest::newRow("Berlin, autumn") << QByteArray("Europe/Berlin") << QDate(2024, 10, 27);
    // Half an hour moves, at 02:00 local time.
    QTest::newRow("Lord Howe, spring") << QByteArray("Australia/Lord_Howe") << QDate(2023, 10, 1);
    // Clocks go back half an hour, so again no gap.
    QTest::newRow("Lord Howe, autumn") << QByteArray("Australia/Lord_Howe") << QDate(2024, 4, 7);
    // Midnight moves: the day starts at 01:00.
    QTest::newRow("Sao Paulo, 2018") << QByteArray("America/Sao_Paulo") << QDate(2018, 11, 4);
}

// Every date of a table means the local time a QDateTime of that date and
// time means (the same instant, the same wall-clock time), also in the
// hours where the zone's offset changes.
void TestListing::datesAroundZoneChanges()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, day);
    // The old value and whether it was set at all are both saved, because unset and empty mean
    // different zones.
    const QByteArray previous = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", zone);
    // tzset makes the C library reread TZ before any local time is computed.
    tzset();
    // The guard restores the zone even when a failed check returns from the test early.
    auto restore = qScopeGuard([&] {
        if (hadZone)
            qputenv("TZ", previous);
        else
            qunsetenv("TZ");
        tzset();
    });

    QStringList lines;
    QList<QDateTime> expected;
    // Covers both the day before and the day of the change.
    for (QDate date : {day.addDays(-1), day}) {
        // Every seventh minute gives 206 times a day (0 to 1435), each at seconds 0, 31 and 59, so
        // 618 lines a day.
        for (int minute = 0; minute < 24 * 60; minute += 7) {
            for (int second : {0, 31, 59}) {
                const QTime time(minute / 60, minute % 60, second);
                lines << line(date.toString("yyyy-MM-dd") + time.toString(" HH:mm:ss"), "....A",
                              "1", QStringLiteral("f%1.txt").arg(expected.size()));
                // Built in the local zone; it is invalid for a time the clocks skipped.
                expected << QDateTime(date, time);
            }
        }
        // Sixteen more times per day at the edges of each half hour from 00:00 to 03:59, where the
        // changes happen.
        for (int hour : {0, 1, 2, 3}) {
            for (const QTime time : {QTime(hour, 0, 0), QTime(hour, 29, 59), QTime(hour, 30, 0),
                                     QTime(hour, 59, 59)}) {
                lines << line(date.toString("yyyy-MM-dd") + time.toString(" HH:mm:ss"), "....A",
                              "1", QStringLiteral("f%1.txt").arg(expected.size()));
                expected << QDateTime(date, time);
            }
        }
    }
    GetAllFilesInfoInArchive::TableContext context;
    context.archivePath = "/t/x.7z";
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const ArchiveListing listing =
        GetAllFilesInfoInArchive::parseListOutput(table(lines), context, nullptr);
    // Every line must give exactly one record; 634 per day, 1268 in all.
    QCOMPARE(listing.size(), expected.size());
    int gaps = 0;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const QDateTime date = listing.value(QStringLiteral("/f%1.txt").arg(i)).modificationDate;
        const QString what = lines[i] + " read as " + date.toString(Qt::ISODate);
        // An invalid expected time marks a time inside the gap.
        if (!expected[i].isValid()) {
            // A time the clocks skipped is no date: the time of listing.
            QVERIFY2(date >= before, qPrintable(what));
            ++gaps;
            continue;
        }
        QVERIFY2(date.date() == expected[i].date() && date.time() == expected[i].time(),
                 qPrintable(what));
        // A time the clocks passed twice may mean either instant, but it
        // must be one at which local clocks showed that time.
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(date.toMSecsSinceEpoch());
        QVERIFY2(date.toMSecsSinceEpoch() == expected[i].toMSecsSinceEpoch() ||
                     (local.date() == expected[i].date() && local.time() == expected[i].time()),
                 qPrintable(what));
    }
    // Gaps must appear on the three days the clocks go forward and none on the two autumn days.
    QCOMPARE(gaps > 0, day != QDate(2024, 10, 27) && day != QDate(2024, 4, 7));
}

// Names come back in central-directory order, whatever their form: plain
// ASCII, UTF-8 with and without the flag, a legacy encoding, a long name.
void TestListing::zipNamesInDirectoryOrder()
{
    QTemporaryDir dir;
    const QString archive = dir.filePath("names.zip");
    // A 3,009-byte name: "deep/", 3000 letters, ".txt".
    const QByteArray longName = QByteArray("deep/") + QByteArray(3000, 'n') + ".txt";
    // "a/" is a folder entry; its trailing slash is absent from the expected name.
    QList<QByteArray> names{"b.txt", "a/", "a/z.txt", "caf\xC3\xA9.txt", "\xD6\xD0\xCE\xC4.txt",
                            longName};
    // 300 more entries, for a directory of 306 names in all.
    for (int i = 0; i < 300; ++i)
        names << QStringLiteral("many/f%1.png").arg(i).toLatin1();
    QVERIFY(writeRawNameZip(archive, names));
    QStringList expected{"b.txt", "a", "a/z.txt", "café.txt", "中文.txt", QString(longName)};
    for (int i = 0; i < 300; ++i)
        expected << QStringLiteral("many/f%1.png").arg(i);
    // Names must come back in the order they were written.
    QCOMPARE(GetAllFilesInfoInArchive::getZipFileInfo(archive), expected);
    // A missing file gives an empty list.
    QCOMPARE(GetAllFilesInfoInArchive::getZipFileInfo(dir.filePath("missing.zip")), QStringList());
    const QString empty = dir.filePath("empty.zip");
    // A file with no bytes gives an empty list.
    QVERIFY(writeFile(empty, QByteArray()));
    QCOMPARE(GetAllFilesInfoInArchive::getZipFileInfo(empty), QStringList());
}

// The entry count a zip declares sizes the listing before 7-Zip prints
// anything; a count the file cannot hold (here 65,535 entries in a few
// hundred bytes) is not believed, and the names are still all read.
void TestListing::implausibleEntryCount()
{
    QTemporaryDir dir;
    const QString archive = dir.filePath("count.zip");
    QVERIFY(writeRawNameZip(archive, {"a.txt", "b/c.txt"}));
    QFile file(archive);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // lastIndexOf finds the end-of-central-directory signature, which sits near the end of the
    // file.
    const qsizetype end = bytes.lastIndexOf(QByteArray("PK\x05\x06", 4));
    QVERIFY(end >= 0);
    // Set to -1 first, so the comparison below shows the reader really stored a count.
    std::atomic<qint64> declared{-1};
    QCOMPARE(GetAllFilesInfoInArchive::getZipFileInfo(archive, &declared),
             QStringList({"a.txt", "b/c.txt"}));
    // The true count of two entries is reported as declared.
    QCOMPARE(declared.load(), 2);
    // Entries on this disk and in all: 0xFFFF.
    bytes.replace(end + 8, 4, QByteArray(4, '\xFF'));
    // Written back at offset 0 with the same length, so only the two counts change.
    QVERIFY(file.seek(0) && file.write(bytes) == bytes.size());
    file.close();
    QCOMPARE(GetAllFilesInfoInArchive::getZipFileInfo(archive, &declared),
             QStringList({"a.txt", "b/c.txt"}));
    // The reported count must be capped by the file's size divided by 46, not the 65,535 the file
    // claims.
    QVERIFY2(declared.load() <= bytes.size() / 46, qPrintable(QString::number(declared.load())));
}

void TestListing::realZipSynthesizesFolders()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("a/b/c.txt"), "cee"));
    // .DS_Store inside a folder whose name holds shell-special characters.
    QVERIFY(writeFile(dir.filePath("$x; (q)/.DS_Store"), "junk"));
    // The archive name mixes quotes, a dollar sign and a semicolon to exercise how arguments reach
    // the archiver.
    const QString archive = dir.filePath("it's a \"zip\" $x;.zip");
    QVERIFY(run7z({"a", "-tzip", archive, "a/b/c.txt", "$x; (q)/.DS_Store"}, dir.path()));
    GetAllFilesInfoInArchive lister(sevenZip());
    QStringList hidden;
    lister.setHiddenFileList(&hidden);
    // Lists from the root "/"; an empty optional would mean the listing was abandoned.
    const auto listing = lister.getAllInfoFromArchiveFile(archive, "/");
    QVERIFY(listing);
    // Folders /a, /a/b and /$x; (q) are synthesized with size 0.
    QCOMPARE(describe(*listing),
             (QStringList{"/$x; (q)/.DS_Store|/$x; (q)/.DS_Store|/$x; (q)|F|4|0",
                          "/$x; (q)|/$x; (q)|/|D|0|0", "/a/b/c.txt|/a/b/c.txt|/a/b|F|3|0",
                          "/a/b|/a/b|/a|D|0|0", "/a|/a|/|D|0|0"}));
    // The synthesized top folder gets the date of the file below it.
    QCOMPARE(listing->value("/a").modificationDate, listing->value("/a/b/c.txt").modificationDate);
    // The hidden-file list is filled through the pointer given above.
    QCOMPARE(hidden, QStringList{"/$x; (q)/.DS_Store"});
}

void TestListing::realZipWithGb18030Names()
{
    QTemporaryDir dir;
    const QString archive = dir.filePath("gb.zip");
    // "中文/说明.txt" in GB 18030, stored without the UTF-8 flag.
    const QByteArray folder("\xD6\xD0\xCE\xC4/");
    const QByteArray file("\xD6\xD0\xCE\xC4/\xCB\xB5\xC3\xF7.txt");
    QVERIFY(writeRawNameZip(archive, {folder, file}));
    // The zip reader converts the raw names into these two strings.
    QCOMPARE(GetAllFilesInfoInArchive::getZipFileInfo(archive),
             (QStringList{"中文", "中文/说明.txt"}));
    GetAllFilesInfoInArchive lister(sevenZip());
    const auto listing = lister.getAllInfoFromArchiveFile(archive, "/");
    QVERIFY(listing);
    // Two records: the folder entry and the file, with no extra synthesized folder.
    QCOMPARE(listing->size(), 2);
    const ListingRecord record = listing->value("/中文/说明.txt");
    QCOMPARE(record.fullPath, QString("/中文/说明.txt"));
    QCOMPARE(record.parentPath, QString("/中文"));
    // fullPathBy7z keeps the archiver's own reading of the raw bytes, which differs from the name
    // taken from the zip.
    QVERIFY(record.fullPathBy7z.startsWith('/'));
    QVERIFY(record.fullPathBy7z != record.fullPath);
    QVERIFY(listing->value("/中文").isDir);
}

void TestListing::realTarGzListsTheGzipLayer()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("a/f.txt"), "f"));
    QProcess tar;
    tar.setWorkingDirectory(dir.path());
    // Built with the system tar; the archive has one gzip layer around a tar.
    tar.start("tar", {"czf", "x.tar.gz", "a"});
    QVERIFY(tar.waitForFinished());
    GetAllFilesInfoInArchive lister(sevenZip());
    const auto listing = lister.getAllInfoFromArchiveFile(dir.filePath("x.tar.gz"), "/");
    QVERIFY(listing);
    // Only the single decompressed layer is listed, named after the archive minus ".gz".
    QCOMPARE(listing->keys(), QStringList{"/x.tar"});
    // The inner tar is marked as an archive that can be opened.
    QVERIFY(listing->value("/x.tar").isCanOpenCompressionPackage);
    QVERIFY(listing->value("/x.tar").size > 0);
}

void TestListing::realEncrypted7zAsksUntilRight()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("s/secret.txt"), "s"));
    // -mhe=on also encrypts the names, so even listing needs the password.
    QVERIFY(run7z({"a", "enc.7z", "s", "-pright one", "-mhe=on"}, dir.path()));
    // The password the nested copy gets is found for it too.
    QVERIFY(QFile::copy(dir.filePath("enc.7z"), dir.filePath("copy.7z_VexnaTempCompressFile")));
    // A folder used as the browser's temporary folder, against which nested copies are resolved.
    const QString temporary = dir.filePath("browser/");
    GetAllFilesInfoInArchive lister(sevenZip());
    lister.setBrowserTemporaryFolder(temporary);
    // Answers are taken in order: a wrong password, an empty one, then the right one. A fourth
    // prompt would take from an empty list.
    QStringList answers{"wrong", "", "right one"};
    QStringList asked;
    lister.setPasswordPrompt([&](const QString &name) {
        asked << name;
        // false means the answer was not a cancel.
        return GetAllFilesInfoInArchive::PasswordAnswer{answers.takeFirst(), false};
    });
    auto listing = lister.getAllInfoFromArchiveFile(dir.filePath("enc.7z"), "/");
    QVERIFY(listing);
    // Each prompt is given only the file name, and the first two answers are each rejected.
    QCOMPARE(asked, (QStringList{"enc.7z", "enc.7z", "enc.7z"}));
    QCOMPARE(describe(*listing),
             (QStringList{"/s/secret.txt|/s/secret.txt|/s|F|1|0", "/s|/s|/|D|0|0"}));
    // The accepted password is stored under the archive path and the temporary folder.
    QCOMPARE(rememberedArchivePassword(dir.filePath("enc.7z"), temporary), QString("right one"));

    // Remembered: no prompt the next time.
    listing = lister.getAllInfoFromArchiveFile(dir.filePath("enc.7z"), "/");
    QVERIFY(listing);
    // Still three prompts: the remembered password was used.
    QCOMPARE(asked.size(), 3);

    // A copy whose name ends in the nested suffix is still a 7z; Cancel ends it.
    lister.setPasswordPrompt([&](const QString &name) {
        asked << name;
        return GetAllFilesInfoInArchive::PasswordAnswer{"", true};
    });
    // Cancel ends the listing with no value at all.
    QVERIFY(!lister.getAllInfoFromArchiveFile(dir.filePath("copy.7z_VexnaTempCompressFile"), "/"));
    // The prompt shows the copy's name with the nested suffix removed.
    QCOMPARE(asked.constLast(), QString("copy.7z"));
}

void TestListing::recordedErrorsAsk_data()
{
    // The archive name decides the kind; the output is what the program prints; prompts is how
    // many password questions are expected.
    QTest::addColumn<QString>("archiveName");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("prompts");
    // An error count on a 7z is taken as a password problem and prompts.
    QTest::newRow("Errors: 12 on a 7z asks") << "x.7z"
                                             << "Errors: 12" << 1;
    // The same kind of line on a zip does not prompt.
    QTest::newRow("Errors: 1 on a zip does not") << "x.zip"
                                                 << "Errors: 1" << 0;
    // What 7-Zip 26.02 printed for a 7z with encrypted names and no password.
    // Cleaned lexically: this folder has no fixtures of its own in a fresh checkout.
    QFile recorded(
        QDir::cleanPath(QStringLiteral(VEXNA_FIXTURES "/../../compression/fixtures/7zz-26.02/"
                                                      "list-encrypted-7z-empty-password.json")));
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    QString recordedOutput;
    // The recording holds the standard output as a JSON array of text chunks, joined in order.
    const QJsonArray chunks = QJsonDocument::fromJson(recorded.readAll())["stdout"].toArray();
    for (const QJsonValue &chunk : chunks)
        recordedOutput += chunk.toString();
    // Checks the recording contains the error line that the row depends on.
    QVERIFY(recordedOutput.contains("Errors: 1"));
    QTest::newRow("recorded encrypted 7z asks") << "x.7z" << recordedOutput << 1;
}

void TestListing::listCommandZone_data()
{
    // Whether TZ is set in this process, its value, and the value the listing command must see.
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QByteArray>("seen");
    // Unset: the zone of /etc/localtime, named so that 7-Zip reads it once.
    QTest::newRow("unset") << false << QByteArray() << QByteArray(":/etc/localtime");
    // A set zone is passed on unchanged.
    QTest::newRow("the user's own")
        << true << QByteArray("Europe/Berlin") << QByteArray("Europe/Berlin");
    // A set but empty TZ is passed on empty, not replaced.
    QTest::newRow("empty (UTC) stays empty") << true << QByteArray() << QByteArray();
}

// 7-Zip prints local times, which the listing reads in this process's zone:
// the list command runs in that same zone.
void TestListing::listCommandZone()
{
    QFETCH(bool, set);
    QFETCH(QByteArray, zone);
    QFETCH(QByteArray, seen);
    const QByteArray previous = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    // Sets or unsets TZ for the listing command only; the guard restores it afterwards.
    if (set)
        qputenv("TZ", zone);
    else
        qunsetenv("TZ");
    auto restore = qScopeGuard([&] {
        if (hadZone)
            qputenv("TZ", previous);
        else
            qunsetenv("TZ");
    });
    QTemporaryDir dir;
    const QString program = dir.filePath("vexna");
    // The script writes the TZ it received, or "unset" if none, to a file next to itself;
    // ${TZ-unset} keeps an empty value empty.
    QVERIFY(writeFile(program,
                      "#!/bin/sh\nprintf '%s' \"${TZ-unset}\" > \"$(dirname \"$0\")/zone\"\n"));
    // Owner read and execute, so the script can run.
    QFile(program).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    GetAllFilesInfoInArchive lister(program);
    // The script prints no table, yet a listing (empty) must still be returned.
    QVERIFY(lister.getAllInfoFromArchiveFile(dir.filePath("x.7z"), "/").has_value());
    QFile written(dir.filePath("zone"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), seen);
}

// The recorded output is replayed by a stand-in program.
void TestListing::recordedErrorsAsk()
{
    QFETCH(QString, archiveName);
    QFETCH(QString, output);
    QFETCH(int, prompts);
    QTemporaryDir dir;
    const QString program = dir.filePath("vexna");
    // The script prints the contents of the file "out" placed beside it.
    QVERIFY(writeFile(program, "#!/bin/sh\ncat \"$(dirname \"$0\")/out\"\n"));
    QFile(program).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    QVERIFY(writeFile(dir.filePath("out"), output.toUtf8()));
    GetAllFilesInfoInArchive lister(program);
    int asked = 0;
    // Every prompt cancels and is counted.
    lister.setPasswordPrompt([&](const QString &) {
        ++asked;
        return GetAllFilesInfoInArchive::PasswordAnswer{"", true};
    });
    const auto listing = lister.getAllInfoFromArchiveFile(dir.filePath(archiveName), "/");
    QCOMPARE(asked, prompts);
    // A prompt followed by Cancel leaves no listing; with no prompt a listing is returned.
    QCOMPARE(listing.has_value(), prompts == 0);
}

void TestListing::damagedArchivesGiveEmptyListings_data()
{
    // The file name decides the archive kind; program is the binary the lister runs.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("program");
    QTest::newRow("zip") << "bad.zip" << sevenZip();
    QTest::newRow("tar") << "bad.tar" << sevenZip();
    // A rar file, listed through the library path.
    QTest::newRow("library kind") << "bad.rar" << sevenZip();
    // A program path that does not exist, so the process never starts.
    QTest::newRow("program that cannot start") << "good.zip"
                                               << "/nonexistent/vexna";
}

void TestListing::damagedArchivesGiveEmptyListings()
{
    QFETCH(QString, name);
    QFETCH(QString, program);
    QTemporaryDir dir;
    // Starts with the zip local-header signature, then 4000 filler bytes that are not an archive.
    QByteArray junk("PK\x03\x04 this is not really an archive");
    junk += QByteArray(4000, 'z');
    QVERIFY(writeFile(dir.filePath(name), junk));
    GetAllFilesInfoInArchive lister(program);
    // Any password prompt cancels, so a password request cannot hang the test.
    lister.setPasswordPrompt([](const QString &) {
        return GetAllFilesInfoInArchive::PasswordAnswer{"", true};
    });
    const auto listing = lister.getAllInfoFromArchiveFile(dir.filePath(name), "/");
    // A damaged archive or a failed start gives an empty listing, not an absent one.
    QVERIFY(listing);
    QVERIFY(listing->isEmpty());
}

void TestListing::nestedArchiveListing()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("src/inner/deep/b.txt"), "b"));
    QVERIFY(writeFile(dir.filePath("src/.DS_Store"), "b"));
    // The browser's temporary folder; nested copies live under it at their path inside the
    // enclosing archive.
    const QString temporary = dir.filePath("ABC/");
    QVERIFY(QDir().mkpath(temporary + "docs"));
    // The inner zip is built straight into the temporary folder, at docs/inner.zip with the nested
    // suffix.
    QVERIFY(run7z({"a", "-tzip", temporary + "docs/inner.zip_VexnaTempCompressFile",
                   "inner/deep/b.txt", ".DS_Store"},
                  dir.filePath("src")));
    // The enclosing archive already has /docs/inner.zip/inner (a folder of
    // the same name): it must not be replaced by a synthesized record.
    ArchiveListing browser;
    // Records of the enclosing archive: the folder /docs, the inner zip and a folder
    // /docs/inner.zip/inner.
    browser.insert("/docs", ListingRecord{"/docs", "/", "/docs", 0, {}, "/o.zip", true});
    browser.insert(
        "/docs/inner.zip",
        ListingRecord{"/docs/inner.zip", "/docs", "/docs/inner.zip", 9, {}, "/o.zip", false, true});
    browser.insert("/docs/inner.zip/inner", ListingRecord{"/docs/inner.zip/inner",
                                                          "/docs/inner.zip",
                                                          "/docs/inner.zip/inner",
                                                          0,
                                                          {},
                                                          "/o.zip",
                                                          true,
                                                          false,
                                                          false});
    GetAllFilesInfoInArchive lister(sevenZip());
    lister.setBrowserTemporaryFolder(temporary);
    // Passed by pointer, so the lister can see which paths the enclosing listing already holds.
    lister.setBrowserListing(&browser);
    QStringList hidden;
    lister.setHiddenFileList(&hidden);
    const QString copy = temporary + "docs/inner.zip_VexnaTempCompressFile";
    // The second argument is the path inside the browser under which the inner entries are placed.
    const auto listing = lister.getAllInfoFromArchiveFile(copy, "/docs/inner.zip");
    QVERIFY(listing);
    // /docs/inner.zip/inner is missing from the result because the enclosing listing already holds
    // it; only the deeper folder is synthesized.
    QCOMPARE(
        describe(*listing),
        (QStringList{"/docs/inner.zip/.DS_Store|/docs/inner.zip/.DS_Store|/docs/inner.zip|F|1|0",
                     "/docs/inner.zip/inner/deep/b.txt|/docs/inner.zip/inner/deep/b.txt|/docs/"
                     "inner.zip/inner/deep|F|1|0",
                     "/docs/inner.zip/inner/deep|/docs/inner.zip/inner/deep|/docs/inner.zip/"
                     "inner|D|0|0"}));
    // .DS_Store is listed but not added to the hidden list for this nested listing.
    QVERIFY(hidden.isEmpty());
    // Entries point at the temporary copy, not at the enclosing archive.
    QCOMPARE(listing->value("/docs/inner.zip/.DS_Store").pathOfCompressionFile, copy);
    // The copy's path relative to the temporary folder, with the suffix removed and a trailing
    // slash added.
    QCOMPARE(GetAllFilesInfoInArchive::nestedPrefix(copy, temporary), QString("docs/inner.zip/"));
}

void TestListing::libraryListing()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("src/a/b/c.txt"), "cee"));
    QVERIFY(writeFile(dir.filePath("src/.fseventsd"), "x"));
    QVERIFY(writeFile(dir.filePath("src/n.rar"), "x"));
    QProcess tar;
    tar.setWorkingDirectory(dir.filePath("src"));
    // An xz-compressed tar with a nested folder, a hidden-named file and a rar.
    tar.start("tar", {"cJf", dir.filePath("x.tar.xz"), "a/b/c.txt", ".fseventsd", "n.rar"});
    QVERIFY(tar.waitForFinished());
    QCOMPARE(tar.exitCode(), 0);
    GetAllFilesInfoInArchive lister(sevenZip());
    QStringList hidden;
    lister.setHiddenFileList(&hidden);
    const auto listing = lister.getAllInfoFromArchiveFile(dir.filePath("x.tar.xz"), "/");
    QVERIFY(listing);
    // Folders are synthesized as for a zip, and the rar is marked openable.
    QCOMPARE(describe(*listing),
             (QStringList{"/.fseventsd|/.fseventsd|/|F|1|0", "/a/b/c.txt|/a/b/c.txt|/a/b|F|3|0",
                          "/a/b|/a/b|/a|D|0|0", "/a|/a|/|D|0|0", "/n.rar|/n.rar|/|F|1|1"}));
    // Only .fseventsd goes to the hidden list.
    QCOMPARE(hidden, QStringList{"/.fseventsd"});
}

// The alert itself: window-modal on the browser window, a masked field with
// the focus, OK returns the text and Cancel says so.
void TestListing::defaultPrompt()
{
    QWidget browserWindow;
    // The alert must find this window by this object name and use it as its parent.
    browserWindow.setObjectName("PreviewWindow");
    browserWindow.resize(500, 300);
    browserWindow.show();
    // Runs once answering OK and once answering Cancel.
    for (const bool ok : {true, false}) {
        // Fires after 100 ms, while ask is inside the alert's modal loop, and drives the alert
        // from there.
        QTimer::singleShot(100, [ok] {
            auto *alert = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(alert);
            QCOMPARE(alert->windowModality(), Qt::WindowModal);
            QCOMPARE(alert->parentWidget()->objectName(), QString("PreviewWindow"));
            QCOMPARE(alert->text(), QString("Please enter the archive \"a b.7z\" password:"));
            auto *field = alert->findChild<QLineEdit *>("passwordField");
            QVERIFY(field);
            QCOMPARE(field->echoMode(), QLineEdit::Password);
            // The password field has a fixed size of 220 by 20.
            QCOMPARE(field->size(), QSize(220, 20));
            QTest::keyClicks(field, "pa ss");
            // A screenshot is saved only when the environment variable names a folder, and only on
            // the OK pass.
            const QString folder = qEnvironmentVariable("VEXNA_SCREENSHOT_DIR");
            if (!folder.isEmpty() && ok)
                alert->grab().save(QDir(folder).filePath("archive-password-prompt.png"));
            const auto buttons = alert->buttons();
            for (QAbstractButton *button : buttons) {
                // Buttons are found by their text, so the expected labels are OK and Cancel.
                if (button->text() == (ok ? "OK" : "Cancel"))
                    button->click();
            }
        });
        // Blocks until the timer's click closes the alert.
        const ArchivePasswordPrompt::Answer answer = ArchivePasswordPrompt::ask("a b.7z");
        QCOMPARE(answer.cancelled, !ok);
        // Cancel returns an empty password even though text was typed.
        QCOMPARE(answer.password, ok ? QString("pa ss") : QString());
    }
}

// Creates the application object Qt Test needs for widgets and runs every private slot.
QTEST_MAIN(TestListing)
#include "tst_listing.moc"
