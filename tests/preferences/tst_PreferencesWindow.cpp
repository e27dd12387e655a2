/*
 * Qt Test cases for the preferences window, run against a Harness that gives each window its own
 * settings files, an in-memory keyring, a sandboxed XDG tree, and callbacks that only record what
 * they are asked to do. Each test builds a fresh Harness and seeds stored values before the first
 * call to window(), because the window is built once, on that call, from those stores. Controls
 * are then driven by simulated clicks, key presses or emitted activated signals. Results are
 * checked on the widgets, on the recorded calls, and by rereading the settings file through a
 * second store, so that only values written to disk count.
 */
#include "preferences/CSFileTypeList.h"
#include "preferences/CSFileTypeListSource.h"
#include "preferences/PreferencesWindow.h"
#include "preferences/TextViewWithPlaceHolder.h"

#include "channel/SharedKeys.h"
#include "core/Launch.h"
#include "core/PasswordBook.h"
#include "finder/FinderRulesView.h"
#include "platform/Settings.h"
#include "support/MemoryCredentialStore.h"
#include "support/XdgSandbox.h"

#include "VexnaConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QtTest>
#include <memory>

namespace
{

// A window on private stores: settings with the application's registered
// defaults, a keyring in memory, a private XDG tree, a fixed `nproc`.
struct Harness {
    // The nproc string serves twice: it is what the fake shell returns, and it goes into the
    // registered defaults, so the default thread count matches the menu. Members are built in
    // declaration order, so xdg exists before its paths name the two settings files, and keyring
    // exists before book is built from it.
    explicit Harness(const QString &nproc = QStringLiteral("8"))
        : settings(xdg.path(QStringLiteral("vexna.conf"))),
          shared(xdg.path(QStringLiteral("shared.conf"))), book(keyring), nprocOutput(nproc)
    {
        // Registered defaults are not stored values: the tests check hasStoredValue to see whether
        // the window wrote a key or only showed its default.
        settings.registerDefaults(
            Launch::registeredDefaults(xdg.path(QStringLiteral("Desktop")), nproc));
    }

    // The window is created on the first call and reused after that. Anything written to settings,
    // shared or the keyring after this call is seen only where the window rereads it, for example
    // in openPrefswindow.
    PreferencesWindow &window()
    {
        if (!m_window) {
            PreferencesWindow::Dependencies deps;
            deps.settings = &settings;
            deps.sharedSettings = &shared;
            deps.passwordBook = &book;
            // Every command is recorded, and the same nproc text is returned whatever the command,
            // so threadMenu can count how many times the window asks.
            deps.runShellCommand = [this](const QString &command) {
                commands << command;
                return nprocOutput;
            };
            // Each URL is recorded in order and reported as opened, so contactLinks can compare
            // the full sequence.
            deps.openUrl = [this](const QUrl &url) {
                opened << url;
                return true;
            };
            deps.handlerPaths = xdg.paths();
            deps.documentTypesPath = QStringLiteral(VEXNA_FIXTURES "/document-types.json");
            // The flag is read on each call, not captured once, so a test can change
            // extensionEnabled between openings.
            deps.isExtensionEnabled = [this] { return extensionEnabled; };
            deps.showFinderExtensionAlert = [this] { ++alerts; };
            // The box's state is read when the callback runs, so after a click it is the new
            // state. For example, an unchecked box that is clicked records true.
            deps.authorizeRootButtonClick = [this](QCheckBox *box) {
                rootClicks << box->isChecked();
            };
            m_window = std::make_unique<PreferencesWindow>(deps);
        }
        return *m_window;
    }
    // The same file read by a second store: what reached the disk.
    QVariant onDisk(const QString &key) const { return Settings(settings.fileName()).value(key); }

