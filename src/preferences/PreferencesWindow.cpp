/*
 * Builds the preferences and contact pages on top of the generated form and ties each control to a
 * key in Settings, or in SharedSettings for the file manager items, writing and synchronizing on
 * every user change. Dependencies left empty are filled with defaults first, then setUpControls
 * creates the extra widgets, and only then does bindSettings load stored values into them, because
 * it needs the password pages, status labels and destination items made earlier. openPrefswindow
 * rereads the system state (threads, destination, file types, rules) each time before showing. The
 * password book stays behind a covering page until revealed, and m_passwordsRevealed gates every
 * save.
 */
#include "PreferencesWindow.h"

#include "CSFileTypeList.h"
#include "CSFileTypeListSource.h"
#include "TextViewWithPlaceHolder.h"
#include "ui_PreferencesWindow.h"

#include "channel/SharedKeys.h"
#include "core/PasswordBook.h"
#include "core/SharedHelpers.h"
#include "platform/Settings.h"

#include "VexnaConfig.h"

#include "extraction/CSURLCache.h"
#include "extraction/EncodingPopUp.h"
#include "finder/FinderExtensionSupport.h"
#include "finder/FinderRulesView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHideEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <algorithm>

namespace
{

// Stored as the chosen item's text, not its index; see writeCPUThreadToUserDefaults.
const QString kCountThread = QStringLiteral("countThreadOfCPUWhenCompressing");
// A dictionary of stored folder permissions; a "/" key in it means the root box shows checked.
const QString kCachedBookmarks = QStringLiteral("cachedBookmarks");
// Holds the destination item's tag: 1, 2 or 3.
const QString kExtractionDestination = QStringLiteral("extractionDestination");
const QString kExtractionDestinationPath = QStringLiteral("extractionDestinationPath");
// Holds the create-folder pop-up index plus one, so 1 to 3.
const QString kCreateFolder = QStringLiteral("createFolder");
const QString kFilenameEncoding = QStringLiteral("filenameEncoding");

} // namespace

// An empty Dependencies means every dependency takes its default below.
PreferencesWindow::PreferencesWindow(QWidget *parent) : PreferencesWindow(Dependencies(), parent) {}

PreferencesWindow::PreferencesWindow(Dependencies dependencies, QWidget *parent)
    : QWidget(parent, Qt::Window), m_deps(std::move(dependencies)),
      m_ui(std::make_unique<Ui::PreferencesWindow>())
{
    // Each unset dependency gets a default before setupUi, because the setup steps below already
    // call through m_deps.
    if (!m_deps.settings)
        m_deps.settings = &Settings::standard();
    if (!m_deps.sharedSettings)
        m_deps.sharedSettings = &SharedSettings::shared();
    // m_deps.passwordBook only points at the book; m_ownPasswordBook owns it, so it must live as
    // long as the window.
    if (!m_deps.passwordBook) {
        m_ownPasswordBook = std::make_unique<PasswordBook>();
        m_deps.passwordBook = m_ownPasswordBook.get();
    }
    if (!m_deps.runShellCommand)
        m_deps.runShellCommand = [](const QString &command) { return ::runShellCommand(command); };
    if (!m_deps.openUrl)
        m_deps.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    if (!m_deps.cacheSecurityScopedURL) {
        m_deps.cacheSecurityScopedURL = [](const QUrl &url) {
            if (CSURLCache *cache = CSURLCache::defaultCache())
                cache->cacheSecurityScopedURL(url);
        };
    }
    // The default gets the box after the click has toggled it, so isChecked is the new state.
    if (!m_deps.authorizeRootButtonClick) {
        // Until the compression workflow provides it: unticking forgets
        // every stored folder permission, as the workflow's action does.
        // Outside a sandbox access to "/" needs no grant.
        Settings *settings = m_deps.settings;
        // Captures the settings pointer, not the window.
        m_deps.authorizeRootButtonClick = [settings](QCheckBox *box) {
            if (!box->isChecked()) {
                settings->removeObjectForKey(kCachedBookmarks);
                settings->synchronize();
            }
        };
    }

    // Widgets must exist before setUpControls, and setUpControls must run before bindSettings
    // loads values into what it created.
    m_ui->setupUi(this);
    setUpControls();
    bindSettings();
}

