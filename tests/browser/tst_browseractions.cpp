/*
 * These tests drive a PreviewWindowController against the real 7-Zip program through the
 * application's Compression and Decompression runners. initTestCase builds one sample.zip fixture
 * with a nested inner.zip, two hidden system entries and two large files. init copies that fixture
 * into a fresh temporary folder with new Settings and runners for each test. open wires controller
 * dependencies whose callbacks count reminders and posts and answer the open panel with
 * m_panelAnswer. Each test selects rows, calls a controller action, waits on CommandLineNotifier's
 * finished signal, then checks the rebuilt archive through archiveNames and the files on disk.
 */
#include "browser/ArchiveTreeModel.h"
#include "browser/FileSystemItem.h"
#include "browser/MyOutlineView.h"
#include "browser/PreviewWindowController.h"
#include "compression/CommandLineNotifier.h"
#include "compression/Compression.h"
#include "compression/Decompression.h"
#include "platform/PreviewView.h"
#include "platform/Settings.h"
#include "support/ArchiveFixture.h"

#include <QDirIterator>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// The browser's actions against the real 7-Zip program through the
// application's own runners.
class TestBrowserActions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void extractSelectionIntoTakenFolder();
    void nestedArchiveOpensOnceAndRefusesMixedExtraction();
    void dropTwoFilesIntoFolder();
    void deleteFolderAndOneOfItsFilesSendsTheFile();
    void cleanRemovesSystemHiddenFiles();
    void dropValidation_data();
    void dropValidation();
    void previewExtractsWithIndicatorForLargeFiles();
    void previewHintForFoldersArchivesAndSeveralRows();
    void dragOutGivesExtractedCopies();
    void extractAllGoesThroughTheChannel();
    void wrongPasswordThenRightOneAnnouncement();

private:
    bool open(const QString &archive);
    QStringList archiveNames(const QString &archive);
    void select(const QStringList &keys);
    bool waitForFinished(QSignalSpy &spy, int count, int timeout = 30000);

    // Lives for the whole run and holds the pristine sample.zip that init copies from.
    QTemporaryDir m_fixtures;
    // Recreated by each init, so drops, deletes and cleans in one test never reach the next.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Settings> m_standard;
    std::unique_ptr<Settings> m_shared;
    std::unique_ptr<Compression> m_compression;
    std::unique_ptr<Decompression> m_decompression;
    std::unique_ptr<PreviewWindowController> m_controller;
    QString m_archive;
    // Count calls to the warmReminder and postExtractAllFromPreview callbacks that open installs.
    // init zeroes them because the test object outlives each test.
    int m_reminders = 0;
    int m_posts = 0;
    // The one path the openPanel stub hands back, so a test sets it before any action that asks
    // for a destination.
    QString m_panelAnswer;
};

// inner.zip is written into src/docs before sample.zip is built, which is how it ends up as
// docs/inner.zip; swapping the two addToArchive calls would leave it out. half.txt holds 500,000
// bytes and five.txt 5,000,000. The preview test expects the progress indicator only for the
// larger one.
void TestBrowserActions::initTestCase()
{
    QVERIFY(m_fixtures.isValid());
    using namespace ArchiveFixture;
    const QString source = m_fixtures.filePath("src");
    QVERIFY(writeFile(source + "/a.txt", "alpha\n"));
    QVERIFY(writeFile(source + "/docs/b.txt", "bravo\n"));
    QVERIFY(writeFile(source + "/docs/c.txt", "charlie\n"));
    QVERIFY(writeFile(source + "/.DS_Store", "junk"));
    QVERIFY(writeFile(source + "/__MACOSX/._x", "fork"));
    QVERIFY(writeFile(source + "/big/half.txt", QByteArray(500 * 1000, 'h')));
    QVERIFY(writeFile(source + "/big/five.txt", QByteArray(5 * 1000 * 1000, 'f')));
    const QString innerSource = m_fixtures.filePath("inner");
    QVERIFY(writeFile(innerSource + "/x.txt", "inside\n"));
    QVERIFY(writeFile(innerSource + "/sub/y.txt", "deeper\n"));
    QVERIFY(addToArchive(source + "/docs/inner.zip", innerSource, {"x.txt", "sub"}));
    QVERIFY(addToArchive(m_fixtures.filePath("sample.zip"), source,
                         {"a.txt", "docs", ".DS_Store", "__MACOSX", "big"}));
}

