/*
 * Builds the context-menu description for a file-manager selection and turns a picked action into
 * a command delivered through m_channel. The constructor fills m_directories with the mounted
 * volume roots and every entry directly under "/", and watches /proc/self/mountinfo so that
 * volumeEvent can add or drop volume roots later. menuForMenuKind rereads the rules from the
 * shared settings on each call, picks compress or decompress items depending on whether the
 * selection holds archives, and stores the proposed archive path under directCompressionFile
 * before it returns. The action methods then send the encoded selection, and some of them first
 * write further shared keys.
 */
#include "FinderSync.h"

#include "VexnaConfig.h"
#include "channel/CommandNotification.h"
#include "channel/FinderMenuRule.h"
#include "channel/ItemList.h"
#include "channel/SharedKeys.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSocketNotifier>
#include <QStorageInfo>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

namespace
{

// Where removable media appear; the counterpart of "/Volumes/".
bool isRemovableMountPoint(const QString &root)
{
    // This is a prefix test on the mount root, and the slash is part of each prefix: "/media/usb"
    // matches, while "/mediafoo" does not.
    return root.startsWith(QLatin1String("/media/")) ||
           root.startsWith(QLatin1String("/run/media/")) || root.startsWith(QLatin1String("/mnt/"));
}

QString parentOf(const QString &path)
{
    // parentOf("/a/b") gives "/a". A path whose only slash is at index 0, such as "/a", or a path
    // with no slash gives an empty string, so for a top-level item the later d + "/" + n + ".zip"
    // becomes "/a.zip".
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QString() : path.left(slash);
}

// The menu texts are the action names themselves, translated when a
// translation is loaded.
QString localized(const QString &english)
{
    // The UTF-8 bytes of the action name are the source text in context "FinderSync". With no
    // matching translation, the English name comes back unchanged.
    return QCoreApplication::translate("FinderSync", english.toUtf8().constData());
}

// These are the types validateFileType accepts for "public.archive". Because it tests with
// inherits(), any type the MIME database derives from one of these also counts.
const char *const kArchiveMimeTypes[] = {
    "application/zip",
    "application/x-7z-compressed",
    "application/vnd.rar",
    "application/x-rar",
    "application/x-tar",
    "application/gzip",
    "application/x-bzip",
    "application/x-bzip2",
    "application/x-xz",
    "application/x-lzma",
    "application/x-lzip",
    "application/x-lz4",
    "application/zstd",
    "application/x-zstd-compressed-tar",
    "application/x-compress",
    "application/x-compressed-tar",
    "application/x-bzip-compressed-tar",
    "application/x-bzip2-compressed-tar",
    "application/x-xz-compressed-tar",
    "application/x-lzma-compressed-tar",
    "application/x-tarz",
    "application/x-cpio",
    "application/x-archive",
    "application/x-arj",
    "application/x-lha",
    "application/x-lzh-compressed",
    "application/vnd.ms-cab-compressed",
    "application/x-cd-image",
    "application/x-iso9660-image",
    "application/x-apple-diskimage",
    "application/x-xar",
    "application/x-rpm",
    "application/vnd.debian.binary-package",
    "application/x-java-archive",
    "application/java-archive",
    "application/x-ace",
    "application/x-stuffit",
    "application/x-alz",
    "application/x-cbr",
    "application/x-cbz",
    "application/x-cb7",
    "application/x-squashfs",
    "application/x-zoo",
    "application/x-par2",
};

} // namespace

// Keeps only valid, ready mounts and leaves out the root filesystem, because the constructor adds
// the entries under "/" separately.
QStringList FinderSync::mountedVolumeRoots()
{
    QStringList roots;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady() && !volume.isRoot())
            roots.append(volume.rootPath());
    }
    return roots;
}