    // Declared first because the initializer list takes the settings file paths from it.
    XdgSandbox xdg;
    Settings settings;
    Settings shared;
    MemoryCredentialStore keyring;
    // Built from keyring, which is declared before it. Setting keyring.failing therefore makes the
    // book's reads and writes fail.
    PasswordBook book;
    QString nprocOutput;
    // Shell commands in the order the window ran them.
    QStringList commands;
    QList<QUrl> opened;
    bool extensionEnabled = true;
    // Counts showFinderExtensionAlert calls, one per alert.
    int alerts = 0;
    QList<bool> rootClicks;

private:
    // Declared last, so it is destroyed first, before the stores and the book that the window was
    // given pointers to.
    std::unique_ptr<PreferencesWindow> m_window;
};

// Controls by the object names of the window's interface file.
template <typename T> T *child(const QWidget &window, const char *name)
{
    // findChild searches the whole widget tree by object name. qFatal aborts the entire test run
    // rather than failing one test, so a renamed control stops every later case.
    T *w = window.findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// Every item text in menu order, so a whole menu can be compared in one QCOMPARE, duplicates and
// order included.
QStringList itemTexts(const QComboBox *popup)
{
    QStringList out;
    for (int i = 0; i < popup->count(); ++i)
        out << popup->itemText(i);
    return out;
}

// The strings "1" to "n". For example, numbers(3) is {"1","2","3"}, and zero or less gives an
// empty list.
QStringList numbers(int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QString::number(i);
    return out;
}

} // namespace

class TestPreferencesWindow : public QObject
{
    Q_OBJECT
private slots:
    // The file dialog keeps Qt's own state under the configuration folder.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void threadMenu_data();
    void threadMenu();
    void pickingAThreadCountStoresItsText();
    void rootCheckBox_data();
    void rootCheckBox();
    void pageButtons();
    void extensionAlertFollowsOpening();
    void placeholderShowsOnlyWhileEmpty();
    void passwordBookRoundTrip();
    void emptyOrUnreadablePasswordBook();
    void controlsShowRegisteredDefaults();
    void controlsStoreUnderTheirKeys_data();
    void controlsStoreUnderTheirKeys();
    void createFolderDrivesSingleItemBox();
    void destinationSelectItem_data();
    void destinationSelectItem();
    void encodingPopup();
    void contactLinks();
    void fileTypesUseTheGivenConfiguration();
    void finderMenuSettings();
};

// The menu lists 1 to the nproc count. A stored value outside that range is appended ("64" after
// "1".."8"). When nproc's output is empty or not a number, the menu holds only the stored value.
void TestPreferencesWindow::threadMenu_data()
{
    QTest::addColumn<QString>("nproc");
    QTest::addColumn<QString>("stored"); // empty: the registered value
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("selected");
    QTest::newRow("8 threads") << "8"
                               << "" << numbers(8) << "8";
    QTest::newRow("stored 4") << "8"
                              << "4" << numbers(8) << "4";
    QTest::newRow("stored 64 on 8") << "8"
                                    << "64" << (numbers(8) << "64") << "64";
    QTest::newRow("no number") << ""
                               << "4" << QStringList{"4"} << "4";
    QTest::newRow("not numeric") << "eight"
                                 << "2" << QStringList{"2"} << "2";
    QTest::newRow("one thread") << "1"
                                << "1" << numbers(1) << "1";
}

void TestPreferencesWindow::threadMenu()
{
    QFETCH(QString, nproc);
    QFETCH(QString, stored);
    QFETCH(QStringList, items);
    QFETCH(QString, selected);
    Harness h(nproc);
    // With no stored value, the row tests the registered default, which comes from the same nproc
    // string.
    if (!stored.isEmpty())
        h.settings.setValue(QStringLiteral("countThreadOfCPUWhenCompressing"), stored);
    PreferencesWindow &w = h.window();
    // The menu is rebuilt on each opening rather than added to, and nproc runs once per opening,
    // giving the two commands checked below.
    for (int opening = 0; opening < 2; ++opening) { // reopening adds nothing
        w.openPrefswindow();
        QCOMPARE(itemTexts(w.cpuThreadPopUpButton()), items);
        QCOMPARE(w.cpuThreadPopUpButton()->currentText(), selected);
    }
    QCOMPARE(h.commands, QStringList({"nproc", "nproc"}));
    // Showing the menu never changes the stored value.
    QCOMPARE(h.settings.hasStoredValue(QStringLiteral("countThreadOfCPUWhenCompressing")),
             !stored.isEmpty());
}

void TestPreferencesWindow::pickingAThreadCountStoresItsText()
{
    Harness h;
    // With "64" stored on 8 threads, the menu is "1".."8" then "64", with "64" selected at index
    // 8.
    h.settings.setValue(QStringLiteral("countThreadOfCPUWhenCompressing"), QStringLiteral("64"));
    PreferencesWindow &w = h.window();
    w.openPrefswindow();
    QComboBox *popup = w.cpuThreadPopUpButton();
    // Focus is set so the key clicks reach the combo box.
    popup->setFocus();
    // Up from the extra "64" to "8", "7", ..., "4", as a user would.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(popup, Qt::Key_Up);
    // Five Up presses from "64": 8, 7, 6, 5, 4.
    QCOMPARE(popup->currentText(), QStringLiteral("4"));
    const QVariant value = h.onDisk(QStringLiteral("countThreadOfCPUWhenCompressing"));
    // The count is stored as text, not as an integer, since the type read back from disk is
    // QString.
    QCOMPARE(value.typeId(), QMetaType::QString);
    QCOMPARE(value.toString(), QStringLiteral("4"));
    // The extra item is gone on the next opening, now that 4 is stored.
    w.openPrefswindow();
    // "4" lies within 1 to 8, so reopening builds the plain menu with no extra item.
    QCOMPARE(itemTexts(popup), numbers(8));
    QCOMPARE(popup->currentText(), QStringLiteral("4"));
}

void TestPreferencesWindow::rootCheckBox_data()
{
    QTest::addColumn<QVariant>("bookmarks");
    QTest::addColumn<bool>("checked");
    // Only the keys matter here, so every path maps to the same placeholder value.
    const QByteArray mark("bookmark");
    QTest::newRow("missing") << QVariant() << false;
    QTest::newRow("empty") << QVariant(QVariantMap()) << false;
    // Only an exact "/" key counts as root: "/root" and other paths leave the box unchecked.
    QTest::newRow("several, no root")
        << QVariant(QVariantMap{{"/home/user", mark}, {"/media/disk", mark}, {"/root", mark}})
        << false;
    QTest::newRow("several with root")
        << QVariant(QVariantMap{{"/home/user", mark}, {"/", mark}, {"/media/disk", mark}}) << true;
    // A list, even one holding "/", is not a map of paths, so the box stays unchecked.
    QTest::newRow("not a dictionary") << QVariant(QStringList{"/"}) << false;
}

void TestPreferencesWindow::rootCheckBox()
{
    QFETCH(QVariant, bookmarks);
    QFETCH(bool, checked);
    Harness h;
    if (bookmarks.isValid())
        h.settings.setValue(QStringLiteral("cachedBookmarks"), bookmarks);
    // The seeded value is synchronized before the window is built.
    h.settings.synchronize();
    PreferencesWindow &w = h.window();
    // Preset to the opposite state, so an opening that left the box alone would fail the
    // comparison below.
    w.authorizeRootButton()->setChecked(!checked); // opening must set it either way
    w.openPrefswindow();
    QCOMPARE(w.authorizeRootButton()->isChecked(), checked);
    // Setting the box from the stored state is not a click.
    QVERIFY(h.rootClicks.isEmpty());
    QTest::mouseClick(w.authorizeRootButton(), Qt::LeftButton);
    // One real click flips the box, and the callback receives the new state, once.
    QCOMPARE(h.rootClicks, QList<bool>{!checked});
}

void TestPreferencesWindow::pageButtons()
{
    Harness h;
    PreferencesWindow &w = h.window();
    const QColor highlighted = PreferencesWindow::highlightedButtonColor();
    // The highlight is gray at about 30% opacity. Buttons that are not highlighted have a fully
    // transparent background.
    QVERIFY(qAbs(highlighted.alphaF() - 0.3f) < 0.01f);
    QCOMPARE(highlighted.rgb(), QColor(Qt::gray).rgb());

    QTest::mouseClick(w.ContactusButton(), Qt::LeftButton);
    // The contact button shows page 1 and takes the highlight from the preferences button.
    QCOMPARE(w.tabView()->currentIndex(), 1);
    QCOMPARE(PreferencesWindow::buttonBackground(w.ContactusButton()), highlighted);
    QCOMPARE(PreferencesWindow::buttonBackground(w.PreferenceButton()).alpha(), 0);

    QTest::mouseClick(w.PreferenceButton(), Qt::LeftButton);
    QCOMPARE(w.tabView()->currentIndex(), 0);
    QCOMPARE(PreferencesWindow::buttonBackground(w.PreferenceButton()), highlighted);
    QCOMPARE(PreferencesWindow::buttonBackground(w.ContactusButton()).alpha(), 0);

    // Opening always starts on the first page.
    w.Contactus();
    // Contactus() moves to page 1 without a click. openPrefswindow must still reset to page 0 and
    // show the window.
    w.openPrefswindow();
    QCOMPARE(w.tabView()->currentIndex(), 0);
    QVERIFY(w.isVisible());
}

void TestPreferencesWindow::extensionAlertFollowsOpening()
{
    Harness h;
    h.extensionEnabled = false;
    PreferencesWindow &w = h.window();
    w.openPrefswindow();
    // The alert is posted to run after openPrefswindow returns. QTRY_COMPARE then runs the event
    // loop until it arrives or the wait times out.
    QCOMPARE(h.alerts, 0); // not before openPrefswindow has returned
    QTRY_COMPARE(h.alerts, 1);
    w.openPrefswindow();
    QTRY_COMPARE(h.alerts, 2); // once per opening
    h.extensionEnabled = true;
    w.openPrefswindow();
    // With the extension enabled, nothing is posted. A short wait gives a wrongly queued alert the
    // time to show up.
    QTest::qWait(50);
    QCOMPARE(h.alerts, 2);
}

void TestPreferencesWindow::placeholderShowsOnlyWhileEmpty()
{
    QCOMPARE(TextViewWithPlaceHolder::placeholderText(), QStringLiteral("One password per line"));
    TextViewWithPlaceHolder view;
    view.resize(300, 120);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    // Pixels right of where one typed character ends: drawn only by the hint.
    auto hintPixels = [&view] {
        // Counts pixels that differ from the base color in a band one text line high, from x 30 to
        // 199. One typed "x" ends before x 30, so any pixel there is drawn by the hint.
        const QImage image = view.viewport()->grab().toImage();
        const QColor background = view.viewport()->palette().color(QPalette::Base);
        int count = 0;
        for (int y = 0; y < view.fontMetrics().height() + 6; ++y)
            for (int x = 30; x < 200; ++x)
                if (image.pixelColor(x, y) != background)
                    ++count;
        return count;
    };
    // More than 20 such pixels means the hint text is drawn while the view is empty.
    QVERIFY(hintPixels() > 20);
    // The hint is gray: its darkest pixel is no darker than the gray itself
    // (left of x 10 the text cursor may blink).
    {
        const QImage image = view.viewport()->grab().toImage();
        // Starts at white (255) and keeps the lowest gray level found in the first 20 rows.
        int darkest = 255;
        for (int y = 0; y < 20; ++y)
            for (int x = 10; x < 200; ++x)
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
        // The 8-level margin allows for antialiasing around the placeholder color. Requiring below
        // 200 proves that something darker than the background was drawn at all.
        QVERIFY(darkest >= qGray(TextViewWithPlaceHolder::placeholderColor().rgb()) - 8);
        QVERIFY(darkest < 200);
    }
    QTest::keyClick(&view, Qt::Key_X);
    QCOMPARE(view.toPlainText(), QStringLiteral("x"));
    // One character is enough to hide the hint entirely.
    QCOMPARE(hintPixels(), 0);
    QTest::keyClick(&view, Qt::Key_Backspace);
    // Deleting back to empty brings the hint back.
    QVERIFY(hintPixels() > 20);
}

void TestPreferencesWindow::passwordBookRoundTrip()
{
    Harness h;
    // Seeded before the window exists, so the window starts with a book that is not empty.
    QVERIFY(h.book.replaceEntries({QStringLiteral("first"), QStringLiteral("sécond")}));
    PreferencesWindow &w = h.window();
    // Secrets stay off the screen until asked for; saving then changes nothing.
    QVERIFY(!w.passwordsRevealed());
    QVERIFY(w.textViewOfPassword()->toPlainText().isEmpty());
    QVERIFY(!child<QPushButton>(w, "savePasswordButton")->isEnabled());
    // Saving while the passwords are hidden succeeds and leaves the book's entries unchanged.
    QVERIFY(w.savePassword());
    QStringList entries;
    QVERIFY(h.book.entries(entries));
    QCOMPARE(entries, QStringList({"first", "sécond"}));

    w.openPrefswindow();
    QTest::mouseClick(child<QPushButton>(w, "showPasswordsButton"), Qt::LeftButton);
    // Revealing shows the entries joined by single newlines, with non-ASCII text kept.
    QCOMPARE(w.textViewOfPassword()->toPlainText(), QStringLiteral("first\nsécond"));

    w.textViewOfPassword()->setPlainText(QStringLiteral("a\n\nb"));
    QTest::mouseClick(child<QPushButton>(w, "savePasswordButton"), Qt::LeftButton);
    QVERIFY(h.book.entries(entries));
    // Saving splits on newlines and keeps empty lines as empty entries: "a\n\nb" gives three
    // entries.
    QCOMPARE(entries, QStringList({"a", "", "b"}));

    // A keyring that refuses: the book keeps what it had and the user is told.
    h.keyring.failing = true;
    w.textViewOfPassword()->setPlainText(QStringLiteral("lost?"));
    QString error;
    // When the keyring refuses, savePassword returns false and fills the error, and the status
    // label shows that same text.
    QVERIFY(!w.savePassword(&error));
    QVERIFY(!error.isEmpty());
    QVERIFY(w.findChild<QLabel *>(QStringLiteral("passwordStatusLabel"))->text().contains(error));
    h.keyring.failing = false;
    // The failure is cleared before reading, to check that the failed save wrote nothing.
    QVERIFY(h.book.entries(entries));
    QCOMPARE(entries, QStringList({"a", "", "b"}));

    // Closing the window takes the passwords off the screen again.
    w.close();
    QVERIFY(!w.passwordsRevealed());
    // Closing hides the passwords again and empties the editor.
    QVERIFY(w.textViewOfPassword()->toPlainText().isEmpty());
}

void TestPreferencesWindow::emptyOrUnreadablePasswordBook()
{
    Harness h;
    PreferencesWindow &w = h.window();
    // Empty: the editor is open at once, showing its hint.
    QVERIFY(w.passwordsRevealed());
    QCOMPARE(child<QStackedWidget>(w, "passwordPages")->currentWidget(), w.textViewOfPassword());
    w.textViewOfPassword()->setPlainText(QStringLiteral("new"));
    QVERIFY(w.savePassword());
    QStringList entries;
    QVERIFY(h.book.entries(entries));
    QCOMPARE(entries, QStringList{"new"});

    // Unreadable: nothing to edit and nothing saved over the book.
    Harness locked;
    QVERIFY(locked.book.replaceEntries({QStringLiteral("kept")}));
    locked.keyring.failing = true;
    PreferencesWindow &lw = locked.window();
    QVERIFY(!lw.passwordsRevealed());
    QVERIFY(!child<QPushButton>(lw, "savePasswordButton")->isEnabled());
    QVERIFY(!child<QLabel>(lw, "passwordStatusLabel")->text().isEmpty());
    // With nothing revealed, savePassword reports success but writes nothing: the seeded "kept"
    // entry survives.
    QVERIFY(lw.savePassword());
    locked.keyring.failing = false;
    QVERIFY(locked.book.entries(entries));
    QCOMPARE(entries, QStringList{"kept"});
}

void TestPreferencesWindow::controlsShowRegisteredDefaults()
{
    Harness h;
    PreferencesWindow &w = h.window();
    // Every value below comes from the registered defaults, since nothing is stored in this
    // harness.
    QCOMPARE(child<QSpinBox>(w, "autoDetectionThresholdSpinBox")->value(), 80);
    QCOMPARE(child<QComboBox>(w, "createFolderPopup")->currentIndex(), 0);
    QVERIFY(w.singlefilecheckbox()->isEnabled());
    QVERIFY(!w.singlefilecheckbox()->isChecked());
    QCOMPARE(child<QComboBox>(w, "folderModifiedDatePopup")->currentIndex(), 0);
    QCOMPARE(child<QComboBox>(w, "modeOfCompressionPopup")->currentIndex(), 0);
    QCOMPARE(child<QComboBox>(w, "actionWhenDoubleClickPopup")->currentIndex(),
             0); // not registered: the browser
    QVERIFY(!child<QCheckBox>(w, "deleteExtractedArchiveCheckBox")->isChecked());
    QVERIFY(!child<QCheckBox>(w, "openExtractedFolderCheckBox")->isChecked());
    QVERIFY(child<QCheckBox>(w, "autoSavePasswordCheckBox")->isChecked());
    QVERIFY(!child<QCheckBox>(w, "enableExcludeSystemHiddenFilesCheckBox")->isChecked());
    // Destination type 1 is selected, and the folder item shows the last part of the sandbox
    // Desktop path.
    QCOMPARE(w.destinationpopup()->currentData().toInt(), 1);
    QCOMPARE(w.destinationpopup()->itemText(w.diritemIndex()), QStringLiteral("Desktop"));
    // Nothing was written by merely showing the values.
    QVERIFY(!Settings(h.settings.fileName()).hasStoredValue(QStringLiteral("createFolder")));
}

void TestPreferencesWindow::controlsStoreUnderTheirKeys_data()
{
    QTest::addColumn<QString>("control");
    // The expected values below show how choices map to stored values: folderModifiedDate and
    // createFolder store index plus one (index 2 stores 3); modeOfCompression and
    // actionWhenDoubleClick store the index; check boxes store 1 or 0.
    QTest::addColumn<int>("choice"); // item index, spin value, or check state
    QTest::addColumn<QString>("key");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("folder date: archive")
        << "folderModifiedDatePopup" << 1 << "folderModifiedDate" << qint64(2);
    QTest::newRow("folder date: extraction")
        << "folderModifiedDatePopup" << 0 << "folderModifiedDate" << qint64(1);
    QTest::newRow("double click: extract")
        << "actionWhenDoubleClickPopup" << 1 << "actionWhenDoubleClick" << qint64(1);
    QTest::newRow("level: normal")
        << "modeOfCompressionPopup" << 1 << "modeOfCompression" << qint64(1);
    QTest::newRow("level: maximum")
        << "modeOfCompressionPopup" << 2 << "modeOfCompression" << qint64(2);
    QTest::newRow("create folder: never")
        << "createFolderPopup" << 2 << "createFolder" << qint64(3);
    QTest::newRow("threshold") << "autoDetectionThresholdSpinBox" << 65 << "autoDetectionThreshold"
                               << qint64(65);
    QTest::newRow("trash") << "deleteExtractedArchiveCheckBox" << 1 << "deleteExtractedArchive"
                           << qint64(1);
    QTest::newRow("open") << "openExtractedFolderCheckBox" << 1 << "openExtractedFolder"
                          << qint64(1);
    QTest::newRow("single item date")
        << "singlefilecheckbox" << 1 << "changeDateOfFiles" << qint64(1);
    QTest::newRow("hidden files") << "enableExcludeSystemHiddenFilesCheckBox" << 1
                                  << "enableExcludeSystemHiddenFiles" << qint64(1);
    QTest::newRow("auto save off")
        << "autoSavePasswordCheckBox" << 0 << "autoSavePassword" << qint64(0);
}

void TestPreferencesWindow::controlsStoreUnderTheirKeys()
{
    QFETCH(QString, control);
    QFETCH(int, choice);
    QFETCH(QString, key);
    QFETCH(qint64, expected);
    Harness h;
    PreferencesWindow &w = h.window();
    QWidget *widget = w.findChild<QWidget *>(control);
    QVERIFY(widget);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the signal
    // is emitted by hand after the index changes.
    if (auto *popup = qobject_cast<QComboBox *>(widget)) {
        // Move away first so that the choice is a change, as a user makes it.
        popup->setCurrentIndex(choice == 0 ? 1 : 0);
        popup->setCurrentIndex(choice);
        emit popup->activated(choice);
    } else if (auto *spin = qobject_cast<QSpinBox *>(widget)) {
        // setValue emits valueChanged when the value changes; 65 differs from the default of 80.
        spin->setValue(choice);
    } else if (auto *box = qobject_cast<QCheckBox *>(widget)) {
        // The box is first set to the opposite state, so the click lands on the wanted one.
        if (box->isChecked() == bool(choice))
            box->setChecked(!choice);
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(box->isChecked(), bool(choice));
    }
    Settings reread(h.settings.fileName());
    // The check is on a fresh store reading the file, so the value must have been written, not
    // only set in memory.
    QVERIFY2(reread.hasStoredValue(key), qPrintable(key));
    QCOMPARE(reread.integerForKey(key), expected);
    // Read both as an integer and as a bool, so 0 must read back as false and 1 as true.
    QCOMPARE(reread.boolForKey(key), expected != 0);
}

void TestPreferencesWindow::createFolderDrivesSingleItemBox()
{
    Harness h;
    // Stored 2 is index 1, "index plus one". Any choice other than index 0 disables the
    // single-item box.
    h.settings.setValue(QStringLiteral("createFolder"), 2);
    PreferencesWindow &w = h.window();
    QComboBox *popup = child<QComboBox>(w, "createFolderPopup");
    QCOMPARE(popup->currentIndex(), 1);
    QVERIFY(!w.singlefilecheckbox()->isEnabled());
    // Returning to 0 after 2 shows that the box is enabled again, not only disabled.
    for (int index : {0, 2, 0}) {
        popup->setCurrentIndex(index);
        emit popup->activated(index);
        QCOMPARE(w.singlefilecheckbox()->isEnabled(), index == 0);
        QCOMPARE(h.onDisk(QStringLiteral("createFolder")).toInt(), index + 1);
    }
}

void TestPreferencesWindow::destinationSelectItem_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("cancelled") << false;
    QTest::newRow("folder chosen") << true;
}

