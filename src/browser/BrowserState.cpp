/*
 * Implements the caches BrowserState derives from browserListing: a children-by-parent-path index
 * built lazily by childKeys, per-folder size totals built lazily by computeFolderTotals, and type
 * descriptions memoised by extension. listingChanged drops the index and the totals but keeps the
 * descriptions, which depend only on the extension, so the next childKeys or getFolderSize call
 * rebuilds from the current listing. adoptChildIndex installs a ready index instead of letting
 * childKeys build one.
 */
#include "BrowserState.h"

#include "platform/TypeRegistry.h"

#include <QCoreApplication>

namespace
{
// Examples: "/a/b.txt" gives "txt"; "/a/.hidden" has dot == slash + 1 and gives empty; "/x.d/file"
// has its dot before the last slash and "/a/noext" has none, so both give empty.
QString extensionOf(const QString &key)
{
    const qsizetype slash = key.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = key.lastIndexOf(QLatin1Char('.'));
    // A leading dot names a hidden file, not an extension.
    if (dot <= slash + 1)
        return {};
    return key.mid(dot + 1);
}
} // namespace

const QStringList &BrowserState::childKeys(const QString &parentPath)
{
    if (!m_indexValid) {
        m_childIndex = listingIndexByParentPath(browserListing);
        m_indexValid = true;
    }
    // Unknown parents get this shared empty list, so a reference can always be returned; a
    // reference into m_childIndex is only good until listingChanged or adoptChildIndex replaces
    // that hash.
    static const QStringList none;
    auto it = m_childIndex.constFind(parentPath);
    return it == m_childIndex.cend() ? none : *it;
}

void BrowserState::listingChanged()
{
    m_indexValid = false;
    m_childIndex.clear();
    m_totalsValid = false;
    m_folderTotals.clear();
}

void BrowserState::adoptChildIndex(QHash<QString, QStringList> index)
{
    m_childIndex = std::move(index);
    m_indexValid = true;
}

QString BrowserState::descriptionForExtension(const QString &extension)
{
    // No extension means no registry query, so getTypeFromFile falls back to the record.
    if (extension.isEmpty())
        return {};
    auto it = m_descriptions.constFind(extension);
    if (it != m_descriptions.cend())
        return *it;
    // The registry is asked about a made-up name with this extension; the answer is cached even
    // when empty, so an unknown extension is looked up once.
    const QString description =
        TypeRegistry::descriptionForFileName(QStringLiteral("x.") + extension);
    m_descriptions.insert(extension, description);
    return description;
}

// A key with a registered extension gets that description even when its record is a folder; only
// keys without one, such as "/docs/readme", fall back to "Folder" or "Data".
QString BrowserState::getTypeFromFile(const QString &key)
{
    const QString description = descriptionForExtension(extensionOf(key));
    if (!description.isEmpty())
        return description;
    const auto it = browserListing.constFind(key);
    if (it != browserListing.cend() && it->isDir)
        return QCoreApplication::translate("FileSystemItem", "Folder");
    return QCoreApplication::translate("FileSystemItem", "Data");
}

void BrowserState::computeFolderTotals()
{
    m_folderTotals.clear();
    // Sizes are summed per folder and archive file first (siblings share
    // their parentPath), then each sum is carried up the folder's ancestors:
    // one walk per folder instead of one per file.
    struct Sum {
        QString archiveFile;
        quint64 size = 0;
    };
    // Siblings normally share their parentPath's data: grouped by where the
    // text lies, and merged by text below.
    QHash<const QChar *, qsizetype> groupOfData;
    QList<std::pair<QString, QList<Sum>>> groups;
    for (auto it = browserListing.cbegin(); it != browserListing.cend(); ++it) {
        // Folders and empty files add nothing to any total.
        if (it->isDir || it->size == 0)
            continue;
        // Groups are keyed by the address of the parentPath text, so siblings sharing one buffer
        // land in one group without hashing the text.
        auto group = groupOfData.constFind(it->parentPath.constData());
        if (group == groupOfData.cend()) {
            group = groupOfData.insert(it->parentPath.constData(), groups.size());
            groups.append({it->parentPath, {}});
        }
        QList<Sum> &folderSums = groups[*group].second;
        Sum *sum = nullptr;
        for (Sum &candidate : folderSums) {
            // Comparing addresses is the quick case; the text comparison catches equal archive
            // paths held in separate buffers.
            if (candidate.archiveFile.constData() == it->pathOfCompressionFile.constData() ||
                candidate.archiveFile == it->pathOfCompressionFile) {
                sum = &candidate;
                break;
            }
        }
        if (!sum)
            sum = &folderSums.emplaceBack(Sum{it->pathOfCompressionFile, 0});
        sum->size += it->size;
    }
    for (const auto &[parentPath, sums] : std::as_const(groups)) {
        for (const Sum &sum : sums) {
            // Only folders listed from the same archive file take the size,
            // so a nested archive's contents stay out of the totals of the
            // folders around it.
            QString ancestor = parentPath;
            // Example: a 10-byte file under "/a/b" adds 10 to "/a/b", then to "/a"; truncating
            // "/a" leaves "", which ends the walk, so "/" never gets a total.
            while (ancestor.size() > 1) {
                const auto folder = browserListing.constFind(ancestor);
                if (folder != browserListing.cend() && folder->isDir &&
                    folder->pathOfCompressionFile == sum.archiveFile)
                    m_folderTotals[ancestor] += sum.size;
                ancestor.truncate(ancestor.lastIndexOf(QLatin1Char('/')));
            }
        }
    }
    m_totalsValid = true;
}

QString BrowserState::getFolderSize(const QString &folderKey)
{
    if (!m_totalsValid)
        computeFolderTotals();
    const quint64 total = m_folderTotals.value(folderKey);
    auto it = browserListing.find(folderKey);
    // The total is written back into the record, so later reads of its size see it directly.
    if (it != browserListing.end())
        it->size = total;
    // "%.f" prints the whole number without decimals, e.g. 1536 gives "1536".
    return QString::asprintf("%.f", double(total));
}

quint64 BrowserState::displayedSize(const QString &key)
{
    const auto it = browserListing.constFind(key);
    if (it == browserListing.cend())
        return 0;
    // A folder whose record holds 0 reports its computed total, which getFolderSize also stores in
    // the record.
    if (it->isDir && it->size == 0)
        return getFolderSize(key).toULongLong();
    return it->size;
}

bool BrowserState::isInsideTemporaryFolder(const QString &path) const
{
    // A plain text prefix test on the path.
    return !browserTemporaryFolder.isEmpty() && path.startsWith(browserTemporaryFolder);
}
