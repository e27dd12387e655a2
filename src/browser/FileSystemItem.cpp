/*
 * Builds the browser tree's nodes from BrowserState's listing. rootItemWithArr makes the ordered
 * root level from listing keys, while children() makes a node's children on first request from
 * childKeys; both split folders from files and order each group through sortOrder. sortOrder reads
 * name, size, date or kind from the state, and reSort applies that order to a list of names. Each
 * node resolves its full path and its folder and expandable flags once, when made, and its row is
 * its position in the vector it is pushed into.
 */
#include "FileSystemItem.h"

#include "BrowserState.h"

#include <algorithm>
#include <numeric>

namespace
{
// "/a/b" gives "b"; a path without a slash is returned whole.
QString lastComponent(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

// ("/", "b") and ("/a/", "/b") give "/b" and "/a/b": exactly one slash joins the two.
QString joinedPath(const QString &parent, const QString &name)
{
    if (parent.endsWith(QLatin1Char('/')))
        return name.startsWith(QLatin1Char('/')) ? parent + name.mid(1) : parent + name;
    return name.startsWith(QLatin1Char('/')) ? parent + name : parent + QLatin1Char('/') + name;
}

// The listing key a comparator operand stands for.
QString keyFor(const QString &text, const QString &parentPath)
{
    // At the root level parentPath is empty and the text is already a listing key.
    if (text.startsWith(QLatin1Char('/')) || parentPath.isEmpty())
        return parentPath + text;
    return parentPath + QLatin1Char('/') + text;
}

// Gives -1, 0 or 1 using only operator<.
int threeWay(auto a, auto b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}
} // namespace

FileSystemItem::FileSystemItem(BrowserState *state, const QString &path, FileSystemItem *parent,
                               int row)
    : m_state(state), m_rootPath(path), m_relativePath(path), m_parent(parent), m_row(row)
{
    m_fullPath = parent ? joinedPath(parent->fullPath(), path) : path;
    const auto it = state->browserListing.constFind(m_fullPath);
    // A path missing from the listing leaves both flags false, so the node is neither a folder nor
    // expandable.
    if (it != state->browserListing.cend()) {
        m_isDir = it->isDir;
        // Archives that can be opened inline are expandable without being folders.
        m_expandable = it->isDir || it->isCanOpenCompressionPackage;
    }
}

QString FileSystemItem::fullPath() const
{
    return m_fullPath;
}

QString FileSystemItem::displayName() const
{
    return lastComponent(m_fullPath);
}

FileSystemItem::List FileSystemItem::rootItemWithArr(BrowserState *state, const QStringList &keys)
{
    // Each node looks its record up once when made; the groups are split
    // and ordered by the same rules reSort applies to texts.
    List groups[2];
    // texts runs parallel to groups, so sortOrder's positions also pick nodes; group 0 holds
    // folders and group 1 files.
    QStringList texts[2];
    for (const QString &key : keys) {
        auto node = std::make_unique<FileSystemItem>(state, key, nullptr);
        const int group = node->isDir() ? 0 : 1;
        texts[group].append(key);
        groups[group].push_back(std::move(node));
    }
    List roots;
    roots.reserve(keys.size());
    for (int group = 0; group < 2; ++group) {
        for (int index : sortOrder(*state, texts[group], QString())) {
            // Rows follow the final order across both groups: files continue numbering after the
            // last folder.
            groups[group][index]->m_row = int(roots.size());
            roots.push_back(std::move(groups[group][index]));
        }
    }
    return roots;
}

const FileSystemItem::List *FileSystemItem::children()
{
    if (m_childrenBuilt)
        return &m_children;
    const QString path = fullPath();
    QStringList folders;
    QStringList files;
    for (const QString &key : m_state->childKeys(path)) {
        const auto it = m_state->browserListing.constFind(key);
        if (it == m_state->browserListing.cend())
            continue;
        (it->isDir ? folders : files).append(lastComponent(it->fullPath));
    }
    // An empty result is not kept: m_childrenBuilt stays false, so every later call scans
    // childKeys again.
    if (folders.isEmpty() && files.isEmpty())
        return nullptr;
    // The parent's path lets sortOrder rebuild "path/name" keys for size, date and kind lookups.
    reSort(*m_state, folders, path);
    reSort(*m_state, files, path);
    m_children.reserve(folders.size() + files.size());
    for (const QStringList *group : {&folders, &files})
        for (const QString &name : *group)
            m_children.push_back(
                std::make_unique<FileSystemItem>(m_state, name, this, int(m_children.size())));
    m_childrenBuilt = true;
    return &m_children;
}

int FileSystemItem::numberOfChildren()
{
    const List *list = children();
    return list ? int(list->size()) : 0;
}

FileSystemItem *FileSystemItem::childAtIndex(int index)
{
    const List *list = children();
    if (!list || index < 0 || index >= int(list->size()))
        return nullptr;
    return (*list)[index].get();
}

void FileSystemItem::forgetChildren()
{
    // Destroys the child nodes and their subtrees; pointers to any of them are no longer valid.
    m_children.clear();
    m_childrenBuilt = false;
}

QString FileSystemItem::getTypeFromFile(const QString &key) const
{
    return m_state->getTypeFromFile(key);
}

void FileSystemItem::reSort(BrowserState &state, QStringList &texts, const QString &parentPath)
{
    if (texts.size() < 2)
        return;
    QStringList sorted;
    sorted.reserve(texts.size());
    for (int i : sortOrder(state, texts, parentPath))
        sorted.append(texts.at(i));
    texts = std::move(sorted);
}

std::vector<int> FileSystemItem::sortOrder(BrowserState &state, const QStringList &texts,
                                           const QString &parentPath)
{
    std::vector<int> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    if (texts.size() < 2)
        return order;
    // Each operand's sort value is computed once, then the values are
    // compared: the same order as comparing pairs, at a fraction of the cost
    // for the hundreds of thousands of rows a filtered list can hold.
    const int column = state.sortColumn;
    const bool ascending = state.ascending;
    // The direction flips the comparison instead of reversing the result; std::sort is not stable,
    // so rows comparing equal have no fixed order.
    auto finish = [&](auto compare) {
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            const int result = compare(a, b);
            return ascending ? result < 0 : result > 0;
        });
        return order;
    };

    // Column 0 compares case-folded names and column 3 case-folded kind texts; any other column
    // compares numbers.
    if (column == 0 || column == 3) {
        std::vector<QString> folded(texts.size());
        for (qsizetype i = 0; i < texts.size(); ++i) {
            folded[i] = column == 0
                            ? texts.at(i).toCaseFolded()
                            : state.getTypeFromFile(keyFor(texts.at(i), parentPath)).toCaseFolded();
        }
        return finish([&](int a, int b) { return folded[a].compare(folded[b]); });
    }
    std::vector<qint64> values(texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString key = keyFor(texts.at(i), parentPath);
        if (column == 1) {
            // Size sorting may compute folder totals and store them into folder records.
            values[i] = qint64(state.displayedSize(key));
        } else {
            const auto it = state.browserListing.constFind(key);
            // A key without a record counts as date 0, so it sorts first when ascending; sizes
            // [10, 0, 5] ascending likewise give order [1, 2, 0].
            values[i] =
                it == state.browserListing.cend() ? 0 : it->modificationDate.toMSecsSinceEpoch();
        }
    }
    return finish([&](int a, int b) { return threeWay(values[a], values[b]); });
}
