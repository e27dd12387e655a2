/*
 * Drives the application delegate through launch, command notifications, document opening,
 * last-window closing and startup cleanup. A delegate subclass logs each hand-off it would make to
 * extraction, preview, compression or preferences instead of doing the work. init() gives each
 * test fresh settings files in a temporary folder and its own notification center, and cleanup()
 * waits for the delegate's preview-open pause to end so that one test's pause cannot swallow the
 * next test's documents. Checks on the shared store reopen its file through a second
 * SharedSettings object, which shows what was actually written to disk. The preferences tests
 * build the delegate with an in-memory credential store.
 */
#include "app/AppDelegate.h"
#include "app/AppMain.h"
#include "browser/PreviewWindowController.h"
#include "channel/CommandNotification.h"
#include "channel/ItemList.h"
#include "channel/SharedKeys.h"
#include "core/PasswordBook.h"
#include "extraction/DockTileView.h"
#include "extraction/EncodingPopUp.h"
#include "extraction/ExtractionScheduler.h"
#include "platform/DistributedNotificationCenter.h"
#include "platform/Settings.h"
#include "preferences/PreferencesWindow.h"
#include "preferences/TextViewWithPlaceHolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace
{

// The delegate with the objects it hands requests to replaced by a log.
class RecordingDelegate : public AppDelegate
{
public:
    using AppDelegate::AppDelegate;

    // Each intercepted call appends one line, the call's name followed by its argument, so tests
    // can compare the exact order of hand-offs.
    QStringList log;
    // The whole commands given to chooseCompressionParameters, for checking fields that the log
    // line does not show.
    QList<CompressionCommand> compressions;
    // These three flags are returned by the overridden queries below; tests set them to steer the
    // delegate's choices.
    bool browserVisible = false;
    bool zipPasswordAlertOpen = false;
    bool compressing = false;
    // The shared decompressToSeparateFolder value at the moment unCompression ran; it stays an
    // invalid QVariant if unCompression was never called.
    QVariant separateFolderAtExtraction;

    void unCompression(const QString &path) override
    {
        log << QStringLiteral("unCompression ") + path;
        separateFolderAtExtraction = sharedSettings().value(SharedKeys::decompressToSeparateFolder);
    }
    void startPreview() override
    {
        // The preview start reads and removes the key, as the browser does.
        const QString value = sharedSettings().stringForKey(SharedKeys::preview);
        // Consuming the key means each stored preview command is handled once.
        sharedSettings().removeObjectForKey(SharedKeys::preview);
        // previewPath turns the stored value into a plain path: a fully encoded file URL of
        // "/data/a b|c.zip" is logged as "/data/a b|c.zip", as commandObserver expects.
        log << QStringLiteral("startPreview ") + ItemList::previewPath(value);
    }
    void chooseCompressionParameters(const CompressionCommand &command) override
    {
        compressions << command;
        log << QStringLiteral("chooseCompressionParameters ") +
                   command.sources.join(QLatin1Char(','));
    }
    // Only logged, so launch tests can count requests to show the preferences without opening a
    // window.
    void openPrefswindow() override { log << QStringLiteral("openPrefswindow"); }
    bool isBrowserWindowVisible() const override { return browserVisible; }
    bool isZipPasswordAlertOpen() const override { return zipPasswordAlertOpen; }
    bool isCompressionInProgress() const override { return compressing; }
    // compressWhileCompressingOnlyBeeps expects this entry to be the only one.
    void beep() override { log << QStringLiteral("beep"); }
};

} // namespace

class TestIntake : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void launchShowsPreferencesOnlyWithoutWork_data();
    void launchShowsPreferencesOnlyWithoutWork();
    void launchTakesCompressionBeforeExtractions();
    void directCompressionCommand_data();
    void directCompressionCommand();
    void secondDocumentWithinPauseIsIgnored();
    void extractionActionClearsSeparateFolderFirst();
    void commandObserver_data();
    void commandObserver();
    void compressWhileCompressingOnlyBeeps();
    void lastWindowClearsCommandKeys_data();
    void lastWindowClearsCommandKeys();
    void closingTheLastWindow_data();
    void closingTheLastWindow();
    void orphanedTempFoldersAreRemoved();
    void notificationsReachTheObserver();
    void awakeFromNibFillsThePreferences_data();
    void awakeFromNibFillsThePreferences();
    void windowsCarryTheMenuBar();
    void openArchiveShowsItInTheBrowser();
    void browserWindowGetsTheMenuBarOnce();

