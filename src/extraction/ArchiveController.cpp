/*
 * Runs one archive extraction. The main thread prepares the extractor and copies the options, a
 * std::thread runs extract() with this object as the library's delegate, and the outcome is posted
 * back to the main thread as extractFinished or extractFailed. Delegate callbacks on the
 * extraction thread block on the task view for passwords, encodings and error answers. They share
 * m_cancelled, m_selected_encoding and m_haderrors with the main thread as atomics. A temporary
 * folder inside the destination is listed in the settings before the thread starts and unlisted at
 * the end, and a process-wide password can carry over between jobs.
 */
#include "extraction/ArchiveController.h"

#include "archive/ArchiveEncodings.h"
#include "archive/ArchiveError.h"
#include "archive/ArchivePaths.h"
#include "archive/SimpleArchiveExtractor.h"
#include "archive/UndecodableName.h"
#include "channel/SharedKeys.h"
#include "core/SharedHelpers.h"
#include "extraction/ArchiveTaskViewInterface.h"
#include "extraction/DockTileInterface.h"
#include "extraction/EncodingTable.h"
#include "extraction/ExtractionWorkspace.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/Workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <mutex>

namespace
{

// Settings key for the list of temporary folders in use. rememberTempDirectory appends to it and
// forgetTempDirectory removes from it.
const QString orphanedKey = QStringLiteral("orphanedTempDirectories");

// The password the user asked to use for every archive of this run.
struct GlobalPassword {
    // Guards the three fields below, since passwordNeeded runs on each job's own extraction thread
    // and several jobs may read or fill the password at once.
    std::mutex mutex;
    bool set = false;
    QString password;
    // Encoding number for the password bytes, 0 when none applies. It is turned into a converter
    // name with EncodingTable::converterName when applied.
    quint32 encoding = 0;
};
GlobalPassword &globalPassword()
{
    // A function-local static, built on first use and shared by every controller in the process.
    static GlobalPassword instance;
    return instance;
}

// Process-wide, so each job started in this process gets a distinct .VexnaTempN name even when
// several jobs share one destination.
std::atomic<unsigned> tempFolderCounter{0};

// Cuts at the last dot only when that dot lies after the first character of the last component.
// "/a/b.zip" gives "/a/b", while "/a/.hidden" and "/a.d/file" come back unchanged.
QString withoutExtension(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > slash + 1 ? path.left(dot) : path;
}

// Uses the same dot rule as withoutExtension. "x/Tool.app" gives "app", and a name with no dot or
// only a leading dot gives an empty string.
QString extensionOf(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > slash + 1 ? path.mid(dot + 1) : QString();
}

QString lastComponent(const QString &path)
{
    return QFileInfo(path).fileName();
}

// Installs the number-to-name function once per process, however many controllers are built.
// std::call_once also makes this race-free.
void registerEncodingNumbers()
{
    static std::once_flag once;
    std::call_once(
        once, [] { ArchiveEncodings::setNumberToNameFunction(&EncodingTable::converterName); });
}

} // namespace

// Each null pointer or empty path in the environment falls back to the standard object. The
// settings and workspace are held by reference, so they must outlive the controller.
ArchiveController::ArchiveController(const QString &filename, Environment environment)
    : m_settings(environment.settings ? *environment.settings : Settings::standard()),
      m_sharedSettings(environment.sharedSettings ? *environment.sharedSettings
                                                  : SharedSettings::shared()),
      m_workspace(environment.workspace ? *environment.workspace : ExtractionWorkspace::standard()),
      m_sevenZip(environment.sevenZipProgram.isEmpty() ? Resources::sevenZipProgram()
                                                       : environment.sevenZipProgram),
      m_archivename(filename)
{
    registerEncodingNumbers();
}

ArchiveController::~ArchiveController()
{
    // Torn down while extracting (the application quits).
    cancelAndWait();
}

void ArchiveController::cancelAndWait()
{
    if (!m_thread.joinable())
        return;
    // Setting the flag first makes shouldStop and entryResult end the library's work.
    // cancelPendingResponse wakes the thread if it is blocked in a prompt, so join can return.
    m_cancelled = true;
    if (m_view)
        m_view->cancelPendingResponse();
    m_thread.join();
    // The posted extractFinished or extractFailed has not run yet, so the job is cleaned up here
    // as a failure. The finish action is not run on this path, and setting m_finished keeps a
    // later posted call from running it.
    if (!m_finished) {
        // Its end will not be reported: clean up as a failed job would.
        m_finished = true;
        if (!m_tmpdest.isEmpty())
            ArchivePaths::remove(m_tmpdest);
        forgetTempDirectory(m_tmpdest);
    }
}

