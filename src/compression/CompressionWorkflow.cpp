/*
 * Leads a selection of files to a finished archive. compressFiles or the Compress Files action
 * fill m_request, and access to the sources' folder is asked for. The save panel settles the
 * target, or, for a direct request, a writability check does. readyToCompression then starts
 * Compression on a staging path under .VexnaTemp beside the target. Compression's signals drive
 * the floating progress window, and compressionFinished moves the staged archive or its volumes
 * into place. m_request.inProgress blocks new requests and stale finish signals. Password storage,
 * clock, alerts, reveal and desktop folder come through Services, with defaults filled in by the
 * constructor.
 */
#include "compression/CompressionWorkflow.h"

#include "VexnaConfig.h"
#include "compression/Compression.h"
#include "core/AuthorizationMessage.h"
#include "core/SharedHelpers.h"
#include "platform/CredentialStore.h"
#include "platform/SandboxAccess.h"
#include "platform/Settings.h"
#include "platform/Workspace.h"
#include "ui_PanelExtra.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QDoubleValidator>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace
{

QString tr(const char *text)
{
    return QCoreApplication::translate("CompressionWorkflow", text);
}

const char *accessMessage()
{
    return "\n1. %@ does not have permission to read and write this folder. please click "
           "\"Authorization\". \n2. It is recommended that the authority root directory, no "
           "authorization needed in the future.\n";
}

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

// Windows of the workflow float above the others, like the system's
// progress panels.
QWidget *makeFloatingWindow(const QString &objectName, const QString &title)
{
    // Qt::Tool with the stay-on-top hint keeps these windows above the others; WA_QuitOnClose
    // false means closing one never ends the application, even when it is the last window shown.
    auto *window = new QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    window->setObjectName(objectName);
    window->setWindowTitle(title);
    window->setAttribute(Qt::WA_QuitOnClose, false);
    return window;
}

// The list of temporary folders that the next start removes when a process
// that made one never ended (the extraction jobs use it too).
void listTemporaryFolder(Settings &settings, const QString &folder, bool listed)
{
    const QString key = QStringLiteral("orphanedTempDirectories");
    QStringList list = settings.stringArrayForKey(key);
    // Removing first keeps the folder in the list at most once: listed true moves it to the end,
    // false only takes it out.
    list.removeAll(folder);
    if (listed)
        list.append(folder);
    settings.setValue(key, list);
    // Written out at once, because the list must outlive a process that dies during the job.
    settings.synchronize();
}

} // namespace

QString CompressionRequest::temporaryPathFor(const QString &target)
{
    const QFileInfo info(target);
    // The staging path sits in a .VexnaTemp folder beside the target: "/data/out/a.zip" gives
    // "/data/out/.VexnaTemp/a.zip". finishInto relies on exactly this shape to find the
    // destination again.
    return QStringLiteral("%1/.VexnaTemp/%2").arg(info.absolutePath(), info.fileName());
}

CompressionWorkflow::CompressionWorkflow(Compression &compression, Settings &standard,
                                         QObject *parent)
    : CompressionWorkflow(compression, standard, Services{}, parent)
{
}

CompressionWorkflow::CompressionWorkflow(Compression &compression, Settings &standard,
                                         Services services, QObject *parent)
    : QObject(parent), m_compression(compression), m_standard(standard),
      m_services(std::move(services)), m_access(std::make_unique<SandboxAccess>(standard))
{
    // Every end of a request drops the listing made in readyToCompression, whichever way the
    // request ended; an empty member means nothing was listed.
    connect(this, &CompressionWorkflow::compressionEnded, this, [this] {
        if (!m_listedTemporaryFolder.isEmpty())
            listTemporaryFolder(m_standard, m_listedTemporaryFolder, false);
        m_listedTemporaryFolder.clear();
    });
    // Only services left empty are given defaults; any passed in are kept as they are.
    if (!m_services.readPassword) {
        m_services.readPassword = []() -> std::optional<QString> {
            const CredentialStore::Reply reply =
                CredentialStore::standard().readCompressionPassword();
            if (!reply.ok())
                return std::nullopt;
            return reply.value;
        };
    }
    if (!m_services.writePassword) {
        m_services.writePassword = [](const QString &password) {
            // An empty password removes the store item instead of writing an empty one. The result
            // is an empty string on success, else the store's error text.
            const CredentialStore::Reply reply =
                password.isEmpty() ? CredentialStore::standard().remove(
                                         CredentialStore::compressionPasswordItemName())
                                   : CredentialStore::standard().writeCompressionPassword(password);
            return reply.ok() ? QString() : reply.error;
        };
    }
    if (!m_services.now)
        m_services.now = [] { return QDateTime::currentMSecsSinceEpoch() / 1000.0; };
    if (!m_services.reveal)
        m_services.reveal = [](const QString &path) { Workspace::revealItem(path); };
    if (!m_services.openFolder)
        m_services.openFolder = [](const QString &path) { Workspace::openFile(path); };
    if (!m_services.alert) {
        m_services.alert = [](const QString &text, const QString &informative) {
            QMessageBox box;
            box.setText(text);
            box.setInformativeText(informative);
            box.addButton(tr("OK"), QMessageBox::AcceptRole);
            box.exec();
        };
    }
    if (m_services.desktopFolder.isEmpty())
        m_services.desktopFolder = Workspace::desktopFolder();

    // The runner's own compression password source is this workflow's store.
    m_compression.setCompressionPasswordSource(m_services.readPassword);
    connect(&m_compression, &Compression::archiveFileSize, this,
            &CompressionWorkflow::archiveFileSize);
    connect(&m_compression, &Compression::refreshZipCompressionProgress, this,
            &CompressionWorkflow::refreshZipCompressionProgress);
    connect(&m_compression, &Compression::permissionDenied, this,
            &CompressionWorkflow::permissionDenied);
    connect(&m_compression, &Compression::compressionFinished, this,
            &CompressionWorkflow::compressionFinished);
    buildWindows();
}

