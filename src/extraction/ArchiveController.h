#pragma once

#include "archive/ArchiveDelegate.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class ArchiveTaskViewInterface;
class DockTileInterface;
class ExtractionWorkspace;
class Settings;
class SimpleArchiveExtractor;

// What a job uses around it; tests pass their own.
struct ExtractionEnvironment {
    Settings *settings = nullptr;       // standard domain when null
    Settings *sharedSettings = nullptr; // shared domain when null
    ExtractionWorkspace *workspace = nullptr;
    QString sevenZipProgram; // Resources::sevenZipProgram() when empty
};

// One whole-archive extraction: set up on the main thread, extracted on a
// thread of its own into a temporary folder inside the destination, then
// moved into place on the main thread. Its end is reported exactly once,
// through the finish action, on the main thread.
class ArchiveController : public QObject, public ArchiveDelegate
{
    Q_OBJECT
public:
    using FinishAction = std::function<void(ArchiveController *)>;

    using Environment = ExtractionEnvironment;

    explicit ArchiveController(const QString &filename, Environment environment = {});
    ~ArchiveController() override;

    ArchiveTaskViewInterface *taskView() const { return m_view; }
    void setTaskView(ArchiveTaskViewInterface *view) { m_view = view; }
    DockTileInterface *dockTileView() const { return m_docktile; }
    void setDockTileView(DockTileInterface *docktile) { m_docktile = docktile; }
    QString destination() const { return m_destination; }
    void setDestination(const QString &destination) { m_destination = destination; }
    bool isCancelled() const { return m_cancelled; }
    void setIsCancelled(bool cancelled) { m_cancelled = cancelled; }

    // Access to a granted folder, held until the job is destroyed.
    void useSecurityScopedURL(const QUrl &url);
    QList<QUrl> securityScopedURLs() const { return m_scopedurls; }

    QString filename() const;
    // Every file of the archive, first volume first; empty before prepare.
    QStringList allFilenames() const;
    bool volumeScanningFailed() const;
    bool caresAboutPasswordEncoding() const;
    QString currentArchiveName() const;
    static QString localizedDescriptionOfError(int code);
    // An entry name as it reads in messages.
    QString stringForArchivePath(const ArchiveEntry &entry) const;
    QString tmpdest() const { return m_tmpdest; }
    quint32 selectedEncoding() const { return m_selected_encoding; }
    bool hadErrors() const { return m_haderrors; }
    // The result's path after success; empty when the result is not one item.
    QString resultPath() const { return m_resultPath; }

    // Opens the archive; may be called again after gaining access.
    void prepare();
    bool isPrepared() const { return bool(m_unarchiver); }
    void runWithFinishAction(FinishAction action);
    void decompressionNextZipFile();
    void archiveTaskViewCancelled();
    // Stops the extraction, wakes a question nobody will answer and waits
    // for the extraction thread to end (main thread; used at teardown).
    void cancelAndWait();

    static QString getNewDirNameIfExisted(const QString &path);
    void rememberTempDirectory(const QString &path);
    void forgetTempDirectory(const QString &path);
    static void clearGlobalPassword();
    static bool hasGlobalPassword();
    static quint32 globalPasswordEncoding();

    int folderCreationMode() const;
    bool copyArchiveDateToExtractedFolder() const;
    bool changeDateOfExtractedSingleItems() const;
    bool deleteArchive() const;
    bool openExtractedItem() const;
    void setFolderCreationMode(int mode) { m_foldermodeoverride = mode; }
    void setCopyArchiveDateToExtractedFolder(int value) { m_copydateoverride = value; }
    void setChangeDateOfExtractedSingleItems(int value) { m_changefilesoverride = value; }
    void setDeleteArchive(int value) { m_deletearchiveoverride = value; }
    void setOpenExctractedItem(int value) { m_openextractedoverride = value; }

    // Reads the settings the extraction thread needs; done when extraction
    // starts, so that the extraction thread never touches the settings store.
    void takeOptionsFromSettings();

    // Library callbacks, on the extraction thread.
    bool shouldStop() override;
    // An ICU converter name, or empty to stop (the job is then cancelled).
    QString encodingNameForUndecodableName(const UndecodableName &name) override;
    void passwordNeeded(ArchiveReader &reader) override;
    void progress(const ArchiveEntry &entry, qint64 entryBytesDone, qint64 entrySize,
                  qint64 totalDone, qint64 totalSize) override;
    bool entryResult(const ArchiveEntry &entry, const QString &path, int error,
                     const QString &detail) override;

private:
    struct Options {
        int folderMode = 1;
        bool copyDate = false;
        bool singleItemDate = false;
        quint32 filenameEncoding = 0;
        int threshold = 80;
    };

    void extract();
    void extractFinished();
    void extractFailed();
    void failOnMainThread();
    template <class F> void onMainThread(F &&function);

    Settings &m_settings;
    Settings &m_sharedSettings;
    ExtractionWorkspace &m_workspace;
    QString m_sevenZip;

    ArchiveTaskViewInterface *m_view = nullptr;
    DockTileInterface *m_docktile = nullptr;
    std::unique_ptr<SimpleArchiveExtractor> m_unarchiver;
    QString m_archivename;
    QString m_destination;
    QString m_tmpdest;
    QString m_resultPath;
    // Copied from the extractor when it is made, so that the main thread can
    // ask for them while the extraction thread uses the extractor.
    QString m_preparedFilename;
    QStringList m_preparedVolumes;
    bool m_preparedScanFailed = false;
    bool m_preparedCaresAboutEncoding = false;

    std::atomic<quint32> m_selected_encoding{0};
    FinishAction m_finishAction;
    bool m_finished = false;
    int m_foldermodeoverride = -1;
    int m_copydateoverride = -1;
    int m_changefilesoverride = -1;
    int m_deletearchiveoverride = -1;
    int m_openextractedoverride = -1;
    std::atomic<bool> m_cancelled{false};
    bool m_ignoreall = false;
    std::atomic<bool> m_haderrors{false};
    QList<QUrl> m_scopedurls;
    Options m_options;
    std::thread m_thread;
};