void TestPreferencesWindow::destinationSelectItem()
{
    QFETCH(bool, accept);
    Harness h;
    // Both folders are created so the panel can open on, and select, real directories.
    QVERIFY(QDir().mkpath(h.xdg.path(QStringLiteral("Desktop"))));
    QVERIFY(QDir().mkpath(h.xdg.path(QStringLiteral("Extracted here"))));
    h.settings.setValue(QStringLiteral("extractionDestination"), 3);
    PreferencesWindow &w = h.window();
    w.show();
    QComboBox *popup = w.destinationpopup();
    QCOMPARE(popup->currentData().toInt(), 3);

    // The "Select..." item is found by its tag, not its position, and selecting it opens the
    // directory panel.
    const int select = popup->findData(PreferencesWindow::kSelectDestinationTag);
    QCOMPARE(popup->itemText(select), QStringLiteral("Select..."));
    popup->setCurrentIndex(select);
    emit popup->activated(select);
    QFileDialog *panel = w.destinationPanel();
    QVERIFY(panel);
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->fileMode(), QFileDialog::Directory);
    // The panel starts in the configured folder, here the default Desktop folder.
    QCOMPARE(QDir(panel->directory()).absolutePath(), h.xdg.path(QStringLiteral("Desktop")));
    if (accept) {
        panel->selectFile(h.xdg.path(QStringLiteral("Extracted here")));
        QMetaObject::invokeMethod(panel, "accept");
    } else {
        panel->reject();
    }
    // The panel is released once it is closed.
    QVERIFY(!w.destinationPanel());
    // Either way the configured folder becomes the destination.
    QCOMPARE(popup->currentIndex(), w.diritemIndex());
    // Accepted or cancelled, the popup returns to the folder item and stores type 2. The path is
    // the chosen folder, or the previous one on cancel.
    QCOMPARE(h.onDisk(QStringLiteral("extractionDestination")).toInt(), 2);
    const QString folder = accept ? QStringLiteral("Extracted here") : QStringLiteral("Desktop");
    QCOMPARE(popup->itemText(w.diritemIndex()), folder);
    QCOMPARE(h.settings.stringForKey(QStringLiteral("extractionDestinationPath")),
             h.xdg.path(folder));

    // The plain items store their type.
    const int ask = popup->findData(3);
    popup->setCurrentIndex(ask);
    emit popup->activated(ask);
    QCOMPARE(h.onDisk(QStringLiteral("extractionDestination")).toInt(), 3);
}

