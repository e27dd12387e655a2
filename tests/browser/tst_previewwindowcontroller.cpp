/*
 * Drives PreviewWindowController and ArchiveTreeModel against a real zip built once in
 * initTestCase, in a temporary directory and shared settings file that the tests reuse.
 * infoLineText and dateText are checked as static calls from data tables, and
 * getMD5OfFileAttributes is checked directly. The other tests get a controller from openArchive,
 * which returns it only after treeShown. They then work the outline view, header clicks, filters,
 * splitter or quick look panel, and check state(), the visible rows and the info line. Every
 * controller gets browser-tmp under the same directory as its temporary root.
 */
#include "browser/ArchiveTreeModel.h"
#include "browser/FileSystemItem.h"
#include "browser/MyOutlineView.h"
#include "browser/PreviewWindowController.h"
#include "core/SharedHelpers.h"
#include "platform/Settings.h"
#include "support/ArchiveFixture.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using Selection = BrowserState::Selection;

class TestPreviewWindowController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void infoLine_data();
    void infoLine();
    void dateText_data();
    void dateText();
    void fingerprintFollowsTheFile();
    void realArchiveEndToEnd();
    void sortingByHeaderClicks();
    void filterMakesFlatList();
    void reExpansionAfterRebuild();
    void damagedArchiveShowsEmptyTree();
    void slowListingKeepsWindowAlive();
    void startPreviewReadsAndRemovesTheKey();
    void previewPaneToggleAndDivider();
    void quickLookPanelPassesKeysToTheTree();

private:
    // The spy is attached before previewCompressedFile, so a treeShown emitted during that call is
    // still caught. Returns nullptr if no tree appears within 20 seconds, and callers check that
    // with QVERIFY.
    std::unique_ptr<PreviewWindowController> openArchive(const QString &archive);
    QStringList visibleRows(PreviewWindowController &controller);

    QTemporaryDir m_dir;
    QString m_archive;
    // Created in initTestCase once the directory exists. Every controller shares it, including the
    // "preview" key that startPreviewReadsAndRemovesTheKey writes.
    std::unique_ptr<Settings> m_shared;
};

// The fixture holds six files (a.txt, b.txt, deep.txt, photo.png, big.png, .DS_Store) and four
// folders (docs, docs/sub, img, empty). These are the counts realArchiveEndToEnd expects.
void TestPreviewWindowController::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString source = m_dir.filePath("src");
    using namespace ArchiveFixture;
    QVERIFY(writeFile(source + "/a.txt", QByteArray(1500, 'a')));
    QVERIFY(writeFile(source + "/docs/b.txt", "bee\n"));
    QVERIFY(writeFile(source + "/docs/sub/deep.txt", QByteArray(20000, 'd')));
    QVERIFY(writeImage(source + "/docs/sub/photo.png"));
    QVERIFY(writeImage(source + "/img/big.png", 600, 400));
    QVERIFY(writeFile(source + "/.DS_Store", "junk"));
    // A folder with no files; its size column later reads "Zero bytes".
    QVERIFY(QDir().mkpath(source + "/empty"));
    m_archive = m_dir.filePath("sample.zip");
    QVERIFY(addToArchive(m_archive, source, {"a.txt", "docs", "img", ".DS_Store", "empty"}));
    m_shared = std::make_unique<Settings>(m_dir.filePath("shared.conf"));
}

std::unique_ptr<PreviewWindowController>
TestPreviewWindowController::openArchive(const QString &archive)
{
    PreviewWindowController::Dependencies deps;
    deps.sevenZipProgram = ArchiveFixture::sevenZip();
    deps.sharedSettings = m_shared.get();
    deps.temporaryRoot = m_dir.filePath("browser-tmp");
    auto controller = std::make_unique<PreviewWindowController>(deps);
    QSignalSpy shown(controller.get(), &PreviewWindowController::treeShown);
    controller->openWindowOfPreview();
    controller->previewCompressedFile(archive);
    if (!shown.wait(20000))
        return nullptr;
    return controller;
}

// Walks the rows in display order with indexBelow, starting at the first top-level row. Children
// of collapsed folders are skipped, so the list matches what is on screen. The walk ends when
// indexBelow returns an invalid index.
QStringList TestPreviewWindowController::visibleRows(PreviewWindowController &controller)
{
    QStringList rows;
    MyOutlineView *view = controller.outlineView();
    for (QModelIndex index = controller.model()->index(0, 0); index.isValid();
         index = view->indexBelow(index))
        rows.append(index.data(ArchiveTreeModel::FullPathRole).toString());
    return rows;
}

