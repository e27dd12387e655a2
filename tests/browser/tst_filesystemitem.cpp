/*
 * These tests check FileSystemItem trees and ArchiveTreeModel using only ListingBuilder listings
 * held in a BrowserState, with no archive program. rootItemWithArr turns chosen keys into root
 * items sorted by state.sortColumn and ascending. Columns are 0 name, 1 size, 2 date and 3 kind,
 * and every expected order here puts folders before files. Children are built on the first
 * numberOfChildren call, BrowserState supplies kind text and folder sizes, and the model is
 * checked with QAbstractItemModelTester.
 */
#include "browser/ArchiveTreeModel.h"
#include "browser/BrowserState.h"
#include "browser/FileSystemItem.h"
#include "support/ListingBuilder.h"

#include <QAbstractItemModelTester>
#include <QTest>

namespace
{
// Full paths in the order the items were returned, so a comparison checks the sort as well as the
// contents.
QStringList pathsOf(const FileSystemItem::List &items)
{
    QStringList paths;
    for (const auto &item : items)
        paths.append(item->fullPath());
    return paths;
}

// Only the day varies, so the days alone decide the date order in the tables below.
QDateTime day(int d)
{
    return QDateTime(QDate(2024, 3, d), QTime(10, 0));
}
} // namespace

class TestFileSystemItem : public QObject
{
    Q_OBJECT
private slots:
    void rootOrder_data();
    void rootOrder();
    void childOrder_data();
    void childOrder();
    void filteredFlatList();
    void childrenAreFoundLazily();
    void kindText();
    void folderSizes();
    void modelPassesTester();
    void modelServesColumns();
    void nestedChildrenAppear();
};

void TestFileSystemItem::rootOrder_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("expected");

    // Names compare case-insensitively, so the folder /A sorts before /c; the folders lead either
    // way. Descending reverses each group but keeps folders ahead.
    QTest::newRow("name ascending") << 0 << true << QStringList{"/A", "/c", "/a.txt", "/b.txt"};
    QTest::newRow("name descending") << 0 << false << QStringList{"/c", "/A", "/b.txt", "/a.txt"};
    // sizes: a.txt 300, b.txt 20; folders /A holds 5 bytes, /c holds 900
    QTest::newRow("size ascending") << 1 << true << QStringList{"/A", "/c", "/b.txt", "/a.txt"};
    QTest::newRow("size descending") << 1 << false << QStringList{"/c", "/A", "/a.txt", "/b.txt"};
    // dates: a.txt day 2, b.txt day 1; /A day 9, /c day 3
    QTest::newRow("date ascending") << 2 << true << QStringList{"/c", "/A", "/b.txt", "/a.txt"};
    QTest::newRow("date descending") << 2 << false << QStringList{"/A", "/c", "/a.txt", "/b.txt"};
}

void TestFileSystemItem::rootOrder()
{
    QFETCH(int, column);
    QFETCH(bool, ascending);
    QFETCH(QStringList, expected);
    BrowserState state;
    state.browserListing = ListingBuilder()
                               .file("/b.txt", 20, day(1))
                               .folder("/A", day(9))
                               .file("/A/x.bin", 5, day(4))
                               .file("/a.txt", 300, day(2))
                               .folder("/c", day(3))
                               .file("/c/y.bin", 900, day(4))
                               .listing;
    state.sortColumn = column;
    state.ascending = ascending;
    // The keys are passed unsorted, so the expected order comes from the sort alone.
    const auto roots = FileSystemItem::rootItemWithArr(&state, {"/b.txt", "/A", "/a.txt", "/c"});
    QCOMPARE(pathsOf(roots), expected);
}

void TestFileSystemItem::childOrder_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("expected");

    // Names compare case-insensitively and not numerically: file10 < file2.
    QTest::newRow("name") << 0 << true
                          << QStringList{"sub", "File10.txt", "file2.txt", "photo.png", "z.pdf"};
    QTest::newRow("name descending")
        << 0 << false << QStringList{"sub", "z.pdf", "photo.png", "file2.txt", "File10.txt"};
    // The folder stays first; the files follow by byte count: 1, 30, 400, 5000.
    QTest::newRow("size") << 1 << true
                          << QStringList{"sub", "file2.txt", "z.pdf", "photo.png", "File10.txt"};
    // Kinds: PDF document < plain text document < PNG image (case-insensitive A to Z)
    QTest::newRow("kind") << 3 << true
                          << QStringList{"sub", "z.pdf", "File10.txt", "file2.txt", "photo.png"};
}

