/*
 * Drives the archive browser window. It lists an archive through the lister into the shared state,
 * builds the tree model from the top-level or filtered keys, and turns selection, drag and button
 * actions into extract, add and delete requests through injected dependencies. While the lister
 * waits it processes paint and timer events; actions that arrive then are queued by
 * deferWhileListing and run once the outermost listing ends. Add, delete and clean set
 * pendingEdit, and the completion signal of the external command then re-opens the archive. Nested
 * archives are extracted into a per-archive temporary folder named by a digest of the file's
 * attributes, then listed and merged into the listing.
 */
#include "PreviewWindowController.h"

#include "ArchiveTreeModel.h"
#include "FileSystemItem.h"
#include "GetAllFilesInfoInArchive.h"
#include "MyOutlineView.h"
#include "QuickLookPanel.h"
#include "ui_PreviewWindow.h"

#include "channel/CommandNotification.h"
#include "channel/ItemList.h"
#include "channel/SharedKeys.h"
#include "compression/CommandLineNotifier.h"
#include "compression/Compression.h"
#include "compression/Decompression.h"
#include "core/ArchivePasswordMemory.h"
#include "core/NSPanels.h"
#include "core/SharedHelpers.h"
#include "core/SystemHiddenNames.h"
#include "platform/DistributedNotificationCenter.h"
#include "platform/PreviewView.h"
#include "platform/Resources.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTimer>

#include <unordered_map>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Fills a Cocoa-style format ("%@", "%d") in argument order, so that the
// translation keys stay the system's own texts.
QString cocoaFormat(QString format, const QStringList &arguments)
{
    // from moves past each inserted argument, so a placeholder inside an argument is never
    // replaced. Example: format "a %@ b %d" with arguments {"x%d", "3"}: "%@" at 2 becomes "x%d",
    // from becomes 5, and the search finds the original "%d", now at 8.
    qsizetype from = 0;
    for (const QString &argument : arguments) {
        const qsizetype at = format.indexOf(QRegularExpression(QStringLiteral("%[@d]")), from);
        // When there are more arguments than placeholders, the extra ones are dropped; when there
        // are fewer, the remaining placeholders stay in the text.
        if (at < 0)
            break;
        format.replace(at, 2, argument);
        from = at + argument.size();
    }
    return format;
}

// Gives the text after the last dot of the last component, or empty when there is none or the name
// starts with the dot: "/a/.bashrc" gives empty (dot 3 is slash 2 plus 1), "/a.b/c" gives empty,
// "/a/x.tar.gz" gives "gz".
QString extensionOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot <= slash + 1 ? QString() : path.mid(dot + 1);
}

// Untranslated filter identifiers stored as each filter item's data, in the same order as the
// titles in windowDidLoad; didClickFilter finds items by these and filteredKeys compares against
// them.
const char *const filterIdentifiers[] = {"All", "Image", "Documentation", "Video"};
} // namespace

// Fills each dependency left empty with a default, so later code can call most of them without
// checks. The three archive operations stay empty when no decompression or compression object was
// given, which is why their callers test them before use.
PreviewWindowController::PreviewWindowController(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_deps(std::move(dependencies)), m_ui(std::make_unique<Ui::PreviewWindow>())
{
    if (m_deps.sevenZipProgram.isEmpty())
        m_deps.sevenZipProgram = Resources::sevenZipProgram();
    if (!m_deps.sharedSettings)
        m_deps.sharedSettings = &SharedSettings::shared();
    if (!m_deps.commandLineNotifier)
        m_deps.commandLineNotifier = &CommandLineNotifier::instance();
    // By default, Extract All is handed to another process by posting a distributed notification.
    if (!m_deps.postExtractAllFromPreview)
        m_deps.postExtractAllFromPreview = [] {
            DistributedNotificationCenter::defaultCenter().postNotificationName(
                CommandNotification::extractAllFromPreview);
        };
    if (!m_deps.openPanel)
        m_deps.openPanel = [](QWidget *window, bool multiple,
                              std::function<void(const QList<QUrl> &)> block) {
            NSPanels::openNSOpenPanelAtWindow(window, QString(), multiple, std::move(block));
        };
    // The default reminder is a window-modal box with a single OK button, shown when one
    // extraction would need two source archives.
    if (!m_deps.warmReminder)
        m_deps.warmReminder = [](QWidget *window) {
            QMessageBox box(QMessageBox::Information, tr("Warm reminder"), tr("Warm reminder"),
                            QMessageBox::NoButton, window);
            box.setInformativeText(
                tr("You can only extract files from the same package at a time."));
            box.addButton(tr("OK"), QMessageBox::AcceptRole);
            box.setWindowModality(Qt::WindowModal);
            box.exec();
        };
    // The lookup holds the state's listing by address, so it follows every later reassignment of
    // browserListing without being set again.
    m_listingLookup.setListing(&m_state.browserListing);
    // Each default operation passes the runner the current temporary folder and the lookup at
    // every call, because the folder changes whenever another archive or an edited one is
    // previewed.
    if (!m_deps.extrectFiles && m_deps.decompression)
        m_deps.extrectFiles = [this](const QStringList &keys, const QString &archive,
                                     const QString &destination) {
            m_deps.decompression->setBrowserTemporaryFolder(m_state.browserTemporaryFolder);
            m_deps.decompression->setListingLookup(&m_listingLookup);
            m_deps.decompression->extrectFiles(keys, archive, destination);
        };
    if (!m_deps.addFiles && m_deps.compression)
        m_deps.addFiles = [this](const QList<QUrl> &urls, const QString &subPath,
                                 const QString &archive) {
            m_deps.compression->setBrowserTemporaryFolder(m_state.browserTemporaryFolder);
            m_deps.compression->setListingLookup(&m_listingLookup);
            m_deps.compression->addFiles(urls, subPath, archive);
        };
    if (!m_deps.deleteFiles && m_deps.compression)
        m_deps.deleteFiles = [this](const QStringList &keys, const QString &archive) {
            m_deps.compression->setBrowserTemporaryFolder(m_state.browserTemporaryFolder);
            m_deps.compression->setListingLookup(&m_listingLookup);
            m_deps.compression->deleteFiles(keys, archive);
        };
    // By default, every folder counts as accessible.
    if (!m_deps.accessToFolder)
        m_deps.accessToFolder = [](const QString &) { return true; };
    // The window and its wiring are built last, once every dependency is filled in, since the
    // lister takes its program from m_deps.
    windowDidLoad();
}

PreviewWindowController::~PreviewWindowController()
{
    // m_window was made without a parent, so deleting it here also frees every widget that setupUi
    // placed in it.
    delete m_quickLookPanel;
    delete m_window;
}

// ---------------------------------------------------------------- window load

void PreviewWindowController::windowDidLoad()
{
    // Without a desktop session the icon theme may be unset; file and
    // folder icons then come from the freedesktop.org default theme.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor")) {
        if (QIcon::fallbackThemeName().isEmpty() ||
            QIcon::fallbackThemeName() == QLatin1String("hicolor"))
            QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    }
    // A parentless top-level window, owned by the controller and deleted in its destructor.
    m_window = new QWidget(nullptr, Qt::Window);
    m_ui->setupUi(m_window);
    m_window->setObjectName(QStringLiteral("PreviewWindow"));

    // The lister writes the system hidden entries it finds into the state's hiddenFiles, and it
    // uses the window as the parent of any prompt, such as a password request.
    m_lister = std::make_unique<GetAllFilesInfoInArchive>(m_deps.sevenZipProgram);
    m_lister->setHiddenFileList(&m_state.hiddenFiles);
    m_lister->setPromptParent(m_window);
    m_lister->setSystemHiddenNames(systemHiddenNames());
    m_lister->setWhileWaiting([] {
        // Paint and timer events only: no clicks, keys or other programs'
        // ends reach the browser half-way through a listing.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::ExcludeSocketNotifiers);
    });

    // The model reads the shared state directly; drop checks, drops and drag data come back to
    // this controller through the three callbacks.
    m_model = new ArchiveTreeModel(&m_state, this);
    m_model->validateDrop = [this](FileSystemItem *item, int index) {
        return validateDrop(item, index);
    };
    m_model->acceptDrop = [this](const QMimeData *data, FileSystemItem *item, int index) {
        return acceptDrop(data->urls(), item, index);
    };
    m_model->writeItems = [this](const QList<FileSystemItem *> &items) {
        return writeItems(items);
    };
    MyOutlineView *outline = m_ui->outlineView;
    outline->setModel(m_model);
    outline->header()->setSectionsClickable(true);
    outline->header()->setSortIndicatorShown(true);
    outline->header()->setStretchLastSection(true);
    // Starting widths of the four columns; the last section still stretches to fill the view.
    outline->header()->resizeSection(ArchiveTreeModel::NameColumn, 280);
    outline->header()->resizeSection(ArchiveTreeModel::SizeColumn, 80);
    outline->header()->resizeSection(ArchiveTreeModel::DateColumn, 130);
    outline->header()->resizeSection(ArchiveTreeModel::TypeColumn, 140);

    // The item data holds the untranslated identifier, and UserRole + 1 holds the index as a tag
    // that didClickTableColumn reads to tell whether a filter is active.
    for (int i = 0; i < 4; ++i) {
        static const char *const titles[] = {QT_TR_NOOP("All"), QT_TR_NOOP("Image"),
                                             QT_TR_NOOP("Documentation"), QT_TR_NOOP("Video")};
        m_ui->filterButton->addItem(tr(titles[i]), QString::fromLatin1(filterIdentifiers[i]));
        // The tag: 0 for "All", non-zero for the others.
        m_ui->filterButton->setItemData(i, i, Qt::UserRole + 1);
    }

    // The split view: both panes at least 300 wide; the preview pane takes
    // the window's growth and may collapse.
    m_ui->splitView->setStretchFactor(0, 0);
    m_ui->splitView->setStretchFactor(1, 1);
    m_ui->splitView->setCollapsible(0, false);
    m_ui->splitView->setCollapsible(1, true);
    // Starting split: 660 for the tree and 420 for the preview pane.
    m_ui->splitView->setSizes({660, 420});
    // The Quick Look button stays hidden until previewFile shows a file.
    m_ui->quicklookButton->hide();
    m_ui->indicator->hide();

    registerForNotifications();
}

