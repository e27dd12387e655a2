/*
 * Runs extraction jobs, one ArchiveController per archive, through two task queues and shows each
 * job as a row in its own list window. The add queue sets jobs up one at a time: it drops
 * duplicates, adds the row, finds a destination (asking with a folder panel when there is none),
 * gains access to it and to the archive's folder, then prepares the job. Each setup step either
 * hands the job on or cancels it, and both paths end the current add task with finishCurrentTask.
 * A job that is set up is queued on the extract queue, which runs it and removes it and its row
 * when it finishes. m_archivecontrollers holds every job from the moment its row appears until it
 * is removed; that list drives the dock tile count, the duplicate check and the lookups from rows
 * back to jobs.
 */
#include "extraction/ExtractionScheduler.h"

#include "core/AuthorizationMessage.h"
#include "core/SharedHelpers.h"
#include "extraction/ArchiveTaskView.h"
#include "extraction/CSURLCache.h"
#include "extraction/DockTileView.h"
#include "extraction/ExtractionWorkspace.h"
#include "extraction/TaskListView.h"
#include "platform/SandboxAccess.h"
#include "platform/Settings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace
{

// Item data under Qt::UserRole that marks the preferences pop-up item meant to open a folder
// panel.
const int selectFolderTag = 1000;

// The default folder panel: a folder dialog, window-modal on the window.
void showFileDialog(QWidget *window, const ExtractionScheduler::PanelRequest &request,
                    std::function<void(int, const QString &)> done)
{
    // Deletes itself once closed, so the caller never owns it.
    auto *dialog = new QFileDialog(window, request.title, request.startPath);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    // An accessory text needs Qt's own dialog, whose layout the label is added to; when the layout
    // is not a grid, the label is left out.
    dialog->setOption(QFileDialog::DontUseNativeDialog, !request.accessory.isEmpty());
    dialog->setLabelText(QFileDialog::Accept, request.prompt);
    if (!request.accessory.isEmpty()) {
        if (auto *layout = qobject_cast<QGridLayout *>(dialog->layout())) {
            auto *text = new QLabel(request.accessory, dialog);
            text->setWordWrap(true);
            text->setFixedWidth(460);
            layout->addWidget(text, layout->rowCount(), 0, 1, layout->columnCount());
        }
    }
    // Modal to the window when there is one, otherwise to the whole application; open() returns at
    // once and the result arrives through done.
    dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done](int result) {
        const QStringList chosen = dialog->selectedFiles();
        const bool ok = result == QDialog::Accepted && !chosen.isEmpty();
        // done receives 1 and the first chosen folder on acceptance, otherwise 0 and an empty
        // path.
        done(ok ? 1 : 0, ok ? chosen.constFirst() : QString());
    });
    dialog->open();
}

// Blocks until closed; cancelling gives an empty list.
QStringList showFilesDialog(const QString &title, const QString &prompt)
{
    QFileDialog dialog(nullptr, title);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setLabelText(QFileDialog::Accept, prompt);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

} // namespace

ExtractionScheduler::ExtractionScheduler(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services)),
      m_settings(m_services.settings ? *m_services.settings : Settings::standard())
{
    // Each service left empty gets a default here: the dialogs above, the live keyboard state and
    // the scheduler's settings for the jobs.
    if (!m_services.folderPanel)
        m_services.folderPanel = &showFileDialog;
    if (!m_services.filesPanel)
        m_services.filesPanel = &showFilesDialog;
    if (!m_services.modifiers)
        m_services.modifiers = [] { return QGuiApplication::queryKeyboardModifiers(); };
    if (!m_services.jobs.settings)
        m_services.jobs.settings = &m_settings;
    // A URL cache that is passed in comes first; otherwise the default cache is used only when
    // requested, and with neither no cached folder access is used at all.
    m_urlCache = m_services.urlCache             ? m_services.urlCache
                 : m_services.useDefaultURLCache ? CSURLCache::defaultCache()
                                                 : nullptr;
    m_access = std::make_unique<SandboxAccess>(m_settings);

    m_addtasks.setFinishAction([this](TaskQueue *queue) { addQueueEmpty(queue); });
    m_extracttasks.setFinishAction([this](TaskQueue *queue) { extractQueueEmpty(queue); });

    auto *window = new QWidget(nullptr, Qt::Window);
    // Closing the job window does not quit the application.
    window->setAttribute(Qt::WA_QuitOnClose, false);
    window->setWindowTitle(QGuiApplication::applicationDisplayName());
    window->setObjectName(QStringLiteral("ExtractionWindow"));
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_mainlist = new TaskListView(window);
    layout->addWidget(m_mainlist, 0, Qt::AlignTop);
    window->resize(440, 60);
    // Laid out only when first shown; the first row must already see the width.
    m_mainlist->resize(440, 0);
    m_mainwindow = window;
    // Each change in the list's size resizes the window through listResized.
    m_mainlist->setResizeAction([this](TaskListView *list) { listResized(list); });
}