CompressionWorkflow::~CompressionWorkflow()
{
    delete m_panel;
    delete m_panelUi;
    delete m_progressWindow;
    delete m_notWritableWindow;
    delete m_permissionDeniedWindow;
}

void CompressionWorkflow::buildWindows()
{
    m_progressWindow = makeFloatingWindow(QStringLiteral("compressProgressWindow"), tr("Vexna"));
    // No close button: the window ends with the compression or Cancel.
    m_progressWindow->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                                     Qt::WindowTitleHint);
    m_progressWindow->setFixedWidth(420);
    m_compressAction = new QLabel(m_progressWindow);
    m_compressAction->setObjectName(QStringLiteral("compressAction"));
    m_compressAction->setFixedWidth(300);
    m_indicator = new QProgressBar(m_progressWindow);
    m_indicator->setObjectName(QStringLiteral("compressionProgressindicator"));
    m_indicator->setRange(0, 100);
    m_indicator->setTextVisible(false);
    // The amount done, then the rest of the size text placed right after it.
    auto *figures = new QWidget(m_progressWindow);
    // One text line plus a small margin, because the two labels inside are placed by hand with
    // move rather than by a layout.
    figures->setFixedHeight(QFontMetrics(figures->font()).height() + 4);
    m_progress1 = new QLabel(figures);
    m_progress1->setObjectName(QStringLiteral("compressingProgress1"));
    m_progress1->move(0, 2);
    m_progress2 = new QLabel(figures);
    m_progress2->setObjectName(QStringLiteral("compressingProgress2"));
    auto *cancel = new QPushButton(tr("Cancel"), m_progressWindow);
    cancel->setObjectName(QStringLiteral("cancelCompressionButton"));
    connect(cancel, &QPushButton::clicked, this, &CompressionWorkflow::cancelCompression);
    auto *layout = new QVBoxLayout(m_progressWindow);
    layout->addWidget(m_compressAction);
    auto *barRow = new QHBoxLayout;
    barRow->addWidget(m_indicator, 1);
    barRow->addWidget(cancel);
    layout->addLayout(barRow);
    layout->addWidget(figures);

    m_notWritableWindow =
        makeFloatingWindow(QStringLiteral("compressNotWritableWindow"), tr("Vexna"));
    auto *notWritableText = new QLabel(
        tr("Vexna cannot write the archive into this folder. Where do you want to put it?"),
        m_notWritableWindow);
    notWritableText->setWordWrap(true);
    // Kept as a member so showNotWritableWindow can enable it only while the desktop is writable.
    m_toDesktopButton = new QPushButton(tr("Desktop"), m_notWritableWindow);
    m_toDesktopButton->setObjectName(QStringLiteral("compressToDesktopButton"));
    auto *elsewhere = new QPushButton(tr("Elsewhere..."), m_notWritableWindow);
    elsewhere->setObjectName(QStringLiteral("compressToElsewhereButton"));
    auto *stop = new QPushButton(tr("Stop"), m_notWritableWindow);
    stop->setObjectName(QStringLiteral("stopCompressionButton"));
    connect(m_toDesktopButton, &QPushButton::clicked, this,
            &CompressionWorkflow::compressionToDeskTop);
    connect(elsewhere, &QPushButton::clicked, this, &CompressionWorkflow::compressToElsewhere);
    connect(stop, &QPushButton::clicked, this, &CompressionWorkflow::stopCompression);
    auto *notWritableLayout = new QVBoxLayout(m_notWritableWindow);
    notWritableLayout->addWidget(notWritableText);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(stop);
    buttons->addStretch(1);
    buttons->addWidget(elsewhere);
    buttons->addWidget(m_toDesktopButton);
    notWritableLayout->addLayout(buttons);
    m_notWritableWindow->setFixedWidth(440);

    m_permissionDeniedWindow =
        makeFloatingWindow(QStringLiteral("permissionDeniedWindow"), tr("Vexna"));
    auto *deniedText = new QLabel(
        tr("Vexna was not permitted to read some of the files. The compression has been "
           "cancelled. Allow access to the whole disk in the preferences and try again."),
        m_permissionDeniedWindow);
    deniedText->setWordWrap(true);
    auto *ok = new QPushButton(tr("OK"), m_permissionDeniedWindow);
    ok->setObjectName(QStringLiteral("okOfPermissionDeniedWindowButton"));
    connect(ok, &QPushButton::clicked, this, &CompressionWorkflow::okOfPermissionDeniedWindow);
    auto *deniedLayout = new QVBoxLayout(m_permissionDeniedWindow);
    deniedLayout->addWidget(deniedText);
    deniedLayout->addWidget(ok, 0, Qt::AlignRight);
    m_permissionDeniedWindow->setFixedWidth(420);
}

