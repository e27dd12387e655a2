#include "AppDelegate.h"

#include "VexnaConfig.h"

#include "LeftMouseDownMonitor.h"
#include "browser/BrowserState.h"
#include "browser/PreviewWindowController.h"
#include "channel/CommandNotification.h"
#include "channel/ItemList.h"
#include "channel/SharedKeys.h"
#include "compression/Compression.h"
#include "compression/CompressionWorkflow.h"
#include "compression/Decompression.h"
#include "core/AuthorizationMessage.h"
#include "core/PasswordBook.h"
#include "core/SharedHelpers.h"
#include "core/SystemHiddenNames.h"
#include "extraction/CSURLCache.h"
#include "extraction/DockTileView.h"
#include "extraction/EncodingPopUp.h"
#include "extraction/ExtractionScheduler.h"
#include "platform/CredentialStore.h"
#include "platform/DistributedNotificationCenter.h"
#include "platform/LauncherEntry.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/Workspace.h"
#include "preferences/PreferencesWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QTimer>
#include <chrono>
#include <thread>

namespace
{

AppDelegate *s_appDelegate = nullptr;

const QString kOrphanedTempDirectories = QStringLiteral("orphanedTempDirectories");
const QString kActionWhenDoubleClick = QStringLiteral("actionWhenDoubleClick");
const QString kCachedBookmarks = QStringLiteral("cachedBookmarks");
const QString kFilenameEncoding = QStringLiteral("filenameEncoding");

} // namespace

std::atomic<bool> AppDelegate::s_previewOpenPause{false};

AppDelegate::AppDelegate() : AppDelegate(Dependencies()) {}

AppDelegate::AppDelegate(Dependencies dependencies, QObject *parent)
    : QObject(parent),
      m_settings(dependencies.settings ? dependencies.settings : &Settings::standard()),
      m_shared(dependencies.sharedSettings ? dependencies.sharedSettings
                                           : &SharedSettings::shared()),
      m_center(dependencies.notificationCenter ? dependencies.notificationCenter
                                               : &DistributedNotificationCenter::defaultCenter()),
      m_credentialStore(dependencies.credentialStore ? dependencies.credentialStore
                                                     : &CredentialStore::standard())
{
    s_appDelegate = this;

    const QString sevenZip = Resources::sevenZipProgram();
    // 1. The compression runner and the selective-extraction runner, one each
    //    for the life of the process.
    m_compression = std::make_unique<Compression>(sevenZip, *m_settings, *m_shared);
    m_decompression = std::make_unique<Decompression>(sevenZip);
    // 2. The localised authorization message.
    authorizationMessage();
    // 3. The system hidden name list.
    systemHiddenNames();
    // 4. The add and extraction queues with the job list (the scheduler owns
    //    them); no destination chosen for the batch; not opened.
    ExtractionScheduler::Services extraction;
    extraction.settings = m_settings;
    extraction.jobs.settings = m_settings;
    extraction.jobs.sharedSettings = m_shared;
    extraction.jobs.sevenZipProgram = sevenZip;
    m_extraction = std::make_unique<ExtractionScheduler>(extraction);
    m_opened = false;
    // 5. The launcher tile: the application icon with count and progress.
    m_docktile = new DockTileView(
        QApplication::windowIcon().pixmap(128, 128).toImage(), QSize(128, 128),
        std::make_shared<LauncherEntry>(QStringLiteral(VEXNA_BUNDLE_ID)), {}, this);
    m_extraction->setDockTile(m_docktile);
    // 6. The queues' finish actions are set by the scheduler itself.
    // The compression workflow around the runner.
    m_compressionWorkflow = std::make_unique<CompressionWorkflow>(*m_compression, *m_settings);
    m_passwordBook = std::make_unique<PasswordBook>(*m_credentialStore);
    // 7. The left mouse-button monitor.
    m_leftMouseDownMonitor = std::make_unique<LeftMouseDownMonitor>([this] { leftMouseDown(); });
    m_leftMouseDownMonitor->install();
}

void AppDelegate::leftMouseDown()
{
    if (m_browser)
        m_browser->state().dropRefused = false;
    // The compression options panel is known by its title.
    QWidget *key = QApplication::activeWindow();
    if (!key || key->windowTitle() != QLatin1String(" Vexna "))
        return;
    QPointer<QWidget> panel(key);
    QMetaObject::invokeMethod(
        this,
        [panel] {
            if (!panel)
                return;
            for (const char *name : {"InputPassword", "InputPasswordOfSecure"})
                if (auto *field = panel->findChild<QLineEdit *>(QLatin1String(name)))
                    field->setPlaceholderText(tr("Enter password"));
            if (auto *field = panel->findChild<QLineEdit *>(QStringLiteral("VolumeSize")))
                field->setPlaceholderText(tr("Volume size,Only enter digit"));
        },
        Qt::QueuedConnection);
}

