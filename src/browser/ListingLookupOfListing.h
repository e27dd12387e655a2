/*
 * Answers the runners' look-ups by key from a browser listing held by pointer. With no listing
 * set, every look-up is empty and keys() returns an empty list. The listing must stay alive while
 * it is set, or be replaced through setListing.
 */
#pragma once

#include "browser/ListingRecord.h"
#include "compression/ListingLookup.h"

// Lets the runners read the browser listing, which they cannot know by type.
class ListingLookupOfListing : public ListingLookup
{
public:
    explicit ListingLookupOfListing(const ArchiveListing *listing = nullptr) : m_listing(listing) {}
    void setListing(const ArchiveListing *listing) { m_listing = listing; }

    std::optional<ListingEntryInfo> entry(const QString &key) const override
    {
        if (!m_listing)
            return std::nullopt;
        const auto it = m_listing->constFind(key);
        if (it == m_listing->constEnd())
            return std::nullopt;
        // Copies only the record's 7-Zip spelling, folder flag and source archive path.
        return ListingEntryInfo{it->fullPathBy7z, it->isDir, it->pathOfCompressionFile};
    }
    QStringList keys() const override { return m_listing ? m_listing->keys() : QStringList{}; }

private:
    const ArchiveListing *m_listing = nullptr;
};
