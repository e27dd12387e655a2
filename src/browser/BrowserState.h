#pragma once

#include "browser/ListingRecord.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

// What the browser window knows about the archive it shows. Owned by the
// window controller and read by the tree, the actions and the runners; main
// thread only. The derived caches (children by parent path, folder totals,
// kind texts) follow the listing: call listingChanged() after editing it.
class BrowserState
{
public:
    struct Selection {
        bool isDir = false;
        bool isCanDelete = false;
    };
    using SelectionMap = QMap<QString, Selection>;

    QString archivePath;
    // System temporary folder + fingerprint + "/".
    QString browserTemporaryFolder;
    ArchiveListing browserListing;
    QStringList hiddenFiles;
    int fileCount = 0;
    int folderCount = 0;
    QString archiveSizeText;
    bool editable = false;
    bool pendingEdit = false;
    QStringList topLevelPaths;
    QStringList filteredPaths;
    QStringList expandedPaths;
    // 0 name, 1 size, 2 date, 3 kind.
    int sortColumn = 0;
    bool ascending = true;
    SelectionMap selection;
    bool dropRefused = false;
    QString singleExtractFile;
    bool singleFileIsExtracting = false;

    // Keys whose record's parentPath is exactly parentPath, unordered.
    const QStringList &childKeys(const QString &parentPath);
    // Forget the caches derived from the listing.
    void listingChanged();
    // Takes the children index of the current listing made elsewhere
    // (exactly what childKeys would build), after listingChanged().
    void adoptChildIndex(QHash<QString, QStringList> index);

    // The description of the type registered for the key's extension, else
    // "Folder" or "Data" by the record.
    QString getTypeFromFile(const QString &key);
    // Total size of the files below a folder that come from the same archive
    // file as the folder (a nested archive counts with its own file size, not
    // with its contents). Stored into the folder's record; returned as "%.f".
    QString getFolderSize(const QString &folderKey);
    // The size a row shows: the record's size, or for a folder whose record
    // holds 0 its computed total.
    quint64 displayedSize(const QString &key);

    // The platform's description for an extension; empty when none. Memoised.
    QString descriptionForExtension(const QString &extension);

    // True when path lies inside the browser temporary folder.
    bool isInsideTemporaryFolder(const QString &path) const;

private:
    void computeFolderTotals();

    QHash<QString, QStringList> m_childIndex;
    bool m_indexValid = false;
    QHash<QString, quint64> m_folderTotals;
    bool m_totalsValid = false;
    QHash<QString, QString> m_descriptions;
};
