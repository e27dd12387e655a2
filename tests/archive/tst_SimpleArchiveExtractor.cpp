// Where the extractor puts the result (enclosing folder or not, single item,
// names taken), the dates it gives, and the path helpers around it.

#include "archive/ArchiveError.h"
#include "archive/ArchivePaths.h"
#include "archive/SimpleArchiveExtractor.h"
#include "support/ArchiveTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace ArchiveTest;

namespace
{
// Creates missing parent folders first, so paths such as "d/b.txt" or "x.txt/keep" can be written
// in one call.
void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
}

// Includes hidden names, so a leftover ".VexnaTemp0" shows up. The list is sorted so it can be
// compared with literal lists.
QStringList entriesOf(const QString &folder)
{
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    names.sort();
    return names;
}

// An archive named name holding the given relative paths.
QString makeTar(const QString &folder, const QString &name, const QStringList &items)
{
    // The source folder is named after the archive, so several archives made in one temporary
    // folder keep separate trees.
    const QString source = folder + QStringLiteral("/src-") + name;
    for (const QString &item : items)
        writeFile(source + QLatin1Char('/') + item, item.toUtf8());
    const QString archive = folder + QLatin1Char('/') + name;
    libarchiveWrite(archive, source, QStringLiteral("pax"), QStringLiteral("gzip"));
    return archive;
}
} // namespace

class tst_SimpleArchiveExtractor : public QObject
{
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void replaceWithoutRename();
    void namedStagingFolder();
    void dates_data();
    void dates();
    void defaultEnclosingFolderName_data();
    void defaultEnclosingFolderName();
    void paths();
};

// Each row gives the items to archive, the layout switches, the names already in dest, the sorted
// top-level listing afterwards, createdItemPath relative to dest, the enclosing folder name
// finally in force, and whether the archive counts as a single item.
void tst_SimpleArchiveExtractor::layout_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("enclosing"); // an enclosing folder name is set
    QTest::addColumn<bool>("leaveOutForSingle");
    QTest::addColumn<QStringList>("existing"); // already in the destination
    QTest::addColumn<QStringList>("after");    // destination afterwards
    QTest::addColumn<QString>("created");      // relative to the destination; empty: none
    QTest::addColumn<QString>("usedName");     // enclosing folder name in force; "-": absent
    QTest::addColumn<bool>("single");

    const QStringList one = {QStringLiteral("only.txt")};
    const QStringList several = {QStringLiteral("a.txt"), QStringLiteral("d/b.txt")};
    QTest::newRow("single item, folder left out")
        << one << true << true << QStringList() << QStringList{"only.txt"} << "only.txt"
        << "arc" << true;
    QTest::newRow("single item kept in a folder")
        << one << true << false << QStringList() << QStringList{"arc"} << "arc"
        << "arc" << true;
    QTest::newRow("several items")
        << several << true << true << QStringList() << QStringList{"arc"} << "arc"
        << "arc" << false;
    // "arc" already exists as a folder, so the new folder becomes "arc 2", and enclosingFolderName
    // reports "arc 2" rather than the default.
    QTest::newRow("several items, folder name taken")
        << several << true << true << QStringList{"arc"} << QStringList{"arc", "arc 2"} << "arc 2"
        << "arc 2" << false;
    // Here the folder is left out, and the clash is on the item: the new item becomes "only 2.txt"
    // while the name in force stays "arc".
    QTest::newRow("single item, name taken")
        << one << true << true << QStringList{"only.txt"} << QStringList{"only 2.txt", "only.txt"}
        << "only 2.txt"
        << "arc" << true;
    // With no enclosing folder, "a.txt" clashes and becomes "a 2.txt", and "d" is placed directly.
    // createdItemPath is then empty, and the nullopt name shows as "-".
    QTest::newRow("no enclosing folder") << several << false << false << QStringList{"a.txt"}
                                         << QStringList{"a 2.txt", "a.txt", "d"} << ""
                                         << "-" << false;
}

