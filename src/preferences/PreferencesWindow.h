#pragma once

#include "platform/DefaultHandlers.h"

#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

class CSFileTypeList;
class FinderRulesView;
class PasswordBook;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QPushButton;
class QStackedWidget;
class Settings;
class TextViewWithPlaceHolder;
namespace Ui
{
class PreferencesWindow;
}

// The preferences window: every setting of the application on one page (in
// sections), the support links on the other. The application delegate owns
// one and calls openPrefswindow() to show it; savePassword() is the password
// book's save action.
class PreferencesWindow : public QWidget
{
    Q_OBJECT
public:
    // What the window works with. Every member left empty gets the
    // application's own: the standard and shared settings stores, the
    // password book on the standard credential store, the user's
    // default-applications configuration, the built-in document types.
    struct Dependencies {
        Settings *settings = nullptr;
        Settings *sharedSettings = nullptr;
        PasswordBook *passwordBook = nullptr;
        std::function<QString(const QString &)> runShellCommand;
        std::function<bool(const QUrl &)> openUrl;
        DefaultHandlers::Paths handlerPaths = DefaultHandlers::Paths::fromEnvironment();
        QString documentTypesPath;
        // The file-manager extension state and its alert.
        std::function<bool()> isExtensionEnabled;
        std::function<void()> showFinderExtensionAlert;
        // The whole-disk check box's action (the compression workflow's
        // `authorizeRootButtonClick`), given the box after its state changed.
        std::function<void(QCheckBox *)> authorizeRootButtonClick;
        // The folder-access cache's `cacheSecurityScopedURL` (inside a sandbox).
        std::function<void(const QUrl &)> cacheSecurityScopedURL;
    };

    explicit PreferencesWindow(QWidget *parent = nullptr);
    explicit PreferencesWindow(Dependencies dependencies, QWidget *parent = nullptr);
    ~PreferencesWindow() override;

    // Refreshes the root check box, the thread menu and the file types, shows
    // the first page and brings the window to the front; when the
    // file-manager extension is not enabled, its alert follows once the call
    // has returned.
    void openPrefswindow();

    // The password book's save action: the editor's text, split at every
    // line break, becomes the whole book. False when the keyring refused it
    // (the message is shown under the editor and returned in *error). While
    // the passwords are not shown there is no edit to save, and nothing is
    // written.
    bool savePassword(QString *error = nullptr);
    // Reads the book. An empty book opens the editor at once; otherwise the
    // passwords stay out of sight until the user asks to see them
    // (revealPasswords), and again each time the window is closed.
    bool showPasswordBook(QString *error = nullptr);
    // Puts the book into the editor, one password per line.
    bool revealPasswords(QString *error = nullptr);
    bool passwordsRevealed() const { return m_passwordsRevealed; }

    // Page buttons.
    void Preference();
    void Contactus();

    // Action of the thread pop-up.
    void writeCPUThreadToUserDefaults();

    // The extraction destination pop-up and the create-folder choice.
    void updateDestinationPopup();
    void changeDestination();
    void destinationPanelDidEnd(int returnCode, const QUrl &url);
    void changeCreateFolder();

    // Contact page actions.
    void technicalSupport();
    void CommonProblem();
    void permissionsOfAllTv();

    // Outlets.
    QStackedWidget *tabView() const;
    QPushButton *PreferenceButton() const;
    QPushButton *ContactusButton() const;
    QComboBox *cpuThreadPopUpButton() const;
    QCheckBox *authorizeRootButton() const;
    TextViewWithPlaceHolder *textViewOfPassword() const;
    QComboBox *destinationpopup() const;
    int diritemIndex() const;
    QCheckBox *singlefilecheckbox() const;
    QComboBox *encodingpopup() const;
    QCheckBox *enableIconForFinderSyncButton() const;
    FinderRulesView *finderRules() const { return m_finderRules; }
    CSFileTypeList *fileTypeList() const;
    Ui::PreferencesWindow *ui() const { return m_ui.get(); }
    // The folder panel of the "Select..." item while it is open.
    QFileDialog *destinationPanel() const { return m_destinationPanel; }

    // Background of a highlighted page button: the system gray at 30 %.
    static QColor highlightedButtonColor();
    static QColor buttonBackground(const QAbstractButton *button);

    static constexpr int kSelectDestinationTag = 1000;

protected:
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setUpControls();
    void setUpPasswordBook();
    void bindSettings();
    void setUpEncodingPopup();
    void setUpFinderRules();
    void setButtonBackground(QAbstractButton *button, const QColor &color);
    void fillThreadMenu();
    void selectDestinationItem();
    void openLink(const char *url);

    Dependencies m_deps;
    std::unique_ptr<Ui::PreferencesWindow> m_ui;
    std::unique_ptr<PasswordBook> m_ownPasswordBook;
    CSFileTypeList *m_fileTypeList = nullptr;
    QComboBox *m_encodingpopup = nullptr;
    QFileDialog *m_destinationPanel = nullptr;
    FinderRulesView *m_finderRules = nullptr;
    QStackedWidget *m_passwordPages = nullptr;
    bool m_passwordsRevealed = false;
};