PreferencesWindow::~PreferencesWindow() = default;

QStackedWidget *PreferencesWindow::tabView() const
{
    return m_ui->tabView;
}
QPushButton *PreferencesWindow::PreferenceButton() const
{
    return m_ui->PreferenceButton;
}
QPushButton *PreferencesWindow::ContactusButton() const
{
    return m_ui->ContactusButton;
}
QComboBox *PreferencesWindow::cpuThreadPopUpButton() const
{
    return m_ui->cpuThreadPopUpButton;
}
QCheckBox *PreferencesWindow::authorizeRootButton() const
{
    return m_ui->authorizeRootButton;
}
TextViewWithPlaceHolder *PreferencesWindow::textViewOfPassword() const
{
    return m_ui->textViewOfPassword;
}
QComboBox *PreferencesWindow::destinationpopup() const
{
    return m_ui->destinationpopup;
}
QCheckBox *PreferencesWindow::singlefilecheckbox() const
{
    return m_ui->singlefilecheckbox;
}
QComboBox *PreferencesWindow::encodingpopup() const
{
    return m_encodingpopup;
}
QCheckBox *PreferencesWindow::enableIconForFinderSyncButton() const
{
    return m_ui->enableIconForFinderSyncButton;
}
CSFileTypeList *PreferencesWindow::fileTypeList() const
{
    return m_fileTypeList;
}

// The configured-folder item carries tag 2. With items tagged 1, 2, 3 at rows 0 to 2 this returns
// 1; before the items are added it returns -1.
int PreferencesWindow::diritemIndex() const
{
    return m_ui->destinationpopup->findData(2);
}

QColor PreferencesWindow::highlightedButtonColor()
{
    QColor gray(Qt::gray);
    // Gray at 30% opacity marks the page button currently shown.
    gray.setAlphaF(0.3f);
    return gray;
}

QColor PreferencesWindow::buttonBackground(const QAbstractButton *button)
{
    return button->palette().color(QPalette::Button);
}

void PreferencesWindow::setButtonBackground(QAbstractButton *button, const QColor &color)
{
    // Changes only this button's own palette copy, leaving its siblings unchanged.
    QPalette pal = button->palette();
    pal.setColor(QPalette::Button, color);
    button->setPalette(pal);
    button->setAutoFillBackground(true);
}