AppDelegate::~AppDelegate()
{
    if (m_center)
        m_center->removeObserver(this);
    delete m_preferencesWindow.data();
    m_browser.reset();
    m_compressionWorkflow.reset();
    m_extraction.reset();
    if (s_appDelegate == this)
        s_appDelegate = nullptr;
}

AppDelegate *AppDelegate::appDelegate()
{
    return s_appDelegate;
}

PreferencesWindow *AppDelegate::preferencesWindow() const
{
    return m_preferencesWindow.data();
}

void AppDelegate::awakeFromNib()
{
    PreferencesWindow::Dependencies deps;
    deps.settings = m_settings;
    deps.sharedSettings = m_shared;
    deps.passwordBook = m_passwordBook.get();
    CompressionWorkflow *workflow = m_compressionWorkflow.get();
    deps.authorizeRootButtonClick = [workflow](QCheckBox *box) {
        const bool state = workflow->authorizeRootButtonClick(box->isChecked());
        const QSignalBlocker blocker(box);
        box->setChecked(state);
    };
    m_preferencesWindow = new PreferencesWindow(deps);

    // 1. The destination pop-up of the preferences window.
    m_preferencesWindow->updateDestinationPopup();
    // 2. The compression windows stay above the others.
    for (QWidget *window : {m_compressionWorkflow->compressProgressWindow(),
                            m_compressionWorkflow->compressNotWritableWindow(),
                            m_compressionWorkflow->permissionDeniedWindow()})
        if (window)
            window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // 3. The extraction window's task list reports its size changes to the
    //    scheduler, which connects it when it builds the window.
    // 4. The encoding pop-up shows `filenameEncoding`; 0 is the last item,
    //    "Detect automatically".
    if (auto *encodings = qobject_cast<EncodingPopUp *>(m_preferencesWindow->encodingpopup());
        encodings && encodings->count()) {
        const quint32 encoding = quint32(m_settings->integerForKey(kFilenameEncoding));
        if (encoding == 0)
            encodings->setCurrentIndex(encodings->count() - 1);
        else
            encodings->selectItemWithTag(encoding);
    }
    // 5. The single-item check box follows `createFolder`.
    m_preferencesWindow->changeCreateFolder();
    // 6. The launcher tile draws itself into the window icon when it changes.
    // 7. Temporary folders left by an earlier run.
    cleanupOrphanedTempDirectories();
    // 8. The password book: a plain-text copy in the settings moves into the
    //    keyring, then the book is shown one password per line.
    QString error;
    if (!m_passwordBook->takeOverSettingsValue(*m_settings, &error))
        qWarning().noquote() << "Password book:" << error;
    m_preferencesWindow->showPasswordBook();
    // 9. The icon check box of the file-manager menu.
    m_preferencesWindow->enableIconForFinderSyncButton()->setChecked(
        m_shared->boolForKey(SharedKeys::enableIconForFinderSync));
    // 10. Without a global menu bar the application's menu lives in its windows.
    const MainMenu::Targets targets = menuTargets();
    MainMenu::install(m_preferencesWindow, targets);
    if (QWidget *window = m_extraction->window())
        MainMenu::install(window, targets);
}

MainMenu::Targets AppDelegate::menuTargets()
{
    MainMenu::Targets targets;
    targets.openArchive = [this] { openArchive(); };
    targets.unarchiveToCurrentFolder = [this] { unarchiveToCurrentFolder({}); };
    targets.unarchiveToDesktop = [this] { unarchiveToDesktop({}); };
    targets.unarchiveTo = [this] { unarchiveTo({}); };
    targets.compressFiles = [this] { m_compressionWorkflow->compressFilesAction()->trigger(); };
    targets.openPreferences = [this] { openPrefswindow(); };
    // Quitting runs applicationWillTerminate and stops running extractions.
    targets.quit = [] { QCoreApplication::quit(); };
    return targets;
}

