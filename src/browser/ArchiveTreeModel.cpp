/*
 * Presents a tree of FileSystemItem nodes as a four-column Qt item model, where each index carries
 * its node as the internal pointer and the node supplies its row, parent and children. The tree
 * holds only structure and names. Whether an entry is a folder, its size and its date are looked
 * up by full path in the shared BrowserState listing each time a view asks. New listings come in
 * through setRootItems() and added children through mergeChildren(). Dragging out and dropping in
 * are left to the writeItems, validateDrop and acceptDrop callbacks; without them nothing can be
 * dragged or dropped.
 */
#include "ArchiveTreeModel.h"

#include "BrowserState.h"
#include "core/SharedHelpers.h"

#include <QFileInfo>
#include <QMimeData>
#include <QMimeDatabase>

namespace
{
// A leading dot is not an extension: "a.tar.gz" gives "gz", while ".profile" and "README" give an
// empty string.
QString extensionOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? QString() : name.mid(dot + 1);
}
} // namespace

// m_clock supplies the "now" that date texts are compared with; by default it is the current local
// time.
ArchiveTreeModel::ArchiveTreeModel(BrowserState *state, QObject *parent)
    : QAbstractItemModel(parent), m_state(state),
      m_clock([] { return QDateTime::currentDateTime(); })
{
}

ArchiveTreeModel::~ArchiveTreeModel() = default;

// The array is indexed by column number, so its order must follow the column numbering; a number
// out of range gives an empty string.
QString ArchiveTreeModel::columnIdentifier(int column)
{
    static const char *const identifiers[] = {"Name", "Size", "Date", "Type"};
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(identifiers[column])
                                               : QString();
}

void ArchiveTreeModel::setRootItems(FileSystemItem::List roots)
{
    // This is done inside a reset, so no view keeps an index whose internal pointer still refers
    // to an item of the old list.
    beginResetModel();
    m_roots = std::move(roots);
    endResetModel();
}

// Returns true only when rows were announced as inserted. It falls back to a full reset when there
// is no node, when the node already shows rows, or when no children are added. For example, a node
// showing 0 rows that gains 3 children is announced as rows 0 to 2.
bool ArchiveTreeModel::mergeChildren(FileSystemItem *node, int newChildCount,
                                     const std::function<void()> &merge)
{
    const QModelIndex parent = indexForItem(node);
    // The count a view knows must stay true until the rows are announced,
    // so the listing changes between begin and end.
    if (!node || rowCount(parent) != 0 || newChildCount <= 0) {
        beginResetModel();
        merge();
        if (node)
            node->forgetChildren();
        endResetModel();
        return false;
    }
    beginInsertRows(parent, 0, newChildCount - 1);
    merge();
    endInsertRows();
    return true;
}

// Only the top-level rows are covered, across all columns; with 3 roots the range is rows 0 to 2.
// Views reread them and look up their records again.
void ArchiveTreeModel::refreshValues()
{
    if (m_roots.empty())
        return;
    emit dataChanged(index(0, 0), index(int(m_roots.size()) - 1, ColumnCount - 1));
}

FileSystemItem *ArchiveTreeModel::itemForIndex(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<FileSystemItem *>(index.internalPointer()) : nullptr;
}

QModelIndex ArchiveTreeModel::indexForItem(FileSystemItem *item, int column) const
{
    return item ? createIndex(item->row(), column, item) : QModelIndex();
}

QModelIndex ArchiveTreeModel::indexForPath(const QString &fullPath) const
{
    // Down the branch whose path leads to the key, finding children on the way.
    const FileSystemItem::List *level = &m_roots;
    // Each level is scanned for the item equal to the key, or for the one whose path is a prefix
    // of it followed by '/'. The '/' check keeps "docs2/x" out of "docs". The search stops with an
    // invalid index when a level has no match or no children.
    while (level) {
        const FileSystemItem::List *next = nullptr;
        for (const auto &item : *level) {
            const QString path = item->fullPath();
            if (path == fullPath)
                return indexForItem(item.get());
            if (fullPath.startsWith(path) && fullPath.at(path.size()) == QLatin1Char('/')) {
                next = item->children();
                break;
            }
        }
        level = next;
    }
    return {};
}

// Only column 0 has children, so a parent index in another column gives nothing, following the
// usual Qt tree convention.
QModelIndex ArchiveTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= ColumnCount)
        return {};
    if (!parent.isValid()) {
        if (row >= int(m_roots.size()))
            return {};
        return createIndex(row, column, m_roots[row].get());
    }
    if (parent.column() != 0)
        return {};
    FileSystemItem *child = itemForIndex(parent)->childAtIndex(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex ArchiveTreeModel::parent(const QModelIndex &child) const
{
    // Top-level items have no parent and report the invalid root index. Other items ask their
    // parent for its own row.
    FileSystemItem *item = itemForIndex(child);
    if (!item || !item->parent())
        return {};
    return indexForItem(item->parent());
}

int ArchiveTreeModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_roots.size());
    if (parent.column() != 0)
        return 0;
    return itemForIndex(parent)->numberOfChildren();
}

int ArchiveTreeModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

bool ArchiveTreeModel::hasChildren(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return !m_roots.empty();
    if (parent.column() != 0)
        return false;
    // Folders (empty ones included) and archives that can be opened inline
    // are expandable; plain files are not. The node read its record when it
    // was made, and the tree is rebuilt whenever the listing is replaced:
    // the view asks this for every row it lays out.
    return itemForIndex(parent)->isExpandable();
}