private:
    // Wires the delegate to this test's stores and notification center; the preferences tests
    // build their own dependencies instead, so that they can supply an in-memory credential store.
    std::unique_ptr<RecordingDelegate> makeDelegate();
    // Polls for up to 2 s until AppDelegate::previewOpenPause() is false; being static, the pause
    // outlives the delegate that started it.
    void waitForPauseToEnd();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<SharedSettings> m_shared;
    std::unique_ptr<DistributedNotificationCenter> m_center;
};

void TestIntake::init()
{
    // Every file a test writes lives in this folder and goes away when the next init replaces it.
    m_dir = std::make_unique<QTemporaryDir>();
    m_settings = std::make_unique<Settings>(m_dir->filePath(QStringLiteral("vexna.conf")));
    // The shared store sits in a subfolder of the same temporary folder, apart from the
    // application's own settings file.
    m_shared =
        std::make_unique<SharedSettings>(m_dir->filePath(QStringLiteral("group/shared.conf")));
    m_center = std::make_unique<DistributedNotificationCenter>();
}

void TestIntake::cleanup()
{
    // Waiting here keeps a preview pause started by this test from ignoring the next test's first
    // document.
    waitForPauseToEnd();
    m_center.reset();
}

void TestIntake::waitForPauseToEnd()
{
    QTRY_VERIFY_WITH_TIMEOUT(!AppDelegate::previewOpenPause(), 2000);
}

std::unique_ptr<RecordingDelegate> TestIntake::makeDelegate()
{
    AppDelegate::Dependencies deps;
    deps.settings = m_settings.get();
    deps.sharedSettings = m_shared.get();
    deps.notificationCenter = m_center.get();
    return std::make_unique<RecordingDelegate>(deps);
}

// "setup" names a launch scenario; "showsPreferences" says whether the preferences window must
// open once the launch delay has passed.
void TestIntake::launchShowsPreferencesOnlyWithoutWork_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("showsPreferences");
    QTest::newRow("plain start") << "none" << true;
    QTest::newRow("compress command") << "zip" << false;
    QTest::newRow("decompress command") << "unzip" << false;
    // A preview command and a document to browse still show the preferences, unless the browser
    // window is already visible.
    QTest::newRow("preview command") << "preview" << true;
    QTest::newRow("document to extract") << "extract document" << false;
    QTest::newRow("document to browse") << "browse document" << true;
    QTest::newRow("document to browse, browser visible") << "browse document, visible" << false;
    QTest::newRow("services request") << "services" << false;
}

void TestIntake::launchShowsPreferencesOnlyWithoutWork()
{
    QFETCH(QString, setup);
    QFETCH(bool, showsPreferences);
    const QString archive = m_dir->filePath(QStringLiteral("a.zip"));
    // Compress and decompress commands are path lists encoded by ItemList; the preview command is
    // stored as a fully encoded file URL.
    if (setup == QLatin1String("zip"))
        m_shared->setValue(SharedKeys::zip, ItemList::encodePaths({archive}));
    else if (setup == QLatin1String("unzip"))
        m_shared->setValue(SharedKeys::unzip, ItemList::encodePaths({archive}));
    else if (setup == QLatin1String("preview"))
        m_shared->setValue(SharedKeys::preview,
                           QUrl::fromLocalFile(archive).toString(QUrl::FullyEncoded));
    // actionWhenDoubleClick set to 1 makes opening a document extract it rather than browse it.
    if (setup == QLatin1String("extract document"))
        m_settings->setValue(QStringLiteral("actionWhenDoubleClick"), 1);
    // Flushed to the file before the delegate exists, as another process would leave it.
    m_shared->synchronize();

    auto delegate = makeDelegate();
    delegate->browserVisible = setup.endsWith(QLatin1String("visible"));
    // Both "browse document" and "extract document" end with "document"; "browse document,
    // visible" does not, so the check also matches "document,".
    if (setup.endsWith(QLatin1String("document")) || setup.contains(QLatin1String("document,")))
        delegate->application(archive);
    // A services request hands the archive over before launch finishes, like a document open does.
    if (setup == QLatin1String("services"))
        delegate->unarchiveToCurrentFolder({archive});
    // The preferences decision is deferred: none by 150 ms, and exactly one (or none) once 500 ms
    // have passed.
    delegate->applicationDidFinishLaunching();

    // Nothing before 0.3 s, the window (or nothing) right after.
    QVERIFY(!delegate->log.contains(QStringLiteral("openPrefswindow")));
    // 150 ms plus the 350 ms below gives 500 ms, on either side of the 0.3 s delay.
    QTest::qWait(150);
    QVERIFY(!delegate->log.contains(QStringLiteral("openPrefswindow")));
    QTest::qWait(350);
    QCOMPARE(delegate->log.count(QStringLiteral("openPrefswindow")), showsPreferences ? 1 : 0);
}

