#pragma once

#include "extraction/ArchiveController.h"
#include "extraction/TaskQueue.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class ArchiveTaskView;
class CSURLCache;
class DockTileView;
class QAbstractButton;
class QComboBox;
class QWidget;
class SandboxAccess;
class TaskListView;

// What a folder panel is asked to show.
struct FolderPanelRequest {
    QString prompt;    // the accept button's text
    QString startPath; // empty: the dialog's default
    QString accessory; // explanatory text, empty for none
    QString title;
};

// What the scheduler uses around it; tests replace the panels and the keys.
struct ExtractionSchedulerServices {
    // Shows a folder panel on the window and later calls done with 1 (OK)
    // or 0 and the chosen folder.
    using FolderPanel = std::function<void(QWidget *window, const FolderPanelRequest &request,
                                           std::function<void(int, const QString &)> done)>;
    // A modal panel for choosing archives; empty when cancelled.
    using FilesPanel = std::function<QStringList(const QString &title, const QString &prompt)>;
    using ModifierQuery = std::function<Qt::KeyboardModifiers()>;

    Settings *settings = nullptr; // standard domain when null
    ExtractionEnvironment jobs;   // given to every job
    FolderPanel folderPanel;
    FilesPanel filesPanel;
    ModifierQuery modifiers;
    CSURLCache *urlCache = nullptr;
    bool useDefaultURLCache = true; // CSURLCache::defaultCache() when urlCache is null
    std::function<ArchiveTaskView *()> makeTaskView; // a plain row when empty
};

// Turns requests to extract archives into jobs, sets each up on the add
// queue (destination, access, writability, opening), extracts them one at a
// time on the extraction queue and keeps the extraction window in step.
// This is the application delegate's extraction role. Main thread only.
class ExtractionScheduler : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasRunningExtractions READ hasRunningExtractions)
public:
    using Job = std::shared_ptr<ArchiveController>;

    using PanelRequest = FolderPanelRequest;
    using FolderPanel = ExtractionSchedulerServices::FolderPanel;
    using FilesPanel = ExtractionSchedulerServices::FilesPanel;
    using ModifierQuery = ExtractionSchedulerServices::ModifierQuery;
    using Services = ExtractionSchedulerServices;

    explicit ExtractionScheduler(Services services = Services(), QObject *parent = nullptr);
    ~ExtractionScheduler() override;

    // Job creation.
    void unCompression(const QString &path);
    void addArchiveControllersForFiles(const QStringList &paths, int destinationType);
    void addArchiveControllersForURLs(const QList<QUrl> &urls, int destinationType);
    void addArchiveControllerForFile(const QString &path, int destinationType);
    void addArchiveController(Job job);

    // Set-up steps.
    void actuallyAddArchiveController(Job job);
    ArchiveController *archiveControllerForFilename(const QString &filename) const;
    void findDestinationForArchiveController(Job job);
    void gainAccessToDestinationForArchiveController(Job job);
    void checkDestinationForArchiveController(Job job);
    void archiveDestinationPanelDidEnd(int returnCode, const QString &path, Job job);
    void archiveTaskViewNotWritableResponse(ArchiveTaskView *view, int response);
    void prepareArchiveController(Job job);
    void finishSetupForArchiveController(Job job);
    void cancelSetupForArchiveController(Job job);

    // Extraction and clean-up.
    void startExtractionForArchiveController(Job job);
    void archiveControllerFinished(ArchiveController *controller);
    void archiveTaskViewCancelledBeforeExtract(ArchiveTaskView *view);
    void addQueueEmpty(TaskQueue *queue);
    void extractQueueEmpty(TaskQueue *queue);
    void listResized(TaskListView *list);

    // Services entries (the D-Bus methods), each with a list of paths.
    void unarchiveToCurrentFolderWithPasteboard(const QStringList &paths);
    void unarchiveToDesktopWithPasteboard(const QStringList &paths);
    void unarchiveToWithPasteboard(const QStringList &paths);
    // Menu actions.
    void unarchiveToCurrentFolder() { selectAndUnarchiveFilesWithDestination(1); }
    void unarchiveToDesktop() { selectAndUnarchiveFilesWithDestination(2); }
    void unarchiveTo() { selectAndUnarchiveFilesWithDestination(3); }
    void selectAndUnarchiveFilesWithDestination(int destinationType);

    // Preferences: the destination pop-up (items tagged through
    // Qt::UserRole; the folder item shows the configured folder, tag 1000
    // asks for a new one) and the single-item check box.
    void setPreferencesControls(QWidget *prefswindow, QComboBox *destinationpopup, int diritem,
                                QAbstractButton *singlefilecheckbox);
    void updateDestinationPopup();
    void changeDestination();
    void destinationPanelDidEnd(int returnCode, const QString &path);
    void changeCreateFolder();

    // Scripting.
    static bool delegateHandlesKey(const QString &key);
    bool hasRunningExtractions() const { return !m_archivecontrollers.isEmpty(); }

    QWidget *window() const { return m_mainwindow; }
    TaskListView *taskList() const { return m_mainlist; }
    DockTileView *dockTile() const { return m_docktile; }
    void setDockTile(DockTileView *docktile) { m_docktile = docktile; }
    TaskQueue &addQueue() { return m_addtasks; }
    TaskQueue &extractQueue() { return m_extracttasks; }
    const QList<Job> &archiveControllers() const { return m_archivecontrollers; }
    std::optional<QString> selectedDestination() const { return m_selecteddestination; }
    bool opened() const { return m_opened; }
    void setOpened(bool opened) { m_opened = opened; }

    // Forgets the password that served every archive of the run.
    static void clearGlobalPassword() { ArchiveController::clearGlobalPassword(); }

signals:
    // The number of jobs changed (for the D-Bus property's change signal).
    void runningExtractionsChanged(bool running);

private:
    ArchiveTaskView *taskViewOf(const ArchiveController *job) const;
    Job jobFor(const ArchiveController *controller) const;
    void removeJob(const ArchiveController *controller);
    void updateCount();
    void hideWindow();
    void showFolderPanel(const PanelRequest &request,
                         std::function<void(int, const QString &)> done);
    void releaseLater(Job job);

    Services m_services;
    Settings &m_settings;
    CSURLCache *m_urlCache = nullptr;
    std::unique_ptr<SandboxAccess> m_access;
    TaskQueue m_addtasks;
    TaskQueue m_extracttasks;
    QList<Job> m_archivecontrollers;
    QPointer<DockTileView> m_docktile;
    std::optional<QString> m_selecteddestination;
    bool m_opened = false;
    QPointer<QWidget> m_mainwindow;
    TaskListView *m_mainlist = nullptr;

    QPointer<QWidget> m_prefswindow;
    QPointer<QComboBox> m_destinationpopup;
    int m_diritem = -1;
    QPointer<QAbstractButton> m_singlefilecheckbox;
};