void PreviewWindowController::registerForNotifications()
{
    // The window filter sees close and resize. The application-wide filter sees every left press
    // in any widget, so dropRefused can be cleared from anywhere.
    m_window->installEventFilter(this);
    qApp->installEventFilter(this);
    // A string-based connection to the notifier, which signals each end of an external extract,
    // add or delete; executeCommandLineFinished decides what follows each end.
    connect(m_deps.commandLineNotifier, SIGNAL(ExecuteCommandLineFinished()), this,
            SLOT(executeCommandLineFinished()));
    connect(m_ui->splitView, &QSplitter::splitterMoved, this,
            &PreviewWindowController::mainSplitViewWillResizeSubviewsHandler);

    MyOutlineView *outline = m_ui->outlineView;
    connect(outline, &QTreeView::expanded, this, &PreviewWindowController::onExpanded);
    connect(outline, &QTreeView::collapsed, this, &PreviewWindowController::onCollapsed);
    connect(outline, &QTreeView::doubleClicked, this,
            &PreviewWindowController::doubleClickToQuicklook);
    connect(outline, &MyOutlineView::leftMousePressed, this,
            [this] { m_state.dropRefused = false; });
    connect(outline->header(), &QHeaderView::sectionClicked, this,
            &PreviewWindowController::didClickTableColumn);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // A new tree starts without selection.
        m_state.selection.clear();
    });
    // Selection changes while the tree is rebuilt and re-expanded are ignored, so a rebuild starts
    // no previews or extractions.
    connect(outline->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_rebuilding)
            return;
        outlineViewSelectionDidChanged();
        if (isPreviewPaneShown())
            checkFileToPreview();
        // The Quick Look panel is closed once the selection drops to one entry or none.
        if (selectedKeys().size() <= 1 && m_quickLookPanel && m_quickLookPanel->isVisible())
            m_quickLookPanel->close();
    });
    // activated fires only on a user's choice, so setCurrentIndex from code does not filter again.
    connect(m_ui->filterButton, &QComboBox::activated, this,
            [this](int index) { didClickFilter(m_ui->filterButton->itemData(index).toString()); });
    connect(m_ui->addButton, &QPushButton::clicked, this,
            &PreviewWindowController::addFileToArchive);
    connect(m_ui->extractButton, &QPushButton::clicked, this,
            &PreviewWindowController::extractSelectedFiles);
    connect(m_ui->extractAllButton, &QPushButton::clicked, this,
            &PreviewWindowController::extractAll);
    connect(m_ui->deleteButton, &QPushButton::clicked, this,
            &PreviewWindowController::deleteSelectedFiles);
    connect(m_ui->cleanButton, &QPushButton::clicked, this,
            &PreviewWindowController::cleanSystemHiddenFiles);
    connect(m_ui->buttonOfToggleSplitView, &QToolButton::clicked, this,
            &PreviewWindowController::toggleRightSubView);
    connect(m_ui->quicklookButton, &QPushButton::clicked, this,
            &PreviewWindowController::quickLookFile);
    connect(m_ui->prefsButton, &QToolButton::clicked, this, [this] {
        if (m_deps.openPrefswindow)
            m_deps.openPrefswindow();
    });
}

bool PreviewWindowController::eventFilter(QObject *watched, QEvent *event)
{
    // Any press of the left button in the application ends a refused drag
    // hover, so that folders can be expanded again.
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        m_state.dropRefused = false;
    if (watched == m_window) {
        // A close that arrives while a listing waits is refused and queued. After the listing
        // ends, the queued action closes the window again, and that second close runs
        // windowWillClose.
        if (event->type() == QEvent::Close && deferWhileListing([this] { m_window->close(); })) {
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::Close)
            windowWillClose();
        else if (event->type() == QEvent::Resize)
            windowDidResize();
    }
    // Nothing is consumed here except a deferred close; every other event continues to its target.
    return QObject::eventFilter(watched, event);
}

MyOutlineView *PreviewWindowController::outlineView() const
{
    return m_ui->outlineView;
}

QString PreviewWindowController::infoLine() const
{
    return m_ui->textFieldOfCompressedPackageInfo->text();
}

bool PreviewWindowController::isIndicatorRunning() const
{
    return !m_ui->indicator->isHidden();
}

// ------------------------------------------------------------------- opening

void PreviewWindowController::startPreview(std::unique_ptr<PreviewWindowController> &holder,
                                           const Dependencies &dependencies)
{
    // The preview request is read and removed at once, so it is handled once even if startPreview
    // runs again.
    Settings &shared = dependencies.sharedSettings
                           ? *dependencies.sharedSettings
                           : static_cast<Settings &>(SharedSettings::shared());
    const QString value = shared.stringForKey(SharedKeys::preview);
    shared.removeObjectForKey(SharedKeys::preview);
    shared.synchronize();
    // An empty path means the stored value named no archive, and nothing opens.
    const QString archivePath = ItemList::previewPath(value);
    if (archivePath.isEmpty())
        return;
    const auto access =
        dependencies.accessToFolder
            ? dependencies.accessToFolder
            : std::function<bool(const QString &)>([](const QString &) { return true; });
    // The archive's folder must be accessible before any window is made.
    if (!access(QFileInfo(archivePath).absolutePath()))
        return;

    // One controller is reused for every preview; holder keeps it alive between them.
    if (!holder)
        holder = std::make_unique<PreviewWindowController>(dependencies);
    PreviewWindowController *controller = holder.get();
    // Queued, so the window is shown and reset by openWindowOfPreview first, and the listing
    // starts later from the event loop.
    QMetaObject::invokeMethod(
        controller, [controller, archivePath] { controller->previewCompressedFile(archivePath); },
        Qt::QueuedConnection);
    controller->m_window->show();
    controller->m_window->raise();
    controller->m_window->activateWindow();
    controller->openWindowOfPreview();
}