ExtractionScheduler::~ExtractionScheduler()
{
    // A job still extracting stops, and its thread ends, while its row exists;
    // the queues release the jobs only after the rows are gone.
    for (const Job &job : std::as_const(m_archivecontrollers)) {
        // Waits for each job to stop before its row is detached, so no running job reports to a
        // row that is already gone.
        job->cancelAndWait();
        job->setTaskView(nullptr);
        job->setDockTileView(nullptr);
    }
    m_archivecontrollers.clear();
    delete m_mainwindow;
}

// ----- creating jobs -----

void ExtractionScheduler::unCompression(const QString &path)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    const Qt::KeyboardModifiers modifiers = m_services.modifiers();
    // Holding Shift or Alt forces type 3, the chosen or asked-for folder; otherwise the type comes
    // from the extractionDestination setting.
    const int type = modifiers & (Qt::ShiftModifier | Qt::AltModifier)
                         ? 3
                         : int(m_settings.integerForKey(QStringLiteral("extractionDestination")));
    // A canonical path is empty when the file does not exist, and the path as given is used then.
    addArchiveControllerForFile(resolved.isEmpty() ? path : resolved, type);
}

void ExtractionScheduler::addArchiveControllersForFiles(const QStringList &paths,
                                                        int destinationType)
{
    for (const QString &path : paths)
        addArchiveControllerForFile(path, destinationType);
}

void ExtractionScheduler::addArchiveControllersForURLs(const QList<QUrl> &urls, int destinationType)
{
    for (const QUrl &url : urls)
        addArchiveControllerForFile(url.toLocalFile(), destinationType);
}

void ExtractionScheduler::addArchiveControllerForFile(const QString &given, int destinationType)
{
    // The same archive asked for twice must compare equal to its volume list.
    const QString path = QFileInfo(given).absoluteFilePath();
    auto job = std::make_shared<ArchiveController>(path, m_services.jobs);
    // Type 2 uses the folder saved in settings, type 3 the folder chosen earlier in this batch
    // (empty, so a panel asks, when none was chosen), and every other type the archive's own
    // folder.
    switch (destinationType) {
    case 2:
        job->setDestination(m_settings.stringForKey(QStringLiteral("extractionDestinationPath")));
        break;
    case 3:
        job->setDestination(m_selecteddestination.value_or(QString()));
        break;
    default:
        job->setDestination(QFileInfo(path).absolutePath());
        break;
    }
    addArchiveController(job);
}

void ExtractionScheduler::addArchiveController(Job job)
{
    // Setup never starts right away: each job waits its turn on the add queue.
    m_addtasks.taskWithTarget(this)(&ExtractionScheduler::actuallyAddArchiveController, job);
}

// ----- set-up, on the add queue -----

ArchiveController *ExtractionScheduler::archiveControllerForFilename(const QString &filename) const
{
    // A cancelled job is skipped, so an archive cancelled before extraction can be asked for again
    // while it still waits in the extract queue.
    for (const Job &job : m_archivecontrollers)
        if (!job->isCancelled() && job->allFilenames().contains(filename))
            return job.get();
    return nullptr;
}