void PreferencesWindow::setUpControls()
{
    for (QPushButton *b : {m_ui->PreferenceButton, m_ui->ContactusButton}) {
        b->setMinimumWidth(110);
        b->setCursor(Qt::PointingHandCursor);
    }
    connect(m_ui->PreferenceButton, &QPushButton::clicked, this, &PreferencesWindow::Preference);
    connect(m_ui->ContactusButton, &QPushButton::clicked, this, &PreferencesWindow::Contactus);

    // Compression threads.
    connect(m_ui->cpuThreadPopUpButton, &QComboBox::activated, this,
            &PreferencesWindow::writeCPUThreadToUserDefaults);
    // Whatever the callback does decides what unticking the root box means.
    connect(m_ui->authorizeRootButton, &QCheckBox::clicked, this,
            [this] { m_deps.authorizeRootButtonClick(m_ui->authorizeRootButton); });

    setUpPasswordBook();

    // File types.
    auto *source = new CSFileTypeListSource(*m_deps.settings, DefaultHandlers(m_deps.handlerPaths),
                                            m_deps.documentTypesPath);
    // With no bundle identifier given, the source uses this build's own, which the warning label
    // below shows.
    m_fileTypeList = new CSFileTypeList(source, m_ui->fileTypeListHost);
    m_fileTypeList->setObjectName(QStringLiteral("fileTypeList"));
    auto *typesLayout = new QVBoxLayout(m_ui->fileTypeListHost);
    typesLayout->setContentsMargins(0, 0, 0, 0);
    typesLayout->addWidget(m_fileTypeList);
    m_fileTypeList->disableOnAppStore();
    // Claims name the application's desktop entry; without one the system
    // ignores them, and the check marks would never stick.
    auto *notInstalled = new QLabel(
        tr("Vexna's desktop entry (%1) is not installed, so the system cannot open files "
           "with it yet. Install Vexna to make these choices take effect.")
            .arg(source->bundleIdentifier()),
        m_ui->fileTypesTab);
    notInstalled->setObjectName(QStringLiteral("fileTypesNotInstalledLabel"));
    notInstalled->setWordWrap(true);
    // Visible only while the desktop entry is missing; this is checked once, when the window is
    // built.
    notInstalled->setVisible(!source->handlers().isInstalled(source->bundleIdentifier()));
    // Placed second in the file types layout.
    m_ui->fileTypesLayout->insertWidget(1, notInstalled);
    connect(m_ui->selectAllFileTypesButton, &QPushButton::clicked, m_fileTypeList,
            &CSFileTypeList::selectAll);
    connect(m_ui->deselectAllFileTypesButton, &QPushButton::clicked, m_fileTypeList,
            &CSFileTypeList::deselectAll);

    // Destination pop-up: beside the archive, the configured folder, ask;
    // "Select..." picks another configured folder.
    QComboBox *dest = m_ui->destinationpopup;
    // Tags 1 to 3 are the values stored under kExtractionDestination; item 2 gets its text and
    // icon later from updateDestinationPopup.
    dest->addItem(QIcon::fromTheme(QStringLiteral("folder")), tr("Same folder as the archive"), 1);
    dest->addItem(QString(), 2);
    dest->addItem(QIcon::fromTheme(QStringLiteral("dialog-question")), tr("Ask every time"), 3);
    // Inserted at the current end, so the rows are 0 to 2, the separator at 3 and "Select..." at
    // 4.
    dest->insertSeparator(dest->count());
    dest->addItem(tr("Select..."), kSelectDestinationTag);
    dest->setIconSize(QSize(16, 16));
    dest->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // activated fires only on user choice. Picking "Select..." stores nothing here;
    // destinationPanelDidEnd writes the result once the panel closes.
    connect(dest, &QComboBox::activated, this, [this](int index) {
        const int tag = m_ui->destinationpopup->itemData(index).toInt();
        if (tag == kSelectDestinationTag) {
            changeDestination();
            return;
        }
        m_deps.settings->setValue(kExtractionDestination, tag);
        m_deps.settings->synchronize();
    });
    connect(m_ui->createFolderPopup, &QComboBox::activated, this, [this](int index) {
        // Index 0, 1, 2 is stored as 1, 2, 3; index 1 stores 2, which then disables the
        // single-file box.
        m_deps.settings->setValue(kCreateFolder, index + 1);
        m_deps.settings->synchronize();
        changeCreateFolder();
    });

    setUpEncodingPopup();
    setUpFinderRules();

    // Contact page.
    const QIcon appIcon = QApplication::windowIcon().isNull()
                              ? QIcon::fromTheme(QStringLiteral("package-x-generic"))
                              : QApplication::windowIcon();
    m_ui->contactIcon->setPixmap(appIcon.pixmap(64, 64));
    m_ui->contactTitle->setText(QStringLiteral("<span style=\"font-size:16pt; font-weight:600\">"
                                               "Vexna</span><br>%1")
                                    .arg(tr("Version %1").arg(QStringLiteral(VEXNA_VERSION))));
    // Each contact button with its slot and the address its tooltip and label show.
    const struct {
        QPushButton *button;
        void (PreferencesWindow::*action)();
        const char *url;
    } links[] = {
        {m_ui->technicalSupportButton, &PreferencesWindow::technicalSupport, VEXNA_CONTACT_EMAIL},
        {m_ui->commonProblemButton, &PreferencesWindow::CommonProblem, VEXNA_CONTACT_ISSUES},
        {m_ui->permissionsOfAllTvButton, &PreferencesWindow::permissionsOfAllTv,
         VEXNA_CONTACT_WEBSITE},
    };
    for (const auto &link : links) {
        const QUrl url(QString::fromUtf8(link.url));
        link.button->setMinimumWidth(220);
        link.button->setToolTip(url.toDisplayString());
        connect(link.button, &QPushButton::clicked, this, link.action);
        // The address itself, for copying when no mail program or browser opens.
        auto *address =
            new QLabel(url.scheme() == QLatin1String("mailto") ? url.path() : url.toDisplayString(),
                       m_ui->contactPage);
        address->setAlignment(Qt::AlignCenter);
        address->setTextInteractionFlags(Qt::TextSelectableByMouse);
        address->setEnabled(false);
        // The label goes straight below its button.
        const int at = m_ui->contactButtonColumn->indexOf(link.button);
        m_ui->contactButtonColumn->insertWidget(at + 1, address);
    }
    m_ui->technicalSupportButton->setIcon(QIcon::fromTheme(QStringLiteral("mail-send")));
    m_ui->commonProblemButton->setIcon(QIcon::fromTheme(QStringLiteral("help-faq")));
    m_ui->permissionsOfAllTvButton->setIcon(QIcon::fromTheme(QStringLiteral("help-browser")));

    // The window opens on the preferences page.
    Preference();
}

