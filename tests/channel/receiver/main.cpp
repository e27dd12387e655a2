// Stands in for the application on the receiving end of the command channel:
// owns the application's bus name, reads the commands at launch and on each
// notification the way the application does, and records what it read as
// one JSON object per line in $VEXNA_TEST_RECORD.
#include "VexnaConfig.h"
#include "channel/CommandNotification.h"
#include "channel/ItemList.h"
#include "channel/SharedKeys.h"
#include "platform/DistributedNotificationCenter.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

namespace
{

void record(QJsonObject entry)
{
    entry.insert(QStringLiteral("pid"), QCoreApplication::applicationPid());
    QFile file(qEnvironmentVariable("VEXNA_TEST_RECORD"));
    if (file.open(QIODevice::Append)) {
        file.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n');
        file.close();
    }
}

QJsonArray decoded(const QString &itemList)
{
    return QJsonArray::fromStringList(ItemList::decode(itemList));
}

QJsonObject readCommand(Settings &shared, const QString &event)
{
    shared.synchronize();
    QJsonObject entry{{QStringLiteral("event"), event}};
    for (const QString &key : {SharedKeys::zip, SharedKeys::unzip}) {
        if (shared.hasStoredValue(key))
            entry.insert(key, decoded(shared.stringForKey(key)));
    }
    if (shared.hasStoredValue(SharedKeys::preview))
        entry.insert(SharedKeys::preview,
                     ItemList::previewPath(shared.stringForKey(SharedKeys::preview)));
    if (shared.hasStoredValue(SharedKeys::directCompressionFile))
        entry.insert(SharedKeys::directCompressionFile,
                     shared.stringForKey(SharedKeys::directCompressionFile));
    entry.insert(SharedKeys::copyCompression, shared.boolForKey(SharedKeys::copyCompression));
    entry.insert(SharedKeys::decompressToSeparateFolder,
                 shared.boolForKey(SharedKeys::decompressToSeparateFolder));
    return entry;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Stands for an application that takes long to load.
    QThread::msleep(qEnvironmentVariableIntValue("VEXNA_TEST_START_DELAY_MS"));
    SharedSettings &shared = SharedSettings::shared();

    // What the application does when it has finished launching.
    QJsonObject launch = readCommand(shared, QStringLiteral("launch"));
    if (shared.hasStoredValue(SharedKeys::zip))
        shared.removeObjectForKey(SharedKeys::zip);
    if (shared.hasStoredValue(SharedKeys::preview))
        shared.removeObjectForKey(SharedKeys::preview);
    shared.synchronize();
    record(launch);

    DistributedNotificationCenter center;
    for (const QString &name : CommandNotification::all()) {
        center.addObserver(&app, name,
                           [&shared](const QString &n) { record(readCommand(shared, n)); });
    }
    center.addObserver(&app, QStringLiteral("quitTestReceiver"),
                       [](const QString &) { QCoreApplication::quit(); });

    const QString busName =
        qEnvironmentVariable("VEXNA_TEST_BUS_NAME", QStringLiteral(VEXNA_BUNDLE_ID));
    if (!QDBusConnection::sessionBus().registerService(busName))
        return 2;
    return app.exec();
}