void ExtractionScheduler::actuallyAddArchiveController(Job job)
{
    // Any volume of an archive already in the list counts as a duplicate; the task just ends and
    // no row is added.
    if (archiveControllerForFilename(job->filename())) {
        m_addtasks.finishCurrentTask();
        return;
    }
    ArchiveTaskView *view =
        m_services.makeTaskView ? m_services.makeTaskView() : new ArchiveTaskView();
    view->setArchiveController(job.get());
    view->setupWaitView();
    m_mainlist->addTaskView(view);
    job->setTaskView(view);
    job->setDockTileView(m_docktile);
    // From here on the job counts toward the dock tile and can be found from its row.
    m_archivecontrollers.append(job);
    updateCount();

    m_mainwindow->show();
    m_mainwindow->raise();
    m_mainwindow->activateWindow();

    findDestinationForArchiveController(job);
}

void ExtractionScheduler::findDestinationForArchiveController(Job job)
{
    // A destination already set skips the panel; an empty one, from type 3 with no folder chosen
    // or from a "choose another" answer, makes the user pick one.
    if (!job->destination().isEmpty()) {
        gainAccessToDestinationForArchiveController(job);
        return;
    }
    PanelRequest request;
    request.prompt = tr("Extract");
    request.title = tr("Extract");
    if (m_settings.contains(QStringLiteral("lastDestination")))
        request.startPath = m_settings.stringForKey(QStringLiteral("lastDestination"));
    showFolderPanel(request, [this, job](int result, const QString &path) {
        archiveDestinationPanelDidEnd(result, path, job);
    });
}

void ExtractionScheduler::gainAccessToDestinationForArchiveController(Job job)
{
    // A cached folder grant is used without checking writability first; the later check still
    // decides whether the job can go ahead.
    if (m_urlCache) {
        const QUrl url = m_urlCache->securityScopedURLAllowingAccessToPath(job->destination());
        if (!url.isEmpty()) {
            job->useSecurityScopedURL(url);
            checkDestinationForArchiveController(job);
            return;
        }
    }
    // Outside a sandbox an authorization cannot make a folder writable: the
    // writability check that follows asks what to do instead.
    if (isWritablePath(job->destination()) || !SandboxAccess::inSandbox()) {
        checkDestinationForArchiveController(job);
        return;
    }
    PanelRequest request;
    request.prompt = tr("Authorization");
    request.title = tr("Authorization");
    request.startPath = job->destination();
    // Shown in the non-native dialog beneath the folder list, because an accessory is set.
    request.accessory = tr("\n1. Vexna does not have permission to read and write this folder. "
                           "please click \"Authorization\". \n2. It is recommended that the "
                           "authority root directory, no authorization needed in the future.\n");
    showFolderPanel(request, [this, job](int result, const QString &path) {
        archiveDestinationPanelDidEnd(result, path, job);
    });
}

void ExtractionScheduler::archiveDestinationPanelDidEnd(int returnCode, const QString &path,
                                                        Job job)
{
    // Any result other than 1 cancels this job's setup, removing its row.
    if (returnCode == 1) {
        if (m_urlCache)
            m_urlCache->cacheSecurityScopedURL(QUrl::fromLocalFile(path));
        // Later type 3 jobs in the same batch reuse this folder until addQueueEmpty forgets it.
        m_selecteddestination = path;
        m_settings.setValue(QStringLiteral("lastDestination"), path);
        job->setDestination(path);
        // The next step runs on a later event-loop turn, after the panel's callback has returned.
        QTimer::singleShot(0, this, [this, job] { checkDestinationForArchiveController(job); });
    } else {
        QTimer::singleShot(0, this, [this, job] { cancelSetupForArchiveController(job); });
    }
}

void ExtractionScheduler::checkDestinationForArchiveController(Job job)
{
    if (isWritablePath(job->destination())) {
        prepareArchiveController(job);
        return;
    }
    // The add task stays open while the row waits for an answer;
    // archiveTaskViewNotWritableResponse carries on from there.
    if (ArchiveTaskView *view = taskViewOf(job.get()))
        view->displayNotWritableErrorWithResponseAction([this](ArchiveTaskView *row, int answer) {
            archiveTaskViewNotWritableResponse(row, answer);
        });
}