void PreferencesWindow::setUpPasswordBook()
{
    // The passwords are secrets: they are not on screen (nor in a window
    // capture) until the user asks for them.
    m_passwordPages = new QStackedWidget(m_ui->passwordsTab);
    m_passwordPages->setObjectName(QStringLiteral("passwordPages"));
    // The covered page is index 0 and the editor index 1; showPasswordBook and revealPasswords
    // switch between pages by these numbers.
    auto *covered = new QWidget(m_passwordPages);
    auto *coveredLayout = new QVBoxLayout(covered);
    auto *count = new QLabel(covered);
    count->setObjectName(QStringLiteral("passwordCountLabel"));
    count->setAlignment(Qt::AlignCenter);
    auto *show = new QPushButton(tr("Show Passwords"), covered);
    show->setObjectName(QStringLiteral("showPasswordsButton"));
    connect(show, &QPushButton::clicked, this, [this] { revealPasswords(); });
    coveredLayout->addStretch(1);
    coveredLayout->addWidget(count);
    coveredLayout->addWidget(show, 0, Qt::AlignCenter);
    coveredLayout->addStretch(1);
    covered->setAutoFillBackground(true);
    covered->setBackgroundRole(QPalette::Base);
    // The editor is taken out of the form's layout before the stack adopts it as its second page.
    m_ui->passwordsLayout->replaceWidget(m_ui->textViewOfPassword, m_passwordPages);
    m_passwordPages->addWidget(covered);
    m_passwordPages->addWidget(m_ui->textViewOfPassword);
    m_passwordPages->setMinimumHeight(160);

    // Found later by object name through findChild, as are the count label and the show button's
    // page.
    auto *status = new QLabel(this);
    status->setObjectName(QStringLiteral("passwordStatusLabel"));
    status->setWordWrap(true);
    m_ui->passwordButtons->insertWidget(0, status, 1);
    connect(m_ui->savePasswordButton, &QPushButton::clicked, this, [this] { savePassword(); });
}