void TestFileSystemItem::childOrder()
{
    QFETCH(int, column);
    QFETCH(bool, ascending);
    QFETCH(QStringList, expected);
    BrowserState state;
    state.browserListing = ListingBuilder()
                               .folder("/d")
                               .file("/d/file2.txt", 1)
                               .file("/d/File10.txt", 5000)
                               .file("/d/photo.png", 400)
                               .file("/d/z.pdf", 30)
                               .folder("/d/sub")
                               .listing;
    state.sortColumn = column;
    state.ascending = ascending;
    // The kind row depends on system type names, so the PDF kind is checked first to see that it
    // begins with "PDF".
    QCOMPARE(state.getTypeFromFile("/d/z.pdf").left(3), QStringLiteral("PDF"));
    auto roots = FileSystemItem::rootItemWithArr(&state, {"/d"});
    QStringList names;
    for (int i = 0; i < roots[0]->numberOfChildren(); ++i)
        names.append(roots[0]->childAtIndex(i)->relativePath());
    if (column == 3) {
        // Equal kinds may come in either order; compare the kind sequence.
        QCOMPARE(names.first(), QStringLiteral("sub"));
        QStringList kinds, expectedKinds;
        for (int i = 1; i < names.size(); ++i) {
            kinds.append(state.getTypeFromFile("/d/" + names[i]));
            expectedKinds.append(state.getTypeFromFile("/d/" + expected[i]));
        }
        QCOMPARE(kinds, expectedKinds);
    } else {
        QCOMPARE(names, expected);
    }
}

// The roots come from different depths yet sort by full key. /a/b.png is a folder despite its
// extension, and /z.png and /a/c.png are files.
void TestFileSystemItem::filteredFlatList()
{
    BrowserState state;
    state.browserListing = ListingBuilder()
                               .folder("/a")
                               .folder("/a/b.png")
                               .file("/a/b.png/inside.txt")
                               .file("/z.png")
                               .file("/a/c.png")
                               .listing;
    // The name order follows the full keys: /a/c.png before /z.png.
    auto roots = FileSystemItem::rootItemWithArr(&state, {"/z.png", "/a/c.png", "/a/b.png"});
    QCOMPARE(pathsOf(roots), (QStringList{"/a/b.png", "/a/c.png", "/z.png"}));
    // The display name is the last path component.
    QCOMPARE(roots[1]->displayName(), QStringLiteral("c.png"));
    // A folder in the flat list still expands to its real children.
    QCOMPARE(roots[0]->numberOfChildren(), 1);
    QCOMPARE(roots[0]->childAtIndex(0)->fullPath(), QStringLiteral("/a/b.png/inside.txt"));
}

void TestFileSystemItem::childrenAreFoundLazily()
{
    BrowserState state;
    state.browserListing =
        ListingBuilder().folder("/deep").folder("/deep/er").file("/deep/er/x").listing;
    // /empty has no record in the listing, yet it still becomes a root item.
    auto roots = FileSystemItem::rootItemWithArr(&state, {"/deep", "/empty"});
    QVERIFY(!roots[0]->hasBuiltChildren());
    // A folder holding only a deeper folder shows it.
    QCOMPARE(roots[0]->numberOfChildren(), 1);
    QVERIFY(roots[0]->hasBuiltChildren());
    QCOMPARE(roots[0]->childAtIndex(0)->childAtIndex(0)->fullPath(), QStringLiteral("/deep/er/x"));
    // No children: 0, not kept, so a later listing change is seen.
    FileSystemItem *empty = roots[1].get();
    QCOMPARE(empty->numberOfChildren(), 0);
    QVERIFY(!empty->hasBuiltChildren());
    ListingBuilder more;
    more.file("/empty/new.txt");
    // The new record merges into the existing listing, and listingChanged follows the edit before
    // the count is read again.
    state.browserListing.insert(more.listing);
    state.listingChanged();
    QCOMPARE(empty->numberOfChildren(), 1);
}

// Folders read as "Folder". A file without an extension or with an unknown one reads as "Data".
// /x.png is not in the listing, so the PNG kind comes from the extension alone.
void TestFileSystemItem::kindText()
{
    BrowserState state;
    state.browserListing =
        ListingBuilder().folder("/Fonts").folder("/My.app").file("/README").file("/a.zz9").listing;
    QCOMPARE(state.getTypeFromFile("/Fonts"), QStringLiteral("Folder"));
    QCOMPARE(state.getTypeFromFile("/README"), QStringLiteral("Data"));
    QCOMPARE(state.getTypeFromFile("/a.zz9"), QStringLiteral("Data"));
    QVERIFY(state.getTypeFromFile("/x.png").contains("PNG"));
}