template <class F> void ArchiveController::onMainThread(F &&function)
{
    // Queues the function on this object's thread; it runs after the caller returns. This is how
    // the extraction thread hands its outcome to the main thread.
    QMetaObject::invokeMethod(this, std::forward<F>(function), Qt::QueuedConnection);
}

void ArchiveController::useSecurityScopedURL(const QUrl &url)
{
    // Outside a sandbox there is no access to start; the reference is kept
    // so the grant stays with the job for its whole life.
    m_scopedurls.append(url);
}

QString ArchiveController::filename() const
{
    // After a successful prepare the name comes from the copy taken there, never from the
    // extractor, so the main thread can ask while the extraction thread works.
    return m_unarchiver ? m_preparedFilename : m_archivename;
}

QStringList ArchiveController::allFilenames() const
{
    return m_unarchiver ? m_preparedVolumes : QStringList();
}

bool ArchiveController::volumeScanningFailed() const
{
    return m_unarchiver && m_preparedScanFailed;
}

bool ArchiveController::caresAboutPasswordEncoding() const
{
    return m_unarchiver && m_preparedCaresAboutEncoding;
}

QString ArchiveController::currentArchiveName() const
{
    if (m_unarchiver) {
        // While the reader is on a volume, that volume's name is used; otherwise only the last
        // component of the archive path is.
        const QString current = m_unarchiver->reader().currentFilename();
        if (!current.isEmpty())
            return current;
    }
    return lastComponent(filename());
}

QString ArchiveController::localizedDescriptionOfError(int code)
{
    return ArchiveError::description(code);
}

QString ArchiveController::stringForArchivePath(const ArchiveEntry &entry) const
{
    if (!entry.nameWasUndecodable)
        return entry.name;
    // An undecodable name is decoded again from its raw bytes, with the configured filename
    // encoding first and else the encoding the user picked in this run. If neither is set or
    // decoding fails, the library's own name is shown.
    quint32 encoding = m_options.filenameEncoding;
    if (encoding == 0)
        encoding = m_selected_encoding;
    if (encoding != 0) {
        if (const auto text = EncodingTable::decode(entry.rawName, encoding))
            return *text;
    }
    return entry.name;
}

void ArchiveController::prepare()
{
    int error = 0;
    // On failure m_unarchiver is null, so isPrepared returns false and extract later shows the
    // open error. Calling again replaces the extractor.
    m_unarchiver = SimpleArchiveExtractor::create(m_archivename, m_sevenZip, &error);
    if (!m_unarchiver)
        return;
    ArchiveReader &reader = m_unarchiver->reader();
    // These copies are what filename, allFilenames, volumeScanningFailed and
    // caresAboutPasswordEncoding return.
    m_preparedFilename = reader.filename();
    m_preparedVolumes = reader.volumes();
    m_preparedScanFailed = reader.volumeScanningFailed();
    m_preparedCaresAboutEncoding = reader.caresAboutPasswordEncoding();
}

int ArchiveController::folderCreationMode() const
{
    // A non-negative override wins over the stored setting. Only 2 and 3 are kept, and any other
    // value, such as 0 or 5, becomes 1. In extract, 3 writes straight into the destination, 2
    // keeps the enclosing folder, and 1 leaves it out for a single item.
    const qint64 mode =
        m_foldermodeoverride >= 0 ? m_foldermodeoverride : m_settings.integerForKey("createFolder");
    return mode == 2 || mode == 3 ? int(mode) : 1;
}

bool ArchiveController::copyArchiveDateToExtractedFolder() const
{
    // -1 means no override. Any other value is read as a bool, with 0 meaning false; the same
    // holds for the override fields below.
    if (m_copydateoverride >= 0)
        return m_copydateoverride != 0;
    // Only the stored value 2 turns the date copy on.
    return m_settings.integerForKey(QStringLiteral("folderModifiedDate")) == 2;
}

bool ArchiveController::changeDateOfExtractedSingleItems() const
{
    if (m_changefilesoverride >= 0)
        return m_changefilesoverride != 0;
    return m_settings.boolForKey(QStringLiteral("changeDateOfFiles"));
}

bool ArchiveController::deleteArchive() const
{
    if (m_deletearchiveoverride >= 0)
        return m_deletearchiveoverride != 0;
    return m_settings.boolForKey(QStringLiteral("deleteExtractedArchive"));
}