void AppDelegate::openArchive()
{
    auto *dialog = new QFileDialog(nullptr, tr("Open Archive..."), QDir::homePath());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(
        {tr("Archives (%1)")
             .arg(QStringLiteral("*.zip *.7z *.rar *.tar *.gz *.tgz *.bz2 *.tbz2 *.xz *.txz "
                                 "*.zst *.lz *.lzma *.z *.cab *.iso *.jar *.apk *.cpio *.rpm "
                                 "*.deb *.ar *.wim *.dmg *.001")),
         tr("All files (*)")});
    connect(dialog, &QFileDialog::fileSelected, this,
            [this](const QString &path) { openArchiveInBrowser(path); });
    dialog->open();
}

void AppDelegate::openArchiveInBrowser(const QString &path)
{
    if (path.isEmpty())
        return;
    m_shared->setValue(SharedKeys::preview, path);
    m_shared->synchronize();
    startPreview();
}

void AppDelegate::readCompressionCommand(const QString &itemList)
{
    m_compressionRequest = CompressionCommand::read(itemList, *m_shared);
    chooseCompressionParameters(m_compressionRequest);
}

void AppDelegate::applicationDidFinishLaunching()
{
    // 1. Re-read what the extension wrote before it launched us.
    m_shared->synchronize();
    // 2. A compress command is taken at once so it cannot run twice.
    if (m_shared->hasStoredValue(SharedKeys::zip)) {
        m_opened = true;
        const QString itemList = m_shared->stringForKey(SharedKeys::zip);
        m_shared->removeObjectForKey(SharedKeys::zip);
        m_shared->synchronize();
        readCompressionCommand(itemList);
    }
    // 3. Extractions; the sender clears the key.
    if (m_shared->hasStoredValue(SharedKeys::unzip)) {
        m_opened = true;
        for (const QString &path : ItemList::decode(m_shared->stringForKey(SharedKeys::unzip)))
            unCompression(path);
    }
    // 4. A preview, unless a document is already being sent to the browser.
    if (m_shared->hasStoredValue(SharedKeys::preview) && !previewOpenPause())
        startPreview();
    // 5.
    QTimer::singleShot(300, this, &AppDelegate::delayedAfterLaunch);
    // 6.
    registerCommandObserver();
    m_launchFinished = true;
}

void AppDelegate::registerCommandObserver()
{
    if (m_observing)
        return;
    m_observing = true;
    for (const QString &name : CommandNotification::all())
        m_center->addObserver(this, name, [this](const QString &n) { commandObserver(n); });
}

void AppDelegate::commandObserver(const QString &name)
{
    m_shared->synchronize();
    if (name == CommandNotification::compressSelectedFiles) {
        if (isCompressionInProgress()) {
            beep();
            return;
        }
        if (m_shared->hasStoredValue(SharedKeys::zip))
            readCompressionCommand(m_shared->stringForKey(SharedKeys::zip));
    } else if (name == CommandNotification::decompressSelectedFiles) {
        for (const QString &path : ItemList::decode(m_shared->stringForKey(SharedKeys::unzip)))
            unCompression(path);
    } else if (name == CommandNotification::extractAllFromPreview) {
        const QString path = m_shared->stringForKey(SharedKeys::zipFileNameFromPreview);
        if (!path.isEmpty())
            unCompression(path);
    } else if (name == CommandNotification::previewSelectedFiles) {
        startPreview();
    }
}

bool AppDelegate::application(const QString &path)
{
    if (m_settings->integerForKey(kActionWhenDoubleClick) == 1) {
        // A separate-folder choice left by an earlier file-manager command
        // must not apply to a double-clicked archive.
        m_shared->setValue(SharedKeys::decompressToSeparateFolder, 0);
        m_shared->synchronize();
        m_opened = true;
        unCompression(path);
        return true;
    }
    bool expected = false;
    if (!s_previewOpenPause.compare_exchange_strong(expected, true))
        return true; // another document is on its way to the browser
    m_shared->setValue(SharedKeys::preview, path);
    m_shared->synchronize();
    startPreview();
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        s_previewOpenPause.store(false);
    }).detach();
    return true;
}

void AppDelegate::delayedAfterLaunch()
{
    if (!isBrowserWindowVisible() && !m_opened)
        openPrefswindow();
}

bool AppDelegate::applicationShouldTerminateAfterLastWindowClosed()
{
    if (isZipPasswordAlertOpen())
        return false;
    for (const QString &key :
         {SharedKeys::unzip, SharedKeys::zip, SharedKeys::preview,
          SharedKeys::directCompressionFile, SharedKeys::zipFileNameFromPreview})
        m_shared->removeObjectForKey(key);
    m_shared->synchronize();
    // Folder grants on Linux are checked when used and need no releasing, so
    // the cached bookmarks have no access to stop here.
    return true;
}