// A date today shows as the today text plus " HH:mm". A date one day earlier in the same month and
// year shows as yesterday. Any other date, including the last day of the previous month when today
// is the 1st, uses "yyyy-MM-dd HH:mm".
QString ArchiveTreeModel::dateText(const QDateTime &date, const QDateTime &now)
{
    const QDate day = date.date();
    const QDate today = now.date();
    const QString time = date.toString(QStringLiteral(" HH:mm"));
    if (day == today)
        return tr("Today") + time;
    // Only a day of the same month counts as yesterday.
    if (day.year() == today.year() && day.month() == today.month() && day.day() == today.day() - 1)
        return tr("Yestoday") + time;
    return date.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QIcon ArchiveTreeModel::iconFor(const QString &name, bool isDir) const
{
    const QString extension = extensionOf(name);
    // A folder ending in ".app" gets an application icon. Any other folder shares one theme icon
    // that is loaded once.
    if (isDir) {
        if (extension == QLatin1String("app"))
            return iconForApplicationNamed(name);
        static const QIcon folder = QIcon::fromTheme(QStringLiteral("folder"));
        return folder;
    }
    auto it = m_icons.constFind(extension);
    if (it != m_icons.cend())
        return *it;
    // The type is matched from a made-up name "x.<extension>" by extension only, so no file is
    // read. Names with no extension get the generic binary type. The icon falls back from the
    // type's icon to its generic icon and then to a text icon, and is cached per extension, the
    // empty one included.
    static QMimeDatabase database;
    const QMimeType type =
        extension.isEmpty() ? database.mimeTypeForName(QStringLiteral("application/octet-stream"))
                            : database.mimeTypeForFile(QStringLiteral("x.") + extension,
                                                       QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(QStringLiteral("text-x-generic"));
    m_icons.insert(extension, icon);
    return icon;
}

QVariant ArchiveTreeModel::data(const QModelIndex &index, int role) const
{
    FileSystemItem *item = itemForIndex(index);
    if (!item)
        return {};
    // The full path is both the tree key and the listing key. An entry missing from the listing
    // shows as a file of size 0 with no date.
    const QString key = item->fullPath();
    if (role == FullPathRole)
        return key;
    const auto it = m_state->browserListing.constFind(key);
    const bool known = it != m_state->browserListing.cend();
    const bool isDir = known && it->isDir;
    if (role == IsDirRole)
        return isDir;
    if (role == Qt::TextAlignmentRole && index.column() == SizeColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::DecorationRole && index.column() == NameColumn)
        return iconFor(item->displayName(), isDir);
    // Tooltips show the same text as the cell.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case NameColumn:
        return item->displayName();
    case SizeColumn:
        if (isDir)
            return formattedFileSize(double(m_state->displayedSize(key)));
        return formattedFileSize(known ? double(it->size) : 0.0);
    case DateColumn:
        return known ? dateText(it->modificationDate, m_clock()) : QString();
    case TypeColumn: {
        if (isDir)
            return tr("Folder");
        const QString description =
            m_state->descriptionForExtension(extensionOf(item->displayName()));
        return description.isEmpty() ? tr("Data") : description;
    }
    }
    return {};
}

QVariant ArchiveTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameColumn:
        return tr("Name");
    case SizeColumn:
        return tr("Size");
    case DateColumn:
        return tr("Date Modified");
    case TypeColumn:
        return tr("Kind");
    }
    return {};
}

Qt::ItemFlags ArchiveTreeModel::flags(const QModelIndex &index) const
{
    // The invalid root index accepts drops so that items can be dropped onto empty space, which
    // means the top level.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

Qt::DropActions ArchiveTreeModel::supportedDropActions() const
{
    return Qt::CopyAction;
}

Qt::DropActions ArchiveTreeModel::supportedDragActions() const
{
    return Qt::CopyAction;
}

QStringList ArchiveTreeModel::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

QMimeData *ArchiveTreeModel::mimeData(const QModelIndexList &indexes) const
{
    // A selected row brings one index per column, so only column 0 is used and each item is kept
    // once.
    QList<FileSystemItem *> items;
    for (const QModelIndex &index : indexes) {
        FileSystemItem *item = itemForIndex(index);
        if (index.column() == 0 && item && !items.contains(item))
            items.append(item);
    }
    if (items.isEmpty() || !writeItems)
        return nullptr;
    return writeItems(items);
}

bool ArchiveTreeModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int row, int,
                                       const QModelIndex &parent) const
{
    // A parent index that is not valid gives a null item, which tells validateDrop that the drop
    // targets the top level.
    if (!data || !data->hasUrls() || !validateDrop)
        return false;
    // The tree's own drag carries extracted copies of entries already in
    // the archive; dropping it back must not add them again.
    if (data->hasFormat(QString::fromLatin1(ownDragFormat)))
        return false;
    return validateDrop(itemForIndex(parent), row);
}

bool ArchiveTreeModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row,
                                    int column, const QModelIndex &parent)
{
    // The drop is checked again here because a drop can arrive without a prior check.
    if (!canDropMimeData(data, action, row, column, parent) || !acceptDrop)
        return false;
    return acceptDrop(data, itemForIndex(parent), row);
}
