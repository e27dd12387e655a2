#pragma once

#include "browser/BrowserState.h"
#include "browser/ListingLookupOfListing.h"
#include "browser/QuickLookPanel.h"
#include "platform/PreviewView.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

class ArchiveTreeModel;
class Compression;
class Decompression;
class FileSystemItem;
class GetAllFilesInfoInArchive;
class MyOutlineView;
class QMimeData;
class QModelIndex;
class QWidget;
class Settings;
namespace Ui
{
class PreviewWindow;
}

// The archive browser window: one archive as a sortable, filterable tree
// with an info line, a preview pane and the actions on the archive. One
// controller for the application, created on the first preview and reused.
class PreviewWindowController : public QObject
{
    Q_OBJECT
public:
    // What the controller asks of the rest of the application. Every member
    // has a working default except the runners, which the application
    // delegate binds to its one Compression and Decompression.
    struct Dependencies {
        // The `vexna` 7-Zip program (listing).
        QString sevenZipProgram;
        // The shared settings domain ("preview", "zipFileNameFromPreview").
        Settings *sharedSettings = nullptr;
        // Where browser temporary folders are made; default: a folder of
        // this user's own inside the system temporary folder.
        QString temporaryRoot;
        // The application's runners. When given, the hooks below that are
        // left empty call them, after pointing them at this browser's
        // temporary folder and listing.
        Compression *compression = nullptr;
        Decompression *decompression = nullptr;
        // Selective extraction runner: keys, their archive, destination.
        std::function<void(const QStringList &, const QString &, const QString &)> extrectFiles;
        // 7-Zip runner: add (URLs, sub path "" or "/docs", archive), delete (keys, archive).
        std::function<void(const QList<QUrl> &, const QString &, const QString &)> addFiles;
        std::function<void(const QStringList &, const QString &)> deleteFiles;
        // The object whose ExecuteCommandLineFinished() signal ends every
        // runner request; default: CommandLineNotifier::instance().
        QObject *commandLineNotifier = nullptr;
        // Posts extractAllFromPreview; default: the session bus.
        std::function<void()> postExtractAllFromPreview;
        // openPrefswindow: on the application delegate.
        std::function<void()> openPrefswindow;
        // Folder chooser for extract and add (window, multiple, block);
        // default: NSPanels::openNSOpenPanelAtWindow.
        std::function<void(QWidget *, bool, std::function<void(const QList<QUrl> &)>)> openPanel;
        // The "Warm reminder" alert; default: a window-modal message box.
        std::function<void(QWidget *)> warmReminder;
        // Asked for access to a folder before the browser reads or writes
        // there; outside a sandbox it grants at once.
        std::function<bool(const QString &folder)> accessToFolder;
    };

    explicit PreviewWindowController(Dependencies dependencies, QObject *parent = nullptr);
    ~PreviewWindowController() override;

    // The application delegate's entry: opens the archive named under
    // "preview" of the shared domain (removing the key), creating the
    // controller into `holder` on first use.
    static void startPreview(std::unique_ptr<PreviewWindowController> &holder,
                             const Dependencies &dependencies);

    QWidget *window() const { return m_window; }
    BrowserState &state() { return m_state; }
    ArchiveTreeModel *model() const { return m_model; }
    MyOutlineView *outlineView() const;
    PreviewView *quickView() const { return m_quickView; }
    QuickLookPanel *quickLookPanel() const { return m_quickLookPanel; }
    GetAllFilesInfoInArchive &lister() { return *m_lister; }
    QString infoLine() const;
    bool isIndicatorRunning() const;
    bool isPreviewPaneShown() const;
    bool collapsedByDrag() const { return m_collapsedByDrag; }
    QString quickLookPath() const { return m_quickLookPath; }

    // Window life.
    void openWindowOfPreview();
    void previewCompressedFile(const QString &archivePath);
    void resetOutlineview();
    // Lists the archive and shows the tree (queued by previewCompressedFile).
    void listArchive();
    void reSortOrFilterToRefreshOutlineview(const QStringList &keys);
    void refreshArchiveAndSelectedFilesInfromation();
    void outlineViewSelectionDidChanged();
    void didClickFilter(const QString &identifier);
    void didClickTableColumn(int column);
    void startIndicator();
    void stopIndicator();
    void windowWillClose();
    void windowDidResize();