void ExtractionScheduler::archiveTaskViewNotWritableResponse(ArchiveTaskView *view, int response)
{
    // A job no longer in the list, for example one whose setup was cancelled meanwhile, gets no
    // further step.
    const Job job = jobFor(view->archiveController());
    if (!job)
        return;
    switch (response) {
    // Answer 2 clears the destination so that findDestinationForArchiveController asks for a new
    // folder; answer 1 switches to the desktop folder and checks access again; any other answer
    // cancels.
    case 2:
        job->setDestination(QString());
        view->setupWaitView();
        findDestinationForArchiveController(job);
        break;
    case 1: {
        ExtractionWorkspace &workspace = m_services.jobs.workspace
                                             ? *m_services.jobs.workspace
                                             : ExtractionWorkspace::standard();
        job->setDestination(workspace.desktopFolder());
        view->setupWaitView();
        gainAccessToDestinationForArchiveController(job);
        break;
    }
    default:
        cancelSetupForArchiveController(job);
        break;
    }
}

void ExtractionScheduler::prepareArchiveController(Job job)
{
    job->prepare();
    // Volume scanning can fail when the archive's folder cannot be read; access to that folder is
    // gained and the job is prepared again.
    if (!job->volumeScanningFailed()) {
        finishSetupForArchiveController(job);
        return;
    }
    const QString folder = QFileInfo(job->filename()).absolutePath();
    if (m_urlCache) {
        const QUrl url = m_urlCache->securityScopedURLAllowingAccessToPath(folder);
        if (!url.isEmpty()) {
            job->useSecurityScopedURL(url);
            job->prepare();
            finishSetupForArchiveController(job);
            return;
        }
    }
    m_access->accessFolder(
        m_mainwindow, folder, authorizationMessageFor(QGuiApplication::applicationDisplayName()),
        true,
        [this, job] {
            job->prepare();
            QTimer::singleShot(0, this, [this, job] { finishSetupForArchiveController(job); });
        },
        [this, job] {
            QTimer::singleShot(0, this, [this, job] { cancelSetupForArchiveController(job); });
        });
}

void ExtractionScheduler::finishSetupForArchiveController(Job job)
{
    if (ArchiveTaskView *view = taskViewOf(job.get())) {
        view->updateWaitView();
        view->setCancelAction([this, view] { archiveTaskViewCancelledBeforeExtract(view); });
    }
    // Queued before the add task ends, so if ending it empties the add queue, addQueueEmpty finds
    // the extract queue non-empty and keeps the window.
    m_extracttasks.taskWithTarget(this)(&ExtractionScheduler::startExtractionForArchiveController,
                                        job);
    m_addtasks.finishCurrentTask();
}

void ExtractionScheduler::cancelSetupForArchiveController(Job job)
{
    ArchiveTaskView *view = taskViewOf(job.get());
    // Removed from the list before the row goes, so the count and signal no longer include it.
    removeJob(job.get());
    updateCount();
    if (view) {
        m_mainlist->removeTaskView(view);
        job->setTaskView(nullptr);
        view->deleteLater();
    }
    // The list no longer holds the job; this copy keeps it alive until the next turn, past the
    // callbacks that led here.
    releaseLater(job);
    m_addtasks.finishCurrentTask();
}

// ----- extraction -----

void ExtractionScheduler::archiveTaskViewCancelledBeforeExtract(ArchiveTaskView *view)
{
    m_mainlist->removeTaskView(view);
    if (ArchiveController *job = view->archiveController()) {
        // The job stays in the list and on the extract queue; startExtractionForArchiveController
        // sees the flag and drops it when its turn comes.
        job->setIsCancelled(true);
        job->setTaskView(nullptr);
    }
    view->deleteLater();
}