// m_channel is built from m_containingAppBundleIdentifier, so that member must stay declared
// before m_channel in the header; otherwise the channel would receive an empty string.
FinderSync::FinderSync(const QString &extensionBundleId, Settings &shared,
                       DistributedNotificationCenter &center, VolumeLister volumes,
                       const QString &fallbackProgram, QObject *parent)
    : QObject(parent), m_shared(shared),
      m_containingAppBundleIdentifier(
          CommandChannel::containingAppBundleIdentifier(extensionBundleId)),
      m_channel(shared, center, m_containingAppBundleIdentifier, fallbackProgram),
      m_volumes(std::move(volumes))
{
    // This snapshot is the baseline that volumeEvent compares against.
    m_knownVolumes = m_volumes();
    for (const QString &root : std::as_const(m_knownVolumes)) {
        const QUrl url = QUrl::fromLocalFile(root);
        // Removable roots join m_directories after 2 s and announce it with directoriesChanged.
        // Other roots are added at once without a signal. Because the timer's context is this, the
        // delayed insert is dropped if the object is destroyed first.
        if (isRemovableMountPoint(root)) {
            QTimer::singleShot(2000, this, [this, url] {
                m_directories.insert(url);
                emit directoriesChanged();
            });
        } else {
            m_directories.insert(url);
        }
    }
    // Every entry under "/" except "/.file", hidden and system ones included, becomes a served
    // directory. As a result, any path under a top-level entry that existed at construction passes
    // isServed.
    const QFileInfoList entries =
        QDir(QStringLiteral("/"))
            .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.absoluteFilePath() != QLatin1String("/.file"))
            m_directories.insert(QUrl::fromLocalFile(entry.absoluteFilePath()));
    }

    // The kernel flags the mount table as changed through poll()'s
    // priority event on this file.
    m_mountFd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    // If the open fails, no watch is set and the volume list stays as it was found at
    // construction.
    if (m_mountFd >= 0) {
        // The Exception notifier type corresponds to poll()'s priority event, which signals a
        // mount table change.
        m_mountWatch = std::make_unique<QSocketNotifier>(m_mountFd, QSocketNotifier::Exception);
        // Each change schedules its own volumeEvent 2 s later. Several changes close together give
        // several calls, but each call diffs against the last snapshot, so the later ones find
        // nothing new and emit nothing.
        connect(m_mountWatch.get(), &QSocketNotifier::activated, this,
                [this] { QTimer::singleShot(2000, this, &FinderSync::volumeEvent); });
    }
}

FinderSync::~FinderSync()
{
    // The notifier is destroyed before its descriptor is closed, so it is not left watching a
    // closed descriptor.
    m_mountWatch.reset();
    if (m_mountFd >= 0)
        ::close(m_mountFd);
}

// Diffs the current volume roots against m_knownVolumes: new roots are added, vanished ones are
// removed, and one signal is emitted only if something changed. Example: known {/media/a}, now
// {/media/b} adds /media/b, removes /media/a and emits once.
void FinderSync::volumeEvent()
{
    const QStringList now = m_volumes();
    bool changed = false;
    for (const QString &root : now) {
        if (!m_knownVolumes.contains(root)) {
            m_directories.insert(QUrl::fromLocalFile(root));
            changed = true;
        }
    }
    for (const QString &root : std::as_const(m_knownVolumes)) {
        if (!now.contains(root)) {
            m_directories.remove(QUrl::fromLocalFile(root));
            changed = true;
        }
    }
    m_knownVolumes = now;
    if (changed)
        emit directoriesChanged();
}