// Each row gives the archive's counts and a selection, with the size text fixed at "1.2 KB". The
// rows show that the hidden clause appears only when hidden is above zero, and that an archive
// with nothing in it reports 0 folders. They also show that the part after " | " appears only when
// something is selected.
void TestPreviewWindowController::infoLine_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("folders");
    QTest::addColumn<int>("hidden");
    QTest::addColumn<QStringList>("selectedFiles");
    QTest::addColumn<QStringList>("selectedFolders");
    QTest::addColumn<QString>("expected");

    const QStringList none;
    QTest::newRow("files only") << 3 << 0 << 0 << none << none
                                << "Aichive size: 1.2 KB,a total of 3 files";
    QTest::newRow("hidden file")
        << 3 << 0 << 1 << none << none
        << "Aichive size: 1.2 KB,a total of 3 files, including 1 system hidden files";
    QTest::newRow("empty archive")
        << 0 << 0 << 0 << none << none << "Aichive size: 1.2 KB,a total of 0 folders";
    QTest::newRow("folders only") << 0 << 4 << 0 << none << none
                                  << "Aichive size: 1.2 KB,a total of 4 folders";
    QTest::newRow("files and folders")
        << 5 << 2 << 0 << none << none << "Aichive size: 1.2 KB,a total of 5 files and 2 folders";
    QTest::newRow("two files one folder")
        << 5 << 2 << 0 << QStringList{"/a.txt", "/b.txt"} << QStringList{"/docs"}
        << "Aichive size: 1.2 KB,a total of 5 files and 2 folders | Selected 2 files and 1 folders";
    QTest::newRow("folders selected")
        << 5 << 2 << 0 << none << QStringList{"/docs", "/img"}
        << "Aichive size: 1.2 KB,a total of 5 files and 2 folders | Selected 2 folders";
    // A folder whose contents are selected too leaves the selection.
    QTest::newRow("folder and its file")
        << 5 << 2 << 0 << QStringList{"/docs/x.txt"} << QStringList{"/docs"}
        << "Aichive size: 1.2 KB,a total of 5 files and 2 folders | Selected 1 files";
    // /ab does not contain /abc/x.txt: both stay.
    QTest::newRow("name prefix is not containment")
        << 5 << 2 << 0 << QStringList{"/abc/x.txt"} << QStringList{"/ab"}
        << "Aichive size: 1.2 KB,a total of 5 files and 2 folders | Selected 1 files and 1 folders";
}

void TestPreviewWindowController::infoLine()
{
    QFETCH(int, files);
    QFETCH(int, folders);
    QFETCH(int, hidden);
    QFETCH(QStringList, selectedFiles);
    QFETCH(QStringList, selectedFolders);
    QFETCH(QString, expected);
    // Files go in as Selection{false, true} and folders as Selection{true, true}. The map is built
    // fresh for each row because infoLineText may change it.
    BrowserState::SelectionMap selection;
    for (const QString &key : selectedFiles)
        selection.insert(key, Selection{false, true});
    for (const QString &key : selectedFolders)
        selection.insert(key, Selection{true, true});
    QCOMPARE(PreviewWindowController::infoLineText("1.2 KB", files, folders, hidden, selection),
             expected);
    // The map keeps its normalised form for the actions.
    if (QTest::currentDataTag() == QByteArray("folder and its file"))
        QCOMPARE(selection.keys(), QStringList{"/docs/x.txt"});
}

// now is passed in instead of read from the clock, so the rows give the same text on any day.
// "same day last year" shows that a matching day and month alone do not make a date count as
// today.
void TestPreviewWindowController::dateText_data()
{
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("expected");

    const QDateTime now(QDate(2024, 5, 17), QTime(9, 30));
    QTest::newRow("today") << QDateTime(QDate(2024, 5, 17), QTime(0, 5)) << now << "Today 00:05";
    QTest::newRow("yesterday") << QDateTime(QDate(2024, 5, 16), QTime(23, 59)) << now
                               << "Yestoday 23:59";
    QTest::newRow("two days ago") << QDateTime(QDate(2024, 5, 15), QTime(8, 0)) << now
                                  << "2024-05-15 08:00";
    QTest::newRow("same day last year")
        << QDateTime(QDate(2023, 5, 17), QTime(8, 0)) << now << "2023-05-17 08:00";
    // On the first of a month no date counts as yesterday.
    QTest::newRow("first of month")
        << QDateTime(QDate(2024, 4, 30), QTime(23, 59)) << QDateTime(QDate(2024, 5, 1), QTime(0, 1))
        << "2024-04-30 23:59";
}

