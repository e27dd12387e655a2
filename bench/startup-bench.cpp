// Start-up to the first window:
//   startup-bench            runs the application (as `vexna` with no
//                            arguments) and exits as soon as its first
//                            top-level window is shown
//   startup-bench --anchor   the same for a bare Qt Widgets program that
//                            shows one empty window (the floor)
// Time it with hyperfine; each run prints the milliseconds from the start of
// main to the first shown window. Run it inside `dbus-run-session` with
// XDG_CONFIG_HOME pointing at an empty folder (see README.md).
#include "app/AppMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <cstring>

namespace
{
QElapsedTimer startClock;

class FirstWindow : public QObject
{
public:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Show && object->isWidgetType() &&
            static_cast<QWidget *>(object)->isWindow()) {
            std::printf("%lld ms to \"%s\"\n", startClock.elapsed(),
                        qPrintable(static_cast<QWidget *>(object)->windowTitle()));
            std::fflush(stdout);
            std::_Exit(0);
        }
        return false;
    }
};

void install()
{
    static FirstWindow filter;
    QCoreApplication::instance()->installEventFilter(&filter);
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)

int main(int argc, char **argv)
{
    startClock.start();
    if (argc > 1 && !std::strcmp(argv[1], "--anchor")) {
        QApplication app(argc, argv);
        QWidget window;
        window.setWindowTitle(QStringLiteral("anchor"));
        window.resize(400, 300);
        window.show();
        return app.exec();
    }
    char *plain[] = {argv[0], nullptr};
    int one = 1;
    return runApplication(one, plain);
}
