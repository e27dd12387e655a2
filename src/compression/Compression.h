#pragma once

#include "compression/SevenZipArguments.h"
#include "compression/SevenZipOutputReader.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

class Settings;
class SevenZipProcess;
class ListingLookup;

// Runs the 7-Zip program for the application's four archive jobs: a new
// archive, adding files to an archive (optionally into a folder inside it,
// by add then rename), deleting entries, and that rename. One instance for
// the whole application; everything happens on the main thread.
class Compression : public QObject
{
    Q_OBJECT
public:
    // The compression password, read when a job needs it; nothing when the
    // credential store could not be read.
    using PasswordSource = std::function<std::optional<QString>()>;

    // sevenZipProgram: the `vexna` program of the resources folder.
    // standard/shared: the settings domains the compression job reads.
    Compression(const QString &sevenZipProgram, Settings &standard, Settings &shared,
                QObject *parent = nullptr);
    ~Compression() override;

    // The browser temporary folder, for the passwords remembered there.
    void setBrowserTemporaryFolder(const QString &folder) { m_browserTemporaryFolder = folder; }
    // The listing the browser shows (to turn keys into 7-Zip names). May be null.
    void setListingLookup(const ListingLookup *lookup) { m_listing = lookup; }
    // Default: the credential store's passwordOfCompression.
    void setCompressionPasswordSource(PasswordSource source)
    {
        m_passwordSource = std::move(source);
    }

    // Adds files to a zip, 7z or tar archive; a non-empty archiveSubPath
    // ("/docs") moves them into that folder afterwards with a rename job.
    // Other archive kinds: nothing is started and nothing is announced.
    void addFiles(const QList<QUrl> &urls, const QString &archiveSubPath, const QString &archive);
    // Deletes entries given by their browser listing keys.
    void deleteFiles(const QStringList &keys, const QString &archive);
    // Creates a new archive at temporaryArchive (its folder is emptied first).
    // False, with nothing started, when a password is asked for and the
    // credential store cannot give it.
    bool run7zCommandCompressFiles(const QStringList &sources, const QString &temporaryArchive,
                                   bool isDirectCompression);
    void stopExecuteCommandLine();

    // The options a compression job would use now: the settings, and the
    // password when asked for and enabled. Nothing when the credential
    // store cannot give that password.
    std::optional<CompressionOptions> compressionOptions(bool readPassword = true) const;
    // Exit status of the last finished child (-1: crashed, stopped or never
    // started), so that a failure is never taken for success.
    int lastExitCode() const { return m_lastExitCode; }
    // A child process is tracked (`archiveTask`).
    bool isRunning() const;
    SevenZipProcess &process() { return *m_process; }
    // The pending-rename record: empty, or urlArray / zipFile / archiveSubPath.
    QVariantMap pendingRename() const;

signals:
    void archiveFileSize(float bytes);
    void refreshZipCompressionProgress(float percent);
    void permissionDenied();
    // After every child process, whatever the job.
    void compressionFinished();

private:
    void run7ZCommandAddFiles(const QList<QUrl> &urls, const QString &archive);
    void run7ZCommandDeleteFiles(const QString &archive, const QStringList &keys);
    void run7ZCommandRename();
    void initialization(const SevenZipCommand &command);
    void notifiedForStdOutput(const QByteArray &chunk);
    void notifiedForStdError(const QByteArray &chunk);
    void notifiedForComplete();
    QString rememberedPassword(const QString &archive) const;
    qint64 threadCount() const;

    struct PendingRename {
        QList<QUrl> urlArray;
        QString zipFile;
        QString archiveSubPath;
        bool isEmpty() const { return zipFile.isEmpty(); }
    };

    Settings &m_standard;
    Settings &m_shared;
    SevenZipProcess *m_process;
    QString m_browserTemporaryFolder;
    const ListingLookup *m_listing = nullptr;
    PasswordSource m_passwordSource;
    PendingRename m_pendingRename;
    int m_lastExitCode = 0;
    SevenZipOutputReader::ErrorLines m_errorLines;
};