void TestPreviewWindowController::dateText()
{
    QFETCH(QDateTime, date);
    QFETCH(QDateTime, now);
    QFETCH(QString, expected);
    QCOMPARE(ArchiveTreeModel::dateText(date, now), expected);
}

// Two calls with no change in between give the same 32-character uppercase hex digest. Rewriting
// with content of another length (3 bytes, then 4) gives a different one.
void TestPreviewWindowController::fingerprintFollowsTheFile()
{
    const QString path = m_dir.filePath("fp.bin");
    QVERIFY(ArchiveFixture::writeFile(path, "one"));
    const QString first = PreviewWindowController::getMD5OfFileAttributes(path);
    QVERIFY(QRegularExpression("^[0-9A-F]{32}$").match(first).hasMatch());
    QCOMPARE(PreviewWindowController::getMD5OfFileAttributes(path), first);
    QVERIFY(ArchiveFixture::writeFile(path, "two!"));
    QVERIFY(PreviewWindowController::getMD5OfFileAttributes(path) != first);
    // Missing file: the digest of no attributes.
    QCOMPARE(PreviewWindowController::getMD5OfFileAttributes(m_dir.filePath("none")),
             QString("D41D8CD98F00B204E9800998ECF8427E"));
}

void TestPreviewWindowController::realArchiveEndToEnd()
{
    auto controller = openArchive(m_archive);
    QVERIFY(controller);
    BrowserState &state = controller->state();
    // The controller made its own folder inside browser-tmp, and that folder exists on disk.
    QVERIFY(state.browserTemporaryFolder.startsWith(m_dir.filePath("browser-tmp") + "/"));
    QVERIFY(QFileInfo(state.browserTemporaryFolder).isDir());
    QVERIFY(state.editable);
    QCOMPARE(state.hiddenFiles, QStringList{"/.DS_Store"});
    // Six files and four folders as built in initTestCase, with .DS_Store as the one hidden file.
    QCOMPARE(state.fileCount, 6);
    QCOMPARE(state.folderCount, 4);
    QVERIFY2(controller->infoLine().endsWith(
                 ",a total of 6 files and 4 folders, including 1 system hidden files"),
             qPrintable(controller->infoLine()));
    QVERIFY(!controller->isIndicatorRunning());
    // Folders first, every top-level folder open.
    QCOMPARE(visibleRows(*controller),
             (QStringList{"/docs", "/docs/sub", "/docs/b.txt", "/empty", "/img", "/img/big.png",
                          "/.DS_Store", "/a.txt"}));
    // Folder sizes come from the files below them.
    QModelIndex docs = controller->model()->index(0, ArchiveTreeModel::SizeColumn);
    // 20004 is deep.txt (20000 bytes) plus b.txt (4 bytes); photo.png's share is read from its
    // source file.
    QCOMPARE(docs.data().toString(),
             formattedFileSize(
                 double(20004 + QFileInfo(m_dir.filePath("src/docs/sub/photo.png")).size())));
    // Top-level row 1 is /empty, which has nothing below it.
    QCOMPARE(controller->model()->index(1, ArchiveTreeModel::SizeColumn).data().toString(),
             QStringLiteral("Zero bytes"));

    // Selecting reports in the info line and enables the buttons.
    MyOutlineView *view = controller->outlineView();
    view->selectionModel()->select(controller->model()->indexForPath("/a.txt"),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view->selectionModel()->select(controller->model()->indexForPath("/docs"),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QVERIFY(controller->infoLine().endsWith(" | Selected 1 files and 1 folders"));
    QCOMPARE(controller->arrOfCanDeletedItem(), (QStringList{"/a.txt", "/docs"}));

    // Closing empties the tree; the temporary folder stays.
    controller->window()->close();
    QCOMPARE(controller->model()->rowCount(), 0);
    QVERIFY(controller->state().browserListing.isEmpty());
    QVERIFY(QFileInfo(state.browserTemporaryFolder).isDir());
}

void TestPreviewWindowController::sortingByHeaderClicks()
{
    auto controller = openArchive(m_archive);
    QVERIFY(controller);
    QHeaderView *header = controller->outlineView()->header();
    // Collects the top-level rows that are not folders, in display order.
    auto topFiles = [&] {
        QStringList rows;
        for (int row = 0; row < controller->model()->rowCount(); ++row) {
            const QModelIndex index = controller->model()->index(row, 0);
            if (!index.data(ArchiveTreeModel::IsDirRole).toBool())
                rows.append(index.data(ArchiveTreeModel::FullPathRole).toString());
        }
        return rows;
    };
    // A first click on Size sorts ascending: .DS_Store (4 bytes) comes before a.txt (1500 bytes),
    // and sortColumn becomes 1.
    controller->didClickTableColumn(ArchiveTreeModel::SizeColumn);
    QCOMPARE(header->sortIndicatorSection(), int(ArchiveTreeModel::SizeColumn));
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(topFiles(), (QStringList{"/.DS_Store", "/a.txt"}));
    QCOMPARE(controller->state().sortColumn, 1);
    // A second click on the same column reverses the order.
    controller->didClickTableColumn(ArchiveTreeModel::SizeColumn);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(topFiles(), (QStringList{"/a.txt", "/.DS_Store"}));
    // Folders stay above files whatever the order.
    QVERIFY(controller->model()->index(0, 0).data(ArchiveTreeModel::IsDirRole).toBool());
    // Name shows no indicator now: a click sorts ascending.
    controller->didClickTableColumn(ArchiveTreeModel::NameColumn);
    QCOMPARE(header->sortIndicatorSection(), int(ArchiveTreeModel::NameColumn));
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    QVERIFY(controller->state().ascending);
    QCOMPARE(controller->state().sortColumn, 0);
}

void TestPreviewWindowController::filterMakesFlatList()
{
    auto controller = openArchive(m_archive);
    QVERIFY(controller);
    // The filter replaces the tree with a flat list of matching files from any depth. The first
    // row's display text is the bare name photo.png.
    controller->didClickFilter("Image");
    QCOMPARE(visibleRows(*controller), (QStringList{"/docs/sub/photo.png", "/img/big.png"}));
    QCOMPARE(controller->model()->index(0, 0).data().toString(), QStringLiteral("photo.png"));
    // A column click re-sorts the filtered rows, not the whole tree.
    controller->didClickTableColumn(ArchiveTreeModel::SizeColumn);
    controller->didClickTableColumn(ArchiveTreeModel::SizeColumn);
    // After two clicks on Size, big.png comes first, the reverse of the filter's first order.
    QCOMPARE(visibleRows(*controller), (QStringList{"/img/big.png", "/docs/sub/photo.png"}));
    controller->didClickFilter("Documentation");
    QCOMPARE(visibleRows(*controller).size(), 3); // a.txt, b.txt, deep.txt
    controller->didClickFilter("Video");
    QCOMPARE(controller->model()->rowCount(), 0);
    controller->didClickFilter("All");
    // All restores the tree with five top-level rows: docs, empty, img, .DS_Store and a.txt.
    QCOMPARE(controller->model()->rowCount(), 5);
}

void TestPreviewWindowController::reExpansionAfterRebuild()
{
    auto controller = openArchive(m_archive);
    QVERIFY(controller);
    MyOutlineView *view = controller->outlineView();
    // Expanding and collapsing by hand are recorded in state().expandedPaths.
    view->expand(controller->model()->indexForPath("/docs/sub"));
    view->collapse(controller->model()->indexForPath("/img"));
    QVERIFY(controller->state().expandedPaths.contains("/docs/sub"));
    QVERIFY(!controller->state().expandedPaths.contains("/img"));
    // A click on the Date column rebuilds the model, which the expansion checks below run after.
    controller->didClickTableColumn(ArchiveTreeModel::DateColumn);
    // The deeper folder the user opened is open again, and the collapsed
    // top-level folder opens again too.
    QVERIFY(view->isExpanded(controller->model()->indexForPath("/docs/sub")));
    QVERIFY(view->isExpanded(controller->model()->indexForPath("/img")));
    QVERIFY(visibleRows(*controller).contains("/docs/sub/photo.png"));
    view->collapse(controller->model()->indexForPath("/docs/sub"));
    // Once collapsed, /docs/sub leaves expandedPaths and stays closed across the next rebuild.
    controller->didClickTableColumn(ArchiveTreeModel::DateColumn);
    QVERIFY(!view->isExpanded(controller->model()->indexForPath("/docs/sub")));
}

void TestPreviewWindowController::damagedArchiveShowsEmptyTree()
{
    const QString damaged = m_dir.filePath("damaged.zip");
    // A .zip file whose content is not a valid archive.
    QVERIFY(ArchiveFixture::writeFile(damaged, QByteArray("PK\x03\x04 not really a zip")));
    auto controller = openArchive(damaged);
    // treeShown still arrives, so openArchive returns a controller. It shows an empty tree with
    // the indicator stopped.
    QVERIFY(controller);
    QCOMPARE(controller->model()->rowCount(), 0);
    QVERIFY2(controller->infoLine().endsWith(",a total of 0 folders"),
             qPrintable(controller->infoLine()));
    QVERIFY(!controller->isIndicatorRunning());
}

// A listing that takes long: the window keeps painting and its timers run,
// the indicator spins; another archive opened and a close asked for meanwhile
// are carried out after the listing, not inside it.
void TestPreviewWindowController::slowListingKeepsWindowAlive()
{
    using namespace ArchiveFixture;
    const QString slow = m_dir.filePath("bin/slow-7zz");
    // The wrapper sleeps one second, then replaces itself with the real program and the same
    // arguments. Every listing through it therefore takes at least a second. It needs a POSIX
    // shell.
    QVERIFY(writeFile(slow, "#!/bin/sh\nsleep 1\nexec \"" + sevenZip().toUtf8() + "\" \"$@\"\n"));
    // Owner read, write and execute are enough for QProcess to start the script.
    QVERIFY(QFile::setPermissions(slow, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(writeFile(m_dir.filePath("other-src/z.txt"), "zed\n"));
    const QString other = m_dir.filePath("other.zip");
    QVERIFY(addToArchive(other, m_dir.filePath("other-src"), {"z.txt"}));

    PreviewWindowController::Dependencies deps;
    deps.sevenZipProgram = slow;
    deps.sharedSettings = m_shared.get();
    deps.temporaryRoot = m_dir.filePath("browser-tmp");
    PreviewWindowController controller(deps);
    QSignalSpy shown(&controller, &PreviewWindowController::treeShown);
    // The window is shown so it has something to paint and to close while the listing runs.
    controller.window()->show();
    controller.openWindowOfPreview();
    controller.previewCompressedFile(m_archive);

    // Ticks are counted only while the first listing runs. On the second tick, another preview and
    // a close are requested from inside the event loop.
    int ticksWhileListing = 0;
    bool closeRefused = false;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // Once treeShown has been recorded or the indicator has stopped, ticks no longer count, so
        // the two requests are made only once.
        if (!shown.isEmpty() || !controller.isIndicatorRunning())
            return;
        if (++ticksWhileListing == 2) {
            controller.previewCompressedFile(other);
            // close() returns false when the close is refused. It is refused during the listing,
            // and the window closes only afterwards.
            closeRefused = !controller.window()->close();
        }
    });
    ticker.start(20);
    QVERIFY(shown.wait(20000));
    // Without events during the listing there would be no tick at all; a
    // loaded machine may run the 20 ms timer only every 50 ms wait or so.
    QVERIFY2(ticksWhileListing >= 3, qPrintable(QString::number(ticksWhileListing)));
    QVERIFY(closeRefused);
    // The first listing ended as itself, then the second archive was shown
    // and the window closed.
    QCOMPARE(controller.state().browserListing.contains("/docs/b.txt"), true);
    // The second treeShown comes from the held-back preview of other.zip.
    QVERIFY(shown.wait(20000));
    QCOMPARE(controller.state().archivePath, other);
    QCOMPARE(visibleRows(controller), QStringList{"/z.txt"});
    // QTRY_VERIFY polls until the held-back close has hidden the window.
    QTRY_VERIFY(!controller.window()->isVisible());
}

void TestPreviewWindowController::startPreviewReadsAndRemovesTheKey()
{
    // The key holds a file URL here and a plain path at the second call.
    m_shared->setValue("preview", QUrl::fromLocalFile(m_archive).toString());
    std::unique_ptr<PreviewWindowController> holder;
    PreviewWindowController::Dependencies deps;
    deps.sevenZipProgram = ArchiveFixture::sevenZip();
    deps.sharedSettings = m_shared.get();
    deps.temporaryRoot = m_dir.filePath("browser-tmp");
    // With holder empty, startPreview creates the controller, reads the key and removes it from
    // the shared settings.
    PreviewWindowController::startPreview(holder, deps);
    QVERIFY(holder);
    QVERIFY(!m_shared->contains("preview"));
    // The spy is attached only after startPreview returns, so the test needs treeShown to come
    // later from the event loop.
    QSignalSpy shown(holder.get(), &PreviewWindowController::treeShown);
    QVERIFY(shown.wait(20000));
    QCOMPARE(holder->state().archivePath, m_archive);
    QCOMPARE(holder->window()->windowTitle(), QStringLiteral("sample.zip"));
    // A second preview reuses the controller.
    PreviewWindowController *first = holder.get();
    m_shared->setValue("preview", m_archive);
    PreviewWindowController::startPreview(holder, deps);
    QCOMPARE(holder.get(), first);
    QVERIFY(shown.wait(20000));
    // The one hidden file shows that the reused controller listed the archive again.
    QCOMPARE(holder->state().hiddenFiles.size(), 1);
}

void TestPreviewWindowController::previewPaneToggleAndDivider()
{
    auto controller = openArchive(m_archive);
    QVERIFY(controller);
    QWidget *window = controller->window();
    // A shown, exposed window of known width gives the splitter real sizes.
    window->resize(1000, 600);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *split = window->findChild<QSplitter *>("splitView");
    auto *toggle = window->findChild<QToolButton *>("buttonOfToggleSplitView");
    QVERIFY(split && toggle);
    QVERIFY(controller->isPreviewPaneShown());

    // Dragging the divider fully to the right hides the pane.
    split->setSizes({split->width(), 0});
    // setSizes from code does not emit QSplitter's splitterMoved, so the test calls the handler
    // itself after each change.
    controller->mainSplitViewWillResizeSubviewsHandler();
    QVERIFY(!controller->isPreviewPaneShown());
    QVERIFY(controller->collapsedByDrag());
    // The toggle after a drag-close reopens the pane at 300.
    toggle->click();
    QVERIFY(controller->isPreviewPaneShown());
    QVERIFY(!controller->collapsedByDrag());
    QCOMPARE(split->sizes().at(1), PreviewWindowController::minimumPaneWidth);
    // Hidden by the toggle; dragging it back to 300 or more shows it again.
    toggle->click();
    QVERIFY(!controller->isPreviewPaneShown());
    QCOMPARE(split->sizes().at(1), 0);
    QVERIFY(!controller->collapsedByDrag());
    split->setSizes({split->width() - 350, 350});
    controller->mainSplitViewWillResizeSubviewsHandler();
    QVERIFY(controller->isPreviewPaneShown());
    // A narrower pane than that changes nothing.
    split->setSizes({split->width() - 320, 320});
    controller->mainSplitViewWillResizeSubviewsHandler();
    QVERIFY(controller->isPreviewPaneShown());
    // Resizing the window forgets a drag-close.
    split->setSizes({split->width(), 0});
    controller->mainSplitViewWillResizeSubviewsHandler();
    QVERIFY(controller->collapsedByDrag());
    // Resizing a visible widget delivers its resize event at once, so the drag-close is already
    // forgotten on the next line.
    window->resize(1100, 600);
    QVERIFY(!controller->collapsedByDrag());
}

void TestPreviewWindowController::quickLookPanelPassesKeysToTheTree()
{
    auto controller = openArchive(m_archive);
    QVERIFY(controller);
    MyOutlineView *view = controller->outlineView();
    // The tree starts on the first row, /docs.
    view->setCurrentIndex(controller->model()->index(0, 0));
    QuickLookPanel panel(view);
    panel.show();
    // Down pressed on the panel moves the tree's current row to the next visible one, /docs/sub,
    // and selects it.
    QTest::keyClick(&panel, Qt::Key_Down);
    QCOMPARE(view->currentIndex().data(ArchiveTreeModel::FullPathRole).toString(),
             QStringLiteral("/docs/sub"));
    QVERIFY(view->selectionModel()->isSelected(view->currentIndex()));
    QTest::keyClick(&panel, Qt::Key_Escape);
    QVERIFY(!panel.isVisible());
}

// QTEST_MAIN gives the test its main() and creates the application object the widgets here need.
QTEST_MAIN(TestPreviewWindowController)
#include "tst_previewwindowcontroller.moc"