void TestIntake::launchTakesCompressionBeforeExtractions()
{
    // The names hold a '|', a space and a non-ASCII letter, to show that ItemList encoding
    // survives the round trip through the store.
    const QStringList toCompress{m_dir->filePath(QStringLiteral("my file|1.txt")),
                                 m_dir->filePath(QStringLiteral("Ordner ä"))};
    const QStringList toExtract{m_dir->filePath(QStringLiteral("b.7z")),
                                m_dir->filePath(QStringLiteral("a.zip"))};
    m_shared->setValue(SharedKeys::zip, ItemList::encodePaths(toCompress));
    m_shared->setValue(SharedKeys::unzip, ItemList::encodePaths(toExtract));
    m_shared->synchronize();

    auto delegate = makeDelegate();
    delegate->applicationDidFinishLaunching();
    // One compression receives both sources joined, then one extraction per archive in list order;
    // the compression comes first even though both keys were present at launch.
    QCOMPARE(delegate->log, (QStringList{QStringLiteral("chooseCompressionParameters ") +
                                             toCompress.join(QLatin1Char(',')),
                                         QStringLiteral("unCompression ") + toExtract.at(0),
                                         QStringLiteral("unCompression ") + toExtract.at(1)}));
    // Work taken at launch leaves opened() true, whereas the notification-driven commands in
    // directCompressionCommand and commandObserver leave it false.
    QVERIFY(delegate->opened());
    // The compress command is taken (and flushed) at once; the sender clears unzip.
    SharedSettings other(m_shared->fileName());
    QVERIFY(!other.hasStoredValue(SharedKeys::zip));
    QVERIFY(other.hasStoredValue(SharedKeys::unzip));
}

// An empty "direct" means a custom compression. Otherwise the temporary path is the target's
// folder plus the hidden temporary folder plus the file name: "/home/u/Docs/Report.zip" is built
// in "/home/u/Docs/" under that folder as "Report.zip".
void TestIntake::directCompressionCommand_data()
{
    QTest::addColumn<QString>("direct");
    QTest::addColumn<bool>("isDirect");
    QTest::addColumn<QString>("temporaryPath");
    QTest::newRow("custom compression") << "" << false << "";
    QTest::newRow("direct") << "/home/u/Docs/Report.zip" << true
                            << "/home/u/Docs/.VexnaTemp/Report.zip";
    QTest::newRow("direct, blank in name")
        << "/d/My Archive 2.zip" << true << "/d/.VexnaTemp/My Archive 2.zip";
}

