#pragma once

#include "CompressionCommand.h"
#include "MainMenu.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

class Compression;
class CompressionWorkflow;
class CredentialStore;
class Decompression;
class DistributedNotificationCenter;
class DockTileView;
class ExtractionScheduler;
class PasswordBook;
class PreviewWindowController;
class LeftMouseDownMonitor;
class PreferencesWindow;
class Settings;

// The application delegate: owns the application-wide objects for the life of
// the process and takes in every request from outside (documents opened with
// the application, the file-manager extension's commands, Services requests,
// launch and the last window closing). Main thread only.
//
// The calls that hand a request on (unCompression, startPreview,
// chooseCompressionParameters, openPrefswindow and the state they look at) are
// virtual so that tests can observe the intake without opening its windows.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    struct Dependencies {
        Settings *settings = nullptr;       // the standard domain when empty
        Settings *sharedSettings = nullptr; // the shared domain when empty
        DistributedNotificationCenter *notificationCenter = nullptr; // the session bus's
        CredentialStore *credentialStore = nullptr; // the application's keyring items
    };

    // `init`: builds the application-wide objects.
    AppDelegate();
    explicit AppDelegate(Dependencies dependencies, QObject *parent = nullptr);
    ~AppDelegate() override;

    // The running application's delegate.
    static AppDelegate *appDelegate();

    // Completes the set-up once the windows exist (also removes the temporary
    // folders an earlier run left behind).
    void awakeFromNib();

    // Launch checks: the commands waiting in the shared domain, then the
    // 0.3 s check, then the observers of the four notifications.
    void applicationDidFinishLaunching();
    // A document opened with the application. Always true.
    bool application(const QString &path);
    // 0.3 s after launch: the preferences window when nothing else was asked.
    void delayedAfterLaunch();
    // False while the zip password alert is open; otherwise clears the
    // command keys of the shared domain and agrees to quit.
    bool applicationShouldTerminateAfterLastWindowClosed();
    void applicationWillTerminate();
    void cleanupOrphanedTempDirectories();

    // The command observer: the reaction to one notification name.
    void commandObserver(const QString &name);

    // Services requests (the desktop file's actions and the D-Bus methods).
    void unarchiveToCurrentFolder(const QStringList &paths);
    void unarchiveToDesktop(const QStringList &paths);
    void unarchiveTo(const QStringList &paths);
    bool hasRunningExtractions() const;

    // Menu actions. "Open Archive..." asks for an archive and shows it in the
    // browser, the way a document opened for browsing is shown.
    void openArchive();
    void openArchiveInBrowser(const QString &path);
    // What the menu bar of every window calls.
    MainMenu::Targets menuTargets();

    // Requests handed on.
    virtual void unCompression(const QString &path);
    virtual void startPreview();
    virtual void chooseCompressionParameters(const CompressionCommand &command);
    virtual void openPrefswindow();
    virtual bool isBrowserWindowVisible() const;
    virtual bool isZipPasswordAlertOpen() const;
    virtual bool isCompressionInProgress() const;
    virtual void beep();

    // The preferences window's save action for the password book.
    bool savePassword(QString *error = nullptr);

    bool opened() const { return m_opened; }
    // applicationDidFinishLaunching has run.
    bool launchFinished() const { return m_launchFinished; }
    void setOpened(bool opened) { m_opened = opened; }
    // Set while a document is being sent to the browser, for 0.5 s.
    static bool previewOpenPause() { return s_previewOpenPause.load(); }

    // The compression request filled by the last compress command.
    const CompressionCommand &compressionRequest() const { return m_compressionRequest; }

    Settings &settings() const { return *m_settings; }
    Settings &sharedSettings() const { return *m_shared; }
    PreferencesWindow *preferencesWindow() const;
    Compression *compression() const { return m_compression.get(); }
    Decompression *decompression() const { return m_decompression.get(); }
    ExtractionScheduler *extraction() const { return m_extraction.get(); }
    CompressionWorkflow *compressionWorkflow() const { return m_compressionWorkflow.get(); }
    PreviewWindowController *browser() const { return m_browser.get(); }
    DockTileView *dockTile() const { return m_docktile; }

signals:
    void requestedPreferencesWindow();

private:
    void readCompressionCommand(const QString &itemList);
    void registerCommandObserver();
    void leftMouseDown();

    static std::atomic<bool> s_previewOpenPause;

    Settings *m_settings;
    Settings *m_shared;
    DistributedNotificationCenter *m_center;
    CredentialStore *m_credentialStore;

    std::unique_ptr<Compression> m_compression;
    std::unique_ptr<Decompression> m_decompression;
    std::unique_ptr<ExtractionScheduler> m_extraction;
    DockTileView *m_docktile = nullptr;
    std::unique_ptr<CompressionWorkflow> m_compressionWorkflow;
    std::unique_ptr<PreviewWindowController> m_browser;
    std::unique_ptr<PasswordBook> m_passwordBook;

    bool m_opened = false;
    CompressionCommand m_compressionRequest;
    std::unique_ptr<LeftMouseDownMonitor> m_leftMouseDownMonitor;
    QPointer<PreferencesWindow> m_preferencesWindow;
    bool m_observing = false;
    bool m_launchFinished = false;
};
