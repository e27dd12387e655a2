#pragma once

#include "archive/ArchiveReader.h"

#include <QString>
#include <memory>
#include <optional>

class ArchiveDelegate;

// Extracts a whole archive into a destination folder, optionally inside an
// enclosing folder named after the archive, and reports afterwards what it
// created. Everything is first written into a hidden staging folder inside
// the destination and moved into place at the end, so a failed or stopped
// extraction leaves only complete files behind, and only in that staging
// folder, which is removed.
class SimpleArchiveExtractor
{
public:
    // Nothing when the archive cannot be opened; *error then holds the code.
    static std::unique_ptr<SimpleArchiveExtractor>
    create(const QString &path, const QString &sevenZipProgram, int *error = nullptr);
    ~SimpleArchiveExtractor();

    // The archive being read; the outer archive too (nested archives are
    // not opened by this library).
    ArchiveReader &reader() { return *m_reader; }

    void setDelegate(ArchiveDelegate *delegate);
    void setPassword(const QString &password) { m_reader->setPassword(password); }

    // Restore the entries' permission bits (never set-user-ID, set-group-ID
    // or sticky bits, never ownership). Dates are restored either way.
    void setPropagatesMetadata(bool on) { m_propagateMetadata = on; }
    // Rename an item whose name is taken ("name 2.ext") instead of replacing it.
    void setRenamesOnConflict(bool on) { m_renameOnConflict = on; }
    void setEnclosingFolderGetsArchiveDate(bool on) { m_enclosingGetsArchiveDate = on; }
    void setSingleItemGetsArchiveDate(bool on) { m_singleGetsArchiveDate = on; }
    void setSingleItemGetsCurrentDate(bool on) { m_singleGetsCurrentDate = on; }
    // Created (with missing parents) when it does not exist.
    void setDestination(const QString &folder) { m_destination = folder; }
    QString destination() const { return m_destination; }
    // The private folder unarchive() works in, by default a fresh random name
    // inside the destination. A caller that must find it again after a crash
    // names it here (inside the destination, not existing yet).
    void setStagingFolder(const QString &folder) { m_stagingFolder = folder; }
    void setLeavesOutEnclosingFolderForSingleItem(bool on) { m_leaveOutForSingle = on; }
    // Absent: no enclosing folder. By default the archive's file name
    // without its extension(s): "a.tar.gz", "a.7z.001", "a.part1.rar" give "a".
    void setEnclosingFolderName(const std::optional<QString> &name) { m_enclosingName = name; }
    std::optional<QString> enclosingFolderNameSetting() const { return m_enclosingName; }
    static QString defaultEnclosingFolderName(const QString &archivePath);

    // Lists the archive. 0, 13 or an error code. A compressed stream (tar.gz,
    // tar.xz, ...) can only be listed by decompressing all of it; for those
    // the listing and its errors are left to unarchive(), which reads the
    // data once. reader().parse() lists them whatever the cost.
    int parse();
    // Extracts everything. 0, 13 or an error code.
    int unarchive();

    // After unarchive():
    bool isSingleItem() const { return m_singleItem; }
    // The enclosing folder's name as created (made unique when taken);
    // absent when none was used.
    std::optional<QString> enclosingFolderName() const { return m_usedEnclosingName; }
    // The enclosing folder, or the single item placed without one; empty
    // when nothing was created or no enclosing folder was used for several items.
    QString createdItemPath() const { return m_createdItem; }

private:
    SimpleArchiveExtractor() = default;

    std::unique_ptr<ArchiveReader> m_reader;
    QString m_destination;
    QString m_stagingFolder;
    bool m_propagateMetadata = true;
    bool m_renameOnConflict = false;
    bool m_enclosingGetsArchiveDate = false;
    bool m_singleGetsArchiveDate = false;
    bool m_singleGetsCurrentDate = false;
    bool m_leaveOutForSingle = false;
    std::optional<QString> m_enclosingName;
    bool m_singleItem = false;
    std::optional<QString> m_usedEnclosingName;
    QString m_createdItem;
};