QDialog *CompressionWorkflow::savePanel() const
{
    return m_panel;
}

// ---------------------------------------------------------------------------
// Start and the save panel

void CompressionWorkflow::chooseCompressionParameters()
{
    // Nothing starts without sources.
    if (m_request.sources.isEmpty())
        return;
    // Access to the first source's folder is asked for. On a grant, a direct request goes to its
    // fixed target, or to the not-writable window, and any other request opens the save panel. A
    // refusal does nothing.
    m_access->accessFolder(
        nullptr, folderOf(m_request.sources.constFirst()),
        authorizationMessageFor(QApplication::applicationDisplayName()), true,
        [this] {
            if (m_request.isDirect) {
                if (isWritablePath(folderOf(m_request.target)))
                    readyToCompression();
                else
                    showNotWritableWindow();
                return;
            }
            openSavePanel();
        },
        [] {});
}

QString CompressionWorkflow::proposedArchivePath(const QStringList &sources,
                                                 qint64 compressionFormat)
{
    // No sources give an empty path.
    if (sources.isEmpty())
        return {};
    QString baseName = QStringLiteral("Archive");
    // One source names the archive after itself: "/data/report.pdf" with format 0 proposes
    // "/data/report.zip". Several sources propose "Archive.zip" in the first one's folder.
    // uniqueFilePath picks the name actually returned.
    if (sources.size() == 1) {
        // The name the file manager shows: folders whole, files without
        // their last extension (report.pdf proposes report.zip).
        const QFileInfo source(sources.constFirst());
        baseName = source.isDir() ? source.fileName() : source.completeBaseName();
        // completeBaseName is empty for a name such as ".profile", so the whole file name is used.
        if (baseName.isEmpty())
            baseName = source.fileName();
        // Slashes are stored as colons; readyToCompression turns colons back into slashes in the
        // headline.
        baseName.replace(u'/', u':');
    }
    const QString folder = folderOf(sources.constFirst());
    // Any non-zero compressionFormat setting means 7z, and 0 means zip.
    const QString extension = compressionFormat != 0 ? QStringLiteral("7z") : QStringLiteral("zip");
    return uniqueFilePath(QStringLiteral("%1/%2.%3").arg(folder, baseName, extension));
}