void TestIntake::directCompressionCommand()
{
    QFETCH(QString, direct);
    QFETCH(bool, isDirect);
    QFETCH(QString, temporaryPath);
    // The custom row leaves the key absent rather than setting it to an empty string.
    if (!direct.isEmpty())
        m_shared->setValue(SharedKeys::directCompressionFile, direct);
    m_shared->setValue(SharedKeys::zip, ItemList::encodePaths({QStringLiteral("/d/x")}));
    auto delegate = makeDelegate();
    // Goes through the notification path, not the launch path, so no keys are removed.
    delegate->commandObserver(CommandNotification::compressSelectedFiles);
    QCOMPARE(delegate->compressions.size(), 1);
    const CompressionCommand command = delegate->compressions.first();
    QCOMPARE(command.sources, QStringList{QStringLiteral("/d/x")});
    QCOMPARE(command.isDirectCompression, isDirect);
    // A direct compression targets the file URL of the stored path; a custom one has an empty URL.
    QCOMPARE(command.target, isDirect ? QUrl::fromLocalFile(direct) : QUrl());
    QCOMPARE(command.temporaryPath, temporaryPath);
    // A notification never removes the keys: the sender does.
    QVERIFY(m_shared->hasStoredValue(SharedKeys::zip));
    QVERIFY(!delegate->opened());
}

void TestIntake::secondDocumentWithinPauseIsIgnored()
{
    auto delegate = makeDelegate();
    const QString first = m_dir->filePath(QStringLiteral("first.zip"));
    const QString second = m_dir->filePath(QStringLiteral("second.zip"));
    // Both calls report success, even though the second falls inside the pause and is dropped.
    QVERIFY(delegate->application(first));
    QVERIFY(delegate->application(second));
    QCOMPARE(delegate->log, QStringList{QStringLiteral("startPreview ") + first});
    QVERIFY(!delegate->opened());
    // A preview command found at launch during the pause is ignored too.
    m_shared->setValue(SharedKeys::preview, second);
    delegate->applicationDidFinishLaunching();
    QCOMPARE(delegate->log.size(), 1);
    // Once the pause is over, the same document is previewed normally.
    waitForPauseToEnd();
    QVERIFY(delegate->application(second));
    QCOMPARE(delegate->log.last(), QStringLiteral("startPreview ") + second);
}

void TestIntake::extractionActionClearsSeparateFolderFirst()
{
    // Stored as the string "1" here and as the integer 1 in the launch test; both select
    // extraction.
    m_settings->setValue(QStringLiteral("actionWhenDoubleClick"), QStringLiteral("1"));
    m_shared->setValue(SharedKeys::decompressToSeparateFolder, 1);
    auto delegate = makeDelegate();
    const QString archive = m_dir->filePath(QStringLiteral("x.rar"));
    QVERIFY(delegate->application(archive));
    QCOMPARE(delegate->log, QStringList{QStringLiteral("unCompression ") + archive});
    // Valid and 0: the separate-folder flag was set to 0, not removed, before the extraction was
    // handed off.
    QVERIFY(delegate->separateFolderAtExtraction.isValid());
    QCOMPARE(delegate->separateFolderAtExtraction.toInt(), 0);
    QVERIFY(delegate->opened());
    // Flushed: the extraction job may read it through another store object.
    SharedSettings other(m_shared->fileName());
    QVERIFY(other.hasStoredValue(SharedKeys::decompressToSeparateFolder));
    QVERIFY(!other.boolForKey(SharedKeys::decompressToSeparateFolder));
}

void TestIntake::commandObserver_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("expected");
    // a has a space and a '|', b has non-ASCII letters, so the rows also check path encoding.
    const QString a = QStringLiteral("/data/a b|c.zip");
    const QString b = QStringLiteral("/data/日本.7z");
    QTest::newRow("decompress, in list order")
        << CommandNotification::decompressSelectedFiles
        << QStringList{"unCompression " + a, "unCompression " + b};
    // The name from the preview is passed through as stored; its "%20" is not decoded.
    QTest::newRow("extract all from preview, path unchanged")
        << CommandNotification::extractAllFromPreview
        << QStringList{"unCompression /data/whole%20x.zip"};
    QTest::newRow("preview") << CommandNotification::previewSelectedFiles
                             << QStringList{"startPreview " + a};
    QTest::newRow("compress") << CommandNotification::compressSelectedFiles
                              << QStringList{"chooseCompressionParameters " + b};
    // An unrecognised name makes no calls at all.
    QTest::newRow("unknown name") << "somethingElse" << QStringList{};
}

