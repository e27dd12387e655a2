#pragma once

#include <QCoreApplication>
#include <functional>

class QMenuBar;
class QWidget;

// The application's menu bar. Linux desktops have no global menu bar, so every
// top-level window of the application carries its own copy; all copies reach
// the same targets.
class MainMenu
{
    Q_DECLARE_TR_FUNCTIONS(MainMenu)
public:
    struct Targets {
        std::function<void()> openArchive;
        std::function<void()> unarchiveToCurrentFolder;
        std::function<void()> unarchiveToDesktop;
        std::function<void()> unarchiveTo;
        std::function<void()> compressFiles;
        std::function<void()> openPreferences;
        std::function<void()> quit;
    };

    // Builds the menu bar and puts it at the top of `window`'s layout (the
    // window must have one). Returns the bar, owned by the window.
    static QMenuBar *install(QWidget *window, const Targets &targets);
};