bool ArchiveController::openExtractedItem() const
{
    if (m_openextractedoverride >= 0)
        return m_openextractedoverride != 0;
    return m_settings.boolForKey(QStringLiteral("openExtractedFolder"));
}

QString ArchiveController::getNewDirNameIfExisted(const QString &path)
{
    // Appends " 2", " 3", and so on until nothing exists at the path. If "Foo" and "Foo 2" exist,
    // "Foo 3" is returned.
    if (!Workspace::itemExists(path))
        return path;
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 %2").arg(path).arg(n);
        if (!Workspace::itemExists(candidate))
            return candidate;
    }
}

void ArchiveController::rememberTempDirectory(const QString &path)
{
    // The stored list is read, changed and written back, then synchronize runs so the entry
    // reaches storage before any extraction writes. An already listed path is appended again.
    QStringList list = m_settings.stringArrayForKey(orphanedKey);
    list.append(path);
    m_settings.setValue(orphanedKey, list);
    m_settings.synchronize();
}

void ArchiveController::forgetTempDirectory(const QString &path)
{
    QStringList list = m_settings.stringArrayForKey(orphanedKey);
    // removeAll drops every copy of the path. Forgetting an unlisted or empty path only rewrites
    // the list.
    list.removeAll(path);
    m_settings.setValue(orphanedKey, list);
    m_settings.synchronize();
}

void ArchiveController::clearGlobalPassword()
{
    GlobalPassword &global = globalPassword();
    // Static and process-wide: clearing it affects every job that asks for a password after this
    // call.
    std::lock_guard lock(global.mutex);
    global.set = false;
    global.password.clear();
    global.encoding = 0;
}

bool ArchiveController::hasGlobalPassword()
{
    GlobalPassword &global = globalPassword();
    std::lock_guard lock(global.mutex);
    return global.set;
}

quint32 ArchiveController::globalPasswordEncoding()
{
    GlobalPassword &global = globalPassword();
    std::lock_guard lock(global.mutex);
    return global.encoding;
}

void ArchiveController::decompressionNextZipFile()
{
    if (m_view)
        m_view->decompressionNextZipFile();
}

void ArchiveController::archiveTaskViewCancelled()
{
    // Called through the view's cancel action. The extraction thread sees the flag through
    // shouldStop and the checks in extract and entryResult.
    m_cancelled = true;
}

void ArchiveController::runWithFinishAction(FinishAction action)
{
    m_finishAction = std::move(action);
    // The view's cancel button will reach archiveTaskViewCancelled through this action.
    if (m_view)
        m_view->setCancelAction([this] { archiveTaskViewCancelled(); });
    // The counter is post-incremented, so the first job of a process gets ".VexnaTemp0" inside its
    // destination and the next gets ".VexnaTemp1". The destination must be set before this call.
    m_tmpdest =
        QDir(m_destination).filePath(QStringLiteral(".VexnaTemp%1").arg(tempFolderCounter++));
    takeOptionsFromSettings();
    // Listed before the thread starts, so that a process killed at any
    // point of the extraction leaves it to be cleaned at the next start (a
    // listing posted from the thread could come after the first writes).
    rememberTempDirectory(m_tmpdest);
    // Starting the thread last makes every member set above visible to it, because constructing a
    // std::thread happens-before the thread's function begins.
    m_thread = std::thread([this] { extract(); });
}

void ArchiveController::takeOptionsFromSettings()
{
    m_options.folderMode = folderCreationMode();
    m_options.copyDate = copyArchiveDateToExtractedFolder();
    m_options.singleItemDate = changeDateOfExtractedSingleItems();
    m_options.filenameEncoding =
        quint32(m_settings.integerForKey(QStringLiteral("filenameEncoding")));
    // The threshold is compared with UndecodableName::confidence in
    // encodingNameForUndecodableName; 0 in filenameEncoding means no configured encoding.
    m_options.threshold = int(m_settings.integerForKey(QStringLiteral("autoDetectionThreshold")));
}

void ArchiveController::failOnMainThread()
{
    onMainThread([this] { extractFailed(); });
}