// Puts the window into its waiting state: indicator on, ascending order, no listing or open
// folders, the select-one hint shown, and a fresh preview pane hidden until a file is chosen.
void PreviewWindowController::openWindowOfPreview()
{
    m_ui->textFieldOfCompressedPackageInfo->clear();
    startIndicator();
    m_state.ascending = true;
    m_ui->textFieldOfSelectOneFile->show();
    resetOutlineview();
    m_state.expandedPaths.clear();
    addPreviewView();
    m_quickView->hide();
    m_ui->quicklookButton->hide();
}

// Resets the sort to ascending by name, both in the header and in the tracked indicator, and
// empties the listing, hidden entries and selection before clearing the model.
void PreviewWindowController::resetOutlineview()
{
    QHeaderView *header = m_ui->outlineView->header();
    header->setSortIndicator(ArchiveTreeModel::NameColumn, Qt::AscendingOrder);
    m_indicatorColumn = ArchiveTreeModel::NameColumn;
    m_indicatorAscending = true;
    m_state.sortColumn = 0;
    m_state.hiddenFiles.clear();
    m_state.browserListing.clear();
    // listingChanged follows every change of browserListing in this class, here as well as in
    // listArchive and in the nested merge.
    m_state.listingChanged();
    m_state.selection.clear();
    m_model->clear();
}

QString PreviewWindowController::ensureTemporaryRoot() const
{
    // An injected root is used as it is and made if missing; the returned path always ends in "/",
    // because callers append names directly.
    if (!m_deps.temporaryRoot.isEmpty()) {
        QDir().mkpath(m_deps.temporaryRoot);
        return QDir(m_deps.temporaryRoot).absolutePath() + QLatin1Char('/');
    }
    // The shared /tmp is writable by everyone: a folder name derived from a
    // fingerprint could be made in advance by another user. Our folders go
    // into one that only this user owns and can enter.
    const QString root =
        QDir::tempPath() + QStringLiteral("/vexna-%1").arg(static_cast<qulonglong>(::getuid()));
    // A failing mkdir, for instance because the folder already exists, is ignored; the lstat check
    // below decides whether the folder may be used.
    const QByteArray encoded = QFile::encodeName(root);
    ::mkdir(encoded.constData(), 0700);
    struct stat st;
    // lstat does not follow a symbolic link, so a link at that name fails the directory test. The
    // folder must belong to this user and have no group or other permission bits. Example: uid
    // 1000 with mode 0700 gives "<temp>/vexna-1000/".
    if (::lstat(encoded.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
        (st.st_mode & 0077) == 0)
        return root + QLatin1Char('/');
    // If the check fails, a "browser" folder under the per-user cache location is used instead.
    const QString fallback = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                             QStringLiteral("/browser");
    QDir().mkpath(fallback);
    return fallback + QLatin1Char('/');
}

QString PreviewWindowController::fileAttributesText(const QString &path)
{
    struct stat st;
    // An empty text when stat fails.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    // Every attribute a change of the file touches, in a fixed order; the
    // extended attributes are left out.
    return QStringLiteral("NSFileSize=%1\nNSFileModificationDate=%2.%3\nNSFileChangeDate=%4.%5\n"
                          "NSFilePosixPermissions=%6\nNSFileOwnerAccountID=%7\n"
                          "NSFileGroupOwnerAccountID=%8\nNSFileReferenceCount=%9\n"
                          "NSFileSystemFileNumber=%10\nNSFileSystemNumber=%11\n")
        .arg(qint64(st.st_size))
        .arg(qint64(st.st_mtim.tv_sec))
        .arg(qint64(st.st_mtim.tv_nsec))
        .arg(qint64(st.st_ctim.tv_sec))
        .arg(qint64(st.st_ctim.tv_nsec))
        .arg(st.st_mode & 07777, 0, 8)
        .arg(qulonglong(st.st_uid))
        .arg(qulonglong(st.st_gid))
        .arg(qulonglong(st.st_nlink))
        .arg(qulonglong(st.st_ino))
        .arg(qulonglong(st.st_dev));
}

// Uppercase hex of the MD5 of the attribute text, 32 characters, used as the name of the archive's
// temporary folder. Any change of size, times, inode or device gives a new name, so copies
// extracted from an older state of the archive are not picked up.
QString PreviewWindowController::getMD5OfFileAttributes(const QString &path)
{
    const QByteArray digest =
        QCryptographicHash::hash(fileAttributesText(path).toUtf8(), QCryptographicHash::Md5);
    return QString::fromLatin1(digest.toHex()).toUpper();
}

void PreviewWindowController::previewCompressedFile(const QString &archivePath)
{
    // If a listing is running, the call is queued and the current archive stays in place until
    // that listing ends.
    if (deferWhileListing([this, archivePath] { previewCompressedFile(archivePath); }))
        return;
    m_state.archivePath = archivePath;
    const QString extension = QFileInfo(archivePath).suffix();
    // Only zip, 7z and tar suffixes are editable, compared exactly and case-sensitively; add,
    // delete, clean and drops all check this flag.
    m_state.editable = extension == QLatin1String("zip") || extension == QLatin1String("7z") ||
                       extension == QLatin1String("tar");
    m_ui->addButton->setEnabled(m_state.editable);
    m_window->setWindowTitle(QFileInfo(archivePath).fileName());
    m_ui->filterButton->setCurrentIndex(0);
    m_state.hiddenFiles.clear();
    m_state.selection.clear();

    // After an edit the attributes differ, so the folder name differs too. The previous folder is
    // then renamed to the new name, and a remembered password moves with it.
    const QString previous = m_state.browserTemporaryFolder;
    m_state.browserTemporaryFolder =
        ensureTemporaryRoot() + getMD5OfFileAttributes(archivePath) + QLatin1Char('/');
    if (!QFileInfo::exists(m_state.browserTemporaryFolder)) {
        if (m_state.pendingEdit && !previous.isEmpty() && QFileInfo::exists(previous)) {
            // Entries extracted before the edit stay usable under the new name.
            QDir().rename(previous, m_state.browserTemporaryFolder);
            const QString password = rememberedArchivePassword(archivePath, previous);
            if (!password.isEmpty())
                rememberArchivePassword(password, archivePath, m_state.browserTemporaryFolder);
        } else {
            QDir().mkpath(m_state.browserTemporaryFolder);
        }
    }
    // The edit is handled here; later ends of commands no longer re-open the archive.
    m_state.pendingEdit = false;
    m_state.archiveSizeText = formattedFileSize(double(QFileInfo(archivePath).size()));
    // Queued, so the listing starts from the event loop after this call and its caller return.
    QMetaObject::invokeMethod(this, &PreviewWindowController::listArchive, Qt::QueuedConnection);
}

std::optional<ArchiveListing>
PreviewWindowController::listKeepingWindowAlive(const QString &archivePath,
                                                const QString &parentDirectory)
{
    // m_listingDepth counts listings in progress. Deferred actions are scheduled only when it
    // drops back to 0, and queued, so they run after the caller has stored the listing.
    ++m_listingDepth;
    std::optional<ArchiveListing> listing =
        m_lister->getAllInfoFromArchiveFile(archivePath, parentDirectory);
    --m_listingDepth;
    if (m_listingDepth == 0 && !m_afterListing.isEmpty())
        QMetaObject::invokeMethod(this, &PreviewWindowController::runDeferredActions,
                                  Qt::QueuedConnection);
    return listing;
}

// Returns false when no listing runs, and the caller goes on. Otherwise the action is kept for
// runDeferredActions, and the caller must return at once.
bool PreviewWindowController::deferWhileListing(std::function<void()> action)
{
    if (m_listingDepth == 0)
        return false;
    m_afterListing.append(std::move(action));
    return true;
}

void PreviewWindowController::runDeferredActions()
{
    // The list is swapped out before running, so an action that defers again lands in the fresh
    // list and no action runs twice.
    const QList<std::function<void()>> actions = std::exchange(m_afterListing, {});
    for (const std::function<void()> &action : actions)
        action();
}

void PreviewWindowController::listArchive()
{
    if (deferWhileListing([this] { listArchive(); }))
        return;
    m_lister->setBrowserTemporaryFolder(m_state.browserTemporaryFolder);
    // The top level is listed without a browser listing; only refreshTempAchiveInfo hands one
    // over, for nested archives.
    m_lister->setBrowserListing(nullptr);
    std::optional<ArchiveListing> listing =
        listKeepingWindowAlive(m_state.archivePath, QStringLiteral("/"));
    // A failed listing leaves an empty listing. The child index is adopted only when the listing
    // succeeded.
    m_state.browserListing = listing ? std::move(*listing) : ArchiveListing();
    m_state.listingChanged();
    if (std::optional<QHash<QString, QStringList>> index = m_lister->takeChildIndex();
        index && listing)
        m_state.adoptChildIndex(std::move(*index));
    // Counts files and folders for the info line and collects the root's children as the tree's
    // top rows. Example: "/a" (parent "/", one slash) is top level; "/a/b.txt" is not.
    m_state.fileCount = 0;
    m_state.folderCount = 0;
    m_state.topLevelPaths.clear();
    for (auto it = m_state.browserListing.cbegin(); it != m_state.browserListing.cend(); ++it) {
        ++(it->isDir ? m_state.folderCount : m_state.fileCount);
        // Only a record whose folder is the root can have a key of one
        // component; the folder texts are few and shared, the keys many.
        if (it->parentPath.size() == 1 && it->parentPath.front() == u'/' &&
            slashCount(it.key()) == 1)
            m_state.topLevelPaths.append(it.key());
    }
    // Clean is offered only when hidden entries were found and the archive is editable.
    m_ui->cleanButton->setEnabled(!m_state.hiddenFiles.isEmpty() && m_state.editable);
    // The tree is rebuilt without a selection, so delete and extract start out disabled.
    m_ui->deleteButton->setEnabled(false);
    m_ui->extractButton->setEnabled(false);
    reSortOrFilterToRefreshOutlineview(m_state.topLevelPaths);
    refreshArchiveAndSelectedFilesInfromation();
    stopIndicator();
    // treeShown is emitted after the info line is set and the indicator has stopped.
    emit treeShown();
}

// --------------------------------------------------------------------- tree

void PreviewWindowController::reSortOrFilterToRefreshOutlineview(const QStringList &keys)
{
    // m_rebuilding mutes the selection handler during the reset and the re-expansion. The set copy
    // of expandedPaths makes each row's check a hash look-up.
    m_rebuilding = true;
    m_model->setRootItems(FileSystemItem::rootItemWithArr(&m_state, keys));
    m_expandedLookup = QSet<QString>(m_state.expandedPaths.cbegin(), m_state.expandedPaths.cend());
    expandAfterRebuild(QModelIndex(), 0);
    m_rebuilding = false;
}

// Walks the rows depth first. At level 0 every folder opens; below it, only rows whose path is in
// expandedPaths open. It recurses only when the expand held, because onExpanded may undo it. Each
// expand also passes through shouldExpandItem, so a remembered nested archive that is not merged
// yet is extracted or listed again.
void PreviewWindowController::expandAfterRebuild(const QModelIndex &parent, int level)
{
    MyOutlineView *outline = m_ui->outlineView;
    const int rows = m_model->rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = m_model->index(row, 0, parent);
        FileSystemItem *item = m_model->itemForIndex(index);
        // Plain files never open; they need no look-up at all.
        if (!item->isExpandable())
            continue;
        bool open = (level == 0 && item->isDir()) || m_expandedLookup.contains(item->fullPath());
        // Rows below a collapsed node are not rows of the outline; a fresh
        // tree has nothing open but what is opened here.
        if (open) {
            outline->expand(index);
            if (outline->isExpanded(index) && m_model->hasChildren(index))
                expandAfterRebuild(index, level + 1);
        }
    }
}