void TestIntake::commandObserver()
{
    QFETCH(QString, name);
    QFETCH(QStringList, expected);
    // Every key is set in every row, so each row shows that a notification reads only its own key:
    // decompress takes both unzip entries, compress only the single zip entry.
    m_shared->setValue(SharedKeys::unzip, ItemList::encodePaths({QStringLiteral("/data/a b|c.zip"),
                                                                 QStringLiteral("/data/日本.7z")}));
    m_shared->setValue(SharedKeys::zipFileNameFromPreview, QStringLiteral("/data/whole%20x.zip"));
    m_shared->setValue(
        SharedKeys::preview,
        QUrl::fromLocalFile(QStringLiteral("/data/a b|c.zip")).toString(QUrl::FullyEncoded));
    m_shared->setValue(SharedKeys::zip, ItemList::encodePaths({QStringLiteral("/data/日本.7z")}));
    auto delegate = makeDelegate();
    delegate->commandObserver(name);
    QCOMPARE(delegate->log, expected);
    QVERIFY(!delegate->opened());
}

void TestIntake::compressWhileCompressingOnlyBeeps()
{
    m_shared->setValue(SharedKeys::zip, ItemList::encodePaths({QStringLiteral("/d/new")}));
    auto delegate = makeDelegate();
    // With a compression already running, the new request only beeps and leaves its key for later.
    delegate->compressing = true;
    delegate->commandObserver(CommandNotification::compressSelectedFiles);
    QCOMPARE(delegate->log, QStringList{QStringLiteral("beep")});
    QVERIFY(m_shared->hasStoredValue(SharedKeys::zip));
}

void TestIntake::lastWindowClearsCommandKeys_data()
{
    QTest::addColumn<bool>("alertOpen");
    QTest::newRow("zip password alert open") << true;
    QTest::newRow("no alert") << false;
}

void TestIntake::lastWindowClearsCommandKeys()
{
    QFETCH(bool, alertOpen);
    // The five command keys that closing the last window clears; copyCompression, set below, must
    // survive.
    const QStringList keys{SharedKeys::unzip, SharedKeys::zip, SharedKeys::preview,
                           SharedKeys::directCompressionFile, SharedKeys::zipFileNameFromPreview};
    for (const QString &key : keys)
        m_shared->setValue(key, QStringLiteral("/x"));
    m_shared->setValue(SharedKeys::copyCompression, 1);
    m_shared->synchronize();
    auto delegate = makeDelegate();
    delegate->zipPasswordAlertOpen = alertOpen;
    // The answer is false only while the zip password alert is open.
    QCOMPARE(delegate->applicationShouldTerminateAfterLastWindowClosed(), !alertOpen);
    SharedSettings other(m_shared->fileName());
    // The keys are still on disk exactly when the alert kept the application running.
    for (const QString &key : keys)
        QCOMPARE(other.hasStoredValue(key), alertOpen);
    QVERIFY(other.hasStoredValue(SharedKeys::copyCompression));
    if (alertOpen) {
        // Closing again once the alert is gone quits and clears.
        delegate->zipPasswordAlertOpen = false;
        // The same call, made again once the alert is gone, quits and clears what the first call
        // left.
        QVERIFY(delegate->applicationShouldTerminateAfterLastWindowClosed());
        SharedSettings again(m_shared->fileName());
        for (const QString &key : keys)
            QVERIFY(!again.hasStoredValue(key));
    }
}

void TestIntake::closingTheLastWindow_data()
{
    QTest::addColumn<bool>("alertOpen");
    QTest::addColumn<int>("exitCode"); // 7: still running when the guard ended the loop
    QTest::newRow("quits and clears the keys") << false << 0;
    QTest::newRow("zip password alert keeps it running") << true << 7;
}

