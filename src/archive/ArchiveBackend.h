#pragma once

#include "archive/ArchiveEntry.h"

#include <QList>
#include <QSet>
#include <QString>

class ArchiveReader;
class ArchiveDelegate;

// How entries are written; filled by the extractor or the reader.
struct ExtractionSettings {
    bool propagateMetadata = true;
    bool renameOnConflict = false;
    // Only these entry indices when set; every entry otherwise.
    bool onlySelected = false;
    QSet<int> selected;
};

// One way of reading archives. Internal to the library.
class ArchiveBackend
{
public:
    explicit ArchiveBackend(ArchiveReader &reader) : m_reader(reader) {}
    virtual ~ArchiveBackend() = default;

    virtual QString formatName() const = 0;
    virtual bool usesSevenZip() const = 0;
    virtual bool caresAboutPasswordEncoding() const = 0;
    virtual QString currentFilename() const = 0;
    // False when listing means reading (decompressing) all of the data,
    // as for a compressed tar.
    virtual bool listingIsCheap() const { return true; }
    // Fills entries (names decoded). 0, 13 or an error code.
    virtual int list(QList<ArchiveEntry> &entries) = 0;
    // Writes into folder (which exists). 0, 13 or an error code.
    virtual int extract(const QString &folder, const ExtractionSettings &settings) = 0;

protected:
    ArchiveDelegate *delegate() const;
    bool shouldStop() const;
    // Accessors for the reader's private state.
    QString password() const;
    bool hasPassword() const;
    QString passwordEncoding() const;
    QStringList volumes() const;
    QString path() const;
    void setLastError(const QString &detail) const;
    void askPassword() const;

    ArchiveReader &m_reader;
};