// The row is collapsed again when shouldExpandItem refuses, which happens only while a drop hover
// is refused.
void PreviewWindowController::onExpanded(const QModelIndex &index)
{
    FileSystemItem *item = m_model->itemForIndex(index);
    if (item && !shouldExpandItem(item))
        m_ui->outlineView->collapse(index);
}

void PreviewWindowController::onCollapsed(const QModelIndex &index)
{
    // A collapsed path is forgotten, so a rebuilt tree leaves it closed.
    if (FileSystemItem *item = m_model->itemForIndex(index))
        shouldCollapseItem(item);
}

bool PreviewWindowController::shouldExpandItem(FileSystemItem *item)
{
    // While a refused drop hovers, no row opens, so hovering never starts an extraction.
    if (m_state.dropRefused)
        return false;
    // The path is recorded before deciding, so a rebuild reopens it even while its contents are
    // still on the way.
    const QString key = item->fullPath();
    if (!m_state.expandedPaths.contains(key))
        m_state.expandedPaths.append(key);
    const auto it = m_state.browserListing.constFind(key);
    if (it == m_state.browserListing.cend() || it->isDir || it->isDecompressed)
        return true;
    // A nested archive: list its copy when it was extracted before, else
    // extract it first; the completion handler lists it then.
    m_state.singleExtractFile = key;
    // A copy that carries the suffix was extracted and listed before, so it is listed again
    // without extracting.
    const QString suffixed = copyPathFor(key) + nestedArchiveSuffix;
    if (QFileInfo::exists(suffixed)) {
        // Queued, so the listing does not run inside the expand signal.
        QMetaObject::invokeMethod(
            this, [this, suffixed] { refreshTempAchiveInfo(suffixed); }, Qt::QueuedConnection);
    } else if (m_deps.extrectFiles) {
        // singleFileIsExtracting tells executeCommandLineFinished to list the extracted copy, or
        // to preview it, once the command ends.
        startIndicator();
        m_state.singleFileIsExtracting = true;
        const QStringList keys{key};
        const QString archive = it->pathOfCompressionFile;
        const QString destination = m_state.browserTemporaryFolder;
        QMetaObject::invokeMethod(
            this,
            [this, keys, archive, destination] { m_deps.extrectFiles(keys, archive, destination); },
            Qt::QueuedConnection);
    }
    // Always true: the row opens at once, and its children arrive when the merge runs.
    return true;
}

void PreviewWindowController::shouldCollapseItem(FileSystemItem *item)
{
    // removeAll, because the list can hold a path more than once.
    m_state.expandedPaths.removeAll(item->fullPath());
}

