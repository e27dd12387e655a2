#pragma once

#include "archive/ArchiveEntry.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class ArchiveDelegate;
class ArchiveBackend;
struct ExtractionSettings;

// One archive file (with all its volumes), opened with the format detected
// from its content. libarchive reads it when it can; the 7-Zip program
// (passed in as sevenZipProgram, normally Resources::sevenZipProgram())
// reads what libarchive cannot (encrypted or header-encrypted 7z, formats
// only 7-Zip knows) and every 7z, whose decoder in 7-Zip is faster. With no
// program (empty path) libarchive reads 7z too. A password is handed to the
// program on its standard input only. Use it from one thread at a time.
class ArchiveReader
{
public:
    // Nothing when no back end can open the file; *error then holds the code.
    static std::unique_ptr<ArchiveReader> open(const QString &path, ArchiveDelegate *delegate,
                                               const QString &sevenZipProgram,
                                               int *error = nullptr);
    ~ArchiveReader();

    ArchiveDelegate *delegate() const { return m_delegate; }
    void setDelegate(ArchiveDelegate *delegate) { m_delegate = delegate; }

    // The outer archive: its absolute path, the file name (last component)
    // of the volume being read at the moment, and every file making it up,
    // first volume first (a.7z.001..., a.part1.rar..., a.z01... a.zip).
    QString filename() const { return m_path; }
    QString currentFilename() const;
    QStringList volumes() const { return m_volumes; }
    // True when the archive's folder could not be listed to look for volumes.
    bool volumeScanningFailed() const { return m_volumeScanFailed; }
    // Short format name such as "zip", "7z", "tar.gz", "iso9660".
    QString formatName() const;
    bool usesSevenZip() const;

    // Lists every entry, asking the delegate for name encodings and
    // passwords as needed. 0, 13 (stopped) or an error code.
    int parse();
    bool isParsed() const { return m_parsed; }
    // These parse first when that has not happened yet.
    int numberOfEntries();
    ArchiveEntry entry(int index);
    const QList<ArchiveEntry> &entries();

    void setPassword(const QString &password);
    QString password() const { return m_password; }
    bool hasPassword() const { return m_hasPassword; }
    // ICU name of the encoding the password is given to the format in; empty
    // means UTF-8. Only formats that store keys from password bytes (zip)
    // care; see caresAboutPasswordEncoding().
    void setPasswordEncodingName(const QString &encodingName);
    QString passwordEncodingName() const { return m_passwordEncoding; }
    bool caresAboutPasswordEncoding() const;

    // Extracts entries (positions in entries(), 0 to numberOfEntries() - 1)
    // into folder at their paths inside the archive (the
    // folders above them are created), with the same safety rules as a
    // whole extraction. Each entry's outcome goes to the delegate's
    // entryResult. 0, 13 or the code of the first failure.
    int extractEntry(int index, const QString &folder);
    int extractEntries(const QList<int> &indices, const QString &folder);

    // Detail text of the last whole-archive failure (may be empty).
    QString lastErrorDetail() const { return m_lastError; }

private:
    friend class SimpleArchiveExtractor;
    friend class ArchiveBackend;
    ArchiveReader();
    void scanVolumes();
    int extractAll(const QString &folder, const ExtractionSettings &settings);

    QString m_path;
    QString m_sevenZip;
    QStringList m_volumes;
    bool m_volumeScanFailed = false;
    ArchiveDelegate *m_delegate = nullptr;
    QString m_password;
    bool m_hasPassword = false;
    QString m_passwordEncoding;
    bool m_parsed = false;
    QList<ArchiveEntry> m_entries;
    QString m_lastError;
    std::unique_ptr<ArchiveBackend> m_backend;
};
