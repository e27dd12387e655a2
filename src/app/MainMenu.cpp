#include "MainMenu.h"

#include <QAction>
#include <QKeySequence>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace
{

QAction *addAction(QMenu *menu, const char *name, const QString &text,
                   const std::function<void()> &target, const QKeySequence &shortcut = {})
{
    QAction *action = menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    // The window may be closed (hidden) while its menu stays alive; a missing
    // target leaves the item disabled rather than silently doing nothing.
    action->setEnabled(bool(target));
    if (target)
        QObject::connect(action, &QAction::triggered, action, [target] { target(); });
    return action;
}

// The platform's key for a standard action; a desktop that defines none (most
// Linux desktops have no preferences key) gets the usual one.
QKeySequence standardShortcut(QKeySequence::StandardKey key, const QKeySequence &usual)
{
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(key);
    return bindings.isEmpty() ? usual : bindings.first();
}

} // namespace

QMenuBar *MainMenu::install(QWidget *window, const Targets &targets)
{
    auto *bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("mainMenuBar"));
    // A global menu bar service would hide the bar from the window, which is
    // fine; without one the bar stays in the window.
    bar->setNativeMenuBar(true);

    QMenu *file = bar->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    addAction(file, "openArchiveAction", tr("Open Archive..."), targets.openArchive,
              standardShortcut(QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O)));
    file->addSeparator();
    addAction(file, "unarchiveToCurrentFolderAction", tr("Unarchive to Current Folder..."),
              targets.unarchiveToCurrentFolder);
    addAction(file, "unarchiveToDesktopAction", tr("Unarchive to Desktop..."),
              targets.unarchiveToDesktop);
    addAction(file, "unarchiveToAction", tr("Unarchive to..."), targets.unarchiveTo);
    file->addSeparator();
    addAction(file, "compressFilesAction", tr("Compress Files..."), targets.compressFiles);
    file->addSeparator();
    QAction *quit = addAction(file, "quitAction", tr("Quit"), targets.quit,
                              standardShortcut(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)));
    quit->setMenuRole(QAction::QuitRole);

    QMenu *edit = bar->addMenu(tr("&Edit"));
    edit->setObjectName(QStringLiteral("editMenu"));
    QAction *preferences =
        addAction(edit, "preferencesAction", tr("Preferences..."), targets.openPreferences,
                  standardShortcut(QKeySequence::Preferences, QKeySequence(Qt::CTRL | Qt::Key_Comma)));
    preferences->setMenuRole(QAction::PreferencesRole);

    if (QLayout *layout = window->layout())
        layout->setMenuBar(bar);
    return bar;
}