void PreviewWindowController::refreshTempAchiveInfo(const QString &copyPath)
{
    if (deferWhileListing([this, copyPath] { refreshTempAchiveInfo(copyPath); }))
        return;
    // The nested key is read once, so the count, the merge and the row look-up below all use the
    // same key.
    const QString nestedKey = m_state.singleExtractFile;
    m_lister->setBrowserTemporaryFolder(m_state.browserTemporaryFolder);
    // The lister sees the current listing for this nested run only, and loses it right after.
    m_lister->setBrowserListing(&m_state.browserListing);
    std::optional<ArchiveListing> nested = listKeepingWindowAlive(copyPath, nestedKey);
    m_lister->setBrowserListing(nullptr);
    // newChildren counts direct children of the nested key that are not in the listing yet, so
    // that the model can add exactly that many rows.
    int newChildren = 0;
    if (nested) {
        for (auto it = nested->cbegin(); it != nested->cend(); ++it)
            if (it->parentPath == nestedKey && !m_state.browserListing.contains(it.key()))
                ++newChildren;
    }
    // Marks the archive's record as decompressed, so the next expand opens it without listing,
    // then inserts every nested record, overwriting records with the same key.
    auto merge = [this, &nested, &nestedKey] {
        auto record = m_state.browserListing.find(nestedKey);
        if (record != m_state.browserListing.end())
            record->isDecompressed = true;
        if (nested) {
            for (auto it = nested->cbegin(); it != nested->cend(); ++it)
                m_state.browserListing.insert(it.key(), it.value());
        }
        m_state.listingChanged();
    };
    const QModelIndex index = m_model->indexForPath(nestedKey);
    FileSystemItem *item = m_model->itemForIndex(index);
    // The merge goes through the model when the row exists. A false result with a row present
    // leads to the branch that reopens the open folders.
    if (item && m_model->mergeChildren(item, newChildren, merge)) {
        if (m_state.expandedPaths.contains(nestedKey))
            m_ui->outlineView->expand(index);
    } else if (!item) {
        merge();
    } else {
        // The tree was reset: open again what was open.
        m_rebuilding = true;
        m_expandedLookup =
            QSet<QString>(m_state.expandedPaths.cbegin(), m_state.expandedPaths.cend());
        expandAfterRebuild(QModelIndex(), 0);
        m_rebuilding = false;
    }
    // The copy is renamed once; a copy that already has the suffix came from shouldExpandItem, and
    // an existing suffixed copy is kept.
    if (!copyPath.endsWith(nestedArchiveSuffix)) {
        const QString suffixed = copyPath + nestedArchiveSuffix;
        if (!QFileInfo::exists(suffixed))
            QFile::rename(copyPath, suffixed);
    }
    emit singleExtractionHandled();
}

// ---------------------------------------------------------- sort and filter

