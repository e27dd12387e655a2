/*
 * Starts the process: it sets the application's identity, icon and translations, prepares the
 * settings and parses the command line into a LaunchRequest. The bus object is served before the
 * name is claimed. If another process holds the name, the request is forwarded and this process
 * exits with 0; if the owner does not answer, this process runs alone. Otherwise the delegate is
 * created and given the command-line request, then wired to the application's lifecycle. Only
 * after that does it receive the bus inbox.
 */
#include "AppMain.h"

#include "AppDelegate.h"
#include "LaunchRequest.h"
#include "SingleInstance.h"
#include "VexnaConfig.h"
#include "core/Launch.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/Translations.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>

// Both connections use the delegate as their context, so they are dropped if the delegate is
// destroyed before the application.
void connectApplicationLifecycle(QGuiApplication &app, AppDelegate &delegate)
{
    // The delegate decides when closing the last window ends the application.
    app.setQuitOnLastWindowClosed(false);
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &delegate, [&delegate] {
        if (delegate.applicationShouldTerminateAfterLastWindowClosed())
            QCoreApplication::quit();
    });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate,
                     [&delegate] { delegate.applicationWillTerminate(); });
}

int runApplication(int &argc, char **argv)
{
    // argc is taken by reference because QApplication removes the Qt options it consumes, so
    // arguments() below no longer holds them.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vexna"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vexna"));
    QApplication::setApplicationVersion(QStringLiteral(VEXNA_VERSION));
    // The desktop file name equals the bus name claimed below.
    QApplication::setDesktopFileName(QStringLiteral(VEXNA_BUNDLE_ID));
    // An icon shipped with the resources wins; otherwise the theme icon named after the bundle
    // identifier is used.
    const QString iconFile = Resources::folder() + QStringLiteral("/AppIcon.png");
    QApplication::setWindowIcon(QFileInfo::exists(iconFile)
                                    ? QIcon(iconFile)
                                    : QIcon::fromTheme(QStringLiteral(VEXNA_BUNDLE_ID)));
    Translations::install(app);

    Launch::prepare(Settings::standard(), SharedSettings::shared());

    // mid(1) drops the program name. Relative paths are resolved here so a forwarded request means
    // the same to the owner.
    const LaunchRequest request = LaunchRequest::parse(app.arguments().mid(1), QDir::currentPath());
    SingleInstance instance(QStringLiteral(VEXNA_BUNDLE_ID));
    instance.exportObject();
    // Owner and NoBus both fall through and run this process normally.
    if (instance.claim() == SingleInstance::Claim::Running) {
        if (instance.forward(request))
            return 0;
        // The owner did not answer: work alone and take over its name when it goes.
        instance.queueForName();
    }

    AppDelegate delegate;
    delegate.awakeFromNib();

    // Example: `vexna --unarchive-to-desktop a.zip` started in /tmp gives UnarchiveToDesktop with
    // paths [/tmp/a.zip]. An Open request with no paths does nothing here.
    switch (request.kind) {
    case LaunchRequest::Kind::Open:
        for (const QString &path : request.paths)
            delegate.application(path);
        break;
    case LaunchRequest::Kind::UnarchiveToCurrentFolder:
        delegate.unarchiveToCurrentFolder(request.paths);
        break;
    case LaunchRequest::Kind::UnarchiveToDesktop:
        delegate.unarchiveToDesktop(request.paths);
        break;
    case LaunchRequest::Kind::UnarchiveTo:
        delegate.unarchiveTo(request.paths);
        break;
    }

    connectApplicationLifecycle(app, delegate);
    // This zero-delay timer is queued before attachDelegate posts its waiting requests with
    // zero-delay timers of its own.
    QTimer::singleShot(0, &delegate, [&delegate] { delegate.applicationDidFinishLaunching(); });
    // Requests from the bus (also the one that activated us) follow the launch checks.
    instance.attachDelegate(delegate);
    return app.exec();
}