// A path is served when it equals a served root or lies under it. The slash is appended before the
// prefix test so that root "/data" does not claim "/database/x"; a root already ending in '/', as
// "/" does, is used as it is.
bool FinderSync::isServed(const QString &path) const
{
    for (const QUrl &dir : m_directories) {
        const QString root = dir.toLocalFile();
        if (path == root ||
            path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/')))
            return true;
    }
    return false;
}

QString FinderSync::iconName()
{
    // The icon name is the compile-time identifier from VexnaConfig.h.
    return QStringLiteral(VEXNA_BUNDLE_ID);
}

// Maps a rule's action name to a title and to the method name performAction accepts. An action
// name matching none of the six branches leaves title and action empty.
FinderMenuItem FinderSync::makeItem(const QString &actionName, const QString &shownName, bool icon,
                                    bool mainMenu) const
{
    FinderMenuItem item;
    item.name = actionName;
    item.iconName = icon ? iconName() : QString();
    item.inSubmenu = !mainMenu;
    const QString l = localized(actionName);
    if (actionName == FinderMenuRule::decompressToCurrentFolder) {
        item.title = l;
        item.action = QStringLiteral("decompressToCurrentFolder");
    } else if (actionName == FinderMenuRule::decompressToSeparateFolder) {
        item.title = l;
        item.action = QStringLiteral("decompressToSeparateFolder");
    } else if (actionName == FinderMenuRule::preview) {
        // Preview shows the proposed archive name minus its last extension. For the selected file
        // "/x/a.rar", shownName is "a.rar.zip", so the title shows "a.rar". A name whose only dot
        // is at index 0 keeps its full text.
        const qsizetype dot = shownName.lastIndexOf(QLatin1Char('.'));
        const QString base = dot > 0 ? shownName.left(dot) : shownName;
        item.title = QStringLiteral("%1 \"%2\"").arg(l, base);
        item.action = QStringLiteral("previewSelectedFile");
    } else if (actionName == FinderMenuRule::fastArchiveTo) {
        // Unlike the preview title, there is no space between the translated text and the quoted
        // name here.
        item.title = QStringLiteral("%1\"%2\"").arg(l, shownName);
        item.action = QStringLiteral("copyCompressToZip");
    } else if (actionName == FinderMenuRule::compressedTo) {
        item.title = QStringLiteral("%1\"%2\"").arg(l, shownName);
        item.action = QStringLiteral("directCompressToZip");
    } else if (actionName == FinderMenuRule::customCompression) {
        item.title = l;
        item.action = QStringLiteral("customCompress");
    }
    return item;
}

// Returns an empty menu for any kind other than an item menu, for an empty selection, for any
// non-local URL, when the first path is not served, and when a single selected item is itself a
// volume root.
FinderMenu FinderSync::menuForMenuKind(MenuKind kind, const QList<QUrl> &selectedItemURLs)
{
    FinderMenu topLevel;
    FinderMenu submenu;
    if (kind != MenuKind::contextualMenuForItems || selectedItemURLs.isEmpty())
        return topLevel;
    for (const QUrl &url : selectedItemURLs) {
        if (!url.isLocalFile())
            return topLevel;
    }

    // Another process (the preferences) may have changed the rules.
    m_shared.synchronize();
    // Rules are kept in their stored order, and that order decides the order of the items within
    // each menu.
    const QList<FinderMenuRule> rules = FinderMenuRule::readRules(m_shared);
    const bool icon = m_shared.boolForKey(SharedKeys::enableIconForFinderSync);
    // Only the first selected item is checked for being served. Its parent folder d is where the
    // archive name is proposed, even when the other items lie elsewhere.
    const QString p = QDir::cleanPath(selectedItemURLs.first().toLocalFile());
    const QString d = parentOf(p);
    if (!isServed(p))
        return topLevel;

    // Main-menu rules go to topLevel and the rest go to submenu, keeping rule order within each.
    auto add = [&](const FinderMenuRule &rule, const QString &shownName) {
        FinderMenuItem item = makeItem(rule.ActionName, shownName, icon, rule.MainMenu);
        (rule.MainMenu ? topLevel : submenu).append(item);
    };

    if (selectedItemURLs.size() == 1) {
        // A volume itself: nothing to compress beside it.
        if (m_volumes().contains(p))
            return topLevel;
        // GNOME Files shows a name exactly as it is on disk, so the name the
        // user sees and the archive's file name are the same text.
        const QString n = QFileInfo(p).fileName();
        // Proposes "<folder>/<name>.zip", numbered if that name is taken. Example: selecting
        // /x/photos while /x/photos.zip exists gives "/x/photos 2.zip".
        const QString t = getNewNameIfExisted(d + QLatin1Char('/') + n + QStringLiteral(".zip"));
        // The write happens on every menu build, even when no compress item is shown. It is
        // flushed at once so that it reaches storage before the menu is returned.
        m_shared.setValue(SharedKeys::directCompressionFile, t);
        m_shared.synchronize();
        // s, the proposed archive's file name, is the shown name passed to every item for this
        // selection.
        const QString s = QFileInfo(t).fileName();

        if (isCompressionFile(selectedItemURLs.first())) {
            static const QStringList previewable = {QStringLiteral("zip"), QStringLiteral("7z"),
                                                    QStringLiteral("rar"), QStringLiteral("tar"),
                                                    QStringLiteral("tgz"), QStringLiteral("gz")};
            // Only the literal last suffix is compared, and the comparison is case-sensitive.
            // "a.tar.gz" yields "gz" and can be previewed, whereas "a.ZIP" is not in the list.
            const bool canPreview = previewable.contains(QFileInfo(p).suffix());
            for (const FinderMenuRule &rule : rules) {
                if (!rule.Enable)
                    continue;
                if (rule.ActionName == FinderMenuRule::decompressToCurrentFolder ||
                    rule.ActionName == FinderMenuRule::decompressToSeparateFolder ||
                    (rule.ActionName == FinderMenuRule::preview && canPreview))
                    add(rule, s);
            }
        } else {
            for (const FinderMenuRule &rule : rules) {
                if (!rule.Enable)
                    continue;
                if (rule.ActionName == FinderMenuRule::fastArchiveTo ||
                    rule.ActionName == FinderMenuRule::compressedTo ||
                    rule.ActionName == FinderMenuRule::customCompression)
                    add(rule, s);
            }
        }
    } else {
        // With several items, the compress items are always offered, and the decompress items only
        // when every selected item is an archive.
        bool allArchives = true;
        for (const QUrl &url : selectedItemURLs) {
            if (!isCompressionFile(url)) {
                allArchives = false;
                break;
            }
        }
        const QString t =
            getNewNameIfExisted(d + QLatin1Char('/') + tr("Archive") + QStringLiteral(".zip"));
        m_shared.setValue(SharedKeys::directCompressionFile, t);
        m_shared.synchronize();
        const QString s = QFileInfo(t).fileName();
        for (const FinderMenuRule &rule : rules) {
            if (!rule.Enable)
                continue;
            if (rule.ActionName == FinderMenuRule::fastArchiveTo ||
                rule.ActionName == FinderMenuRule::compressedTo ||
                rule.ActionName == FinderMenuRule::customCompression ||
                (allArchives && (rule.ActionName == FinderMenuRule::decompressToCurrentFolder ||
                                 rule.ActionName == FinderMenuRule::decompressToSeparateFolder)))
                add(rule, s);
        }
    }

    // The parent entry has an empty action, which the module uses to recognise it. It is added
    // only when the submenu has items, and it always follows every top-level item.
    if (!submenu.isEmpty()) {
        FinderMenuItem parent;
        parent.name = QStringLiteral("Vexna");
        parent.title = QStringLiteral("Vexna");
        parent.iconName = icon ? iconName() : QString();
        topLevel.append(parent);
        topLevel.append(submenu);
    }
    return topLevel;
}

// Decides by extension alone, never by content: the last suffix of the URL path is looked up as
// the file name "x.<suffix>". No suffix, or an unknown suffix that gives the default type, returns
// false. Example: "a.tar.gz" gives "x.gz", which gives application/gzip, which is listed.
bool FinderSync::validateFileType(const QUrl &url, const QString &typeIdentifier)
{
    const QString extension = QFileInfo(url.path()).suffix();
    if (extension.isEmpty())
        return false;
    // A single database is kept across all calls.
    static const QMimeDatabase db;
    const QMimeType type =
        db.mimeTypeForFile(QStringLiteral("x.") + extension, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return false;
    if (typeIdentifier == QLatin1String("public.zip-archive"))
        return type.inherits(QStringLiteral("application/zip"));
    if (typeIdentifier == QLatin1String("public.archive")) {
        for (const char *name : kArchiveMimeTypes) {
            if (type.inherits(QLatin1String(name)))
                return true;
        }
    }
    // Any identifier other than the two tested above returns false.
    return false;
}

bool FinderSync::isCompressionFile(const QUrl &url)
{
    const QFileInfo info(url.toLocalFile());
    // A directory is never an archive. A path that does not exist is not a directory, so its
    // suffix still decides.
    if (info.isDir())
        return false;
    static const QStringList notArchives = {QStringLiteral("xlsx"), QStringLiteral("docx"),
                                            QStringLiteral("pptx"), QStringLiteral("dmg"),
                                            QStringLiteral("iso")};
    // These suffixes are excluded before the type test because some would pass it; for example,
    // .iso maps to application/x-cd-image from the list above.
    if (notArchives.contains(info.suffix()))
        return false;
    return validateFileType(url, QStringLiteral("public.archive")) ||
           validateFileType(url, QStringLiteral("public.zip-archive"));
}

// Returns the path unchanged when it is free. Otherwise it inserts " 2", " 3" and so on before the
// last suffix until a free name is found, and a dangling symlink counts as taken. Example:
// "/x/a.zip" and "/x/a 2.zip" taken gives "/x/a 3.zip"; "/x/a" gives "/x/a 2".
QString FinderSync::getNewNameIfExisted(const QString &path)
{
    auto exists = [](const QString &p) {
        const QFileInfo info(p);
        return info.exists() || info.isSymLink();
    };
    if (!exists(path))
        return path;
    const QFileInfo info(path);
    const QString e = info.suffix();
    // Drops the suffix and its dot, so "a.tar.gz" becomes base "a.tar" and candidate "a.tar 2.gz".
    const QString b = e.isEmpty() ? path : path.left(path.size() - e.size() - 1);
    for (qint64 n = 2;; ++n) {
        const QString candidate = e.isEmpty() ? QStringLiteral("%1 %2").arg(b).arg(n)
                                              : QStringLiteral("%1 %2.%3").arg(b).arg(n).arg(e);
        if (!exists(candidate))
            return candidate;
    }
}

// These are the method names makeItem sets as item actions and performAction dispatches; the three
// lists must agree.
QStringList FinderSync::actionMethods()
{
    return {QStringLiteral("copyCompressToZip"),
            QStringLiteral("directCompressToZip"),
            QStringLiteral("customCompress"),
            QStringLiteral("decompressToCurrentFolder"),
            QStringLiteral("decompressToSeparateFolder"),
            QStringLiteral("previewSelectedFile")};
}

// Rejects an empty selection or any non-local URL before dispatching. True means a method was
// called, not that the command arrived.
bool FinderSync::performAction(const QString &action, const QList<QUrl> &selectedItemURLs)
{
    if (selectedItemURLs.isEmpty())
        return false;
    for (const QUrl &url : selectedItemURLs) {
        if (!url.isLocalFile())
            return false;
    }
    if (action == QLatin1String("copyCompressToZip"))
        copyCompressToZip(selectedItemURLs);
    else if (action == QLatin1String("directCompressToZip"))
        directCompressToZip(selectedItemURLs);
    else if (action == QLatin1String("customCompress"))
        customCompress(selectedItemURLs);
    else if (action == QLatin1String("decompressToCurrentFolder"))
        decompressToCurrentFolder(selectedItemURLs);
    else if (action == QLatin1String("decompressToSeparateFolder"))
        decompressToSeparateFolder(selectedItemURLs);
    else if (action == QLatin1String("previewSelectedFile"))
        previewSelectedFile(selectedItemURLs);
    else
        return false;
    return true;
}

void FinderSync::copyCompressToZip(const QList<QUrl> &selectedItemURLs)
{
    // Sends the encoded selection under the zip key with copyCompression 1. directCompressToZip
    // sends the same command with 0.
    m_channel.deliverCommand(
        {{SharedKeys::zip, ItemList::encode(selectedItemURLs)}, {SharedKeys::copyCompression, 1}},
        CommandNotification::compressSelectedFiles, SharedKeys::zip);
}

void FinderSync::directCompressToZip(const QList<QUrl> &selectedItemURLs)
{
    m_channel.deliverCommand(
        {{SharedKeys::zip, ItemList::encode(selectedItemURLs)}, {SharedKeys::copyCompression, 0}},
        CommandNotification::compressSelectedFiles, SharedKeys::zip);
}

void FinderSync::customCompress(const QList<QUrl> &selectedItemURLs)
{
    // Drops the archive path menuForMenuKind stored, then sends the same command as
    // directCompressToZip, so the missing key is the only difference.
    m_shared.removeObjectForKey(SharedKeys::directCompressionFile);
    directCompressToZip(selectedItemURLs);
}

void FinderSync::decompressToCurrentFolder(const QList<QUrl> &selectedItemURLs)
{
    // The target-folder choice travels in the shared settings rather than in the command, so it is
    // written before decompress delivers.
    m_shared.setValue(SharedKeys::decompressToSeparateFolder, 0);
    decompress(selectedItemURLs);
}

void FinderSync::decompressToSeparateFolder(const QList<QUrl> &selectedItemURLs)
{
    m_shared.setValue(SharedKeys::decompressToSeparateFolder, 1);
    decompress(selectedItemURLs);
}

void FinderSync::decompress(const QList<QUrl> &selectedItemURLs)
{
    // Both decompress actions end here, with the selection under the unzip key.
    m_channel.deliverCommand({{SharedKeys::unzip, ItemList::encode(selectedItemURLs)}},
                             CommandNotification::decompressSelectedFiles, SharedKeys::unzip);
}

void FinderSync::previewSelectedFile(const QList<QUrl> &selectedItemURLs)
{
    // Sends the whole selection, although the menu only offers preview for a single archive.
    m_channel.deliverCommand({{SharedKeys::preview, ItemList::encode(selectedItemURLs)}},
                             CommandNotification::previewSelectedFiles, SharedKeys::preview);
}