void ExtractionScheduler::startExtractionForArchiveController(Job job)
{
    // Cancelled while it waited: removed without running, and the extract queue moves on to the
    // next job.
    if (job->isCancelled()) {
        removeJob(job.get());
        updateCount();
        releaseLater(job);
        m_extracttasks.finishCurrentTask();
        return;
    }
    if (ArchiveTaskView *view = taskViewOf(job.get()))
        view->setupProgressViewInPreparingMode();
    job->decompressionNextZipFile();
    // The extract task stays open until the job calls back through archiveControllerFinished.
    job->runWithFinishAction(
        [this](ArchiveController *ended) { archiveControllerFinished(ended); });
}

void ExtractionScheduler::archiveControllerFinished(ArchiveController *controller)
{
    // Kept until the next turn: the job is still inside its own method.
    releaseLater(jobFor(controller));
    ArchiveTaskView *view = taskViewOf(controller);
    removeJob(controller);
    updateCount();
    if (view) {
        m_mainlist->removeTaskView(view);
        view->deleteLater();
    }
    m_extracttasks.finishCurrentTask();
}

void ExtractionScheduler::addQueueEmpty(TaskQueue *)
{
    if (m_extracttasks.isEmpty())
        hideWindow();
    // Forgetting the chosen folder makes the next batch of type 3 jobs ask again.
    m_selecteddestination.reset();
}

void ExtractionScheduler::extractQueueEmpty(TaskQueue *)
{
    if (m_addtasks.isEmpty())
        hideWindow();
    // A password entered for this round of extractions is not kept for later ones.
    ArchiveController::clearGlobalPassword();
}

void ExtractionScheduler::hideWindow()
{
    if (!m_mainwindow)
        return;
    // A minimized window is closed rather than hidden; with WA_QuitOnClose off, closing does not
    // end the application.
    if (m_mainwindow->isMinimized())
        m_mainwindow->close();
    else
        m_mainwindow->hide();
}

void ExtractionScheduler::listResized(TaskListView *list)
{
    const QSize size = list->preferredSize();
    // A list with no rows yet, at height 0, leaves the window as it is.
    if (size.height() == 0 || !m_mainwindow)
        return;
    const int width = std::max(size.width(), 316);
    // A menu bar the application put above the list takes its own height.
    int height = size.height();
    if (QLayout *layout = m_mainwindow->layout();
        layout && layout->menuBar() && layout->menuBar()->isVisibleTo(m_mainwindow))
        height += layout->menuBar()->sizeHint().height();
    // The top-left corner stays; only the content grows or shrinks.
    m_mainwindow->setMinimumSize(316, height);
    m_mainwindow->setMaximumSize(100000, height);
    m_mainwindow->resize(width, height);
}

// ----- entry points -----

void ExtractionScheduler::unarchiveToCurrentFolderWithPasteboard(const QStringList &paths)
{
    m_opened = true;
    // Type 1 falls to the default case: each archive extracts into its own folder.
    addArchiveControllersForFiles(paths, 1);
}

void ExtractionScheduler::unarchiveToDesktopWithPasteboard(const QStringList &paths)
{
    m_opened = true;
    // Type 2: the folder stored under extractionDestinationPath.
    addArchiveControllersForFiles(paths, 2);
}

void ExtractionScheduler::unarchiveToWithPasteboard(const QStringList &paths)
{
    m_opened = true;
    // Type 3: the folder chosen earlier in this batch, or a panel for the first job.
    addArchiveControllersForFiles(paths, 3);
}

void ExtractionScheduler::selectAndUnarchiveFilesWithDestination(int destinationType)
{
    const QStringList chosen =
        m_services.filesPanel(tr("Select files to unarchive"), tr("Unarchive"));
    // A cancelled or empty selection adds nothing.
    if (chosen.isEmpty())
        return;
    QList<QUrl> urls;
    for (const QString &path : chosen)
        urls << QUrl::fromLocalFile(path);
    addArchiveControllersForURLs(urls, destinationType);
}

bool ExtractionScheduler::delegateHandlesKey(const QString &key)
{
    // Only this key is reported as handled.
    return key == QLatin1String("hasRunningExtractions");
}

// ----- preferences -----