void CompressionWorkflow::openSavePanel()
{
    // Reopening replaces any earlier panel and its UI object before a new pair is built.
    delete m_panel;
    delete m_panelUi;
    auto *panel = new QDialog(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    m_panel = panel;
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setAttribute(Qt::WA_QuitOnClose, false);
    m_panelUi = new Ui::PanelExtra;
    m_panelUi->setupUi(panel);
    panel->setWindowTitle(QStringLiteral(" Vexna "));
    setUpPanelControls();

    const qint64 format = m_standard.integerForKey(QStringLiteral("compressionFormat"));
    const QString proposed = proposedArchivePath(m_request.sources, format);
    // Index 1 is 7z and 0 is zip, as in the setting. fileTypeChanged is also called directly,
    // because setCurrentIndex emits nothing when the index is already 0, and the controls would
    // otherwise not follow the format.
    m_panelUi->CompressionFormat->setCurrentIndex(format != 0 ? 1 : 0);
    fileTypeChanged(format != 0 ? 1 : 0);
    // The proposed path is split between the folder field and the name field.
    m_panelUi->folderField->setText(folderOf(proposed));
    m_panelUi->nameField->setText(QFileInfo(proposed).fileName());

    connect(m_panelUi->chooseFolderButton, &QPushButton::clicked, panel, [this] {
        const QString folder =
            QFileDialog::getExistingDirectory(m_panel, tr("Where"), m_panelUi->folderField->text());
        if (!folder.isEmpty())
            m_panelUi->folderField->setText(folder);
    });
    connect(m_panelUi->buttonBox, &QDialogButtonBox::accepted, panel, [this] { panelAccepted(); });
    // Cancelling only closes the panel; no setting is saved and nothing is written to the store.
    connect(m_panelUi->buttonBox, &QDialogButtonBox::rejected, panel, [this] {
        // Cancelled: nothing happens.
        m_panel->close();
    });
    panel->show();
    panel->raise();
    panel->activateWindow();
}

void CompressionWorkflow::setUpPanelControls()
{
    Ui::PanelExtra &ui = *m_panelUi;
    // Volume sizes from 0 to 1e9 with up to three decimals; standard notation refuses an exponent.
    auto *validator = new QDoubleValidator(0, 1e9, 3, ui.VolumeSize);
    validator->setNotation(QDoubleValidator::StandardNotation);
    ui.VolumeSize->setValidator(validator);
    ui.VolumeSize->setPlaceholderText(tr("Volume size,Only enter digit"));
    ui.InputPassword->setPlaceholderText(tr("Enter password"));
    // Both password fields hold the same text. The masked one is shown until the eye button is
    // checked.
    ui.InputPassword->hide();
    ui.InputPasswordOfSecure->setPlaceholderText(tr("Enter password"));
    ui.InputPasswordOfSecure->show();
    ui.EyeButton->setChecked(false);
    ui.EyeButton->setProperty("imageName", QStringLiteral("eye_close"));
    ui.EyeButton->setIcon(QIcon::fromTheme(QStringLiteral("view-hidden")));
    if (ui.EyeButton->icon().isNull())
        ui.EyeButton->setText(QStringLiteral("\u25CE"));
    // Left disabled here; fileTypeChanged enables it only for 7z with encryption checked.
    ui.EncryptedFileNameCheckButton->setEnabled(false);

    // The controls show the settings the runner reads.
    ui.EncryptionArchiveCheckButton->setChecked(
        m_standard.boolForKey(QStringLiteral("enablePasswordWhenArchiving")));
    ui.EncryptedFileNameCheckButton->setChecked(
        m_standard.boolForKey(QStringLiteral("enableEncryptedFileName")));
    ui.SolidArchiveCheckButton->setChecked(
        m_standard.boolForKey(QStringLiteral("enableSolidArchive")));
    ui.SplitToVolumesCheckButton->setChecked(
        m_standard.boolForKey(QStringLiteral("enableSplitToVolumes")));
    const QString volume = m_standard.stringForKey(QStringLiteral("sizeOfVolume"));
    // A stored "0" means no volume size and shows as an empty field; savePanelOptions writes an
    // empty field back as "0".
    ui.VolumeSize->setText(volume == QLatin1String("0") ? QString() : volume);
    // A store that cannot be read leaves both fields empty.
    if (const std::optional<QString> password = m_services.readPassword()) {
        ui.InputPassword->setText(*password);
        ui.InputPasswordOfSecure->setText(*password);
    }

    // The two password fields are one value seen two ways.
    connect(ui.InputPassword, &QLineEdit::textEdited, ui.InputPasswordOfSecure,
            &QLineEdit::setText);
    connect(ui.InputPasswordOfSecure, &QLineEdit::textEdited, ui.InputPassword,
            &QLineEdit::setText);
    connect(ui.CompressionFormat, &QComboBox::currentIndexChanged, this,
            &CompressionWorkflow::fileTypeChanged);
    connect(ui.EncryptionArchiveCheckButton, &QCheckBox::toggled, this,
            &CompressionWorkflow::encryptionArchive);
    connect(ui.EyeButton, &QToolButton::toggled, this,
            &CompressionWorkflow::changePaswwordTextFieldMode);
    connect(ui.WhatIsSolidArchiveButton, &QToolButton::clicked, this,
            &CompressionWorkflow::whatIsSolidArchive);
    connect(ui.EncryptedFileNameCheckButton, &QCheckBox::toggled, this,
            &CompressionWorkflow::encryptedFileNameCheckButtonStateChanged);
    connect(ui.SplitToVolumesCheckButton, &QCheckBox::toggled, this,
            &CompressionWorkflow::splitToVolumesCheckButtonStateChanged);
}

void CompressionWorkflow::fileTypeChanged(int index)
{
    // Only indices 0 (zip) and 1 (7z) are handled, and only while a panel exists.
    if (!m_panel || (index != 0 && index != 1))
        return;
    Ui::PanelExtra &ui = *m_panelUi;
    if (index == 1) {
        m_allowedFileTypes = {QStringLiteral("7z")};
        ui.SolidArchiveCheckButton->setEnabled(true);
        // Encrypted file names follow the encryption box for 7z.
        ui.EncryptedFileNameCheckButton->setEnabled(ui.EncryptionArchiveCheckButton->isChecked());
    } else {
        m_allowedFileTypes = {QStringLiteral("zip")};
        ui.SolidArchiveCheckButton->setEnabled(false);
        ui.EncryptedFileNameCheckButton->setEnabled(false);
    }
    ui.WhatIsSolidArchiveButton->setEnabled(ui.SolidArchiveCheckButton->isEnabled());
    // The name follows the allowed type, as a save panel's does.
    const QString name = ui.nameField->text();
    if (!name.isEmpty()) {
        const QFileInfo info(name);
        const QString suffix = info.suffix();
        // The old zip or 7z suffix is swapped for the new one: "report.zip" switched to 7z becomes
        // "report.7z". Any other name only gains a suffix, so "report.tar" becomes
        // "report.tar.7z".
        const QString base = (suffix == QLatin1String("zip") || suffix == QLatin1String("7z"))
                                 ? name.chopped(suffix.size() + 1)
                                 : name;
        ui.nameField->setText(base + u'.' + m_allowedFileTypes.constFirst());
    }
}

void CompressionWorkflow::encryptionArchive()
{
    if (!m_panel)
        return;
    // Encrypted names are offered only for 7z with encryption on.
    m_panelUi->EncryptedFileNameCheckButton->setEnabled(
        m_panelUi->EncryptionArchiveCheckButton->isChecked() &&
        m_allowedFileTypes == QStringList{QStringLiteral("7z")});
}

void CompressionWorkflow::changePaswwordTextFieldMode()
{
    if (!m_panel)
        return;
    Ui::PanelExtra &ui = *m_panelUi;
    const bool eyeOn = ui.EyeButton->isChecked();
    ui.EyeButton->setProperty("imageName",
                              eyeOn ? QStringLiteral("eye") : QStringLiteral("eye_close"));
    const QIcon icon =
        QIcon::fromTheme(eyeOn ? QStringLiteral("view-visible") : QStringLiteral("view-hidden"));
    if (!icon.isNull())
        ui.EyeButton->setIcon(icon);
    ui.InputPassword->setVisible(eyeOn);
    ui.InputPasswordOfSecure->setVisible(!eyeOn);
}

void CompressionWorkflow::whatIsSolidArchive()
{
    QDesktopServices::openUrl(QUrl(QStringLiteral(VEXNA_SOLID_ARCHIVE_URL)));
}

void CompressionWorkflow::encryptedFileNameCheckButtonStateChanged() {}

void CompressionWorkflow::splitToVolumesCheckButtonStateChanged()
{
    encryptedFileNameCheckButtonStateChanged();
}

void CompressionWorkflow::savePanelOptions()
{
    Ui::PanelExtra &ui = *m_panelUi;
    // Flags are stored as the strings "1" and "0".
    auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    m_standard.setValue(QStringLiteral("compressionFormat"),
                        QString::number(ui.CompressionFormat->currentIndex()));
    m_standard.setValue(QStringLiteral("enablePasswordWhenArchiving"),
                        flag(ui.EncryptionArchiveCheckButton->isChecked()));
    m_standard.setValue(QStringLiteral("enableEncryptedFileName"),
                        flag(ui.EncryptedFileNameCheckButton->isChecked()));
    m_standard.setValue(QStringLiteral("enableSolidArchive"),
                        flag(ui.SolidArchiveCheckButton->isChecked()));
    m_standard.setValue(QStringLiteral("enableSplitToVolumes"),
                        flag(ui.SplitToVolumesCheckButton->isChecked()));
    QString volume = ui.VolumeSize->text().trimmed();
    // A comma decimal becomes a point, so "1,5" is stored as "1.5".
    volume.replace(u',', u'.');
    m_standard.setValue(QStringLiteral("sizeOfVolume"),
                        volume.isEmpty() ? QStringLiteral("0") : volume);
    m_standard.synchronize();
}

void CompressionWorkflow::panelAccepted()
{
    Ui::PanelExtra &ui = *m_panelUi;
    QString name = ui.nameField->text().trimmed();
    const QString folder = ui.folderField->text().trimmed();
    // An empty name, a name with a slash, or a folder that is not an existing directory keeps the
    // panel open with an alert.
    if (name.isEmpty() || name.contains(u'/') || !QFileInfo(folder).isDir()) {
        m_services.alert(tr("Please choose a name and an existing folder."), QString());
        return;
    }
    // The suffix is added when it differs from the allowed type: "backup" with 7z becomes
    // "backup.7z", and "backup.zip" with 7z becomes "backup.zip.7z".
    if (QFileInfo(name).suffix() != m_allowedFileTypes.constFirst())
        name += u'.' + m_allowedFileTypes.constFirst();
    const QString target = QDir(folder).filePath(name);
    if (QFileInfo::exists(target)) {
        QMessageBox question(QMessageBox::Warning, QStringLiteral(" Vexna "),
                             tr("\"%1\" already exists. Do you want to replace it?").arg(name),
                             QMessageBox::NoButton, m_panel);
        QPushButton *replace = question.addButton(tr("Replace"), QMessageBox::DestructiveRole);
        question.addButton(tr("Cancel"), QMessageBox::RejectRole);
        question.exec();
        // Anything but Replace, including closing the question, returns with the panel still open.
        if (question.clickedButton() != replace)
            return;
    }
    // The settings are saved before the password is written, so a failed store write still keeps
    // the chosen options.
    savePanelOptions();
    // The password lives in the credential store only; without a store the
    // compression with a password cannot go on.
    if (ui.EncryptionArchiveCheckButton->isChecked()) {
        // InputPasswordOfSecure holds the same text as InputPassword through the textEdited links.
        const QString error = m_services.writePassword(ui.InputPasswordOfSecure->text());
        if (!error.isEmpty()) {
            m_services.alert(tr("The password could not be kept in the keyring."), error);
            return;
        }
    }
    m_request.target = target;
    m_request.temporaryPath = CompressionRequest::temporaryPathFor(target);
    // The panel is hidden while access to the chosen folder is asked for, and closed only after
    // that call returns, so readyToCompression can still read its controls through m_panel.
    m_panel->hide();
    m_access->accessFolder(
        nullptr, folder, authorizationMessageFor(QApplication::applicationDisplayName()), true,
        [this] { readyToCompression(); }, [] {});
    if (m_panel)
        m_panel->close();
}

// ---------------------------------------------------------------------------
// Not writable

bool CompressionWorkflow::desktopAccess() const
{
    // The desktop must exist as a folder and be writable.
    return QFileInfo(m_services.desktopFolder).isDir() && isWritablePath(m_services.desktopFolder);
}

void CompressionWorkflow::showNotWritableWindow()
{
    m_toDesktopButton->setEnabled(desktopAccess());
    m_notWritableWindow->show();
    m_notWritableWindow->raise();
    m_notWritableWindow->activateWindow();
}

void CompressionWorkflow::compressionToDeskTop()
{
    m_notWritableWindow->close();
    if (!desktopAccess())
        return;
    // The target keeps its file name but moves to the desktop; uniqueFilePath picks the free name
    // there.
    m_request.target = uniqueFilePath(
        QDir(m_services.desktopFolder).filePath(QFileInfo(m_request.target).fileName()));
    m_request.temporaryPath = CompressionRequest::temporaryPathFor(m_request.target);
    readyToCompression();
}

void CompressionWorkflow::compressToElsewhere()
{
    m_notWritableWindow->close();
    // Deferred to the next event-loop pass, after the not-writable window has closed.
    QTimer::singleShot(0, this, [this] {
        const QString start = uniqueFilePath(
            QDir(m_services.desktopFolder).filePath(QFileInfo(m_request.target).fileName()));
        auto *dialog =
            new QFileDialog(nullptr, QStringLiteral("Vexna"), start, QStringLiteral("*.zip"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setDefaultSuffix(QStringLiteral("zip"));
        dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
        dialog->selectFile(start);
        connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &file) {
            m_request.target = file;
            m_request.temporaryPath = CompressionRequest::temporaryPathFor(file);
            // A folder that is still not usable brings the same window back, so the user can pick
            // again or stop.
            if (ownerOrWritable(folderOf(file)))
                readyToCompression();
            else
                showNotWritableWindow();
        });
        dialog->open();
    });
}

void CompressionWorkflow::stopCompression()
{
    m_notWritableWindow->close();
    endRequest();
}

// ---------------------------------------------------------------------------
// Starting the job

QString CompressionWorkflow::headlineFor(const QStringList &sources, const QString &targetName)
{
    // One source names itself without its last extension; several give a count, as in Compressing
    // 3 items to "a.zip".
    if (sources.size() == 1) {
        return tr("Compressing \"%1\" to \"%2\"")
            .arg(QFileInfo(sources.constFirst()).completeBaseName(), targetName);
    }
    return tr("Compressing %1 items to \"%2\"").arg(sources.size()).arg(targetName);
}

qreal CompressionWorkflow::headlineWidth(const QString &text)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Widths are measured in the 11-point system font, the size the 300-pixel limits below assume.
    font.setPointSizeF(11);
    return QFontMetricsF(font).horizontalAdvance(text.isEmpty() ? QStringLiteral(" ") : text);
}