void PreviewWindowController::didClickTableColumn(int column)
{
    QHeaderView *header = m_ui->outlineView->header();
    // Clicking the column that already sorts ascending switches to descending; every other click
    // sorts ascending. Example: Name ascending, then Name, gives descending; then Size gives Size
    // ascending.
    const bool showsAscending = m_indicatorColumn == column && m_indicatorAscending;
    m_state.ascending = !showsAscending;
    m_indicatorColumn = column;
    m_indicatorAscending = m_state.ascending;
    header->setSortIndicator(column, m_state.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    const QString identifier = ArchiveTreeModel::columnIdentifier(column);
    // Any identifier other than Name, Size or Date gives 3.
    m_state.sortColumn = identifier == QLatin1String("Name")   ? 0
                         : identifier == QLatin1String("Size") ? 1
                         : identifier == QLatin1String("Date") ? 2
                                                               : 3;
    // A non-zero tag means a filter is active, so the filtered keys are sorted again instead of
    // the top-level ones.
    const int tag = m_ui->filterButton->currentData(Qt::UserRole + 1).toInt();
    reSortOrFilterToRefreshOutlineview(tag != 0 ? m_state.filteredPaths : m_state.topLevelPaths);
}

// Returns every listing key, at any depth, whose extension matches the filter; didClickFilter and
// didClickTableColumn hand them to the tree as root rows.
QStringList PreviewWindowController::filteredKeys(const QString &identifier)
{
    // Separate bits for files and folders: documents matched only by their description admit files
    // but keep out folders whose names end in such an extension.
    enum : quint8 { FileMatches = 1, FolderMatches = 2 };
    // The answer depends on the extension only (and, for documents, on
    // whether the entry is a folder): it is worked out once per extension.
    // The views point into the listing's keys, which stay put meanwhile.
    struct ViewHash {
        size_t operator()(QStringView view) const { return qHash(view); }
    };
    // The memo's views point into the keys themselves, so a known extension costs no allocation.
    std::unordered_map<QStringView, quint8, ViewHash> memo;
    auto classify = [&](const QString &extension) -> quint8 {
        // A dummy name from the extension alone, so the type test depends on nothing else.
        const QString probe = QStringLiteral("x.") + extension;
        if (identifier == QLatin1String("Image"))
            return fileConformsToType(probe, QStringLiteral("public.image"))
                       ? FileMatches | FolderMatches
                       : 0;
        if (identifier == QLatin1String("Documentation")) {
            if (fileConformsToType(probe, QStringLiteral("public.text")))
                return FileMatches | FolderMatches;
            const QString description = m_state.descriptionForExtension(extension);
            return description.startsWith(QLatin1String("Office")) ||
                           description.startsWith(QLatin1String("Microsoft"))
                       ? FileMatches
                       : 0;
        }
        if (identifier == QLatin1String("Video"))
            return fileConformsToType(probe, QStringLiteral("public.video")) ||
                           fileConformsToType(probe, QStringLiteral("public.movie"))
                       ? FileMatches | FolderMatches
                       : 0;
        // An unknown identifier matches nothing, and the result is empty.
        return 0;
    };
    QStringList keys;
    // The walk reads the end of every key, which lies wherever the key was
    // made: it is fetched a few records ahead, so that the walk does not
    // wait for memory at every record.
    auto ahead = m_state.browserListing.cbegin();
    // ahead starts 16 records in front and then moves with it.
    for (int i = 0; i < 16 && ahead != m_state.browserListing.cend(); ++i)
        ++ahead;
    for (auto it = m_state.browserListing.cbegin(); it != m_state.browserListing.cend(); ++it) {
        if (ahead != m_state.browserListing.cend()) {
            // A hint only: the prefetch changes timing, never the result.
            __builtin_prefetch(ahead.key().constData() + ahead.key().size() - 1);
            ++ahead;
        }
        const QString &key = it.key();
        // The last "." of the last component, found in one pass from the end.
        const QChar *const begin = key.constData();
        const QChar *dot = nullptr;
        // Scans back from the end and stops at the first "/" or ".". Examples: "/a/x.tar.gz" gives
        // "gz", "/a/b" gives no dot, "/a/.profile" finds a dot right after "/".
        for (const QChar *c = begin + key.size(); c != begin;) {
            --c;
            if (*c == u'/')
                break;
            if (*c == u'.') {
                dot = c;
                break;
            }
        }
        // A leading dot names a hidden file, not an extension.
        if (!dot || dot == begin || dot[-1] == u'/')
            continue;
        const QStringView extension = QStringView(key).mid(dot - begin + 1);
        auto found = memo.find(extension);
        if (found == memo.end())
            found = memo.emplace(extension, classify(extension.toString())).first;
        // A folder needs FolderMatches and a file needs FileMatches.
        if (found->second & (it->isDir ? FolderMatches : FileMatches))
            keys.append(key);
    }
    return keys;
}

void PreviewWindowController::didClickFilter(const QString &identifier)
{
    // findData keeps the combo showing the chosen filter when this is called from code.
    const int item = m_ui->filterButton->findData(identifier);
    if (item >= 0)
        m_ui->filterButton->setCurrentIndex(item);
    m_model->clear();
    if (identifier == QLatin1String("All")) {
        reSortOrFilterToRefreshOutlineview(m_state.topLevelPaths);
        return;
    }
    // The filtered keys are kept, so a later column click sorts the same set again.
    m_state.filteredPaths = filteredKeys(identifier);
    reSortOrFilterToRefreshOutlineview(m_state.filteredPaths);
}

// -------------------------------------------------- selection and info line

QStringList PreviewWindowController::selectedKeys() const
{
    QStringList keys;
    // Only column 0 is read, so each selected entry appears once however many columns the
    // selection spans.
    const QModelIndexList rows = m_ui->outlineView->selectionModel()->selectedRows(0);
    for (const QModelIndex &index : rows)
        if (FileSystemItem *item = m_model->itemForIndex(index))
            keys.append(item->fullPath());
    return keys;
}

FileSystemItem *PreviewWindowController::singleSelectedItem() const
{
    const QModelIndexList rows = m_ui->outlineView->selectionModel()->selectedRows(0);
    return rows.size() == 1 ? m_model->itemForIndex(rows.first()) : nullptr;
}

void PreviewWindowController::outlineViewSelectionDidChanged()
{
    m_state.selection.clear();
    for (const QString &key : selectedKeys()) {
        const auto it = m_state.browserListing.constFind(key);
        BrowserState::Selection entry;
        if (it != m_state.browserListing.cend()) {
            // A merged nested archive counts as a folder in the info line.
            entry.isDir = it->isDir || it->isDecompressed;
            // Entries listed from an extracted nested archive come from the temporary folder and
            // cannot be deleted. A key missing from the listing keeps the entry's default values.
            entry.isCanDelete = !m_state.isInsideTemporaryFolder(it->pathOfCompressionFile);
        }
        m_state.selection.insert(key, entry);
    }
    refreshArchiveAndSelectedFilesInfromation();
    updateButtons();
}

void PreviewWindowController::updateButtons()
{
    // Delete is enabled when at least one selected entry can be deleted and the archive is
    // editable; deleteSelectedFiles then acts on those entries only.
    bool deletable = false;
    for (const auto &entry : std::as_const(m_state.selection))
        deletable = deletable || entry.isCanDelete;
    m_ui->deleteButton->setEnabled(deletable && m_state.editable);
    m_ui->extractButton->setEnabled(!m_state.selection.isEmpty());
}

void PreviewWindowController::normalizeSelection(BrowserState::SelectionMap &selection)
{
    // A folder leaves the map when entries inside it are selected too, so an
    // action works on the chosen contents only. Inside means below the
    // folder's own path: /ab does not contain /abc/x.txt.
    const QStringList keys = selection.keys();
    for (const QString &key : keys) {
        const QString prefix = key + QLatin1Char('/');
        for (const QString &other : keys) {
            if (other != key && other.startsWith(prefix)) {
                selection.remove(key);
                break;
            }
        }
    }
}

QString PreviewWindowController::infoLineText(const QString &archiveSizeText, int fileCount,
                                              int folderCount, int hiddenCount,
                                              BrowserState::SelectionMap &selection)
{
    QString text;
    // Picks the sentence by counts. No files gives the folders-only text, even when there are 0
    // folders; files and folders give the combined text; otherwise the files-only text. Example: 3
    // files, 0 folders, 2 hidden gives the files text, then ", including 2 system hidden files".
    if (fileCount == 0)
        text = cocoaFormat(tr("Aichive size: %@,a total of %d folders"),
                           {archiveSizeText, QString::number(folderCount)});
    else if (folderCount != 0)
        text = cocoaFormat(
            tr("Aichive size: %@,a total of %d files and %d folders"),
            {archiveSizeText, QString::number(fileCount), QString::number(folderCount)});
    else
        text = cocoaFormat(tr("Aichive size: %@,a total of %d files"),
                           {archiveSizeText, QString::number(fileCount)});
    if (hiddenCount > 0)
        text += QStringLiteral(", ") +
                cocoaFormat(tr("including %d system hidden files"), {QString::number(hiddenCount)});
    // This changes the caller's map. Called with the state's selection, it drops folders whose
    // contents are also selected, and later extracts and deletes act on the trimmed map.
    normalizeSelection(selection);
    if (!selection.isEmpty()) {
        int files = 0;
        int folders = 0;
        for (const auto &entry : std::as_const(selection))
            ++(entry.isDir ? folders : files);
        text += QStringLiteral(" | ");
        // Example: "/d" and "/d/a.txt" selected: "/d" is dropped above, so only "Selected 1 files"
        // is shown.
        if (files > 0 && folders > 0)
            text += cocoaFormat(tr("Selected %d files and %d folders"),
                                {QString::number(files), QString::number(folders)});
        else if (files > 0)
            text += cocoaFormat(tr("Selected %d files"), {QString::number(files)});
        else
            text += cocoaFormat(tr("Selected %d folders"), {QString::number(folders)});
    }
    return text;
}

void PreviewWindowController::refreshArchiveAndSelectedFilesInfromation()
{
    m_ui->textFieldOfCompressedPackageInfo->setText(
        infoLineText(m_state.archiveSizeText, m_state.fileCount, m_state.folderCount,
                     int(m_state.hiddenFiles.size()), m_state.selection));
}

// ---------------------------------------------------------------- indicator

void PreviewWindowController::startIndicator()
{
    m_ui->indicator->show();
}

void PreviewWindowController::stopIndicator()
{
    m_ui->indicator->hide();
}

// ------------------------------------------------------------------ closing

void PreviewWindowController::windowWillClose()
{
    // The listing is freed on close, while the controller and window stay for the next preview.
    resetOutlineview();
    if (m_quickView) {
        // The pane is deleted; openWindowOfPreview makes a new one.
        delete m_quickView;
        m_quickView = nullptr;
    }
    if (m_quickLookPanel)
        m_quickLookPanel->close();
    m_ui->textFieldOfCompressedPackageInfo->clear();
}

void PreviewWindowController::windowDidResize()
{
    // A resize forgets that the pane was closed by dragging the splitter.
    m_collapsedByDrag = false;
}

// -------------------------------------------------------- completion handler

void PreviewWindowController::executeCommandLineFinished()
{
    // Each end of an external command is handled in this order: an end awaited by a drag
    // extraction, then an edit that needs the archive re-opened, then a single-entry extraction.
    if (m_dragExtractionsPending > 0) {
        // The drag in progress waits for this end itself.
        --m_dragExtractionsPending;
        return;
    }
    // After add, delete or clean, the archive is opened again; its new attributes give a new
    // temporary folder, into which previewCompressedFile renames the old one.
    if (m_state.pendingEdit) {
        m_state.hiddenFiles.clear();
        m_state.selection.clear();
        previewCompressedFile(m_state.archivePath);
        return;
    }
    if (m_state.singleFileIsExtracting) {
        m_state.singleFileIsExtracting = false;
        const QString path = copyPathFor(m_state.singleExtractFile);
        // The copy is listed as a nested archive when its suffix is openable (exact match), and
        // shown in the pane otherwise; nothing is shown when the copy is missing.
        if (QFileInfo(path).isFile()) {
            if (openableArchiveExtensions().contains(QFileInfo(path).suffix()))
                refreshTempAchiveInfo(path);
            else
                previewFile(path);
        }
        emit singleExtractionHandled();
    }
    // The indicator stops after every end that reaches this point.
    if (isIndicatorRunning())
        stopIndicator();
}

QString PreviewWindowController::copyPathFor(const QString &key) const
{
    // mid(1) drops the key's leading "/", since the folder ends in one. Example: folder
    // "<root>/<digest>/" and key "/docs/a.txt" give "<root>/<digest>/docs/a.txt".
    return m_state.browserTemporaryFolder + key.mid(1);
}

// ------------------------------------------------------------------ actions

void PreviewWindowController::extractSelectedFiles()
{
    m_deps.openPanel(m_window, false, [this](const QList<QUrl> &urls) {
        if (urls.isEmpty())
            return;
        // A chosen file stands for the folder it lies in.
        QString destination = urls.first().toLocalFile();
        if (!QFileInfo(destination).isDir())
            destination = QFileInfo(destination).absolutePath();
        // Queued, so the extraction starts after the panel's callback has returned.
        QMetaObject::invokeMethod(
            this,
            [this, destination] {
                startIndicator();
                // Uses the selection as normalizeSelection left it.
                extractFiles(m_state.selection.keys(), destination);
            },
            Qt::QueuedConnection);
    });
}

void PreviewWindowController::extractFiles(const QStringList &keys, const QString &destination)
{
    // Extraction goes to a staging folder ".VexnaTemp" inside the destination; any staging folder
    // already there is removed first.
    const QString staging = destination + QStringLiteral("/.VexnaTemp");
    QStringList archives;
    // Collects each source archive once, in the order the keys name them.
    for (const QString &key : keys) {
        const auto it = m_state.browserListing.constFind(key);
        if (it != m_state.browserListing.cend() && !archives.contains(it->pathOfCompressionFile))
            archives.append(it->pathOfCompressionFile);
    }
    // Keys unknown to the listing are skipped; with none left, the indicator stops and nothing
    // runs.
    if (keys.isEmpty() || archives.isEmpty()) {
        stopIndicator();
        return;
    }
    // One extraction takes entries from one archive only. Entries from the outer archive and a
    // nested one together get the reminder instead, and nothing is extracted.
    if (archives.size() == 1) {
        removeItemIfExists(staging);
        if (m_deps.extrectFiles)
            m_deps.extrectFiles(keys, archives.first(), staging);
        return;
    }
    m_deps.warmReminder(m_window);
    stopIndicator();
}

void PreviewWindowController::extractAll()
{
    Settings &shared = *m_deps.sharedSettings;
    // The path goes through shared settings. The notification is posted at 100 ms; at 500 ms the
    // key is removed and the window closes, so the key exists only between the two timers.
    shared.setValue(SharedKeys::zipFileNameFromPreview, m_state.archivePath);
    shared.synchronize();
    QTimer::singleShot(100, this, [this] { m_deps.postExtractAllFromPreview(); });
    QTimer::singleShot(500, this, [this] {
        m_deps.sharedSettings->removeObjectForKey(SharedKeys::zipFileNameFromPreview);
        m_deps.sharedSettings->synchronize();
        m_window->close();
    });
}

void PreviewWindowController::addFileToArchive()
{
    // Several files may be chosen; pendingEdit is set before the add, so the command's end opens
    // the archive again.
    m_deps.openPanel(m_window, true, [this](const QList<QUrl> &urls) {
        if (urls.isEmpty())
            return;
        startIndicator();
        m_state.pendingEdit = true;
        if (m_deps.addFiles)
            m_deps.addFiles(urls, QString(), m_state.archivePath);
    });
}

QStringList PreviewWindowController::arrOfCanDeletedItem() const
{
    QStringList keys;
    // Keys of selected entries that can be deleted, in the map's order.
    for (auto it = m_state.selection.cbegin(); it != m_state.selection.cend(); ++it)
        if (it->isCanDelete)
            keys.append(it.key());
    return keys;
}

void PreviewWindowController::deleteSelectedFiles()
{
    // With nothing deletable, nothing happens and the indicator stays off.
    const QStringList keys = arrOfCanDeletedItem();
    if (keys.isEmpty())
        return;
    startIndicator();
    m_state.pendingEdit = true;
    if (m_deps.deleteFiles)
        m_deps.deleteFiles(keys, m_state.archivePath);
}

void PreviewWindowController::cleanSystemHiddenFiles()
{
    if (m_state.hiddenFiles.isEmpty())
        return;
    startIndicator();
    m_state.pendingEdit = true;
    // All collected hidden entries are deleted in one command.
    if (m_deps.deleteFiles)
        m_deps.deleteFiles(m_state.hiddenFiles, m_state.archivePath);
}

// Drops may land on the root (no item, or a key the listing lacks) or on a folder of the outer
// archive, and only when childIndex is not -1. Any other target sets dropRefused, which blocks
// hover expansion until the next left press.
bool PreviewWindowController::validateDrop(FileSystemItem *item, int childIndex)
{
    m_state.dropRefused = false;
    if (!m_state.editable)
        return false;
    const auto it =
        item ? m_state.browserListing.constFind(item->fullPath()) : m_state.browserListing.cend();
    if (it == m_state.browserListing.cend())
        return childIndex != -1;
    if (it->isDir && !m_state.isInsideTemporaryFolder(it->pathOfCompressionFile))
        return childIndex != -1;
    m_state.dropRefused = true;
    return false;
}

bool PreviewWindowController::acceptDrop(const QList<QUrl> &urls, FileSystemItem *item, int)
{
    // An empty subPath adds at the archive's root; a folder row adds under its path.
    QString subPath;
    if (item) {
        const auto it = m_state.browserListing.constFind(item->fullPath());
        // The same rule as validateDrop: only folders of the outer archive accept files.
        if (it == m_state.browserListing.cend() || !it->isDir ||
            m_state.isInsideTemporaryFolder(it->pathOfCompressionFile))
            return false;
        subPath = item->fullPath();
    }
    QList<QUrl> files;
    // Only local files are added; other URLs are dropped without notice, and true is returned even
    // when nothing is added.
    for (const QUrl &url : urls)
        if (url.isLocalFile())
            files.append(url);
    if (!files.isEmpty()) {
        startIndicator();
        m_state.pendingEdit = true;
        // Queued, so the add starts after the drop event has finished.
        QMetaObject::invokeMethod(
            this,
            [this, files, subPath] {
                if (m_deps.addFiles)
                    m_deps.addFiles(files, subPath, m_state.archivePath);
            },
            Qt::QueuedConnection);
    }
    return true;
}

// Extracts each dragged entry whose copy is missing or empty, one at a time, and returns the URLs
// of the copies that exist afterwards; folders are always extracted.
QList<QUrl> PreviewWindowController::extractForDrag(const QStringList &keys)
{
    QList<QUrl> urls;
    if (!m_deps.extrectFiles)
        return urls;
    startIndicator();
    for (const QString &key : keys) {
        const auto it = m_state.browserListing.constFind(key);
        if (it == m_state.browserListing.cend())
            continue;
        const QString copy = copyPathFor(key);
        const QFileInfo info(copy);
        const bool present = !it->isDir && info.isFile() && info.size() > 0;
        if (!present) {
            // Each entry is extracted on its own: the runner takes one entry
            // at a time out of a nested archive into the temporary folder.
            QEventLoop loop;
            auto connection = connect(m_deps.commandLineNotifier,
                                      SIGNAL(ExecuteCommandLineFinished()), &loop, SLOT(quit()));
            // The counter goes up before the call, so executeCommandLineFinished consumes this end
            // instead of treating it as a preview. If the end arrives during the call, the counter
            // is already back down and the wait is skipped.
            const int pending = ++m_dragExtractionsPending;
            m_deps.extrectFiles({key}, it->pathOfCompressionFile, m_state.browserTemporaryFolder);
            // The library path ends before returning; the 7-Zip path later.
            if (m_dragExtractionsPending == pending)
                loop.exec();
            // The connection is dropped, so later ends do not reach a loop that is gone.
            disconnect(connection);
        }
        if (QFileInfo::exists(copy))
            urls.append(QUrl::fromLocalFile(copy));
    }
    stopIndicator();
    return urls;
}

QMimeData *PreviewWindowController::writeItems(const QList<FileSystemItem *> &items)
{
    QStringList keys;
    for (FileSystemItem *item : items)
        keys.append(item->fullPath());
    const QList<QUrl> urls = extractForDrag(keys);
    if (urls.isEmpty())
        return nullptr;
    auto *data = new QMimeData;
    data->setUrls(urls);
    // Marks the drag as the tree's own: dropping it back onto the tree must
    // not add the extracted copies to the archive.
    data->setData(QString::fromLatin1(ArchiveTreeModel::ownDragFormat), QByteArray("1"));
    return data;
}

// ------------------------------------------------------------- preview pane

void PreviewWindowController::addPreviewView()
{
    // Replaces any earlier pane with a fresh one at the top of the right pane's layout, which must
    // be a QVBoxLayout, with stretch 1.
    delete m_quickView;
    m_quickView = new PreviewView(m_ui->rightViewOfSplitView);
    auto *layout = static_cast<QVBoxLayout *>(m_ui->rightViewOfSplitView->layout());
    layout->insertWidget(0, m_quickView, 1);
}

bool PreviewWindowController::isPreviewPaneShown() const
{
    return toggleState() == 0;
}

int PreviewWindowController::toggleState() const
{
    // A checked button means the pane is hidden: 1 hidden, 0 shown.
    return m_ui->buttonOfToggleSplitView->isChecked() ? 1 : 0;
}

void PreviewWindowController::setToggleState(int state)
{
    m_ui->buttonOfToggleSplitView->setChecked(state != 0);
}

void PreviewWindowController::checkFileToPreview()
{
    if (!m_quickView)
        return;
    const QModelIndexList rows = m_ui->outlineView->selectionModel()->selectedRows(0);
    // With a single selected row, a row with children shows the hint. A name starting with "."
    // shows the drawn picture. A non-empty existing copy is previewed directly; otherwise the
    // entry is extracted and previewed when the command ends.
    if (rows.size() == 1) {
        FileSystemItem *item = m_model->itemForIndex(rows.first());
        const QString key = item->fullPath();
        if (m_model->hasChildren(rows.first())) {
            m_quickView->hide();
            m_ui->quicklookButton->hide();
            m_ui->textFieldOfSelectOneFile->show();
            return;
        }
        m_ui->textFieldOfSelectOneFile->hide();
        const QString copy = copyPathFor(key);
        const QFileInfo info(copy);
        if (item->displayName().startsWith(QLatin1Char('.'))) {
            previewFile(unreadableFileImage());
        } else if (info.isFile() && info.size() > 0) {
            previewFile(copy);
        } else {
            extractSingleFileForPreview(key);
        }
        return;
    }
    // Zero or several selected rows show the hint instead of a preview.
    m_quickView->hide();
    m_ui->quicklookButton->hide();
    m_ui->textFieldOfSelectOneFile->show();
}

QString PreviewWindowController::unreadableFileImage() const
{
    // The picture shown for hidden system files, drawn once into our own
    // temporary folder so that the preview can open it like any file.
    const QString path = ensureTemporaryRoot() + QStringLiteral("unreadablefile.png");
    // Drawn once per temporary root; later calls reuse the file.
    if (!QFileInfo::exists(path)) {
        QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(120, 120, 120), 6));
        painter.setBrush(QColor(235, 235, 235));
        painter.drawRoundedRect(QRectF(48, 24, 160, 208), 14, 14);
        painter.setPen(QPen(QColor(200, 60, 60), 14, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(90, 90), QPointF(166, 166));
        painter.drawLine(QPointF(166, 90), QPointF(90, 166));
        painter.end();
        image.save(path);
    }
    return path;
}