void TestIntake::closingTheLastWindow()
{
    QFETCH(bool, alertOpen);
    QFETCH(int, exitCode);
    m_shared->setValue(SharedKeys::unzip, QStringLiteral("file:///x.zip"));
    m_shared->synchronize();
    auto delegate = makeDelegate();
    delegate->zipPasswordAlertOpen = alertOpen;
    // Hooks qApp's lifecycle signals to the delegate; they are unhooked at the end so that later
    // tests' event loops cannot reach this destroyed delegate.
    connectApplicationLifecycle(*qApp, *delegate);

    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Another window that was only hidden does not keep the application alive.
    QWidget hidden;
    hidden.show();
    hidden.hide();
    // Queued so that the close happens inside the event loop started by exec below.
    QTimer::singleShot(0, &window, [&window] { window.close(); });
    // If closing the window does not quit the application, this ends the loop after 1.5 s with
    // exit code 7.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(7); });
    guard.start(1500);
    const int result = QApplication::exec();
    guard.stop();
    QCOMPARE(result, exitCode);
    // The unzip key is cleared only on the path where the application quits.
    QCOMPARE(SharedSettings(m_shared->fileName()).hasStoredValue(SharedKeys::unzip), alertOpen);
    QObject::disconnect(qApp, nullptr, delegate.get(), nullptr);
}