QString CompressionWorkflow::fitHeadline(const QString &headline, const QString &targetName,
                                         const std::function<qreal(const QString &)> &width)
{
    if (width(headline) <= 300)
        return headline;
    // Too wide: the sources are dropped and only the target is named.
    QString text = tr("Compressing \"%1\"").arg(targetName);
    if (width(text) <= 300)
        return text;
    QString before;
    QString after;
    // Still too wide: the middle character is removed until the text fits in 290 pixels, and the
    // last halves are joined around "...". For "abcdefghijk" (11 characters) one pass keeps
    // "abcde" and "ghijk", dropping "f". Text that empties entirely yields "...".
    while (width(text) > 290 && !text.isEmpty()) {
        const qsizetype n = text.size();
        before = text.left(n / 2);
        after = text.mid(n / 2 + 1);
        text = before + after;
    }
    return QStringLiteral("%1...%2").arg(before, after);
}

void CompressionWorkflow::readyToCompression()
{
    // A zip with a password containing Chinese characters is stopped with a warning. Nothing is
    // listed or started, and the request stays as it is.
    if (!m_request.isDirect && m_panel &&
        m_panelUi->CompressionFormat->currentText() == QLatin1String("*.zip") &&
        m_panelUi->EncryptionArchiveCheckButton->isChecked() &&
        containsChineseCharacters(m_panelUi->InputPassword->text())) {
        m_request.passwordWarningOpen = true;
        // The alert is raised on the next event-loop pass; passwordWarningOpen stays true until it
        // is dismissed.
        QTimer::singleShot(0, this, [this] {
            m_services.alert(tr("Password error!"),
                             tr("When compressing to a zip file, the encrypted password can only "
                                "be English letters, English symbols or numbers."));
            m_request.passwordWarningOpen = false;
        });
        return;
    }

    m_request.inProgress = true;
    m_progressWindow->show();
    m_progressWindow->raise();
    m_progressWindow->activateWindow();

    const QString targetName = QFileInfo(m_request.target).fileName();
    QString headline = fitHeadline(headlineFor(m_request.sources, targetName), targetName,
                                   &CompressionWorkflow::headlineWidth);
    headline.replace(u':', u'/');
    m_compressAction->setText(headline);

    m_progress1->setText(tr("Calculating..."));
    m_progress1->adjustSize();
    m_progress2->clear();
    m_progress2->show();
    m_indicator->show();
    // The bar stays indeterminate until archiveFileSize reports the total.
    m_indicator->setRange(0, 0); // indeterminate, animating
    m_indicator->setValue(0);
    m_determinate = false;
    // Progress state restarts for each job, so a new job never inherits the previous job's
    // percentage.
    m_startTime = 0;
    m_lastPercentage = 0;
    m_total = 0;

    // A process killed while 7-Zip writes leaves the staging folder to the
    // next start's clean-up; the listing ends with the request.
    m_listedTemporaryFolder = folderOf(m_request.temporaryPath);
    listTemporaryFolder(m_standard, m_listedTemporaryFolder, true);
    // False means the password could not be read. The window and staging folder are undone, and
    // endRequest fires compressionEnded, which removes the listing again.
    if (!m_compression.run7zCommandCompressFiles(m_request.sources, m_request.temporaryPath,
                                                 m_request.isDirect)) {
        m_request.inProgress = false;
        m_progressWindow->close();
        removeItemIfExists(folderOf(m_request.temporaryPath));
        m_services.alert(tr("The compression password could not be read from the keyring."),
                         tr("Nothing was compressed."));
        endRequest();
    }
}

