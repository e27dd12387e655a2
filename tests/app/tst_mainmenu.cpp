/*
 * Tests that MainMenu::install builds a menu bar on a window whose menu actions call the callbacks
 * passed in a MainMenu::Targets. Every test gives the window a QVBoxLayout before calling install,
 * and fills the targets with callbacks that append their own name to a shared log. A triggered
 * action can then be checked by comparing that log. Data-driven rows find menus and actions by
 * object name or visible text. Other cases check the standard shortcuts, that an empty target
 * leaves its item disabled and inert, and that the bar becomes the layout's menu bar above the
 * window content.
 */
#include "app/MainMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

class TestMainMenu : public QObject
{
    Q_OBJECT
private slots:
    void eachActionReachesItsTarget_data();
    void eachActionReachesItsTarget();
    void shortcutsOfTheStandardActions_data();
    void shortcutsOfTheStandardActions();
    void missingTargetDisablesItsItem();
    void barSitsAboveTheWindowContent();

private:
    // Gives every target a callback that appends the target's own name to log; log is captured by
    // reference, so it must outlive the returned Targets and every action wired to them.
    static MainMenu::Targets recordingTargets(QStringList &log);
};

MainMenu::Targets TestMainMenu::recordingTargets(QStringList &log)
{
    MainMenu::Targets targets;
    // The outer lambda builds one recording callback per name; name points at a string literal
    // with static storage, so the inner lambda can keep the bare pointer.
    auto record = [&log](const char *name) { return [&log, name] { log << QLatin1String(name); }; };
    targets.openArchive = record("openArchive");
    targets.unarchiveToCurrentFolder = record("unarchiveToCurrentFolder");
    targets.unarchiveToDesktop = record("unarchiveToDesktop");
    targets.unarchiveTo = record("unarchiveTo");
    targets.compressFiles = record("compressFiles");
    targets.openPreferences = record("openPreferences");
    targets.quit = record("quit");
    return targets;
}

void TestMainMenu::eachActionReachesItsTarget_data()
{
    // Each row names the owning QMenu by object name, the action's exact visible text, and the
    // single log entry its trigger must produce.
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("target");
    QTest::newRow("open") << "fileMenu"
                          << "Open Archive..."
                          << "openArchive";
    QTest::newRow("current folder") << "fileMenu"
                                    << "Unarchive to Current Folder..."
                                    << "unarchiveToCurrentFolder";
    QTest::newRow("desktop") << "fileMenu"
                             << "Unarchive to Desktop..."
                             << "unarchiveToDesktop";
    QTest::newRow("elsewhere") << "fileMenu"
                               << "Unarchive to..."
                               << "unarchiveTo";
    QTest::newRow("compress") << "fileMenu"
                              << "Compress Files..."
                              << "compressFiles";
    QTest::newRow("quit") << "fileMenu"
                          << "Quit"
                          << "quit";
    QTest::newRow("preferences") << "editMenu"
                                 << "Preferences..."
                                 << "openPreferences";
}

void TestMainMenu::eachActionReachesItsTarget()
{
    QFETCH(QString, menu);
    QFETCH(QString, text);
    QFETCH(QString, target);
    QWidget window;
    new QVBoxLayout(&window);
    QStringList log;
    QMenuBar *bar = MainMenu::install(&window, recordingTargets(log));
    // Menus are looked up by object name, so renaming "fileMenu" or "editMenu" makes the matching
    // rows fail here.
    auto *owner = bar->findChild<QMenu *>(menu);
    QVERIFY(owner);
    QAction *found = nullptr;
    // Text must match exactly, including the trailing "..."; if two actions share a text, the last
    // one wins.
    for (QAction *action : owner->actions())
        if (action->text() == text)
            found = action;
    QVERIFY2(found, qPrintable(text));
    QVERIFY(found->isEnabled());
    found->trigger();
    // Exactly one entry proves the trigger reached its own target and no other.
    QCOMPARE(log, QStringList{target});
}

void TestMainMenu::shortcutsOfTheStandardActions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("open") << "openArchiveAction" << QKeySequence(Qt::CTRL | Qt::Key_O);
    QTest::newRow("quit") << "quitAction" << QKeySequence(Qt::CTRL | Qt::Key_Q);
    QTest::newRow("preferences") << "preferencesAction" << QKeySequence(Qt::CTRL | Qt::Key_Comma);
}

void TestMainMenu::shortcutsOfTheStandardActions()
{
    QFETCH(QString, action);
    QFETCH(QKeySequence, shortcut);
    QWidget window;
    new QVBoxLayout(&window);
    QStringList log;
    QMenuBar *bar = MainMenu::install(&window, recordingTargets(log));
    // Shortcuts are checked on actions found by object name, e.g. "preferencesAction" must carry
    // Ctrl+Comma.
    auto *found = bar->findChild<QAction *>(action);
    QVERIFY(found);
    QCOMPARE(found->shortcut(), shortcut);
}

void TestMainMenu::missingTargetDisablesItsItem()
{
    QWidget window;
    new QVBoxLayout(&window);
    QStringList log;
    MainMenu::Targets targets = recordingTargets(log);
    // Emptying one target must leave the other actions wired and only this item affected.
    targets.compressFiles = nullptr;
    QMenuBar *bar = MainMenu::install(&window, targets);
    auto *compress = bar->findChild<QAction *>(QStringLiteral("compressFilesAction"));
    QVERIFY(compress);
    QVERIFY(!compress->isEnabled());
    // A disabled QAction ignores trigger(), so the log stays empty, and no empty callback is ever
    // called.
    compress->trigger();
    QVERIFY(log.isEmpty());
}

void TestMainMenu::barSitsAboveTheWindowContent()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *content = new QWidget;
    // A minimum height gives the content real geometry, so its position relative to the bar means
    // something.
    content->setMinimumHeight(50);
    layout->addWidget(content);
    QStringList log;
    QMenuBar *bar = MainMenu::install(&window, recordingTargets(log));
    // The bar must be installed as the layout's menu bar and parented to the window, not added as
    // an ordinary layout item.
    QCOMPARE(layout->menuBar(), bar);
    QCOMPARE(bar->parentWidget(), &window);
    window.resize(400, 200);
    window.show();
    // Geometry only settles once the window is shown and exposed, so the position checks come
    // after this wait.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->geometry().top(), 0);
    // The content starts at or below the bar's bottom edge, e.g. bar 0..25 puts the content at 25
    // or lower.
    QVERIFY(content->geometry().top() >= bar->geometry().bottom());
}

QTEST_MAIN(TestMainMenu)
#include "tst_mainmenu.moc"