void PreferencesWindow::setUpEncodingPopup()
{
    auto *layout = new QHBoxLayout(m_ui->encodingPopupHost);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *popup = new EncodingPopUp(m_ui->encodingPopupHost);
    popup->setObjectName(QStringLiteral("encodingpopup"));
    popup->buildEncodingListWithAutoDetect();
    popup->setMaxVisibleItems(20);
    // A stored 0 selects the pop-up's last item; any other value selects the item carrying that
    // tag.
    const quint32 stored = quint32(m_deps.settings->integerForKey(kFilenameEncoding));
    if (stored == 0)
        popup->setCurrentIndex(popup->count() - 1);
    else
        popup->selectItemWithTag(stored); // an unlisted number leaves no selection
    connect(popup, &QComboBox::activated, this, [this, popup](int index) {
        // Stores the chosen item's tag, not its index.
        m_deps.settings->setValue(kFilenameEncoding, qint64(popup->tagOfItem(index)));
        m_deps.settings->synchronize();
    });
    m_encodingpopup = popup;
    layout->addWidget(popup);
}

void PreferencesWindow::setUpFinderRules()
{
    auto *layout = new QVBoxLayout(m_ui->finderRulesHost);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *rules = new FinderRulesView(*m_deps.sharedSettings, m_ui->finderRulesHost);
    rules->setObjectName(QStringLiteral("rulesOfFinderSync"));
    layout->addWidget(rules);
    m_finderRules = rules;
    auto *help = new QPushButton(tr("File Manager Extension..."), m_ui->finderRulesHost);
    help->setObjectName(QStringLiteral("openSystemPreferencesButton"));
    connect(help, &QPushButton::clicked, this,
            [this] { FinderExtensionSupport::openSystemPreferences(this); });
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(help);
    layout->addLayout(row);
    // These defaults capture the window, so they are set here rather than with the other defaults.
    if (!m_deps.isExtensionEnabled)
        m_deps.isExtensionEnabled = [] { return FinderExtensionSupport::isExtensionEnabled(); };
    if (!m_deps.showFinderExtensionAlert)
        m_deps.showFinderExtensionAlert = [this] {
            FinderExtensionSupport::showFinderExtensionAlert(this);
        };

    QCheckBox *icon = m_ui->enableIconForFinderSyncButton;
    // Checked before the connect below, so loading the stored value writes nothing back.
    icon->setChecked(m_deps.sharedSettings->boolForKey(SharedKeys::enableIconForFinderSync));
    connect(icon, &QCheckBox::toggled, this, [this](bool on) {
        m_deps.sharedSettings->setValue(SharedKeys::enableIconForFinderSync, on);
        m_deps.sharedSettings->synchronize();
    });
}

void PreferencesWindow::bindSettings()
{
    Settings *settings = m_deps.settings;
    // The box is set before it is connected, so loading never triggers a write.
    auto bindCheck = [this, settings](QCheckBox *box, const QString &key) {
        box->setChecked(settings->boolForKey(key));
        connect(box, &QCheckBox::toggled, this, [settings, key](bool on) {
            settings->setValue(key, on);
            settings->synchronize();
        });
    };
    bindCheck(m_ui->deleteExtractedArchiveCheckBox, QStringLiteral("deleteExtractedArchive"));
    bindCheck(m_ui->openExtractedFolderCheckBox, QStringLiteral("openExtractedFolder"));
    bindCheck(m_ui->singlefilecheckbox, QStringLiteral("changeDateOfFiles"));
    bindCheck(m_ui->enableExcludeSystemHiddenFilesCheckBox,
              QStringLiteral("enableExcludeSystemHiddenFiles"));
    bindCheck(m_ui->autoSavePasswordCheckBox, QStringLiteral("autoSavePassword"));

    // A pop-up whose items stand for the stored integers in `values`; a value
    // not listed shows as the item `fallback`, which is how it acts.
    auto bindPopup = [this, settings](QComboBox *popup, const QString &key,
                                      const QList<int> &values, int fallback) {
        // A stored value not in `values` gives -1 and falls back. For modeOfCompression {0, 1, 2},
        // a stored 5 shows index 2; choosing index 1 stores values.value(1), which is 1.
        const int index = int(values.indexOf(int(settings->integerForKey(key))));
        popup->setCurrentIndex(index >= 0 ? index : fallback);
        connect(popup, &QComboBox::activated, this, [settings, key, values](int i) {
            settings->setValue(key, values.value(i));
            settings->synchronize();
        });
    };
    bindPopup(m_ui->folderModifiedDatePopup, QStringLiteral("folderModifiedDate"), {1, 2}, 0);
    bindPopup(m_ui->actionWhenDoubleClickPopup, QStringLiteral("actionWhenDoubleClick"), {0, 1}, 0);
    bindPopup(m_ui->modeOfCompressionPopup, QStringLiteral("modeOfCompression"), {0, 1, 2}, 2);

    const qint64 mode = settings->integerForKey(kCreateFolder);
    // The inverse of the writer in setUpControls: 2 shows index 1, 3 shows index 2, and any other
    // value shows index 0.
    m_ui->createFolderPopup->setCurrentIndex(mode == 2 ? 1 : mode == 3 ? 2 : 0);

    QSpinBox *threshold = m_ui->autoDetectionThresholdSpinBox;
    const qint64 percent = settings->integerForKey(QStringLiteral("autoDetectionThreshold"));
    // A stored 150 shows as 100. The box is set before connecting, so the clamped value is not
    // written back.
    threshold->setValue(int(std::clamp<qint64>(percent, 0, 100)));
    connect(threshold, &QSpinBox::valueChanged, this, [settings](int value) {
        settings->setValue(QStringLiteral("autoDetectionThreshold"), value);
        settings->synchronize();
    });

    // The folder item gets its text before it is selected; the single-file box and password pages
    // then take their state from the stored values.
    updateDestinationPopup();
    selectDestinationItem();
    changeCreateFolder();
    showPasswordBook();
}