void ArchiveController::extract()
{
    if (!m_unarchiver) {
        // A missing extractor is shown to the user before the failure is posted.
        if (m_view)
            m_view->displayOpenError(
                tr("The contents of the file \"%1\" can not be extracted with this program.")
                    .arg(lastComponent(filename())));
        failOnMainThread();
        return;
    }
    // These values are read from m_options, which was filled on the main thread before this thread
    // started.
    const int mode = m_options.folderMode;
    const bool copyDate = m_options.copyDate;
    const bool singleDate = m_options.singleItemDate;

    SimpleArchiveExtractor &unarchiver = *m_unarchiver;
    unarchiver.setDelegate(this);
    unarchiver.setPropagatesMetadata(true);
    unarchiver.setRenamesOnConflict(true);
    // With copyDate alone the enclosing folder gets the archive's date. With singleDate as well, a
    // single item gets the archive's date, and singleDate without copyDate gives it the current
    // date instead.
    unarchiver.setEnclosingFolderGetsArchiveDate(copyDate);
    unarchiver.setSingleItemGetsArchiveDate(copyDate && singleDate);
    unarchiver.setSingleItemGetsCurrentDate(!copyDate && singleDate);

    int result = unarchiver.parse();
    // Break, or a cancel during parsing, ends the job quietly with no message.
    if (result == ArchiveError::Break || m_cancelled) {
        failOnMainThread();
        return;
    }
    if (result != ArchiveError::NoError) {
        // Any other parse error is shown. Going on needs a view that answers continue; the run is
        // then marked as having errors, which later keeps the archive from being deleted. The
        // answer may also set m_ignoreall.
        const bool goOn =
            m_view && m_view->displayError(
                          tr("There was a problem while reading the contents of "
                             "the file \"%1\": %2")
                              .arg(currentArchiveName(), localizedDescriptionOfError(result)),
                          &m_ignoreall);
        if (!goOn) {
            failOnMainThread();
            return;
        }
        m_haderrors = true;
    }

    // The temporary folder is listed (by runWithFinishAction) before
    // anything is written. Extracting straight into the destination, the
    // library works in it too, so a killed run leaves nothing unlisted.
    if (mode == 3) {
        // In mode 3 output goes straight into the destination, with the temporary folder as the
        // library's staging area and no enclosing folder. Modes 1 and 2 extract into the temporary
        // folder, and mode 1 leaves out the enclosing folder for a single item.
        unarchiver.setDestination(m_destination);
        unarchiver.setStagingFolder(m_tmpdest);
        unarchiver.setEnclosingFolderName(std::nullopt);
    } else {
        unarchiver.setDestination(m_tmpdest);
        unarchiver.setStagingFolder(QString());
        unarchiver.setLeavesOutEnclosingFolderForSingleItem(mode != 2);
    }

    result = unarchiver.unarchive();
    // Only an error-free, uncancelled run reports success.
    if (result == ArchiveError::NoError && !m_cancelled) {
        onMainThread([this] { extractFinished(); });
        return;
    }
    // A cancel or Break fails with no message. Other errors are shown with the reader's detail
    // appended, as "description (detail)".
    if (result != ArchiveError::Break && result != ArchiveError::NoError && !m_cancelled) {
        QString description = localizedDescriptionOfError(result);
        const QString detail = unarchiver.reader().lastErrorDetail();
        if (!detail.isEmpty())
            description += QStringLiteral(" (%1)").arg(detail);
        if (m_view)
            m_view->displayOpenError(
                tr("There was a problem while extracting the contents of the file \"%1\": %2")
                    .arg(currentArchiveName(), description));
    }
    failOnMainThread();
}

