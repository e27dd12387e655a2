#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// One archive entry as the browser shows it. A plain value: a browser listing
// of 250,000 entries must stay well below 150 MB, so the texts are implicitly
// shared QStrings (fullPathBy7z normally shares fullPath's data, every record
// of one archive shares pathOfCompressionFile, and siblings share parentPath)
// and the date is a QDateTime in local time (the 7-Zip table's dates carry the
// local offset from UTC instead, which Qt keeps inline when it is 0).
struct ListingRecord {
    // "/" + path inside the archive, never ending in "/"; for an entry of a
    // nested archive the nested archive's own path comes first
    // (/docs/inner.zip/readme.txt). The record's key in the listing.
    QString fullPath;
    // fullPath without its last component; "/" at the root.
    QString parentPath;
    // The entry as 7-Zip spells it, with a leading "/". Differs from fullPath
    // only for zip names that minizip and 7-Zip decode differently.
    QString fullPathBy7z;
    // Uncompressed size; 0 when unknown and for synthesized folders. The
    // tree may store a folder's computed total here.
    quint64 size = 0;
    // Modification time; the time of listing when the source gives none.
    QDateTime modificationDate;
    // Absolute path of the archive file the entry was listed from (for a
    // nested archive: its extracted copy in the browser temporary folder).
    QString pathOfCompressionFile;
    bool isDir = false;
    // Not a folder, and the extension is one of openableArchiveExtensions().
    bool isCanOpenCompressionPackage = false;
    // Set by the browser once a nested archive's records are merged in.
    bool isDecompressed = false;
};

// The browser listing: fullPath -> record. Its order carries no meaning.
using ArchiveListing = QHash<QString, ListingRecord>;

// Keys of a listing grouped by parentPath (children in no particular order),
// for a tree that needs the children of a folder without scanning the whole
// listing. Built on demand; rebuild after changing the listing.
// Groups listing keys by their parentPath. The records of one folder normally
// share their parentPath's data (the lister makes that text once per folder):
// they are grouped by where the text lies, which hashes a pointer instead of
// the text, and the groups are merged by text at the end (a text may also
// have been made twice).
class ChildIndexBuilder
{
public:
    void add(const QString &parentPath, const QString &key)
    {
        auto group = m_groupOfData.constFind(parentPath.constData());
        if (group == m_groupOfData.cend()) {
            group = m_groupOfData.insert(parentPath.constData(), m_groups.size());
            m_groups.append({parentPath, {}});
        }
        m_groups[*group].second.append(key);
    }

    // The index; the builder is empty afterwards.
    QHash<QString, QStringList> take()
    {
        QHash<QString, QStringList> index;
        index.reserve(m_groups.size());
        for (auto &[parentPath, keys] : m_groups) {
            QStringList &children = index[parentPath];
            if (children.isEmpty())
                children = std::move(keys);
            else
                children += keys;
        }
        clear();
        return index;
    }

    void clear()
    {
        m_groupOfData = {};
        m_groups = {};
    }

private:
    QHash<const QChar *, qsizetype> m_groupOfData;
    QList<std::pair<QString, QStringList>> m_groups;
};

inline QHash<QString, QStringList> listingIndexByParentPath(const ArchiveListing &listing)
{
    ChildIndexBuilder builder;
    for (auto it = listing.cbegin(); it != listing.cend(); ++it)
        builder.add(it->parentPath, it.key());
    return builder.take();
}

// The nine extensions whose entries the browser can open as nested archives
// (exact, case-sensitive comparison).
inline const QStringList &openableArchiveExtensions()
{
    static const QStringList extensions{
        QStringLiteral("zip"), QStringLiteral("rar"), QStringLiteral("7z"),
        QStringLiteral("iso"), QStringLiteral("cdi"), QStringLiteral("bin"),
        QStringLiteral("nrg"), QStringLiteral("mdf"), QStringLiteral("tar")};
    return extensions;
}

// Suffix the browser gives an extracted nested archive once it has been
// listed, so that a folder of the archive's own name can sit beside it.
inline constexpr QLatin1String nestedArchiveSuffix{"_VexnaTempCompressFile"};