void PreferencesWindow::openPrefswindow()
{
    // Read afresh on each opening, so permissions changed elsewhere show here.
    m_ui->authorizeRootButton->setChecked(
        m_deps.settings->dictionaryForKey(kCachedBookmarks).contains(QStringLiteral("/")));
    // The thread list is rebuilt each time from the current processor count.
    fillThreadMenu();
    updateDestinationPopup();
    if (m_fileTypeList->datasource())
        m_fileTypeList->datasource()->refresh();
    m_finderRules->reloadData();
    // Each opening starts on the preferences page.
    Preference();

    // showNormal restores a minimized window, where show alone would leave it minimized.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();

    // The alert needs both callbacks present and the extension reported off. A zero-delay timer
    // runs it from the event loop, after the window is shown.
    if (m_deps.isExtensionEnabled && !m_deps.isExtensionEnabled() &&
        m_deps.showFinderExtensionAlert) {
        // After this call returns, so the window is up behind the alert.
        QTimer::singleShot(0, this, [this] { m_deps.showFinderExtensionAlert(); });
    }
}

void PreferencesWindow::fillThreadMenu()
{
    QComboBox *popup = m_ui->cpuThreadPopUpButton;
    popup->clear();
    bool ok = false;
    // Output "8\n" trims to 8 and lists items 1 to 8. Output that is not a number lists nothing.
    const int threads = m_deps.runShellCommand(QStringLiteral("nproc")).trimmed().toInt(&ok);
    if (ok)
        for (int i = 1; i <= threads; ++i)
            popup->addItem(QString::asprintf("%d", i));
    const QString stored = m_deps.settings->stringForKey(kCountThread);
    int index = popup->findText(stored, Qt::MatchExactly);
    // A stored count not in the list, such as "16" on 8 processors or an empty string, is added as
    // an extra last item so it still shows selected.
    if (index < 0) {
        popup->addItem(stored);
        index = popup->count() - 1;
    }
    popup->setCurrentIndex(index);
}

void PreferencesWindow::writeCPUThreadToUserDefaults()
{
    m_deps.settings->setValue(kCountThread, m_ui->cpuThreadPopUpButton->currentText());
    m_deps.settings->synchronize();
}

void PreferencesWindow::Preference()
{
    // Page 0 is preferences and page 1 is contact; each button highlights itself and clears the
    // other.
    m_ui->tabView->setCurrentIndex(0);
    setButtonBackground(m_ui->PreferenceButton, highlightedButtonColor());
    setButtonBackground(m_ui->ContactusButton, Qt::transparent);
}