void TestIntake::orphanedTempFoldersAreRemoved()
{
    // A nested folder with a file in it shows that the removal is recursive.
    const QString left = m_dir->filePath(QStringLiteral("dest/.VexnaTemp1"));
    QVERIFY(QDir().mkpath(left + QStringLiteral("/inner")));
    QFile file(left + QStringLiteral("/inner/part.bin"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString kept = m_dir->filePath(QStringLiteral("dest/extracted.txt"));
    QFile keptFile(kept);
    QVERIFY(keptFile.open(QIODevice::WriteOnly));
    keptFile.close();
    // The second entry no longer exists; it must not stop the cleanup of the first.
    m_settings->setValue(QStringLiteral("orphanedTempDirectories"),
                         QStringList{left, m_dir->filePath(QStringLiteral("already gone"))});
    m_settings->synchronize();

    auto delegate = makeDelegate();
    delegate->cleanupOrphanedTempDirectories();
    QVERIFY(!QFileInfo::exists(left));
    // A file beside the temporary folder in the same destination is left alone.
    QVERIFY(QFileInfo::exists(kept));
    Settings reopened(m_settings->fileName());
    // The key remains but holds an empty list once every entry has been handled.
    QVERIFY(reopened.hasStoredValue(QStringLiteral("orphanedTempDirectories")));
    QVERIFY(reopened.stringArrayForKey(QStringLiteral("orphanedTempDirectories")).isEmpty());
}

void TestIntake::notificationsReachTheObserver()
{
    // Posting and receiving need a session bus connection; without one the test is skipped.
    if (!m_center->connection().isConnected())
        QSKIP("No session bus; run through scripts/test");
    m_shared->setValue(SharedKeys::unzip, ItemList::encodePaths({QStringLiteral("/n/a.zip")}));
    m_shared->synchronize();
    auto delegate = makeDelegate();
    delegate->applicationDidFinishLaunching();
    QCOMPARE(delegate->log, QStringList{QStringLiteral("unCompression /n/a.zip")});

    // Another process's command: written to the file, then announced.
    SharedSettings sender(m_shared->fileName());
    sender.setValue(SharedKeys::unzip, ItemList::encodePaths({QStringLiteral("/n/b.zip")}));
    sender.synchronize();
    DistributedNotificationCenter poster;
    QVERIFY(poster.postNotificationName(CommandNotification::decompressSelectedFiles));
    // Waits, because delivery over the bus is asynchronous.
    QTRY_COMPARE(delegate->log.size(), 2);
    QCOMPARE(delegate->log.last(), QStringLiteral("unCompression /n/b.zip"));
    // A name the delegate does not handle is still posted successfully but adds nothing to the log
    // within 200 ms.
    QVERIFY(poster.postNotificationName(QStringLiteral("unrelatedName")));
    QTest::qWait(200);
    QCOMPARE(delegate->log.size(), 2);
}

namespace
{

// The keyring, in memory.
class MemoryStore : public CredentialStore
{
public:
    // The credential names map to their secrets; a missing name is read back as NotFound, and
    // write and remove always succeed.
    QHash<QString, QString> items;
    Reply read(const QString &name) const override
    {
        if (!items.contains(name))
            return {Status::NotFound, {}, {}};
        return {Status::Ok, items.value(name), {}};
    }
    Reply write(const QString &name, const QString &secret) override
    {
        items.insert(name, secret);
        return {Status::Ok, {}, {}};
    }
    Reply remove(const QString &name) override
    {
        items.remove(name);
        return {Status::Ok, {}, {}};
    }
};

} // namespace

void TestIntake::awakeFromNibFillsThePreferences_data()
{
    // -1 stores filenameEncoding 0 and expects the last item, the automatic detection, to be
    // selected.
    QTest::addColumn<int>("encodingRow"); // -1: filenameEncoding 0
    QTest::addColumn<bool>("iconFlag");
    QTest::newRow("detect automatically, icons on") << -1 << true;
    QTest::newRow("a stored encoding, icons off") << 3 << false;
}

void TestIntake::awakeFromNibFillsThePreferences()
{
    QFETCH(int, encodingRow);
    QFETCH(bool, iconFlag);
    MemoryStore store;
    // The keyring already holds "kept" while the old plain-text setting holds "old" and "kept";
    // the merged book becomes "kept", "old", with the keyring entries first and no duplicate.
    PasswordBook(store).replaceEntries({QStringLiteral("kept")});
    m_settings->setValue(QStringLiteral("passwordBook"),
                         QStringList{QStringLiteral("old"), QStringLiteral("kept")});
    m_shared->setValue(SharedKeys::enableIconForFinderSync, iconFlag ? 1 : 0);
    // An orphaned temporary folder that awakeFromNib is expected to remove.
    const QString orphan = m_dir->filePath(QStringLiteral(".VexnaTemp3"));
    QVERIFY(QDir().mkpath(orphan));
    m_settings->setValue(QStringLiteral("orphanedTempDirectories"), QStringList{orphan});

    // The tag of a listed encoding, read from a pop-up like the window's.
    quint32 tag = 0;
    // The tag comes from a pop-up built the same way as the window's, so the stored value matches
    // one of its items.
    if (encodingRow >= 0) {
        EncodingPopUp probe;
        probe.buildEncodingListWithAutoDetect();
        tag = probe.tagOfItem(encodingRow);
        QVERIFY(tag != 0);
    }
    m_settings->setValue(QStringLiteral("filenameEncoding"), qint64(tag));

    AppDelegate::Dependencies deps;
    deps.settings = m_settings.get();
    deps.sharedSettings = m_shared.get();
    deps.notificationCenter = m_center.get();
    deps.credentialStore = &store;
    RecordingDelegate delegate(deps);
    delegate.awakeFromNib();
    PreferencesWindow *window = delegate.preferencesWindow();
    QVERIFY(window);

    auto *encodings = qobject_cast<EncodingPopUp *>(window->encodingpopup());
    QVERIFY(encodings);
    // Tag 0 selects the last item, the automatic detection.
    if (encodingRow < 0)
        QCOMPARE(encodings->currentIndex(), encodings->count() - 1);
    else
        QCOMPARE(encodings->selectedTag(), tag);
    QCOMPARE(window->enableIconForFinderSyncButton()->isChecked(), iconFlag);
    // The plain-text book moved into the keyring and is shown one per line.
    QStringList book;
    QVERIFY(PasswordBook(store).entries(book));
    QCOMPARE(book, (QStringList{QStringLiteral("kept"), QStringLiteral("old")}));
    // The plain-text list is removed from the settings once it has been moved.
    QVERIFY(!m_settings->hasStoredValue(QStringLiteral("passwordBook")));
    // The window shows the book (its passwords stay hidden until revealed).
    auto *count = window->findChild<QLabel *>(QStringLiteral("passwordCountLabel"));
    QVERIFY(count);
    // The count label tells how many passwords the book holds before any of them is shown.
    QCOMPARE(count->text(), QStringLiteral("The password book holds 2 passwords."));
    QVERIFY(!window->passwordsRevealed());
    // Until they are revealed, the editor stays empty, so the placeholder hint shows.
    QVERIFY(window->textViewOfPassword()->toPlainText().isEmpty());
    // Asked to show them, the window shows the loaded book one per line.
    QVERIFY(window->revealPasswords());
    // Revealing puts one password per line, joined by '\n' and in the book's order.
    QCOMPARE(window->textViewOfPassword()->toPlainText(), QStringLiteral("kept\nold"));
    QVERIFY(!QFileInfo::exists(orphan));
}

void TestIntake::windowsCarryTheMenuBar()
{
    // The preferences window reads the password book: never the user's keyring.
    MemoryStore store;
    AppDelegate::Dependencies deps;
    deps.settings = m_settings.get();
    deps.sharedSettings = m_shared.get();
    deps.notificationCenter = m_center.get();
    deps.credentialStore = &store;
    auto delegate = std::make_unique<RecordingDelegate>(deps);
    delegate->awakeFromNib();
    // Both the preferences window and the extraction window must carry their own copy of the menu
    // bar.
    const QList<QWidget *> windows{delegate->preferencesWindow(), delegate->extraction()->window()};
    for (QWidget *window : windows) {
        QVERIFY(window);
        auto *bar = window->findChild<QMenuBar *>(QStringLiteral("mainMenuBar"));
        QVERIFY2(bar, qPrintable(window->objectName()));
        // Each of the seven actions must exist in each bar and be enabled.
        for (const char *name :
             {"openArchiveAction", "unarchiveToCurrentFolderAction", "unarchiveToDesktopAction",
              "unarchiveToAction", "compressFilesAction", "preferencesAction", "quitAction"}) {
            auto *action = bar->findChild<QAction *>(QLatin1String(name));
            QVERIFY2(action && action->isEnabled(), name);
        }
        // Both copies reach the delegate.
        delegate->log.clear();
        // Triggering the preferences action in either copy reaches the same delegate.
        bar->findChild<QAction *>(QStringLiteral("preferencesAction"))->trigger();
        QCOMPARE(delegate->log, QStringList{QStringLiteral("openPrefswindow")});
    }
}

void TestIntake::openArchiveShowsItInTheBrowser()
{
    auto delegate = makeDelegate();
    const QString archive = m_dir->filePath(QStringLiteral("a b.zip"));
    delegate->openArchiveInBrowser(archive);
    QCOMPARE(delegate->log, QStringList{QStringLiteral("startPreview ") + archive});
    // A cancelled choice asks nothing of the browser.
    delegate->openArchiveInBrowser(QString());
    QCOMPARE(delegate->log.size(), 1);
}

void TestIntake::browserWindowGetsTheMenuBarOnce()
{
    AppDelegate::Dependencies deps;
    deps.settings = m_settings.get();
    deps.sharedSettings = m_shared.get();
    deps.notificationCenter = m_center.get();
    // A plain AppDelegate, so startPreview opens the real browser on a real file.
    AppDelegate delegate(deps);
    const QString archive = m_dir->filePath(QStringLiteral("a.zip"));
    QFile file(archive);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("PK\x05\x06", 4);
    file.write(QByteArray(18, '\0')); // an empty zip: its end record only
    file.close();
    // Two previews in a row: the window must hold exactly one menu bar as a direct child each
    // time, so a reused browser window does not gain a second bar.
    for (int round = 0; round < 2; ++round) {
        m_shared->setValue(SharedKeys::preview, archive);
        delegate.startPreview();
        QVERIFY(delegate.browser() && delegate.browser()->window());
        const auto bars = delegate.browser()->window()->findChildren<QMenuBar *>(
            QStringLiteral("mainMenuBar"), Qt::FindDirectChildrenOnly);
        QCOMPARE(bars.size(), 1);
        QVERIFY(bars.first()->findChild<QAction *>(QStringLiteral("openArchiveAction")));
    }
    // Closed so the browser window does not stay open after the test.
    delegate.browser()->window()->close();
}

// Starts a QApplication, which closingTheLastWindow needs for its event loop and window exposure.
QTEST_MAIN(TestIntake)
#include "tst_intake.moc"
