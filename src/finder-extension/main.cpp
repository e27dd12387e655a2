// vexna-finder-extension: the file-manager extension's process. Started by
// D-Bus activation; serves menus and runs picked items for the file-manager
// modules. With --action it is the client a service menu runs.
#include "FinderExtensionService.h"
#include "FinderSync.h"
#include "VexnaConfig.h"
#include "platform/DistributedNotificationCenter.h"
#include "platform/Settings.h"
#include "platform/Translations.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QTimer>
#include <QUrl>

namespace
{

constexpr int kIdleExitMs = 15 * 60 * 1000;

QStringList toUris(const QStringList &arguments)
{
    QStringList uris;
    for (const QString &argument : arguments) {
        const QUrl url = QUrl::fromUserInput(argument, QDir::currentPath(), QUrl::AssumeLocalFile);
        uris.append(QString::fromUtf8(url.toEncoded(QUrl::FullyEncoded)));
    }
    return uris;
}

bool menuOffers(const FinderMenu &menu, const QString &action)
{
    for (const FinderMenuItem &item : menu) {
        if (item.action == action)
            return true;
    }
    return false;
}

// A service menu cannot ask for a menu first, so the client builds it (which
// also prepares the archive name) and runs the item only when the rules
// offer it for this selection.
int runClient(const QString &action, const QStringList &uris, const QString &appProgram)
{
    QDBusInterface extension(QStringLiteral(VEXNA_EXTENSION_ID),
                             QLatin1String(FinderExtensionService::objectPath),
                             QLatin1String(FinderExtensionService::interfaceName));
    if (extension.isValid()) {
        QDBusReply<FinderMenu> menu = extension.call(QStringLiteral("BuildMenu"), uris);
        if (menu.isValid()) {
            if (!menuOffers(menu.value(), action))
                return 1;
            QDBusReply<bool> ran = extension.call(QStringLiteral("RunAction"), action, uris);
            return ran.isValid() && ran.value() ? 0 : 1;
        }
    }
    // No session bus service: do the work here and stay for the delayed steps.
    auto *center = new DistributedNotificationCenter(QDBusConnection::sessionBus(), qApp);
    auto *finderSync = new FinderSync(QStringLiteral(VEXNA_EXTENSION_ID), SharedSettings::shared(),
                                      *center, FinderSync::mountedVolumeRoots, appProgram, qApp);
    QList<QUrl> urls;
    for (const QString &uri : uris)
        urls.append(QUrl(uri));
    const FinderMenu menu =
        finderSync->menuForMenuKind(FinderSync::MenuKind::contextualMenuForItems, urls);
    if (!menuOffers(menu, action) || !finderSync->performAction(action, urls))
        return 1;
    QTimer::singleShot(1000, qApp, &QCoreApplication::quit);
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vexna-finder-extension"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VEXNA_VERSION));
    FinderExtensionService::registerTypes();
    // The menu titles in the user's language, from the application's tables.
    Translations::install(app);

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption actionOption(QStringLiteral("action"),
                                    QStringLiteral("Run one menu action for the given files."),
                                    QStringLiteral("method"));
    QCommandLineOption appOption(QStringLiteral("app-program"),
                                 QStringLiteral("The application's executable, started when D-Bus "
                                                "activation cannot start it."),
                                 QStringLiteral("path"));
    parser.addOption(actionOption);
    parser.addOption(appOption);
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Files (with --action)."));
    parser.process(app);
    const QString appProgram = parser.value(appOption);

    if (parser.isSet(actionOption))
        return runClient(parser.value(actionOption), toUris(parser.positionalArguments()),
                         appProgram);

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qWarning("vexna-finder-extension: no D-Bus session bus");
        return 1;
    }
    DistributedNotificationCenter center(bus);
    FinderSync finderSync(QStringLiteral(VEXNA_EXTENSION_ID), SharedSettings::shared(), center,
                          FinderSync::mountedVolumeRoots, appProgram);
    FinderExtensionService service(finderSync);
    if (!bus.registerObject(QLatin1String(FinderExtensionService::objectPath), &service,
                            QDBusConnection::ExportScriptableSlots)) {
        qWarning("vexna-finder-extension: cannot register the extension object");
        return 1;
    }
    if (!bus.registerService(QStringLiteral(VEXNA_EXTENSION_ID))) {
        // Another instance serves the menus already.
        return 0;
    }

    // Started on demand, so it need not linger: leave after a quiet spell.
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(kIdleExitMs);
    QObject::connect(&idle, &QTimer::timeout, &app, &QCoreApplication::quit);
    QObject::connect(&service, &FinderExtensionService::activity, &idle,
                     qOverload<>(&QTimer::start));
    idle.start();
    return app.exec();
}
