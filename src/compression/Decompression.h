#pragma once

#include "archive/ArchiveDelegate.h"
#include "compression/SevenZipOutputReader.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

class ArchiveReader;
class ListingLookup;
class SevenZipProcess;

// Extracts entries the browser's user chose: through the 7-Zip program for
// zip, 7z, rar, tar, tgz and gz (with the runners' one process handler), and
// through the archive-reading library for other kinds. Entries go into a
// staging folder ("<folder>/.VexnaTemp") and are then delivered into the
// folder under free names, or (preview, nested archives) straight into the
// browser temporary folder. Every request ends with exactly one
// ExecuteCommandLineFinished. One instance for the application; main thread.
class Decompression : public QObject, public ArchiveDelegate
{
    Q_OBJECT
public:
    // Asks for the password of the archive whose file name is given; an
    // empty answer with cancelled false is an empty OK.
    struct PasswordAnswer {
        QString password;
        bool cancelled = false;
    };
    using PasswordPrompt = std::function<PasswordAnswer(const QString &archiveFileName)>;

    explicit Decompression(const QString &sevenZipProgram, QObject *parent = nullptr);
    ~Decompression() override;

    // The browser temporary folder (ends in "/").
    void setBrowserTemporaryFolder(const QString &folder) { m_browserTemporaryFolder = folder; }
    QString browserTemporaryFolder() const { return m_browserTemporaryFolder; }
    // The browser listing the keys belong to.
    void setListingLookup(const ListingLookup *lookup) { m_listing = lookup; }
    // Default: the window-modal alert of ArchivePasswordPrompt.
    void setPasswordPrompt(PasswordPrompt prompt) { m_prompt = std::move(prompt); }

    // keys: browser listing keys, all from archive (their records'
    // pathOfCompressionFile); destination: a staging folder "<folder>/.VexnaTemp"
    // or the browser temporary folder.
    void extrectFiles(const QStringList &keys, const QString &archive, const QString &destination);
    // The password question; the empty text when cancelled (which also sets
    // the cancel flag and announces the end at once).
    QString passwordAlert(const QString &archive);

    bool isRunning() const;
    SevenZipProcess &process() { return *m_process; }

    // ArchiveDelegate, for the library path.
    bool shouldStop() override { return m_cancelled; }
    QString encodingNameForUndecodableName(const UndecodableName &name) override;
    void passwordNeeded(ArchiveReader &reader) override;
    bool entryResult(const ArchiveEntry &entry, const QString &path, int error,
                     const QString &detail) override;

private:
    struct Request {
        QStringList keys;
        QString archive;
        QStringList deliveryPaths;
        QStringList sevenZipNames;
        QString destination;
        // Where the program was told to write, and how names map there.
        QString runDestination;
        int nestedStrip = 0;        // characters cut from keys for a nested archive
        bool nestedPreview = false; // nested archive into the browser temporary folder
    };

    bool isInsideTemporaryFolder(const QString &path) const;
    QString withoutSuffix(const QString &path) const;
    void run7ZCommandExtractFiles();
    void extractWithLibrary();
    void notifiedForStdError(const QByteArray &chunk);
    void notifiedForComplete();
    void repairNames();
    void deliver();
    void decompressionFinished();
    void announceOnce();

    SevenZipProcess *m_process;
    QString m_sevenZipProgram;
    QString m_browserTemporaryFolder;
    const ListingLookup *m_listing = nullptr;
    PasswordPrompt m_prompt;
    Request m_request;
    bool m_cancelled = false;
    bool m_wrongPassword = false;
    bool m_announced = false;
    int m_pendingCount = 0;
    SevenZipOutputReader::ErrorLines m_errorLines;
};