void PreferencesWindow::Contactus()
{
    m_ui->tabView->setCurrentIndex(1);
    setButtonBackground(m_ui->ContactusButton, highlightedButtonColor());
    setButtonBackground(m_ui->PreferenceButton, Qt::transparent);
}

bool PreferencesWindow::savePassword(QString *error)
{
    if (!m_passwordsRevealed) {
        // The editor is empty only because the book is not shown; saving it
        // would erase every password.
        if (error)
            error->clear();
        return true;
    }
    QString message;
    // On success the status reads "Saved."; otherwise it shows the book's own message, which is
    // also passed to the caller.
    const bool ok =
        m_deps.passwordBook->saveText(m_ui->textViewOfPassword->toPlainText(), &message);
    auto *status = findChild<QLabel *>(QStringLiteral("passwordStatusLabel"));
    status->setText(ok ? tr("Saved.")
                       : tr("The password book could not be saved: %1").arg(message));
    if (error)
        *error = message;
    return ok;
}

bool PreferencesWindow::showPasswordBook(QString *error)
{
    // Starts covered: the editor is emptied and the flag cleared before the book is read, so
    // nothing stays on screen after a failure.
    m_ui->textViewOfPassword->clear();
    m_passwordsRevealed = false;
    QStringList entries;
    QString message;
    const bool ok = m_deps.passwordBook->entries(entries, &message);
    auto *status = findChild<QLabel *>(QStringLiteral("passwordStatusLabel"));
    status->setText(ok ? QString() : tr("The password book could not be read: %1").arg(message));
    if (error)
        *error = message;
    if (!ok) {
        // Nothing to edit: saving now would replace a book we could not read.
        m_passwordPages->setCurrentIndex(0);
        findChild<QLabel *>(QStringLiteral("passwordCountLabel"))->setText(QString());
        m_ui->savePasswordButton->setEnabled(false);
        return false;
    }
    // An empty book has nothing to hide, so the editor opens directly.
    if (entries.isEmpty())
        return revealPasswords(error);
    // One entry gives the singular sentence; 3 entries read "holds 3 passwords."
    findChild<QLabel *>(QStringLiteral("passwordCountLabel"))
        ->setText(entries.size() == 1
                      ? tr("The password book holds one password.")
                      : tr("The password book holds %1 passwords.").arg(entries.size()));
    m_passwordPages->setCurrentIndex(0);
    // Saving stays off while covered; only revealPasswords turns it on.
    m_ui->savePasswordButton->setEnabled(false);
    return true;
}

bool PreferencesWindow::revealPasswords(QString *error)
{
    QString text, message;
    // Reads the whole book as text for editing, not the entry list used for counting.
    const bool ok = m_deps.passwordBook->text(text, &message);
    if (error)
        *error = message;
    // On failure the page stays covered and saving stays off; only the status label changes.
    if (!ok) {
        findChild<QLabel *>(QStringLiteral("passwordStatusLabel"))
            ->setText(tr("The password book could not be read: %1").arg(message));
        return false;
    }
    m_ui->textViewOfPassword->setPlainText(text);
    m_passwordsRevealed = true;
    m_passwordPages->setCurrentIndex(1);
    m_ui->savePasswordButton->setEnabled(true);
    return true;
}

// Spontaneous hides come from the window system, such as minimizing. Only a hide done by the
// application covers the book again.
void PreferencesWindow::hideEvent(QHideEvent *event)
{
    // Unsaved edits are dropped with the text; the book itself is unchanged.
    if (!event->spontaneous() && m_passwordsRevealed)
        showPasswordBook();
    QWidget::hideEvent(event);
}

void PreferencesWindow::changeEvent(QEvent *event)
{
    // Associations changed elsewhere show when the user comes back.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_fileTypeList &&
        m_fileTypeList->datasource())
        m_fileTypeList->datasource()->refresh();
    QWidget::changeEvent(event);
}