// ---------------------------------------------------------------------------
// Progress

void CompressionWorkflow::archiveFileSize(float bytes)
{
    m_total = bytes;
    // The total goes to sizeDisplayDictionary in millions of bytes: 2500000 bytes passes 2.5.
    const QVariantMap display = sizeDisplayDictionary(bytes / 1000000.0f);
    m_totalDisplay = display.value(QStringLiteral("DisplaySize")).toString();
    m_totalUnit = display.value(QStringLiteral("Unit")).toString();
    m_determinate = true;
    // The bar turns determinate on the next event-loop pass, at the last percentage seen so far.
    QTimer::singleShot(0, this, [this] {
        m_indicator->setRange(0, 100);
        m_indicator->setValue(int(m_lastPercentage));
    });
    // The clock starts once the size is known, so the remaining-time estimate measures from there.
    m_startTime = m_services.now();
}

void CompressionWorkflow::refreshZipCompressionProgress(float percent)
{
    // Progress is ignored until the size is known and whenever it does not rise, so the bar and
    // the figures never go back.
    if (!m_determinate || percent <= m_lastPercentage)
        return;
    m_lastPercentage = percent;
    // m_total * percent / 1e8 is the amount done in millions of bytes: 2500000 bytes at 40 percent
    // gives 1.0.
    const QVariantMap done = sizeDisplayDictionary(m_total * percent / 100000000.0f);
    const QString doneDisplay = done.value(QStringLiteral("DisplaySize")).toString();
    const QString doneUnit = done.value(QStringLiteral("Unit")).toString();
    m_progress1->setText(doneDisplay);
    m_progress1->adjustSize();
    m_indicator->setRange(0, 100);
    m_indicator->setValue(int(percent));
    const float elapsed = float(m_services.now() - m_startTime);
    // Remaining seconds are the elapsed time scaled to 100 percent, minus the elapsed time, plus
    // one: 30 s at 25 percent gives 30/25*100 - 30 + 1 = 91.
    const int remaining = int(elapsed / percent * 100 - elapsed + 1);
    m_progress2->setText(
        QStringLiteral(" %1/%2 %3 - %4 %5")
            .arg(doneUnit, m_totalDisplay, m_totalUnit, tr("About"), remainingTimeText(remaining)));
    m_progress2->adjustSize();
    // The second label is placed by hand after the first, at 7 pixels per character plus 53: "1.0"
    // puts it at x = 74.
    m_progress2->move(7 * int(doneDisplay.size()) + 53, 2);
}