void PreviewWindowController::extractSingleFileForPreview(const QString &key)
{
    m_state.singleExtractFile = key;
    m_state.singleFileIsExtracting = true;
    const auto it = m_state.browserListing.constFind(key);
    if (it == m_state.browserListing.cend())
        return;
    // The indicator shows only for entries larger than indicatorSizeThreshold; smaller ones are
    // extracted without it.
    if (it->size > indicatorSizeThreshold)
        startIndicator();
    if (m_deps.extrectFiles)
        m_deps.extrectFiles({key}, it->pathOfCompressionFile, m_state.browserTemporaryFolder);
}

void PreviewWindowController::previewFile(const QString &path)
{
    // Nothing changes for an empty path or when no pane exists.
    if (path.isEmpty() || !m_quickView)
        return;
    // The path is remembered for the Quick Look button.
    m_quickLookPath = path;
    m_quickView->show();
    m_ui->quicklookButton->show();
    m_ui->textFieldOfSelectOneFile->hide();
    m_quickView->setPreviewItem(QUrl::fromLocalFile(path));
}

void PreviewWindowController::toggleRightSubView()
{
    QSplitter *split = m_ui->splitView;
    const int total = split->width();
    // Runs after the button's check state has flipped. Checked hides the pane and gives all the
    // width to the tree; unchecked restores the pane at minimumPaneWidth and refreshes its
    // preview.
    if (toggleState() != 0) {
        m_collapsedByDrag = false;
        m_ui->quicklookButton->hide();
        if (m_quickView)
            m_quickView->hide();
        split->setSizes({total, 0});
        return;
    }
    if (m_collapsedByDrag) {
        m_collapsedByDrag = false;
    }
    split->setSizes({total - minimumPaneWidth, minimumPaneWidth});
    if (m_quickView)
        m_quickView->show();
    checkFileToPreview();
}