void tst_SimpleArchiveExtractor::layout()
{
    QFETCH(QStringList, items);
    QFETCH(bool, enclosing);
    QFETCH(bool, leaveOutForSingle);
    QFETCH(QStringList, existing);
    QFETCH(QStringList, after);
    QFETCH(QString, created);
    QFETCH(QString, usedName);
    QFETCH(bool, single);
    QTemporaryDir temp;
    const QString archive = makeTar(temp.path(), QStringLiteral("arc.tar.gz"), items);
    const QString dest = temp.filePath(QStringLiteral("dest"));
    // A name with a dot is made as a file. One without is made as a folder holding "keep", so
    // "arc" becomes dest/arc/keep.
    for (const QString &e : existing)
        writeFile(dest + QLatin1Char('/') + e +
                      (e.contains(QLatin1Char('.')) ? QString() : QStringLiteral("/keep")),
                  "existing");

    auto extractor = SimpleArchiveExtractor::create(archive, sevenZip());
    QVERIFY(extractor);
    // Before any setting, the default comes from the archive name: "arc.tar.gz" gives "arc".
    QCOMPARE(extractor->enclosingFolderNameSetting(),
             std::optional<QString>(QStringLiteral("arc")));
    extractor->setDestination(dest);
    // Renaming is on in every row, so none of the layouts replace anything.
    extractor->setRenamesOnConflict(true);
    extractor->setLeavesOutEnclosingFolderForSingleItem(leaveOutForSingle);
    if (!enclosing)
        extractor->setEnclosingFolderName(std::nullopt);
    QCOMPARE(extractor->parse(), 0);
    QCOMPARE(extractor->unarchive(), 0);
    QCOMPARE(entriesOf(dest), after);
    QCOMPARE(extractor->isSingleItem(), single);
    QCOMPARE(extractor->createdItemPath(),
             created.isEmpty() ? QString() : dest + QLatin1Char('/') + created);
    // value_or turns an absent name into "-" to match the data column.
    QCOMPARE(extractor->enclosingFolderName().value_or(QStringLiteral("-")), usedName);
    // What existed is untouched.
    for (const QString &e : existing) {
        QFile f(dest + QLatin1Char('/') + e +
                (e.contains(QLatin1Char('.')) ? QString() : QStringLiteral("/keep")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("existing"));
    }
}

// With renaming off, the same unarchive both replaces and merges: a file replaces a file, and a
// folder merges into an existing folder, keeping that folder's files. A file that meets a folder
// of its name does not replace it and goes beside it as "x.txt 2". parse is never called, so
// unarchive works without it.
void tst_SimpleArchiveExtractor::replaceWithoutRename()
{
    QTemporaryDir temp;
    const QString archive =
        makeTar(temp.path(), QStringLiteral("r.tar.gz"),
                {QStringLiteral("a.txt"), QStringLiteral("d/b.txt"), QStringLiteral("x.txt")});
    const QString dest = temp.filePath(QStringLiteral("dest"));
    writeFile(dest + QStringLiteral("/a.txt"), "existing");
    writeFile(dest + QStringLiteral("/d/keep"), "existing");
    writeFile(dest + QStringLiteral("/x.txt/keep"), "existing"); // a folder named like a file
    auto extractor = SimpleArchiveExtractor::create(archive, sevenZip());
    QVERIFY(extractor);
    extractor->setDestination(dest);
    extractor->setEnclosingFolderName(std::nullopt);
    extractor->setRenamesOnConflict(false);
    QCOMPARE(extractor->unarchive(), 0);
    const QMap<QString, Item> after = snapshot(dest);
    QCOMPARE(after[QStringLiteral("a.txt")].content, QByteArray("a.txt"));     // replaced
    QCOMPARE(after[QStringLiteral("d/keep")].content, QByteArray("existing")); // merged
    QCOMPARE(after[QStringLiteral("d/b.txt")].content, QByteArray("d/b.txt"));
    QCOMPARE(after[QStringLiteral("x.txt/keep")].content, QByteArray("existing")); // kept
    QCOMPARE(after[QStringLiteral("x.txt 2")].content, QByteArray("x.txt"));       // beside it
}

// A caller-named private folder is used and removed, and one that already
// exists is never adopted (its contents would be placed as the archive's).
void tst_SimpleArchiveExtractor::namedStagingFolder()
{
    QTemporaryDir temp;
    const QString archive =
        makeTar(temp.path(), QStringLiteral("s.tar.gz"), {QStringLiteral("a.txt")});
    const QString dest = temp.filePath(QStringLiteral("dest"));
    // The staging folder is a hidden folder inside dest itself.
    const QString staging = dest + QStringLiteral("/.VexnaTemp0");
    auto extractor = SimpleArchiveExtractor::create(archive, sevenZip());
    QVERIFY(extractor);
    extractor->setDestination(dest);
    extractor->setEnclosingFolderName(std::nullopt);
    extractor->setStagingFolder(staging);
    // On the first run the staging folder is used and then removed, leaving only a.txt in dest.
    QCOMPARE(extractor->unarchive(), 0);
    QCOMPARE(entriesOf(dest), QStringList{QStringLiteral("a.txt")});

    // On the second run with the same extractor, the staging folder already exists with a foreign
    // file in it. unarchive must fail with DestinationError and leave that folder exactly as
    // found.
    QFile::remove(dest + QStringLiteral("/a.txt"));
    writeFile(staging + QStringLiteral("/planted"), "not from the archive");
    QCOMPARE(extractor->unarchive(), int(ArchiveError::DestinationError));
    QCOMPARE(entriesOf(dest), QStringList{QStringLiteral(".VexnaTemp0")});
    QCOMPARE(entriesOf(staging), QStringList{QStringLiteral("planted")});
}

// "expected" names the date that the created item should end with: "archive" is the archive file's
// modification time, "entry" is sourceDate, and "now" is no earlier than just before extraction.
void tst_SimpleArchiveExtractor::dates_data()
{
    QTest::addColumn<bool>("singleItem");
    QTest::addColumn<bool>("enclosingGetsArchiveDate");
    QTest::addColumn<bool>("singleGetsArchiveDate");
    QTest::addColumn<bool>("singleGetsCurrentDate");
    QTest::addColumn<QString>("expected"); // "archive", "now" or "entry" for the created item
    QTest::newRow("folder keeps its own date") << false << false << false << false << "now";
    QTest::newRow("folder gets the archive's date") << false << true << false << false << "archive";
    QTest::newRow("single item keeps the entry's date")
        << true << false << false << false << "entry";
    // Both archive-date flags are set here, and the single item must take the archive's date.
    QTest::newRow("single item gets the archive's date")
        << true << true << true << false << "archive";
    QTest::newRow("single item gets the current date") << true << false << false << true << "now";
}

void tst_SimpleArchiveExtractor::dates()
{
    QFETCH(bool, singleItem);
    QFETCH(bool, enclosingGetsArchiveDate);
    QFETCH(bool, singleGetsArchiveDate);
    QFETCH(bool, singleGetsCurrentDate);
    QFETCH(QString, expected);
    QTemporaryDir temp;
    const QString source = temp.filePath(QStringLiteral("source"));
    // The entries' dates are later compared with sourceDate, so makeSourceTree is assumed to give
    // them that date.
    makeSourceTree(source, 1000);
    const QString archive = temp.filePath(QStringLiteral("d.tar"));
    // Archiving only docs/deep makes the archive hold one top item, so isSingleItem must be true.
    if (singleItem)
        QVERIFY(libarchiveWrite(archive, source + QStringLiteral("/docs/deep"),
                                QStringLiteral("pax"), QString()));
    else
        QVERIFY(libarchiveWrite(archive, source, QStringLiteral("pax"), QString()));
    // A fixed UTC time that the archive file is given, and that "archive" rows must find on the
    // created item.
    const QDateTime archiveDate(QDate(2019, 1, 2), QTime(3, 4, 5), Qt::UTC);
    {
        // The QFile closes at the end of this block, before the extractor opens the archive.
        QFile f(archive);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(archiveDate, QFileDevice::FileModificationTime));
    }
    auto extractor = SimpleArchiveExtractor::create(archive, sevenZip());
    QVERIFY(extractor);
    extractor->setDestination(temp.filePath(QStringLiteral("out")));
    extractor->setLeavesOutEnclosingFolderForSingleItem(true);
    extractor->setEnclosingFolderGetsArchiveDate(enclosingGetsArchiveDate);
    extractor->setSingleItemGetsArchiveDate(singleGetsArchiveDate);
    extractor->setSingleItemGetsCurrentDate(singleGetsCurrentDate);
    // Two seconds of slack below the start time let a "now" date rounded down by the file system
    // still pass.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-2);
    QCOMPARE(extractor->unarchive(), 0);
    QCOMPARE(extractor->isSingleItem(), singleItem);
    // Converted to UTC so it compares equal with archiveDate.
    const QDateTime date = QFileInfo(extractor->createdItemPath()).lastModified().toUTC();
    if (expected == QLatin1String("archive"))
        QCOMPARE(date, archiveDate);
    else if (expected == QLatin1String("entry"))
        QCOMPARE(date, sourceDate());
    else
        QVERIFY2(date >= before, qPrintable(date.toString(Qt::ISODate)));
    // Entries inside keep their own dates whatever the settings.
    const QMap<QString, Item> inside = snapshot(extractor->createdItemPath());
    // Only the created item's own date changes; every item inside keeps sourceDate.
    for (auto it = inside.begin(); it != inside.end(); ++it)
        QCOMPARE(it->mtime, sourceDate());
}