void TestBrowserActions::init()
{
    // Each test edits its own copy of sample.zip, never the fixture.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_archive = m_dir->filePath("sample.zip");
    QVERIFY(QFile::copy(m_fixtures.filePath("sample.zip"), m_archive));

    m_standard = std::make_unique<Settings>(m_dir->filePath("standard.conf"));
    m_shared = std::make_unique<Settings>(m_dir->filePath("shared.conf"));
    m_compression =
        std::make_unique<Compression>(ArchiveFixture::sevenZip(), *m_standard, *m_shared);
    // The password source yields an engaged optional every time rather than nullopt.
    m_compression->setCompressionPasswordSource([] { return std::optional<QString>(QString()); });
    m_decompression = std::make_unique<Decompression>(ArchiveFixture::sevenZip());
    m_reminders = 0;
    m_posts = 0;
}

// The controller goes first because open gives it raw pointers to both runners through its
// dependencies. Freeing the runners before it would leave those pointers dangling.
void TestBrowserActions::cleanup()
{
    m_controller.reset();
    m_decompression.reset();
    m_compression.reset();
}

// Returns whether treeShown arrives within 20 seconds. The spy is attached before
// previewCompressedFile, so an early emission is still counted.
bool TestBrowserActions::open(const QString &archive)
{
    PreviewWindowController::Dependencies deps;
    deps.sevenZipProgram = ArchiveFixture::sevenZip();
    deps.sharedSettings = m_shared.get();
    deps.temporaryRoot = m_dir->filePath("browser-tmp");
    deps.compression = m_compression.get();
    deps.decompression = m_decompression.get();
    deps.warmReminder = [this](QWidget *) { ++m_reminders; };
    deps.postExtractAllFromPreview = [this] { ++m_posts; };
    // The stub ignores the widget and flag and calls the block at once with a single URL built
    // from m_panelAnswer.
    deps.openPanel = [this](QWidget *, bool, std::function<void(const QList<QUrl> &)> block) {
        block({QUrl::fromLocalFile(m_panelAnswer)});
    };
    m_controller = std::make_unique<PreviewWindowController>(deps);
    m_controller->window()->resize(1000, 600);
    QSignalSpy shown(m_controller.get(), &PreviewWindowController::treeShown);
    m_controller->openWindowOfPreview();
    m_controller->previewCompressedFile(archive);
    return shown.wait(20000);
}

// Runs 7-Zip's technical listing and keeps each line that starts with "Path = ", skipping the one
// that names the archive itself. mid(7) drops the seven-character prefix, so "Path = docs/b.txt"
// becomes docs/b.txt. The list is sorted so that contains checks do not depend on archive order.
QStringList TestBrowserActions::archiveNames(const QString &archive)
{
    QProcess process;
    process.start(ArchiveFixture::sevenZip(), {"l", "-slt", archive, "-p"});
    process.waitForFinished(30000);
    QStringList names;
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n');
    for (const QString &line : lines)
        if (line.startsWith("Path = ") && line != "Path = " + archive)
            names.append(line.mid(7).trimmed());
    names.sort();
    return names;
}

