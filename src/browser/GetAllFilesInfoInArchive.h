#pragma once

#include "archive/ArchiveDelegate.h"
#include "browser/ListTableParser.h"
#include "browser/ListingRecord.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <future>
#include <optional>

class QWidget;

// Turns an archive file into a browser listing: through the 7-Zip program's
// "l" table (zip, 7z, tar, tgz, gz; zip names read with minizip) or through
// the archive-reading library for every other kind. Lives as long as the
// browser window controller; all calls are made on the main thread.
class GetAllFilesInfoInArchive : public ArchiveDelegate
{
public:
    // What the password prompt returns: the typed text, and whether the user
    // pressed Cancel (an empty OK is not a cancel).
    struct PasswordAnswer {
        QString password;
        bool cancelled = false;
    };
    // Asks for the password of the archive whose file name is given. The
    // default shows the window-modal alert of ArchivePasswordPrompt; tests
    // inject their own answers.
    using PasswordPrompt = std::function<PasswordAnswer(const QString &archiveFileName)>;

    // sevenZipProgram: the `vexna` program of the resources folder.
    explicit GetAllFilesInfoInArchive(QString sevenZipProgram);
    ~GetAllFilesInfoInArchive() override;

    // The browser temporary folder (ends in "/"): where nested-archive copies
    // live and where the per-archive password memory is kept.
    void setBrowserTemporaryFolder(const QString &folder) { m_browserTemporaryFolder = folder; }
    QString browserTemporaryFolder() const { return m_browserTemporaryFolder; }
    // The listing the browser shows now; read (never changed) while a nested
    // archive is listed, so that its synthesized folders never replace the
    // enclosing archive's records. May be null.
    void setBrowserListing(const ArchiveListing *listing) { m_browserListing = listing; }
    // The browser's hidden-file list; system hidden entries of the archive
    // opened in the browser are appended to it. May be null.
    void setHiddenFileList(QStringList *hiddenFiles) { m_hiddenFiles = hiddenFiles; }
    // The window the default prompt is modal to (the browser window).
    void setPromptParent(QWidget *parent) { m_promptParent = parent; }
    void setPasswordPrompt(PasswordPrompt prompt) { m_prompt = std::move(prompt); }
    // Patterns of the system hidden name list (the twelve names, "*" allowed).
    void setSystemHiddenNames(const QStringList &patterns) { m_hiddenPatterns = patterns; }
    // Called about every 100 ms while a listing waits for the 7-Zip program
    // or the archive-reading library, so that the caller's window can keep
    // painting (its busy indicator spinning) during a long listing.
    void setWhileWaiting(std::function<void()> hook) { m_whileWaiting = std::move(hook); }

    // Entry point. parentDirectory is "/" for the archive opened in the
    // browser and the nested archive's fullPath for a nested archive.
    // Nothing when the user cancelled a password prompt.
    std::optional<ArchiveListing> getAllInfoFromArchiveFile(const QString &archivePath,
                                                            const QString &parentDirectory);
    // The keys of the listing the last call returned grouped by parentPath,
    // when the source made them on its way (the 7-Zip table does); taken
    // once.
    std::optional<QHash<QString, QStringList>> takeChildIndex();
    // The 7-Zip source, with the password loop for 7z.
    std::optional<ArchiveListing> fileListForArchiveBy7z(const QString &archivePath);
    // The library source: lists the archive through the archive-reading library.
    ArchiveListing fileListForArchive(const QString &archivePath, const QString &parentDirectory);
    // Asks for a password (file name taken from archivePath, without the
    // nested-archive suffix).
    PasswordAnswer passwordAlert(const QString &archivePath);
    // Zip entry names in central-directory order, read with minizip without
    // opening the entries (an encrypted entry does not end the list). The
    // number of entries the zip declares is stored into entryCount (when
    // given) as soon as it is known, before the names are read.
    static QStringList getZipFileInfo(const QString &zipPath,
                                      std::atomic<qint64> *entryCount = nullptr);

    // Parses the output of "l": the table between the two 77-character
    // separator lines, bottom-up, with synthesized folder records. Public so
    // that recorded transcripts can be read without running the program.
    using TableContext = ListTableParser::Context;
    static ArchiveListing parseListOutput(const QString &output, const TableContext &context,
                                          QStringList *hiddenFiles);

    // The prefix that entries of an archive lying inside the browser
    // temporary folder carry; empty for any other archive.
    static QString nestedPrefix(const QString &archivePath, const QString &browserTemporaryFolder);
    // True when the last path component is a system hidden name by the
    // prefix rule (".Trash" matches ".Trashes").
    static bool isSystemHiddenName(const QString &fullPath, const QStringList &patterns);
    // The separator line that frames the 7-Zip table.
    static const QString &tableSeparator();

    // Callbacks answered for the archive-reading library: the remembered
    // password (or the prompt's answer), and a Chinese encoding for names
    // the library guessed wrongly.
    void passwordNeeded(ArchiveReader &reader) override;
    QString encodingNameForUndecodableName(const UndecodableName &name) override;
    // Polled by the library between entries: where its listing waits.
    bool shouldStop() override;

private:
    void waiting() const;

    // Runs "l" and hands its output to the parser while 7-Zip writes it.
    // expectedRecords, when positive, is how many records to make room for;
    // zipNames, once ready, are handed to the parser.
    void runList(const QString &archivePath, const QString &password, ListTableParser &parser,
                 const std::atomic<qint64> *expectedRecords,
                 std::future<QStringList> *zipNames) const;
    bool isInsideTemporaryFolder(const QString &path) const;

    QString m_sevenZipProgram;
    QString m_browserTemporaryFolder;
    const ArchiveListing *m_browserListing = nullptr;
    QStringList *m_hiddenFiles = nullptr;
    QWidget *m_promptParent = nullptr;
    PasswordPrompt m_prompt;
    QStringList m_hiddenPatterns;
    std::optional<QHash<QString, QStringList>> m_childIndex;
    std::function<void()> m_whileWaiting;
    mutable QElapsedTimer m_sinceWaiting;
};