void PreferencesWindow::updateDestinationPopup()
{
    const QString path = m_deps.settings->stringForKey(kExtractionDestinationPath);
    // "/home/u/Out" shows as "Out"; "/" has no file name, so the path itself is shown.
    QString name = QFileInfo(path).fileName();
    if (name.isEmpty())
        name = QDir::toNativeSeparators(path);
    const int at = diritemIndex();
    m_ui->destinationpopup->setItemText(at, name);
    m_ui->destinationpopup->setItemIcon(at, iconForFolder(path));
    // The full path appears as the item's tooltip.
    m_ui->destinationpopup->setItemData(at, path, Qt::ToolTipRole);
}

void PreferencesWindow::selectDestinationItem()
{
    const qint64 type = m_deps.settings->integerForKey(kExtractionDestination);
    // Stored 2 or 3 selects that item; any other value, 0 included, selects the tag 1 item.
    const int index = m_ui->destinationpopup->findData(int(type == 2 || type == 3 ? type : 1));
    m_ui->destinationpopup->setCurrentIndex(index);
}

void PreferencesWindow::changeDestination()
{
    // Runs only while "Select..." is current and no panel is open, so repeated picks never open a
    // second panel.
    if (m_ui->destinationpopup->currentData().toInt() != kSelectDestinationTag ||
        m_destinationPanel)
        return;
    auto *panel = new QFileDialog(this);
    // The panel deletes itself once closed; m_destinationPanel only tracks whether one is open.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setFileMode(QFileDialog::Directory);
    panel->setOption(QFileDialog::ShowDirsOnly);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setLabelText(QFileDialog::Accept, tr("Select"));
    panel->setDirectory(m_deps.settings->stringForKey(kExtractionDestinationPath));
    panel->setWindowModality(Qt::WindowModal);
    m_destinationPanel = panel;
    connect(panel, &QFileDialog::finished, this, [this, panel](int result) {
        // The URLs are read inside the handler, while the panel still exists.
        const QList<QUrl> urls = panel->selectedUrls();
        // Cleared before the result is handled, so a new panel can open afterwards.
        m_destinationPanel = nullptr;
        destinationPanelDidEnd(result, urls.value(0));
    });
    panel->open();
}

void PreferencesWindow::destinationPanelDidEnd(int returnCode, const QUrl &url)
{
    // An accepted URL that is not a local file is ignored, leaving the stored path unchanged.
    if (returnCode == QDialog::Accepted && url.isLocalFile()) {
        m_deps.cacheSecurityScopedURL(url);
        m_deps.settings->setValue(kExtractionDestinationPath, url.toLocalFile());
        updateDestinationPopup();
    }
    // Even a cancelled panel leaves the configured folder chosen.
    m_ui->destinationpopup->setCurrentIndex(diritemIndex());
    // The path written above is synchronized together with this value.
    m_deps.settings->setValue(kExtractionDestination, 2);
    m_deps.settings->synchronize();
}

void PreferencesWindow::changeCreateFolder()
{
    // Values other than 2 and 3 act as 1, where a single item is not put
    // into a folder of its own and its date is what this box changes.
    const qint64 mode = m_deps.settings->integerForKey(kCreateFolder);
    m_ui->singlefilecheckbox->setEnabled(mode != 2 && mode != 3);
}

void PreferencesWindow::openLink(const char *url)
{
    // Whether the URL actually opened is not reported to the user.
    m_deps.openUrl(QUrl(QString::fromUtf8(url)));
}

void PreferencesWindow::technicalSupport()
{
    // Each contact slot opens the same URL its button's tooltip and address label show.
    openLink(VEXNA_CONTACT_EMAIL);
}
void PreferencesWindow::CommonProblem()
{
    openLink(VEXNA_CONTACT_ISSUES);
}
void PreferencesWindow::permissionsOfAllTv()
{
    openLink(VEXNA_CONTACT_WEBSITE);
}