// Only the archive suffixes are stripped. "b.c.tar.zst" keeps "b.c", "a.7z.001" and "a.part1.rar"
// lose both volume and archive parts to give "a", and "Foo.app.zip" keeps "Foo.app".
void tst_SimpleArchiveExtractor::defaultEnclosingFolderName_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("name");
    QTest::newRow("zip") << "/x/Photos.zip"
                         << "Photos";
    QTest::newRow("tar.gz") << "/x/a.tar.gz"
                            << "a";
    QTest::newRow("tar.zst") << "/x/b.c.tar.zst"
                             << "b.c";
    QTest::newRow("7z volume") << "/x/a.7z.001"
                               << "a";
    QTest::newRow("rar part") << "/x/a.part1.rar"
                              << "a";
    QTest::newRow("package") << "/x/Foo.app.zip"
                             << "Foo.app";
    QTest::newRow("no extension") << "/x/archive"
                                  << "archive";
}

// A static call on the path alone, so these "/x/" files need not exist.
void tst_SimpleArchiveExtractor::defaultEnclosingFolderName()
{
    QFETCH(QString, archive);
    QFETCH(QString, name);
    QCOMPARE(SimpleArchiveExtractor::defaultEnclosingFolderName(archive), name);
}

// uniquePath returns a free path unchanged. Otherwise it adds a number starting at 2: "x.txt"
// gives "x 2.txt", then "x 3.txt" once that exists. The existing folder "d.v1" gives "d.v1 2".
void tst_SimpleArchiveExtractor::paths()
{
    QTemporaryDir temp;
    const QString file = temp.filePath(QStringLiteral("x.txt"));
    QCOMPARE(ArchivePaths::uniquePath(file), file);
    writeFile(file, "1");
    QCOMPARE(ArchivePaths::uniquePath(file), temp.filePath(QStringLiteral("x 2.txt")));
    writeFile(temp.filePath(QStringLiteral("x 2.txt")), "2");
    QCOMPARE(ArchivePaths::uniquePath(file), temp.filePath(QStringLiteral("x 3.txt")));
    QDir().mkpath(temp.filePath(QStringLiteral("d.v1")));
    QCOMPARE(ArchivePaths::uniquePath(temp.filePath(QStringLiteral("d.v1"))),
             temp.filePath(QStringLiteral("d.v1 2")));
    // A dangling link takes its name too.
    QVERIFY(
        QFile::link(temp.filePath(QStringLiteral("nowhere")), temp.filePath(QStringLiteral("l"))));
    // The link's target does not exist, yet the name "l" still counts as taken.
    QCOMPARE(ArchivePaths::uniquePath(temp.filePath(QStringLiteral("l"))),
             temp.filePath(QStringLiteral("l 2")));

    // Move never replaces.
    QString error;
    // Moving onto an existing name fails and fills the error text.
    QVERIFY(!ArchivePaths::move(file, temp.filePath(QStringLiteral("x 2.txt")), &error));
    QVERIFY(!error.isEmpty());
    // The error pointer is optional.
    QVERIFY(ArchivePaths::move(file, temp.filePath(QStringLiteral("y.txt"))));
    QVERIFY(!QFileInfo::exists(file));

    // Remove takes a tree with read-only folders but never follows links.
    const QString outside = temp.filePath(QStringLiteral("outside"));
    writeFile(outside + QStringLiteral("/keep.txt"), "keep");
    const QString tree = temp.filePath(QStringLiteral("tree"));
    writeFile(tree + QStringLiteral("/ro/f.txt"), "f");
    QVERIFY(QFile::link(outside, tree + QStringLiteral("/link")));
    ::chmod(QFile::encodeName(tree + QStringLiteral("/ro")).constData(), 0555);
    QVERIFY(ArchivePaths::remove(tree));
    QVERIFY(!QFileInfo::exists(tree));
    QVERIFY(QFileInfo::exists(outside + QStringLiteral("/keep.txt")));
    // Removing a path that no longer exists still reports success.
    QVERIFY(ArchivePaths::remove(tree)); // nothing there is fine
}

// QtTest runs these tests without a GUI application object.
QTEST_GUILESS_MAIN(tst_SimpleArchiveExtractor)
#include "tst_SimpleArchiveExtractor.moc"