void TestPreferencesWindow::encodingPopup()
{
    Harness h;
    PreferencesWindow &w = h.window();
    QComboBox *popup = w.encodingpopup();
    // The window may have no encoding popup, so the test is skipped rather than failed.
    if (!popup)
        QSKIP("This build has no encoding pop-up.");
    // 0: the last item, "Detect automatically".
    QCOMPARE(popup->currentIndex(), popup->count() - 1);
    QCOMPARE(popup->currentText(), QStringLiteral("Detect automatically"));
    const int gbk = popup->findData(QVariant::fromValue<quint32>(0x80000631u));
    // Falls back to the first item when no item carries this tag, so the test still makes a change
    // that gets stored.
    const int any = gbk >= 0 ? gbk : 0;
    popup->setCurrentIndex(any);
    emit popup->activated(any);
    const qint64 tag = h.settings.integerForKey(QStringLiteral("filenameEncoding"));
    // Any chosen encoding is stored as a non-zero tag, and the same integer is on disk.
    QVERIFY(tag != 0);
    QCOMPARE(h.onDisk(QStringLiteral("filenameEncoding")).toLongLong(), tag);

    // A second window shows the stored choice.
    Harness again;
    again.settings.setValue(QStringLiteral("filenameEncoding"), tag);
    // A fresh harness seeded with the tag must select the same index when its window is built.
    QCOMPARE(again.window().encodingpopup()->currentIndex(), any);
}