void TestBrowserActions::select(const QStringList &keys)
{
    // All rows in one change, as a person's extended selection ends up; a
    // row-by-row selection would preview the first row on its own.
    QItemSelection selection;
    for (const QString &key : keys) {
        const QModelIndex index = m_controller->model()->indexForPath(key);
        QVERIFY2(index.isValid(), qPrintable(key));
        selection.select(index, index);
    }
    m_controller->outlineView()->selectionModel()->select(
        selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Polls in 200 ms slices until the count is reached or the timeout passes. The result needs an
// exact match, so with count 1 a second finished signal inside the extra 150 ms makes it return
// false.
bool TestBrowserActions::waitForFinished(QSignalSpy &spy, int count, int timeout)
{
    QElapsedTimer timer;
    timer.start();
    while (spy.count() < count && timer.elapsed() < timeout)
        spy.wait(200);
    // Anything announced late would show up here.
    QTest::qWait(150);
    return spy.count() == count;
}

// The target already holds a.txt with "mine". The original must stay untouched, the extracted copy
// must land as "a 2.txt", docs must arrive whole, no .VexnaTemp folder may be left and the
// indicator must have stopped.
void TestBrowserActions::extractSelectionIntoTakenFolder()
{
    QVERIFY(open(m_archive));
    const QString target = m_dir->filePath("target");
    QVERIFY(ArchiveFixture::writeFile(target + "/a.txt", "mine"));
    QSignalSpy finished(&CommandLineNotifier::instance(),
                        &CommandLineNotifier::ExecuteCommandLineFinished);
    select({"/a.txt", "/docs"});
    m_panelAnswer = target;
    m_controller->extractSelectedFiles();
    QVERIFY(waitForFinished(finished, 1));
    QFile mine(target + "/a.txt");
    QVERIFY(mine.open(QIODevice::ReadOnly));
    QCOMPARE(mine.readAll(), QByteArray("mine"));
    QVERIFY(QFileInfo(target + "/a 2.txt").isFile());
    QVERIFY(QFileInfo(target + "/docs/b.txt").isFile());
    QVERIFY(!QFileInfo::exists(target + "/.VexnaTemp"));
    QVERIFY(!m_controller->isIndicatorRunning());
}

// Expanding inner.zip must run exactly one command and merge its two top entries, x.txt and sub.
// The nested archive is kept in the temporary folder under the _VexnaTempCompressFile suffix, not
// under its plain name.
void TestBrowserActions::nestedArchiveOpensOnceAndRefusesMixedExtraction()
{
    QVERIFY(open(m_archive));
    QSignalSpy finished(&CommandLineNotifier::instance(),
                        &CommandLineNotifier::ExecuteCommandLineFinished);
    QSignalSpy merged(m_controller.get(), &PreviewWindowController::singleExtractionHandled);
    MyOutlineView *view = m_controller->outlineView();
    // Read before the expansion. It is joined directly to relative paths such as docs/inner.zip,
    // so these checks rely on it ending with a separator.
    const QString temp = m_controller->state().browserTemporaryFolder;
    view->expand(m_controller->model()->indexForPath("/docs/inner.zip"));
    QVERIFY(merged.wait(20000));
    QCOMPARE(finished.count(), 1);
    const QModelIndex inner = m_controller->model()->indexForPath("/docs/inner.zip");
    QCOMPARE(m_controller->model()->rowCount(inner), 2);
    QVERIFY(view->isExpanded(inner));
    QVERIFY(m_controller->model()->indexForPath("/docs/inner.zip/x.txt").isValid());
    QVERIFY(m_controller->state().browserListing["/docs/inner.zip"].isDecompressed);
    QVERIFY(QFileInfo(temp + "docs/inner.zip_VexnaTempCompressFile").isFile());
    QVERIFY(!QFileInfo::exists(temp + "docs/inner.zip"));

    // Collapsing and expanding again extracts nothing.
    view->collapse(inner);
    view->expand(inner);
    QTest::qWait(500);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(m_controller->model()->rowCount(inner), 2);

    // Entries of a nested archive cannot be deleted, and a selection over
    // two archive files gets the reminder instead of an extraction.
    select({"/a.txt", "/docs/inner.zip/x.txt"});
    // The nested entry is dropped from the deletable list while /a.txt stays.
    QCOMPARE(m_controller->arrOfCanDeletedItem(), QStringList{"/a.txt"});
    m_panelAnswer = m_dir->filePath("mixed");
    QDir().mkpath(m_panelAnswer);
    m_controller->extractSelectedFiles();
    // Polled because the reminder may come after extractSelectedFiles returns; the empty mixed
    // folder then shows that nothing was written.
    QTRY_COMPARE(m_reminders, 1);
    QVERIFY(!m_controller->isIndicatorRunning());
    QCOMPARE(QDir(m_panelAnswer).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());

    // An entry of the nested archive goes out by itself.
    view->expand(m_controller->model()->indexForPath("/docs/inner.zip/sub"));
    select({"/docs/inner.zip/sub/y.txt"});
    m_controller->extractSelectedFiles();
    QVERIFY(waitForFinished(finished, 2));
    QVERIFY(QFileInfo(m_panelAnswer + "/y.txt").isFile());
    QVERIFY(!QFileInfo::exists(m_panelAnswer + "/.VexnaTemp"));
}

void TestBrowserActions::dropTwoFilesIntoFolder()
{
    QVERIFY(open(m_archive));
    // Sorting by size first lets the check after the rebuild see sortColumn 1 carried over.
    m_controller->didClickTableColumn(ArchiveTreeModel::SizeColumn);
    MyOutlineView *view = m_controller->outlineView();
    view->collapse(m_controller->model()->indexForPath("/big"));
    const QString one = m_dir->filePath("new/one.txt");
    const QString two = m_dir->filePath("new/two.txt");
    QVERIFY(ArchiveFixture::writeFile(one, "1"));
    QVERIFY(ArchiveFixture::writeFile(two, "22"));
    QSignalSpy finished(&CommandLineNotifier::instance(),
                        &CommandLineNotifier::ExecuteCommandLineFinished);
    QSignalSpy shown(m_controller.get(), &PreviewWindowController::treeShown);
    // What was extracted before the edit moves along to the new fingerprint.
    const QString before = m_controller->state().browserTemporaryFolder;
    QVERIFY(ArchiveFixture::writeFile(before + "docs/kept.txt", "kept"));
    FileSystemItem *docs =
        m_controller->model()->itemForIndex(m_controller->model()->indexForPath("/docs"));
    // Child index 0 under /docs means between its children, which validateDrop allows (see
    // dropValidation_data).
    QVERIFY(m_controller->validateDrop(docs, 0));
    QVERIFY(
        m_controller->acceptDrop({QUrl::fromLocalFile(one), QUrl::fromLocalFile(two)}, docs, 0));
    // Still true right after acceptDrop returns, so the add runs in the background and the wait
    // below catches its end.
    QVERIFY(m_controller->isIndicatorRunning());
    QVERIFY(waitForFinished(finished, 1, 60000));
    // Exactly one rebuild of the tree follows the single add.
    QCOMPARE(shown.count(), 1);
    const QStringList names = archiveNames(m_archive);
    QVERIFY2(names.contains("docs/one.txt") && names.contains("docs/two.txt"),
             qPrintable(names.join(", ")));
    // Both files went under docs, not into the archive root.
    QVERIFY(!names.contains("one.txt"));
    // Rebuilt with the same sort and the same folders open.
    QCOMPARE(m_controller->state().sortColumn, 1);
    QVERIFY(m_controller->model()->indexForPath("/docs/one.txt").isValid());
    QVERIFY(view->isExpanded(m_controller->model()->indexForPath("/big")));
    QVERIFY(!m_controller->isIndicatorRunning());
    QVERIFY(!m_controller->state().pendingEdit);
    const QString after = m_controller->state().browserTemporaryFolder;
    QVERIFY(after != before);
    QVERIFY(QFileInfo(after + "docs/kept.txt").isFile());
    QVERIFY(!QFileInfo::exists(before));
}

// Selecting /docs together with its own file yields only /docs/b.txt as deletable, so c.txt must
// survive in the archive and in the model.
void TestBrowserActions::deleteFolderAndOneOfItsFilesSendsTheFile()
{
    QVERIFY(open(m_archive));
    QSignalSpy finished(&CommandLineNotifier::instance(),
                        &CommandLineNotifier::ExecuteCommandLineFinished);
    select({"/docs", "/docs/b.txt"});
    QCOMPARE(m_controller->arrOfCanDeletedItem(), QStringList{"/docs/b.txt"});
    m_controller->deleteSelectedFiles();
    QVERIFY(waitForFinished(finished, 1));
    const QStringList names = archiveNames(m_archive);
    QVERIFY(!names.contains("docs/b.txt"));
    QVERIFY(names.contains("docs/c.txt"));
    QVERIFY(m_controller->model()->indexForPath("/docs/c.txt").isValid());
    QVERIFY(!m_controller->model()->indexForPath("/docs/b.txt").isValid());
}

void TestBrowserActions::cleanRemovesSystemHiddenFiles()
{
    QVERIFY(open(m_archive));
    // The fixture's .DS_Store and __MACOSX/._x are the two hidden entries expected here.
    QCOMPARE(m_controller->state().hiddenFiles.size(), 2);
    QSignalSpy finished(&CommandLineNotifier::instance(),
                        &CommandLineNotifier::ExecuteCommandLineFinished);
    m_controller->cleanSystemHiddenFiles();
    QVERIFY(waitForFinished(finished, 1));
    const QStringList names = archiveNames(m_archive);
    QVERIFY(!names.contains(".DS_Store"));
    QVERIFY(!names.contains("__MACOSX/._x"));
    QVERIFY(names.contains("a.txt"));
    QCOMPARE(m_controller->state().hiddenFiles.size(), 0);
    // The info line drops its hidden-file mention once the list is empty.
    QVERIFY(!m_controller->infoLine().contains("system hidden"));
}

// An empty target stands for the root. A child index of -1 means onto the row itself, any other
// value means between its children. refusedMark is the expected dropRefused state afterwards; it
// is set only for drops onto a file or a nested archive.
void TestBrowserActions::dropValidation_data()
{
    QTest::addColumn<QString>("archiveName");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("childIndex");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("refusedMark");

    QTest::newRow("between root rows") << "sample.zip"
                                       << "" << 2 << true << false;
    QTest::newRow("onto the root") << "sample.zip"
                                   << "" << -1 << false << false;
    QTest::newRow("between folder children") << "sample.zip"
                                             << "/docs" << 0 << true << false;
    QTest::newRow("onto a folder row") << "sample.zip"
                                       << "/docs" << -1 << false << false;
    QTest::newRow("onto a file") << "sample.zip"
                                 << "/a.txt" << -1 << false << true;
    QTest::newRow("onto a nested archive") << "sample.zip"
                                           << "/docs/inner.zip" << -1 << false << true;
    // sample.tgz is a byte copy of the same zip; only its name differs, yet dropping is refused
    // and the add button is disabled.
    QTest::newRow("not editable") << "sample.tgz"
                                  << "" << 1 << false << false;
}

void TestBrowserActions::dropValidation()
{
    QFETCH(QString, archiveName);
    QFETCH(QString, target);
    QFETCH(int, childIndex);
    QFETCH(bool, allowed);
    QFETCH(bool, refusedMark);
    QString archive = m_archive;
    if (archiveName != "sample.zip") {
        archive = m_dir->filePath(archiveName);
        QVERIFY(QFile::copy(m_archive, archive));
    }
    QVERIFY(open(archive));
    // The root is passed as nullptr. Any other key must resolve to an item or the test stops at
    // the next check.
    FileSystemItem *item =
        target.isEmpty()
            ? nullptr
            : m_controller->model()->itemForIndex(m_controller->model()->indexForPath(target));
    QVERIFY(target.isEmpty() || item);
    QCOMPARE(m_controller->validateDrop(item, childIndex), allowed);
    QCOMPARE(m_controller->state().dropRefused, refusedMark);
    if (refusedMark) {
        // While the mark is set nothing expands; a mouse press clears it.
        MyOutlineView *view = m_controller->outlineView();
        const QModelIndex docs = m_controller->model()->indexForPath("/docs");
        view->collapse(docs);
        view->expand(docs);
        QVERIFY(!view->isExpanded(docs));
        // The point lies inside the viewport, so the press reaches the view that clears the mark.
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!m_controller->state().dropRefused);
    }
    if (archiveName != "sample.zip")
        QVERIFY(!m_controller->window()->findChild<QPushButton *>("addButton")->isEnabled());
}

// The preview pane starts shown. Selecting a file extracts it into the temporary folder and emits
// singleExtractionHandled. The indicator turns on only for the 5,000,000-byte file, not for the
// 500,000-byte one.
void TestBrowserActions::previewExtractsWithIndicatorForLargeFiles()
{
    QVERIFY(open(m_archive));
    QVERIFY(m_controller->isPreviewPaneShown());
    QSignalSpy handled(m_controller.get(), &PreviewWindowController::singleExtractionHandled);
    const QString temp = m_controller->state().browserTemporaryFolder;

    select({"/big/half.txt"});
    // Checked before the handled signal arrives, so it shows the smaller file never starts the
    // indicator at all.
    QVERIFY(!m_controller->isIndicatorRunning());
    QVERIFY(handled.wait(20000));
    QCOMPARE(m_controller->quickView()->kind(), PreviewView::Kind::Text);
    QCOMPARE(m_controller->quickLookPath(), temp + "big/half.txt");

    select({"/big/five.txt"});
    QVERIFY(m_controller->isIndicatorRunning());
    QVERIFY(handled.wait(20000));
    QVERIFY(!m_controller->isIndicatorRunning());
    QCOMPARE(m_controller->quickView()->previewItem(), QUrl::fromLocalFile(temp + "big/five.txt"));

    // A second selection previews from the temporary folder at once.
    select({"/big/half.txt"});
    QCOMPARE(m_controller->quickView()->previewItem(), QUrl::fromLocalFile(temp + "big/half.txt"));
    // The count stays at two, so reselecting half.txt reuses its extracted copy without another
    // extraction.
    QCOMPARE(handled.count(), 2);

    // Hidden system files show the unreadable-file picture; nothing is extracted.
    select({"/.DS_Store"});
    QCOMPARE(m_controller->quickView()->kind(), PreviewView::Kind::Image);
    QVERIFY(!QFileInfo::exists(temp + ".DS_Store"));

    // With the pane hidden nothing is extracted; showing it previews.
    QToolButton *toggle =
        m_controller->window()->findChild<QToolButton *>("buttonOfToggleSplitView");
    toggle->click();
    QVERIFY(!m_controller->isPreviewPaneShown());
    select({"/a.txt"});
    // Gives any stray extraction time to start; with the pane hidden a.txt must still be absent.
    QTest::qWait(300);
    QVERIFY(!QFileInfo::exists(temp + "a.txt"));
    toggle->click();
    // Showing the pane again previews the current selection, which brings the third handled
    // signal.
    QVERIFY(handled.wait(20000));
    QCOMPARE(m_controller->quickView()->previewItem(), QUrl::fromLocalFile(temp + "a.txt"));

    // Double-click opens the Quick Look panel; again closes it.
    m_controller->window()->show();
    // Each call toggles the Quick Look panel: the first opens it on the previewed file, the second
    // hides it.
    m_controller->doubleClickToQuicklook();
    QVERIFY(m_controller->quickLookPanel() && m_controller->quickLookPanel()->isVisible());
    QCOMPARE(m_controller->quickLookPanel()->previewItem(), QUrl::fromLocalFile(temp + "a.txt"));
    m_controller->doubleClickToQuicklook();
    QVERIFY(!m_controller->quickLookPanel()->isVisible());
}

// For a folder, a nested archive or a two-row selection, the hint label shows, the quick view
// hides and no single-file extraction starts.
void TestBrowserActions::previewHintForFoldersArchivesAndSeveralRows()
{
    QVERIFY(open(m_archive));
    QLabel *hint = m_controller->window()->findChild<QLabel *>("textFieldOfSelectOneFile");
    for (const QString &row : {"/docs", "/docs/inner.zip"}) {
        select({row});
        QVERIFY2(!hint->isHidden(), qPrintable(row));
        QVERIFY(m_controller->quickView()->isHidden());
        QVERIFY(!m_controller->state().singleFileIsExtracting);
    }
    // Two rows chosen at once.
    QItemSelection both;
    for (const QString &key : {"/a.txt", "/docs/b.txt"}) {
        const QModelIndex index = m_controller->model()->indexForPath(key);
        both.select(index, index);
    }
    m_controller->outlineView()->selectionModel()->select(
        both, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QVERIFY(!hint->isHidden());
    QVERIFY(m_controller->quickView()->isHidden());
    QVERIFY(!m_controller->state().singleFileIsExtracting);
}

// extractForDrag returns file URLs in the temporary folder, in the order the keys were given.
// Folder contents such as docs/c.txt already exist when it returns and the indicator is off, so
// the extraction finishes inside the call.
void TestBrowserActions::dragOutGivesExtractedCopies()
{
    QVERIFY(open(m_archive));
    const QString temp = m_controller->state().browserTemporaryFolder;
    const QList<QUrl> urls = m_controller->extractForDrag({"/a.txt", "/docs"});
    QCOMPARE(urls, (QList<QUrl>{QUrl::fromLocalFile(temp + "a.txt"),
                                QUrl::fromLocalFile(temp + "docs")}));
    QVERIFY(QFileInfo(temp + "docs/c.txt").isFile());
    QVERIFY(!m_controller->isIndicatorRunning());
    // The drag data carries the copies' file URLs for the file manager.
    const QModelIndex a = m_controller->model()->indexForPath("/a.txt");
    // mimeData hands ownership to the caller, as QAbstractItemModel requires.
    std::unique_ptr<QMimeData> data(m_controller->model()->mimeData({a}));
    QVERIFY(data);
    QCOMPARE(data->urls(), QList<QUrl>{QUrl::fromLocalFile(temp + "a.txt")});
    // Dropped back onto the tree it adds nothing, while files from outside may go in.
    QVERIFY(!m_controller->model()->canDropMimeData(data.get(), Qt::CopyAction, 0, 0, {}));
    QMimeData outside;
    outside.setUrls({QUrl::fromLocalFile(m_archive)});
    QVERIFY(m_controller->model()->canDropMimeData(&outside, Qt::CopyAction, 0, 0, {}));
}

// extractAll stores the archive path under zipFileNameFromPreview at once, but the post callback
// runs only later: zero right after the call, one within a second. Within two seconds the window
// hides and the key is gone.
void TestBrowserActions::extractAllGoesThroughTheChannel()
{
    QVERIFY(open(m_archive));
    m_controller->window()->show();
    m_controller->extractAll();
    QCOMPARE(m_shared->stringForKey("zipFileNameFromPreview"), m_archive);
    QCOMPARE(m_posts, 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_posts, 1, 1000);
    QVERIFY(m_controller->window()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!m_controller->window()->isVisible(), 2000);
    QVERIFY(!m_shared->contains("zipFileNameFromPreview"));
}

void TestBrowserActions::wrongPasswordThenRightOneAnnouncement()
{
    const QString source = m_dir->filePath("secret");
    QVERIFY(ArchiveFixture::writeFile(source + "/secret.txt", "classified\n"));
    const QString archive = m_dir->filePath("locked.zip");
    // The extra 7-Zip switch locks the archive with the password "right".
    QVERIFY(ArchiveFixture::addToArchive(archive, source, {"secret.txt"}, {"-pright"}));
    QStringList answers{"wrong", "right"};
    int asked = 0;
    // The first prompt answers "wrong" and the second "right". The test expects exactly two
    // prompts and a single finished command before the decrypted text is shown.
    m_decompression->setPasswordPrompt([&](const QString &) {
        ++asked;
        return Decompression::PasswordAnswer{answers.value(asked - 1), false};
    });
    QVERIFY(open(archive));
    QSignalSpy finished(&CommandLineNotifier::instance(),
                        &CommandLineNotifier::ExecuteCommandLineFinished);
    QSignalSpy handled(m_controller.get(), &PreviewWindowController::singleExtractionHandled);
    select({"/secret.txt"});
    QVERIFY(handled.wait(30000));
    QVERIFY(waitForFinished(finished, 1));
    QCOMPARE(asked, 2);
    QCOMPARE(m_controller->quickView()->shownText(), QStringLiteral("classified\n"));
    QVERIFY(!m_controller->isIndicatorRunning());
}

// QTEST_MAIN supplies main and the application object. The moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestBrowserActions)
#include "tst_browseractions.moc"