    // The archive fingerprint: 32 upper-case hexadecimal digits.
    static QString getMD5OfFileAttributes(const QString &path);
    // The stable text of a file's attributes that the fingerprint digests.
    static QString fileAttributesText(const QString &path);
    QString getFolderSize(const QString &folderKey) { return m_state.getFolderSize(folderKey); }

    // The info line's text for the counts and the selection map; the map is
    // normalised on the way.
    static QString infoLineText(const QString &archiveSizeText, int fileCount, int folderCount,
                                int hiddenCount, BrowserState::SelectionMap &selection);
    // Drops a selected folder when selected entries lie inside it.
    static void normalizeSelection(BrowserState::SelectionMap &selection);
    // Keys of the browser listing that match a filter identifier.
    QStringList filteredKeys(const QString &identifier);

    // Actions.
    void extractSelectedFiles();
    void extractAll();
    void addFileToArchive();
    void deleteSelectedFiles();
    void cleanSystemHiddenFiles();
    void extractFiles(const QStringList &keys, const QString &destination);
    QStringList arrOfCanDeletedItem() const;
    void refreshTempAchiveInfo(const QString &copyPath);
    // Drop target: validation (copy allowed?) and acceptance.
    bool validateDrop(FileSystemItem *item, int childIndex);
    bool acceptDrop(const QList<QUrl> &urls, FileSystemItem *item, int childIndex);
    // Drag source: extracts the entries into the browser temporary folder
    // and returns the file URLs of the copies (empty when that failed).
    QList<QUrl> extractForDrag(const QStringList &keys);
    // Expansion of a node (the tree's shouldExpandItem); false refuses.
    bool shouldExpandItem(FileSystemItem *item);
    void shouldCollapseItem(FileSystemItem *item);

    // Preview pane.
    void addPreviewView();
    void checkFileToPreview();
    void extractSingleFileForPreview(const QString &key);
    void previewFile(const QString &path);
    void toggleRightSubView();
    void mainSplitViewWillResizeSubviewsHandler();
    void doubleClickToQuicklook();
    void quickLookFile();

    // The pane width a person sees as collapsed; the pane keeps 300 when shown.
    static constexpr int minimumPaneWidth = 300;
    static constexpr quint64 indicatorSizeThreshold = 1000000;

public slots:
    // Handler of ExecuteCommandLineFinished.
    void executeCommandLineFinished();

signals:
    // After each listing step (tests and the benchmark wait on it).
    void treeShown();
    // After a single extraction was handled or a nested archive merged.
    void singleExtractionHandled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void windowDidLoad();
    void registerForNotifications();
    void updateButtons();
    QStringList selectedKeys() const;
    FileSystemItem *singleSelectedItem() const;
    void expandAfterRebuild(const QModelIndex &parent, int level);
    void onExpanded(const QModelIndex &index);
    void onCollapsed(const QModelIndex &index);
    QMimeData *writeItems(const QList<FileSystemItem *> &items);
    void setToggleState(int state);
    int toggleState() const;
    QString copyPathFor(const QString &key) const;
    QString ensureTemporaryRoot() const;
    QString unreadableFileImage() const;
    // Lists an archive while the window keeps painting: the indicator spins
    // through a long listing. Clicks and keys wait; what would start another
    // listing or close the window meanwhile runs once the listing ended.
    std::optional<ArchiveListing> listKeepingWindowAlive(const QString &archivePath,
                                                         const QString &parentDirectory);
    bool deferWhileListing(std::function<void()> action);
    void runDeferredActions();

    Dependencies m_deps;
    BrowserState m_state;
    ListingLookupOfListing m_listingLookup;
    QWidget *m_window = nullptr;
    std::unique_ptr<Ui::PreviewWindow> m_ui;
    ArchiveTreeModel *m_model = nullptr;
    std::unique_ptr<GetAllFilesInfoInArchive> m_lister;
    QPointer<PreviewView> m_quickView;
    QPointer<QuickLookPanel> m_quickLookPanel;
    QString m_quickLookPath;
    bool m_collapsedByDrag = false;
    bool m_rebuilding = false;
    // The expanded path list as a set, while a rebuild walks the rows.
    QSet<QString> m_expandedLookup;
    int m_dragExtractionsPending = 0;
    int m_listingDepth = 0;
    QList<std::function<void()>> m_afterListing;
    bool m_closing = false;
    int m_indicatorColumn = 0;
    bool m_indicatorAscending = true;
};