// ---------------------------------------------------------------------------
// Permission, cancel, finishing

void CompressionWorkflow::permissionDenied()
{
    // The job is cancelled before the window shows, so compressionFinished from the stopped child
    // finds inProgress false and does nothing.
    cancelCompression();
    m_permissionDeniedWindow->show();
    m_permissionDeniedWindow->raise();
}

void CompressionWorkflow::okOfPermissionDeniedWindow()
{
    m_request.inProgress = false;
    m_permissionDeniedWindow->close();
}

bool CompressionWorkflow::authorizeRootButtonClick(bool checked)
{
    if (checked) {
        bool granted = false;
        // granted turns true only if the grant callback runs before accessFolder returns.
        m_access->accessFolder(
            nullptr, QStringLiteral("/"),
            tr("\nPlease click \"Authorization\". no authorization needed in the future.\n"), true,
            [&granted] { granted = true; }, [] {});
        return granted;
    }
    // Unchecking forgets the cached folder grants stored under cachedBookmarks.
    m_standard.removeObjectForKey(QStringLiteral("cachedBookmarks"));
    m_standard.synchronize();
    return false;
}

void CompressionWorkflow::cancelCompression()
{
    // inProgress is cleared before the child is stopped, so its finish is ignored by
    // compressionFinished. The staging folder is removed here instead of being moved into place.
    m_request.inProgress = false;
    m_progressWindow->close();
    removeItemIfExists(folderOf(m_request.temporaryPath));
    m_request.sources.clear();
    m_compression.stopExecuteCommandLine();
    emit compressionEnded();
}

void CompressionWorkflow::endRequest()
{
    // Ends a request that never started a child; compressionEnded drops any temporary-folder
    // listing.
    m_request.sources.clear();
    emit compressionEnded();
}

void CompressionWorkflow::compressionFinished()
{
    // Compression emits compressionFinished after every child, including add, delete and rename
    // jobs and cancelled runs; only a compression in progress goes on.
    if (!m_request.inProgress)
        return;
    m_request.sources.clear();
    m_request.inProgress = false;
    m_progressWindow->close();
    finishInto();
    emit compressionEnded();
}

