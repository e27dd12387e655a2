#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

class Compression;
class QAction;
class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QWidget;
class SandboxAccess;
class Settings;
namespace Ui
{
class PanelExtra;
}

// The one compression in hand, shared with the event intake.
struct CompressionRequest {
    QStringList sources; // emptied when the compression ends or is cancelled
    bool isDirect = false;
    QString target;                   // path of the archive to create
    QString temporaryPath;            // "<target folder>/.VexnaTemp/<target name>"
    bool inProgress = false;          // compression running
    bool passwordWarningOpen = false; // zip password alert queued or open

    static QString temporaryPathFor(const QString &target);
};

// Turns a compression request into an archive on disk: the options panel
// ("PanelExtra"), the zip password rule, the progress window, cancelling,
// the not-writable and permission-denied windows and the final move into
// place. The application delegate's role; everything on the main thread.
class CompressionWorkflow : public QObject
{
    Q_OBJECT
public:
    // What tests replace: the credential store, the clock, the file
    // manager, the Desktop folder and the modal alerts.
    struct Services {
        // Nothing when the credential store cannot be read.
        std::function<std::optional<QString>()> readPassword;
        // The store's error message, or empty when the password was saved.
        std::function<QString(const QString &)> writePassword;
        std::function<double()> now; // seconds since 1970
        std::function<void(const QString &)> reveal;
        std::function<void(const QString &)> openFolder;
        std::function<void(const QString &text, const QString &informative)> alert;
        QString desktopFolder;
    };

    CompressionWorkflow(Compression &compression, Settings &standard, QObject *parent = nullptr);
    CompressionWorkflow(Compression &compression, Settings &standard, Services services,
                        QObject *parent = nullptr);
    ~CompressionWorkflow() override;

    CompressionRequest &request() { return m_request; }

    // Entry point: the intake has filled sources, the direct flag and, for a
    // direct request, the target and temporary path.
    void chooseCompressionParameters();
    // Checks the zip password rule and starts the job.
    void readyToCompression();

    // Panel actions.
    void fileTypeChanged(int index);
    void encryptionArchive();
    void changePaswwordTextFieldMode();
    void whatIsSolidArchive();
    void encryptedFileNameCheckButtonStateChanged();
    void splitToVolumesCheckButtonStateChanged();

    // Reports of the runner.
    void archiveFileSize(float bytes);
    void refreshZipCompressionProgress(float percent);
    void permissionDenied();
    void compressionFinished();

    // Window buttons.
    void cancelCompression();
    void compressionToDeskTop();
    void compressToElsewhere();
    void stopCompression();
    void okOfPermissionDeniedWindow();
    // The preferences window's whole-disk check box; returns its new state.
    bool authorizeRootButtonClick(bool checked);

    // "Compress Files...": pick files and folders, then as a request from the
    // file manager without a chosen archive path.
    QAction *compressFilesAction();
    void compressFiles(const QStringList &sources);

    // The windows and the panel (for the intake, the preferences and tests).
    QDialog *savePanel() const;
    QWidget *compressProgressWindow() const { return m_progressWindow; }
    QWidget *compressNotWritableWindow() const { return m_notWritableWindow; }
    QWidget *permissionDeniedWindow() const { return m_permissionDeniedWindow; }
    QLabel *compressAction() const { return m_compressAction; }
    QLabel *compressingProgress1() const { return m_progress1; }
    QLabel *compressingProgress2() const { return m_progress2; }
    QProgressBar *compressionProgressindicator() const { return m_indicator; }
    QPushButton *compressToDesktopButton() const { return m_toDesktopButton; }
    QStringList allowedFileTypes() const { return m_allowedFileTypes; }

    // The archive path the panel proposes (made unique in the source folder).
    static QString proposedArchivePath(const QStringList &sources, qint64 compressionFormat);
    // "Compressing "a" to "b.zip"" or "Compressing 3 items to "b.zip"".
    static QString headlineFor(const QStringList &sources, const QString &targetName);
    // Fits the headline to 300 (then 290) units of the given width measure.
    static QString fitHeadline(const QString &headline, const QString &targetName,
                               const std::function<qreal(const QString &)> &width);
    // The headline's width in the system font at 11 points.
    static qreal headlineWidth(const QString &text);

signals:
    // The compression ended (finished, cancelled or refused).
    void compressionEnded();

private:
    void openSavePanel();
    void panelAccepted();
    void setUpPanelControls();
    void savePanelOptions();
    void showNotWritableWindow();
    void finishInto();
    bool desktopAccess() const;
    void buildWindows();
    void endRequest();

    Compression &m_compression;
    Settings &m_standard;
    QString m_listedTemporaryFolder; // in the orphaned-folder list while compressing
    Services m_services;
    std::unique_ptr<SandboxAccess> m_access;
    CompressionRequest m_request;

    // Progress values of one compression.
    float m_total = 0;
    QString m_totalDisplay;
    QString m_totalUnit;
    double m_startTime = 0;
    float m_lastPercentage = 0;
    bool m_determinate = false;

    QPointer<QDialog> m_panel;
    Ui::PanelExtra *m_panelUi = nullptr;
    QStringList m_allowedFileTypes;
    QString m_panelName;

    QWidget *m_progressWindow = nullptr;
    QLabel *m_compressAction = nullptr;
    QLabel *m_progress1 = nullptr;
    QLabel *m_progress2 = nullptr;
    QProgressBar *m_indicator = nullptr;
    QWidget *m_notWritableWindow = nullptr;
    QPushButton *m_toDesktopButton = nullptr;
    QWidget *m_permissionDeniedWindow = nullptr;
    QAction *m_compressFilesAction = nullptr;
};