void ArchiveController::extractFinished()
{
    // Joined first because the posted call can run before the thread's function has fully
    // returned, and the extractor is read below.
    if (m_thread.joinable())
        m_thread.join();
    const bool remove = deleteArchive();
    const bool open = openExtractedItem();
    const bool single = m_unarchiver->isSingleItem();
    const bool enclosing = m_unarchiver->enclosingFolderNameSetting().has_value();
    const QString item = m_unarchiver->createdItemPath();
    const QString archiveFolder = QFileInfo(m_archivename).absolutePath();
    QString result;
    bool keepTemp = false;

    // With an enclosing-folder setting and a created item, the item is moved out of the temporary
    // folder to its final path.
    if (enclosing && !item.isEmpty()) {
        const QFileInfo itemInfo(item);
        QString target = QDir(m_destination).filePath(itemInfo.fileName());
        // A package from a multi-item archive loses its extension in the target name.
        if (!single && m_workspace.isPackage(item))
            target = withoutExtension(target);
        const QString unique = ArchivePaths::uniquePath(target);
        // Without the shared separate-folder setting, the result is the unique path in the
        // destination.
        if (!m_sharedSettings.boolForKey(SharedKeys::decompressToSeparateFolder)) {
            result = unique;
        } else {
            // Otherwise a non-folder item, or a folder named unlike the archive, goes in a folder
            // beside the archive named after it. For "/d/Foo.zip" holding "Bar" this gives
            // "/d/Foo/Bar", or "/d/Foo 2/Bar" if "/d/Foo" exists.
            const QString besideArchive = getNewDirNameIfExisted(withoutExtension(m_archivename));
            const QString archiveStem = lastComponent(withoutExtension(m_archivename));
            const bool isFolder = itemInfo.isDir() && !itemInfo.isSymLink();
            if (!isFolder) {
                result = QStringLiteral("%1/%2").arg(besideArchive, itemInfo.fileName());
            } else if (itemInfo.fileName() == archiveStem) {
                // An .app folder named like the archive stem goes under a folder named with two
                // extensions removed. "/d/Tool.app.zip" holding "Tool.app" gives
                // "/d/Tool/Tool.app"; any other such folder stays at the unique destination path.
                if (extensionOf(item) == QLatin1String("app"))
                    result = QStringLiteral("%1/%2").arg(
                        getNewDirNameIfExisted(withoutExtension(withoutExtension(m_archivename))),
                        itemInfo.fileName());
                else
                    result = unique;
            } else {
                result = QStringLiteral("%1/%2").arg(besideArchive, itemInfo.fileName());
            }
            // Creates the folder beside the archive, with any parents, before the move.
            QDir().mkpath(QFileInfo(result).absolutePath());
        }
        QString error;
        if (ArchivePaths::move(item, result, &error)) {
            // Once the item is moved, the temporary folder holds nothing needed, so it is deleted.
            ArchivePaths::remove(m_tmpdest);
        } else {
            // Never delete the only copy: the result stays where it was
            // extracted, the archive stays where it is.
            qWarning("Could not move \"%s\" to \"%s\": %s", qPrintable(item), qPrintable(result),
                     qPrintable(error));
            result = item;
            keepTemp = true;
            m_haderrors = true;
        }
    } else if (enclosing) {
        // Nothing was extracted (an empty archive): only the empty folder is left.
        ArchivePaths::remove(m_tmpdest);
    }
    m_resultPath = result;
    // The temporary folder is unlisted even when it is kept after a failed move.
    forgetTempDirectory(m_tmpdest);
    Q_UNUSED(keepTemp)

    if (remove && !m_haderrors) {
        // Deleting needs the setting and a run without any reported error. Only volumes in the
        // same folder as the archive are moved to the trash.
        for (const QString &volume : allFilenames()) {
            const QFileInfo info(volume);
            if (info.absolutePath() == archiveFolder)
                m_workspace.moveToTrash(QDir(archiveFolder).filePath(info.fileName()));
        }
    }

    // The result is revealed unless its path starts with the desktop folder; an empty result is
    // always revealed.
    if (result.isEmpty() || !result.startsWith(m_workspace.desktopFolder()))
        m_workspace.revealInFileViewer(result, archiveFolder);

    if (open) {
        // A plain folder is opened and a file or package is revealed. With no single result, the
        // destination itself is opened.
        if (!result.isEmpty()) {
            const QFileInfo info(result);
            if (info.isDir() && !m_workspace.isPackage(result))
                m_workspace.openFile(result);
            else
                m_workspace.revealInFileViewer(result, archiveFolder);
        } else {
            m_workspace.openFile(m_destination);
        }
    }

    if (m_docktile)
        m_docktile->hideProgress();
    // m_finished makes the finish action run at most once, whether through extractFinished or
    // extractFailed.
    if (!m_finished) {
        m_finished = true;
        if (m_finishAction)
            m_finishAction(this);
    }
}

void ArchiveController::extractFailed()
{
    if (m_thread.joinable())
        m_thread.join();
    // Whatever was written into the temporary folder is discarded along with its listing.
    if (!m_tmpdest.isEmpty())
        ArchivePaths::remove(m_tmpdest);
    forgetTempDirectory(m_tmpdest);
    if (m_docktile)
        m_docktile->hideProgress();
    if (!m_finished) {
        m_finished = true;
        if (m_finishAction)
            m_finishAction(this);
    }
}

bool ArchiveController::shouldStop()
{
    // The library polls this from the extraction thread to learn whether to stop.
    return m_cancelled;
}