void ExtractionScheduler::setPreferencesControls(QWidget *prefswindow, QComboBox *destinationpopup,
                                                 int diritem, QAbstractButton *singlefilecheckbox)
{
    m_prefswindow = prefswindow;
    m_destinationpopup = destinationpopup;
    // The index of the pop-up item that shows the saved folder; a negative index turns off
    // updateDestinationPopup.
    m_diritem = diritem;
    m_singlefilecheckbox = singlefilecheckbox;
}

void ExtractionScheduler::updateDestinationPopup()
{
    if (!m_destinationpopup || m_diritem < 0)
        return;
    const QString path = m_settings.stringForKey(QStringLiteral("extractionDestinationPath"));
    QString name = QFileInfo(path).fileName();
    // A path with no last component, such as the root "/", is shown as the whole path.
    if (name.isEmpty())
        name = path;
    m_destinationpopup->setItemText(m_diritem, name);
    m_destinationpopup->setItemIcon(m_diritem, iconForFolder(path));
    m_destinationpopup->setIconSize(QSize(16, 16));
}

void ExtractionScheduler::changeDestination()
{
    // Only choosing the item tagged selectFolderTag opens the panel; other choices are ignored
    // here.
    if (!m_destinationpopup ||
        m_destinationpopup->currentData(Qt::UserRole).toInt() != selectFolderTag)
        return;
    PanelRequest request;
    request.prompt = tr("Select");
    request.title = tr("Select");
    request.startPath = m_settings.stringForKey(QStringLiteral("extractionDestinationPath"));
    m_services.folderPanel(m_prefswindow, request, [this](int result, const QString &path) {
        destinationPanelDidEnd(result, path);
    });
}

void ExtractionScheduler::destinationPanelDidEnd(int returnCode, const QString &path)
{
    if (returnCode == 1) {
        if (m_urlCache)
            m_urlCache->cacheSecurityScopedURL(QUrl::fromLocalFile(path));
        m_settings.setValue(QStringLiteral("extractionDestinationPath"), path);
        updateDestinationPopup();
    }
    // Whether accepted or not, the pop-up returns to the folder item and the destination type
    // becomes 2, so the saved folder is used from then on.
    if (m_destinationpopup)
        m_destinationpopup->setCurrentIndex(m_diritem);
    m_settings.setValue(QStringLiteral("extractionDestination"), 2);
}

void ExtractionScheduler::changeCreateFolder()
{
    // The checkbox is enabled only while createFolder is 1.
    if (m_singlefilecheckbox)
        m_singlefilecheckbox->setEnabled(m_settings.integerForKey(QStringLiteral("createFolder")) ==
                                         1);
}

// ----- helpers -----

void ExtractionScheduler::showFolderPanel(const PanelRequest &request,
                                          std::function<void(int, const QString &)> done)
{
    m_services.folderPanel(m_mainwindow, request, std::move(done));
}

ArchiveTaskView *ExtractionScheduler::taskViewOf(const ArchiveController *job) const
{
    // Null for a null job, and for a job whose view is not an ArchiveTaskView.
    return job ? dynamic_cast<ArchiveTaskView *>(job->taskView()) : nullptr;
}

ExtractionScheduler::Job ExtractionScheduler::jobFor(const ArchiveController *controller) const
{
    for (const Job &job : m_archivecontrollers)
        if (job.get() == controller)
            return job;
    return nullptr;
}

void ExtractionScheduler::removeJob(const ArchiveController *controller)
{
    // Removes every entry that holds this controller; the job lives on only where other copies of
    // its pointer remain.
    m_archivecontrollers.removeIf([controller](const Job &job) { return job.get() == controller; });
}

void ExtractionScheduler::updateCount()
{
    if (m_docktile)
        m_docktile->setCount(int(m_archivecontrollers.size()));
    emit runningExtractionsChanged(hasRunningExtractions());
}

void ExtractionScheduler::releaseLater(Job job)
{
    // The empty lambda holds a copy of the pointer; the copy goes away once the timer has fired on
    // a later turn, or when the scheduler is destroyed first.
    if (job)
        QTimer::singleShot(0, this, [job] {});
}