void CompressionWorkflow::finishInto()
{
    const QString temporaryPath = m_request.temporaryPath;
    const QString name = QFileInfo(temporaryPath).fileName();
    // The destination is the staging path minus "/.VexnaTemp/" and the name:
    // "/data/out/.VexnaTemp/a.zip" (26 characters) minus 12 + 5 gives "/data/out".
    const QString destination =
        temporaryPath.chopped(QStringLiteral("/.VexnaTemp/").size() + name.size());
    const QString finalPath = destination + u'/' + name;
    const QString temporaryFolder = folderOf(temporaryPath);
    const bool onDesktop =
        QDir::cleanPath(destination) == QDir::cleanPath(m_services.desktopFolder);

    QStringList items;
    // Every entry is listed, hidden ones and those in subfolders included, so any leftover counts
    // as an item.
    QDirIterator it(temporaryFolder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        items << it.next();
    const int exitCode = m_compression.lastExitCode();

    // A failed run that left nothing (or, worse, a partial archive) is never
    // passed off as a finished archive. Exit status 1 is 7-Zip's warning
    // (the archive is complete).
    if (items.isEmpty() || exitCode < 0 || exitCode >= 2) {
        removeItemIfExists(temporaryFolder);
        m_services.alert(tr("The archive could not be created."),
                         tr("7-Zip ended with exit status %1.").arg(exitCode));
        return;
    }

    // One staged file carrying the target's name is a plain archive. Any file already at finalPath
    // is removed first, since the user confirmed the replacement or uniqueFilePath chose a free
    // name.
    if (items.size() < 2 && QFileInfo(items.constFirst()).fileName() == name) {
        if (QFileInfo::exists(temporaryPath)) {
            removeItemIfExists(finalPath);
            QDir().rename(temporaryPath, finalPath);
        }
        removeItemIfExists(temporaryFolder);
        if (!onDesktop)
            m_services.reveal(finalPath);
        return;
    }

    // Volumes (a split archive, even one that fits in one volume).
    bool taken = false;
    for (const QString &item : items) {
        if (QFileInfo::exists(QDir(destination).filePath(QFileInfo(item).fileName())))
            taken = true;
    }
    if (taken) {
        m_services.alert(tr("File(s) with the same name exists."),
                         tr("A temporary folder will be created for you and opened."));
        const QString folder =
            uniqueFilePath(QDir(destination).filePath(QStringLiteral("VexnaTemp")));
        QDir().rename(temporaryFolder, folder);
        m_services.openFolder(folder);
        return;
    }
    for (const QString &item : items)
        QDir().rename(item, QDir(destination).filePath(QFileInfo(item).fileName()));
    if (!onDesktop)
        m_services.reveal(QStringLiteral("%1.001").arg(finalPath));
    removeItemIfExists(temporaryFolder);
}

// ---------------------------------------------------------------------------
// "Compress Files..."

QAction *CompressionWorkflow::compressFilesAction()
{
    // Created once and reused for every later call.
    if (m_compressFilesAction)
        return m_compressFilesAction;
    m_compressFilesAction = new QAction(tr("Compress Files..."), this);
    m_compressFilesAction->setObjectName(QStringLiteral("compressFilesAction"));
    connect(m_compressFilesAction, &QAction::triggered, this, [this] {
        // A running compression refuses a second one with a beep.
        if (m_request.inProgress) {
            QApplication::beep();
            return;
        }
        // Files and folders together: the dialog's own Open would step into
        // a selected folder, so it hands over the selection instead.
        auto *dialog = new QFileDialog(nullptr, tr("Compress Files..."), QDir::homePath());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setFileMode(QFileDialog::ExistingFiles);
        dialog->setLabelText(QFileDialog::Accept, tr("Compress"));
        // Reads the selected rows of the dialog's own list and tree views, so folders selected
        // alongside files are taken too. Rows seen in both views are kept once, and names that do
        // not exist in the current directory are dropped. With nothing found, the dialog's
        // selectedFiles are used.
        auto take = [this, dialog] {
            QStringList chosen;
            const auto views = dialog->findChildren<QAbstractItemView *>();
            for (QAbstractItemView *view : views) {
                if (view->objectName() != QLatin1String("listView") &&
                    view->objectName() != QLatin1String("treeView"))
                    continue;
                for (const QModelIndex &index : view->selectionModel()->selectedRows()) {
                    const QString path =
                        QDir(dialog->directory().absolutePath()).filePath(index.data().toString());
                    if (!chosen.contains(path) && QFileInfo::exists(path))
                        chosen << path;
                }
            }
            if (chosen.isEmpty())
                chosen = dialog->selectedFiles();
            dialog->close();
            if (!chosen.isEmpty())
                compressFiles(chosen);
        };
        if (auto *box = dialog->findChild<QDialogButtonBox *>()) {
            if (QPushButton *open = box->button(QDialogButtonBox::Open)) {
                // Every existing connection of the Open button is dropped, so a click only hands
                // over the selection through take.
                open->disconnect();
                connect(open, &QPushButton::clicked, dialog, take);
            }
        }
        // Return in the name field and a double-clicked file accept the dialog
        // without that button; their files are compressed all the same.
        connect(dialog, &QFileDialog::filesSelected, this, [this](const QStringList &files) {
            if (!files.isEmpty())
                compressFiles(files);
        });
        dialog->show();
    });
    return m_compressFilesAction;
}

void CompressionWorkflow::compressFiles(const QStringList &sources)
{
    // A request in progress is never replaced; the beep is the only answer.
    if (m_request.inProgress) {
        QApplication::beep();
        return;
    }
    // Each request starts fresh: not direct, with no target or staging path until the panel or a
    // later choice sets them.
    m_request.sources = sources;
    m_request.isDirect = false;
    m_request.target.clear();
    m_request.temporaryPath.clear();
    chooseCompressionParameters();
}