void TestPreferencesWindow::contactLinks()
{
    Harness h;
    PreferencesWindow &w = h.window();
    w.openPrefswindow();
    // Switches to the contact page before clicking its buttons.
    QTest::mouseClick(w.ContactusButton(), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(w, "technicalSupportButton"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(w, "commonProblemButton"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(w, "permissionsOfAllTvButton"), Qt::LeftButton);
    // The three buttons open their URLs through openUrl, in click order.
    QCOMPARE(h.opened, QList<QUrl>({QUrl(QStringLiteral(VEXNA_CONTACT_EMAIL)),
                                    QUrl(QStringLiteral(VEXNA_CONTACT_ISSUES)),
                                    QUrl(QStringLiteral(VEXNA_CONTACT_WEBSITE))}));
}

void TestPreferencesWindow::fileTypesUseTheGivenConfiguration()
{
    Harness h;
    // Installs a desktop entry claiming two MIME types in the sandbox, so the window finds the
    // application.
    h.xdg.installApplication(
        QStringLiteral("org.vexna.Vexna.desktop"),
        {QStringLiteral("application/zip"), QStringLiteral("application/x-tar")});
    PreferencesWindow &w = h.window();
    QVERIFY(child<QLabel>(w, "fileTypesNotInstalledLabel")->isHidden());
    // The temporary Harness has no installed entry, so its label is shown. The harness and its
    // window last until the end of this statement.
    QVERIFY(!child<QLabel>(Harness().window(), "fileTypesNotInstalledLabel")->isHidden());
    CSFileTypeListSource *source = w.fileTypeList()->datasource();
    // The five rows come from the document-types fixture file passed as documentTypesPath.
    QCOMPARE(source->rowCount(), 5);
    QCOMPARE(source->bundleIdentifier(), QStringLiteral(VEXNA_BUNDLE_ID ".desktop"));
    QTest::mouseClick(child<QPushButton>(w, "selectAllFileTypesButton"), Qt::LeftButton);
    // A separate DefaultHandlers reader on the same paths shows what select-all actually wrote.
    QCOMPARE(DefaultHandlers(h.xdg.paths()).defaultHandler(QStringLiteral("application/zip")),
             QStringLiteral(VEXNA_BUNDLE_ID ".desktop"));
    QTest::mouseClick(child<QPushButton>(w, "deselectAllFileTypesButton"), Qt::LeftButton);
    QCOMPARE(DefaultHandlers(h.xdg.paths()).defaultHandler(QStringLiteral("application/zip")),
             QString());
}

void TestPreferencesWindow::finderMenuSettings()
{
    Harness h;
    // Seeds the shared store with the rules read by the table below, before the window exists.
    QVERIFY(Launch::seedFinderMenuRules(h.shared));
    h.shared.setValue(SharedKeys::enableIconForFinderSync, false);
    PreferencesWindow &w = h.window();
    QVERIFY(!w.enableIconForFinderSyncButton()->isChecked());
    QTest::mouseClick(w.enableIconForFinderSyncButton(), Qt::LeftButton);
    // The click writes true to the shared file, not to the main settings.
    QCOMPARE(Settings(h.shared.fileName()).boolForKey(SharedKeys::enableIconForFinderSync), true);

    // The rules table reads the window's shared store, on every opening.
    QAbstractItemModel *rules = w.finderRules()->rulesOfFinderSyncTableView()->model();
    // The model pointer is kept across the reopening: the table must refill this same model.
    QCOMPARE(rules->rowCount(), 6);
    h.shared.setValue(SharedKeys::rulesOfFinderSync, QVariantList());
    w.openPrefswindow();
    // Emptying the stored rules and reopening empties the table.
    QCOMPARE(rules->rowCount(), 0);
}

// QTEST_MAIN creates the application object and runs the private slots in declaration order. The
// moc include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestPreferencesWindow)
#include "tst_PreferencesWindow.moc"