QString ArchiveController::encodingNameForUndecodableName(const UndecodableName &name)
{
    // A configured filename encoding is returned without checking whether it decodes the name.
    if (m_options.filenameEncoding != 0)
        return EncodingTable::converterName(m_options.filenameEncoding);

    QString encoding;
    // Next comes the encoding the user picked earlier in this run; if there is none, the library's
    // guess is used when its confidence is at least the threshold. With the default 80, a
    // confidence of 79 skips the guess. Either choice is kept only if it decodes the name.
    if (const quint32 selected = m_selected_encoding; selected != 0)
        encoding = EncodingTable::converterName(selected);
    else if (name.confidence() >= m_options.threshold)
        encoding = name.guessedEncoding();
    if (!encoding.isEmpty() && name.decodes(encoding))
        return encoding;

    // Chinese fallbacks are tried next, and one is accepted only if it decodes the name and the
    // text holds Chinese characters.
    for (quint32 fallback : EncodingTable::chineseFallbackList()) {
        const QString fallbackName = EncodingTable::converterName(fallback);
        if (name.decodes(fallbackName) && containsChineseCharacters(name.text(fallbackName)))
            return fallbackName;
    }

    // The user is asked last, which blocks this thread. The answer is remembered for later names,
    // and with no view or a stop answer the job is cancelled.
    const quint32 answer = m_view ? m_view->displayEncodingSelectorForArchiveString(name) : 0;
    m_selected_encoding = answer;
    if (answer != 0)
        return EncodingTable::converterName(answer);
    m_cancelled = true;
    return QString();
}

void ArchiveController::passwordNeeded(ArchiveReader &reader)
{
    {
        GlobalPassword &global = globalPassword();
        std::lock_guard lock(global.mutex);
        // A password stored with apply-to-all is used without asking, together with its encoding
        // when one was kept.
        if (global.set) {
            reader.setPassword(global.password);
            if (global.encoding != 0)
                reader.setPasswordEncodingName(EncodingTable::converterName(global.encoding));
            return;
        }
    }
    bool applyToAll = false;
    quint32 encoding = 0;
    const std::optional<QString> password =
        m_view ? m_view->displayPasswordInputWithApplyToAllPointer(&applyToAll, &encoding)
               : std::nullopt;
    // A missing view or a declined prompt cancels the job.
    if (!password) {
        m_cancelled = true;
        return;
    }
    reader.setPassword(*password);
    // Chinese passwords are keyed in GB 18030 by the archivers that make such archives.
    if (containsChineseCharacters(*password))
        encoding = EncodingTable::GB18030;
    if (encoding != 0)
        reader.setPasswordEncodingName(EncodingTable::converterName(encoding));
    // Stored for later archives in every job, with the GB 18030 override when it applied, until
    // clearGlobalPassword resets it.
    if (applyToAll) {
        GlobalPassword &global = globalPassword();
        std::lock_guard lock(global.mutex);
        global.set = true;
        global.password = *password;
        global.encoding = encoding;
    }
}

void ArchiveController::progress(const ArchiveEntry &entry, qint64 entryBytesDone, qint64 entrySize,
                                 qint64 totalDone, qint64 totalSize)
{
    Q_UNUSED(entry)
    Q_UNUSED(entryBytesDone)
    Q_UNUSED(entrySize)
    const double fraction = totalSize == 0 ? 1.0 : double(totalDone) / double(totalSize);
    if (m_view)
        m_view->setProgress(fraction, totalSize);
    if (m_docktile)
        m_docktile->setProgress(fraction);
}

bool ArchiveController::entryResult(const ArchiveEntry &entry, const QString &path, int error,
                                    const QString &detail)
{
    Q_UNUSED(path)
    if (!m_ignoreall && error != 0 && !m_cancelled) {
        QString description = localizedDescriptionOfError(error);
        if (!detail.isEmpty())
            description += QStringLiteral(" (%1)").arg(detail);
        const QString message =
            entry.isResourceFork
                ? tr("Could not extract the resource fork for the file \"%1\" from the archive "
                     "\"%2\":\n%3")
                      .arg(stringForArchivePath(entry), currentArchiveName(), description)
                : tr("Could not extract the file \"%1\" from the archive \"%2\": %3")
                      .arg(stringForArchivePath(entry), currentArchiveName(), description);
        const bool goOn = m_view && m_view->displayError(message, &m_ignoreall);
        m_cancelled = !goOn;
        m_haderrors = true;
    }
    // Tells the library whether to continue with the next entry.
    return !m_cancelled;
}
