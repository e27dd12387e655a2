#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the runners need of the browser listing, which lives above them: the
// browser hands them a view of the listing it shows.
struct ListingEntryInfo {
    QString fullPathBy7z; // with its leading "/"
    bool isDir = false;
    QString pathOfCompressionFile; // the archive the entry was listed from
};

class ListingLookup
{
public:
    virtual ~ListingLookup() = default;
    virtual std::optional<ListingEntryInfo> entry(const QString &key) const = 0;
    virtual QStringList keys() const = 0;
};