// /docs adds a.txt 100, sub/b 50 and inner.zip 1000, giving 1150. huge.bin carries the nested
// temporary file as its archive and is left out, and /docsx.txt fails the folder prefix.
void TestFileSystemItem::folderSizes()
{
    BrowserState state;
    ListingBuilder builder;
    builder.folder("/docs").file("/docs/a.txt", 100).folder("/docs/sub").file("/docs/sub/b", 50);
    builder.file("/docs/inner.zip", 1000).folder("/empty").file("/docsx.txt", 7);
    // Changing the archive affects only records added after this line, which marks just huge.bin
    // as nested content.
    builder.archive = "/tmp/T/docs/inner.zip_VexnaTempCompressFile";
    builder.file("/docs/inner.zip/huge.bin", 999999);
    state.browserListing = builder.listing;
    // The nested archive's contents do not count, the nested file does; a
    // sibling whose name only starts like the folder does not either.
    QCOMPARE(state.getFolderSize("/docs/sub"), QStringLiteral("50"));
    QCOMPARE(state.getFolderSize("/docs"), QStringLiteral("1150"));
    // getFolderSize also writes the total back into the folder's listing record.
    QCOMPARE(state.browserListing["/docs"].size, quint64(1150));
    QCOMPARE(state.getFolderSize("/empty"), QStringLiteral("0"));
    QCOMPARE(state.displayedSize("/docs/sub"), quint64(50));
}

void TestFileSystemItem::modelPassesTester()
{
    BrowserState state;
    state.browserListing = ListingBuilder()
                               .folder("/A")
                               .file("/A/one.txt", 3)
                               .folder("/A/B")
                               .file("/A/B/two.png", 9)
                               .folder("/empty")
                               .file("/nested.zip", 40)
                               .file("/z", 1)
                               .listing;
    ArchiveTreeModel model(&state);
    // Attached before setRootItems so the tester watches the reset and every later change.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRootItems(
        FileSystemItem::rootItemWithArr(&state, {"/A", "/empty", "/nested.zip", "/z"}));
    // Roots keep folders first: /A, /empty, then /nested.zip and /z.
    QCOMPARE(model.rowCount(), 4);
    const QModelIndex a = model.index(0, 0);
    QCOMPARE(model.rowCount(a), 2);
    QVERIFY(model.hasChildren(model.index(1, 0)));  // empty folder: expandable
    QVERIFY(model.hasChildren(model.index(2, 0)));  // openable archive
    QVERIFY(!model.hasChildren(model.index(3, 0))); // plain file
    QCOMPARE(model.indexForPath("/A/B/two.png").data().toString(), QStringLiteral("two.png"));
    model.clear();
    QCOMPARE(model.rowCount(), 0);
}

// A plain file of 1500 bytes shows as 1.5 KB, and so does the folder holding it. A size of 0 reads
// "Zero bytes". The odd name with an unknown extension reads "Data" and sorts after one.txt.
void TestFileSystemItem::modelServesColumns()
{
    BrowserState state;
    state.browserListing = ListingBuilder()
                               .folder("/A")
                               .file("/A/one.txt", 1500)
                               .file("/A/weird\xC3\x9F\n.xyz123", 0)
                               .listing;
    ArchiveTreeModel model(&state);
    // The clock returns the same day as the builder's default date, so the folder's date column
    // renders as "Today 12:00".
    model.setClock([] { return QDateTime(QDate(2024, 5, 1), QTime(18, 0)); });
    model.setRootItems(FileSystemItem::rootItemWithArr(&state, {"/A"}));
    const QModelIndex a = model.index(0, 0);
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("1.5 KB"));
    QCOMPARE(model.index(0, 3).data().toString(), QStringLiteral("Folder"));
    QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("Today 12:00"));
    QCOMPARE(model.index(1, 3, a).data().toString(), QStringLiteral("Data"));
    QCOMPARE(model.index(1, 1, a).data().toString(), QStringLiteral("Zero bytes"));
    QCOMPARE(model.index(0, 0, a).data(ArchiveTreeModel::FullPathRole).toString(),
             QStringLiteral("/A/one.txt"));
    QVERIFY(!model.index(0, 0, a).data(Qt::DecorationRole).isNull());
}

// A nested archive starts with no rows. mergeChildren runs the callback, which inserts two entries
// and calls listingChanged, and afterwards the model shows both.
void TestFileSystemItem::nestedChildrenAppear()
{
    BrowserState state;
    state.browserListing = ListingBuilder().folder("/d").file("/d/in.zip", 10).listing;
    ArchiveTreeModel model(&state);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRootItems(FileSystemItem::rootItemWithArr(&state, {"/d"}));
    const QModelIndex nested = model.index(0, 0, model.index(0, 0));
    QCOMPARE(model.rowCount(nested), 0);
    ListingBuilder inner;
    // Entries inside the nested archive carry its temporary file as their archive path, the same
    // form folderSizes uses.
    inner.archive = "/tmp/T/d/in.zip_VexnaTempCompressFile";
    inner.file("/d/in.zip/a.txt").folder("/d/in.zip/f");
    FileSystemItem *item = model.itemForIndex(nested);
    QVERIFY(model.mergeChildren(item, 2, [&] {
        state.browserListing.insert(inner.listing);
        state.listingChanged();
    }));
    QCOMPARE(model.rowCount(nested), 2);
    // The folder f comes before a.txt, following the folders-first order.
    QCOMPARE(model.index(0, 0, nested).data().toString(), QStringLiteral("f"));
}

QTEST_MAIN(TestFileSystemItem)
#include "tst_filesystemitem.moc"