void AppDelegate::applicationWillTerminate()
{
    if (m_leftMouseDownMonitor) {
        m_leftMouseDownMonitor->remove();
        m_leftMouseDownMonitor.reset();
    }
    // The launcher forgets the count and the bar.
    if (m_docktile) {
        m_docktile->hideProgress();
        m_docktile->setCount(0);
    }
}

void AppDelegate::cleanupOrphanedTempDirectories()
{
    const QStringList paths = m_settings->stringArrayForKey(kOrphanedTempDirectories);
    CSURLCache *cache = CSURLCache::defaultCache();
    for (const QString &path : paths) {
        // Inside a sandbox the path must lie within a granted folder; the
        // grant itself needs no starting or stopping on Linux.
        if (cache)
            cache->securityScopedURLAllowingAccessToPath(path);
        removeItemIfExists(path);
    }
    m_settings->setValue(kOrphanedTempDirectories, QStringList{});
    m_settings->synchronize();
}

void AppDelegate::unarchiveToCurrentFolder(const QStringList &paths)
{
    m_opened = true;
    // Without files (the desktop action from a launcher) the user picks them.
    if (paths.isEmpty())
        m_extraction->unarchiveToCurrentFolder();
    else
        m_extraction->unarchiveToCurrentFolderWithPasteboard(paths);
}

void AppDelegate::unarchiveToDesktop(const QStringList &paths)
{
    m_opened = true;
    // Without files (the desktop action from a launcher) the user picks them.
    if (paths.isEmpty())
        m_extraction->unarchiveToDesktop();
    else
        m_extraction->unarchiveToDesktopWithPasteboard(paths);
}

void AppDelegate::unarchiveTo(const QStringList &paths)
{
    m_opened = true;
    // Without files (the desktop action from a launcher) the user picks them.
    if (paths.isEmpty())
        m_extraction->unarchiveTo();
    else
        m_extraction->unarchiveToWithPasteboard(paths);
}

bool AppDelegate::hasRunningExtractions() const
{
    return m_extraction && m_extraction->hasRunningExtractions();
}

void AppDelegate::unCompression(const QString &path)
{
    m_extraction->unCompression(path);
}

void AppDelegate::startPreview()
{
    PreviewWindowController::Dependencies deps;
    deps.sevenZipProgram = Resources::sevenZipProgram();
    deps.sharedSettings = m_shared;
    deps.compression = m_compression.get();
    deps.decompression = m_decompression.get();
    deps.openPrefswindow = [this] { openPrefswindow(); };
    PreviewWindowController::startPreview(m_browser, deps);
    // The browser window is made on first use; it gets the menu bar once.
    QWidget *window = m_browser ? m_browser->window() : nullptr;
    if (window && window->layout() &&
        !window->findChild<QMenuBar *>(QStringLiteral("mainMenuBar"), Qt::FindDirectChildrenOnly))
        MainMenu::install(window, menuTargets());
}

void AppDelegate::chooseCompressionParameters(const CompressionCommand &command)
{
    CompressionRequest &request = m_compressionWorkflow->request();
    request.sources = command.sources;
    request.isDirect = command.isDirectCompression;
    request.target = command.isDirectCompression ? command.target.toLocalFile() : QString();
    request.temporaryPath = command.temporaryPath;
    m_compressionWorkflow->chooseCompressionParameters();
}

void AppDelegate::openPrefswindow()
{
    emit requestedPreferencesWindow();
    if (m_preferencesWindow)
        m_preferencesWindow->openPrefswindow();
}

bool AppDelegate::isBrowserWindowVisible() const
{
    return m_browser && m_browser->window() && m_browser->window()->isVisible();
}

bool AppDelegate::isZipPasswordAlertOpen() const
{
    return m_compressionWorkflow && m_compressionWorkflow->request().passwordWarningOpen;
}

bool AppDelegate::isCompressionInProgress() const
{
    return m_compressionWorkflow && m_compressionWorkflow->request().inProgress;
}

void AppDelegate::beep()
{
    QApplication::beep();
}

bool AppDelegate::savePassword(QString *error)
{
    if (!m_preferencesWindow)
        return false;
    return m_preferencesWindow->savePassword(error);
}