void PreviewWindowController::mainSplitViewWillResizeSubviewsHandler()
{
    // Keeps the toggle button in step with the splitter. Dragging the pane to 0 checks the button;
    // dragging it back open to at least minimumPaneWidth unchecks it and refreshes the preview.
    const int paneWidth = m_ui->splitView->sizes().value(1);
    if (paneWidth == 0 && toggleState() == 0) {
        setToggleState(1);
        if (m_quickView)
            m_quickView->hide();
        // Cleared again by a window resize or by the toggle button.
        m_collapsedByDrag = true;
        m_ui->quicklookButton->hide();
    } else if (paneWidth >= minimumPaneWidth && toggleState() == 1) {
        m_collapsedByDrag = false;
        if (m_quickView)
            m_quickView->show();
        checkFileToPreview();
        setToggleState(0);
    }
}

void PreviewWindowController::doubleClickToQuicklook()
{
    FileSystemItem *item = singleSelectedItem();
    if (!item)
        return;
    const QString key = item->fullPath();
    // The path is set before the checks, so the Quick Look button uses it even when this double
    // click opens nothing.
    m_quickLookPath = copyPathFor(key);
    const auto it = m_state.browserListing.constFind(key);
    // Folders and openable archives are not opened here; a file opens only once its copy exists.
    if (it == m_state.browserListing.cend() || it->isDir || it->isCanOpenCompressionPackage)
        return;
    if (QFileInfo::exists(m_quickLookPath))
        quickLookFile();
}

void PreviewWindowController::quickLookFile()
{
    // Works as a toggle: a visible panel is closed.
    if (m_quickLookPanel && m_quickLookPanel->isVisible()) {
        m_quickLookPanel->close();
        return;
    }
    if (!m_quickLookPanel)
        m_quickLookPanel = new QuickLookPanel(m_ui->outlineView, m_window);
    m_quickLookPanel->show();
    m_quickLookPanel->raise();
    m_quickLookPanel->activateWindow();
    m_quickLookPanel->reloadData(QUrl::fromLocalFile(m_quickLookPath));
}
