// A command sent from this process to a second process that stands in for
// the application, over a real D-Bus bus and the shared settings file.
#include "VexnaConfig.h"
#include "channel/CommandChannel.h"
#include "channel/CommandNotification.h"
#include "channel/ItemList.h"
#include "channel/SharedKeys.h"
#include "platform/DistributedNotificationCenter.h"
#include "platform/Settings.h"
#include "support/PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace
{

const QString kAppId = QStringLiteral(VEXNA_BUNDLE_ID);

// A missing file yields an empty list; the empty piece after the final newline is skipped, and a
// line that is no JSON object becomes an empty object with no "event".
QList<QJsonObject> readRecord(const QString &path)
{
    QList<QJsonObject> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            entries.append(QJsonDocument::fromJson(line).object());
    }
    return entries;
}

} // namespace

// One private bus and one temporary home serve the whole test case; init() empties the record, the
// shared settings file and the activation file before each test function and data row.
class tst_CommandChannel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void commandToRunningApplication_data();
    void commandToRunningApplication();
    void commandToStoppedApplication_data();
    void commandToStoppedApplication();
    void slowStartStillGetsItsCommand();
    void otherNamesReachNoObserver();
    void appIdentifierFromExtensionIdentifier();

private:
    void addCommandRows();
    QJsonObject waitForEvent(const QString &event);
    void stopReceivers();

    QTemporaryDir m_home;
    PrivateBus m_bus;
    QString m_recordPath;
    QStringList m_items;
};

void tst_CommandChannel::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Set before the bus starts, so every process it activates inherits them.
    m_recordPath = m_home.filePath("record.jsonl");
    qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toUtf8());
    qputenv("VEXNA_TEST_RECORD", m_recordPath.toUtf8());
    QVERIFY(m_bus.start());
    // Set after start(), since the address exists only then; processes started from this one
    // without an explicit environment inherit it and reach the private bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());
    // The folder is never created; its name and the item names carry a space, "|", "#" and
    // non-ASCII letters, which the item-list coding has to carry through intact.
    const QString folder = m_home.filePath(QString::fromUtf8("Fotos | Ü 日本"));
    m_items = {folder + "/a b.zip", folder + "/x|y.zip", folder + QString::fromUtf8("/été#1.7z")};
}

void tst_CommandChannel::init()
{
    QFile::remove(m_recordPath);
    QFile::remove(SharedSettings::pathForSuite(VEXNA_APP_GROUP_ID));
    // Without this, a service file left by an activation run would let the bus start the receiver
    // in a later test.
    QFile::remove(m_bus.serviceFolder() + "/" + kAppId + ".service");
}

void tst_CommandChannel::cleanup()
{
    stopReceivers();
}

void tst_CommandChannel::stopReceivers()
{
    DistributedNotificationCenter center(m_bus.connection());
    // Only asks a receiver to quit when the application name is owned. A failing QVERIFY here
    // returns from this helper only, though the test is still marked failed.
    if (m_bus.connection().interface()->isServiceRegistered(kAppId).value()) {
        center.postNotificationName("quitTestReceiver");
        QVERIFY(m_bus.waitForName(kAppId, false));
    }
}

QJsonObject tst_CommandChannel::waitForEvent(const QString &event)
{
    QElapsedTimer clock;
    clock.start();
    // Rereads the whole record every 20 ms for up to 10 s; qWait runs the event loop meanwhile, so
    // the channel's signals still reach the spies. Callers treat the empty object returned on
    // timeout as failure.
    while (clock.elapsed() < 10000) {
        for (const QJsonObject &entry : readRecord(m_recordPath)) {
            if (entry.value("event").toString() == event)
                return entry;
        }
        QTest::qWait(20);
    }
    return {};
}

void tst_CommandChannel::addCommandRows()
{
    // Each row gives the writes to apply, the notification to post, the data key that must be gone
    // afterwards, and a flag key with its expected value.
    QTest::addColumn<QList<CommandChannel::KeyWrite>>("writes");
    QTest::addColumn<QString>("notification");
    QTest::addColumn<QString>("dataKey");
    QTest::addColumn<QString>("flagKey");
    QTest::addColumn<bool>("flag");
    const QString coded = ItemList::encodePaths(m_items);
    QTest::newRow("compress") << QList<CommandChannel::KeyWrite>{{SharedKeys::zip, coded},
                                                                 {SharedKeys::copyCompression, 1}}
                              << CommandNotification::compressSelectedFiles << SharedKeys::zip
                              << SharedKeys::copyCompression << true;
    // The flag is written before the data here, the reverse of the compress row, so both orders
    // are covered.
    QTest::newRow("decompress")
        << QList<CommandChannel::KeyWrite>{{SharedKeys::decompressToSeparateFolder, 1},
                                           {SharedKeys::unzip, coded}}
        << CommandNotification::decompressSelectedFiles << SharedKeys::unzip
        << SharedKeys::decompressToSeparateFolder << true;
    // A single item, the path whose name contains "|". copyCompression is never written in this
    // row, so the flag expected is false.
    QTest::newRow("preview") << QList<CommandChannel::KeyWrite>{{SharedKeys::preview,
                                                                 ItemList::encodePaths(
                                                                     m_items.mid(1, 1))}}
                             << CommandNotification::previewSelectedFiles << SharedKeys::preview
                             << SharedKeys::copyCompression << false;
}

void tst_CommandChannel::commandToRunningApplication_data()
{
    addCommandRows();
}

void tst_CommandChannel::commandToRunningApplication()
{
    QFETCH(QList<CommandChannel::KeyWrite>, writes);
    QFETCH(QString, notification);
    QFETCH(QString, dataKey);
    QFETCH(QString, flagKey);
    QFETCH(bool, flag);

    QProcess receiver;
    receiver.setProcessEnvironment(m_bus.environment());
    receiver.setProcessChannelMode(QProcess::ForwardedChannels);
    // Started directly and its launch read awaited, so the command below reaches a receiver that
    // is already running.
    receiver.start(VEXNA_TEST_RECEIVER, {});
    QVERIFY(m_bus.waitForName(kAppId));
    QVERIFY(!waitForEvent("launch").isEmpty());

    auto shared = SharedSettings::openSuite(VEXNA_APP_GROUP_ID);
    DistributedNotificationCenter center(m_bus.connection());
    // The executable path cannot start anything, so no launch fallback can hide a missed
    // notification; launched must stay at zero.
    CommandChannel channel(*shared, center, kAppId, "/nonexistent/vexna");
    QSignalSpy posted(&channel, &CommandChannel::notificationPosted);
    QSignalSpy launched(&channel, &CommandChannel::applicationLaunchRequested);
    QSignalSpy removed(&channel, &CommandChannel::dataKeyRemoved);
    QElapsedTimer clock;
    clock.start();
    channel.deliverCommand(writes, notification, dataKey);

    // Written and on disk before anything is announced.
    {
        // A second store on the same file already sees the data and the flag right after
        // deliverCommand returns.
        SharedSettings other(shared->fileName());
        QVERIFY(other.hasStoredValue(dataKey));
        QCOMPARE(other.boolForKey(flagKey), flag);
    }
    QVERIFY(posted.wait(5000));
    QCOMPARE(posted.first().first().toString(), notification);
    const QJsonObject seen = waitForEvent(notification);
    QVERIFY(!seen.isEmpty());
    // The receiver records the preview key as one path string and the item keys as decoded arrays,
    // so the two are compared differently.
    const QStringList expected = dataKey == SharedKeys::preview ? m_items.mid(1, 1) : m_items;
    if (dataKey == SharedKeys::preview)
        QCOMPARE(seen.value(dataKey).toString(), expected.first());
    else
        QCOMPARE(seen.value(dataKey).toArray().toVariantList(), QVariant(expected).toList());
    QCOMPARE(seen.value(flagKey).toBool(), flag);

    QTRY_COMPARE_WITH_TIMEOUT(removed.size(), 1, 5000);
    // The data key is removed no earlier than about half a second after delivery; 450 ms leaves
    // room for timer slack.
    QVERIFY2(clock.elapsed() >= 450, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(removed.first().first().toString(), dataKey);
    SharedSettings after(shared->fileName());
    QVERIFY(!after.hasStoredValue(dataKey));
    // Flags outlive the command.
    QCOMPARE(after.boolForKey(flagKey), flag);
    QCOMPARE(launched.size(), 0);
    // Exactly one notification, the one asked for.
    QCOMPARE(posted.size(), 1);
    stopReceivers();
    QVERIFY(receiver.waitForFinished(5000));
}

void tst_CommandChannel::commandToStoppedApplication_data()
{
    addCommandRows();
}

void tst_CommandChannel::commandToStoppedApplication()
{
    QFETCH(QList<CommandChannel::KeyWrite>, writes);
    QFETCH(QString, notification);
    QFETCH(QString, dataKey);

    // Both ways of starting it: D-Bus activation, and the executable.
    for (const bool activation : {true, false}) {
        // init() runs once per data row, so it is called by hand to reset the record, the settings
        // file and the service file between the two ways.
        init();
        if (activation)
            QVERIFY(m_bus.addService(kAppId, VEXNA_TEST_RECEIVER));
        auto shared = SharedSettings::openSuite(VEXNA_APP_GROUP_ID);
        DistributedNotificationCenter center(m_bus.connection());
        // Without activation the channel falls back to the executable.
        CommandChannel channel(*shared, center, kAppId,
                               activation ? "/nonexistent/vexna" : VEXNA_TEST_RECEIVER);
        QSignalSpy posted(&channel, &CommandChannel::notificationPosted);
        QSignalSpy launched(&channel, &CommandChannel::applicationLaunchRequested);
        QSignalSpy removed(&channel, &CommandChannel::dataKeyRemoved);
        QVERIFY(!channel.isApplicationRunning());
        channel.deliverCommand(writes, notification, dataKey);

        // The launch request is awaited first; its first argument is true in both ways.
        QVERIFY(launched.wait(10000));
        QCOMPARE(launched.first().first().toBool(), true);
        const QJsonObject seen = waitForEvent("launch");
        QVERIFY(!seen.isEmpty());
        const QStringList expected = dataKey == SharedKeys::preview ? m_items.mid(1, 1) : m_items;
        if (dataKey == SharedKeys::preview)
            QCOMPARE(seen.value(dataKey).toString(), expected.first());
        else
            QCOMPARE(seen.value(dataKey).toArray().toVariantList(), QVariant(expected).toList());
        QTRY_COMPARE_WITH_TIMEOUT(removed.size(), 1, 5000);
        // A launched application reads at launch; nothing is announced.
        QCOMPARE(posted.size(), 0);
        QVERIFY(m_bus.waitForName(kAppId));
        // After 200 ms the record still holds only the launch entry, so no notification reached
        // the started receiver as well.
        QTest::qWait(200);
        QCOMPARE(readRecord(m_recordPath).size(), 1);
        stopReceivers();
    }
}

void tst_CommandChannel::slowStartStillGetsItsCommand()
{
    // Longer than the half second a running application gets. A name of its
    // own, with no service file, so the executable is what starts.
    const QString slowId = QStringLiteral("org.vexna.test.SlowVexna");
    // Set in this process so the executable the channel starts inherits them: the receiver sleeps
    // 1200 ms before reading and owns slowId instead of the application name.
    qputenv("VEXNA_TEST_START_DELAY_MS", "1200");
    qputenv("VEXNA_TEST_BUS_NAME", slowId.toUtf8());
    auto shared = SharedSettings::openSuite(VEXNA_APP_GROUP_ID);
    DistributedNotificationCenter center(m_bus.connection());
    CommandChannel channel(*shared, center, slowId, VEXNA_TEST_RECEIVER);
    QSignalSpy removed(&channel, &CommandChannel::dataKeyRemoved);
    QElapsedTimer clock;
    clock.start();
    channel.deliverCommand({{SharedKeys::unzip, ItemList::encodePaths(m_items)}},
                           CommandNotification::decompressSelectedFiles, SharedKeys::unzip);
    const QJsonObject seen = waitForEvent("launch");
    // Only now: the executable starts once activation has failed.
    qunsetenv("VEXNA_TEST_START_DELAY_MS");
    qunsetenv("VEXNA_TEST_BUS_NAME");
    QVERIFY(!seen.isEmpty());
    QCOMPARE(seen.value(SharedKeys::unzip).toArray().toVariantList(), QVariant(m_items).toList());
    // The launch read comes after the 1200 ms sleep, so the command was already waiting when the
    // receiver read it.
    QVERIFY2(clock.elapsed() >= 1200, qPrintable(QString::number(clock.elapsed())));
    QTRY_COMPARE_WITH_TIMEOUT(removed.size(), 1, 5000);
    // The data key outlives the slow start: it is removed no earlier than 1600 ms after delivery,
    // well after the receiver's read.
    QVERIFY2(clock.elapsed() >= 1600, qPrintable(QString::number(clock.elapsed())));
    SharedSettings after(shared->fileName());
    QVERIFY(!after.hasStoredValue(SharedKeys::unzip));
    // stopReceivers checks only the application name, so this receiver under slowId is told to
    // quit here.
    center.postNotificationName("quitTestReceiver");
    QVERIFY(m_bus.waitForName(slowId, false));
}

void tst_CommandChannel::otherNamesReachNoObserver()
{
    QProcess receiver;
    receiver.setProcessEnvironment(m_bus.environment());
    receiver.setProcessChannelMode(QProcess::ForwardedChannels);
    receiver.start(VEXNA_TEST_RECEIVER, {});
    QVERIFY(m_bus.waitForName(kAppId));
    QVERIFY(!waitForEvent("launch").isEmpty());

    DistributedNotificationCenter center(m_bus.connection());
    // A near miss of a known name posts but has no observer; the hyphenated and empty names are
    // refused when posting, and "not a name" is refused when observing.
    QVERIFY(center.postNotificationName("compressSelectedFile"));
    QVERIFY(!center.postNotificationName("compress-selected-files"));
    QVERIFY(!center.postNotificationName(QString()));
    QVERIFY(!center.addObserver(this, "not a name", [](const QString &) {}));
    // A known name last: once it is recorded, the others had their chance.
    QVERIFY(center.postNotificationName(CommandNotification::extractAllFromPreview));
    QVERIFY(!waitForEvent(CommandNotification::extractAllFromPreview).isEmpty());
    // Two entries, launch and extractAllFromPreview, so none of the earlier posts was recorded.
    QCOMPARE(readRecord(m_recordPath).size(), 2);

    // This process hears its own posts, as the browser's request to the application needs.
    int heard = 0;
    QVERIFY(center.addObserver(this, CommandNotification::previewSelectedFiles,
                               [&heard](const QString &) { ++heard; }));
    QVERIFY(center.postNotificationName(CommandNotification::previewSelectedFiles));
    QTRY_COMPARE(heard, 1);
    // After removal the second post must not reach the lambda; the 200 ms wait gives it the
    // chance.
    center.removeObserver(this);
    QVERIFY(center.postNotificationName(CommandNotification::previewSelectedFiles));
    QTest::qWait(200);
    QCOMPARE(heard, 1);

    stopReceivers();
    QVERIFY(receiver.waitForFinished(5000));
}

void tst_CommandChannel::appIdentifierFromExtensionIdentifier()
{
    // Here the trailing ".FinderExtension" is dropped to give the application's identifier.
    QCOMPARE(CommandChannel::containingAppBundleIdentifier("org.vexna.Vexna.FinderExtension"),
             QStringLiteral("org.vexna.Vexna"));
    QCOMPARE(CommandChannel::containingAppBundleIdentifier(VEXNA_EXTENSION_ID), kAppId);
}

QTEST_GUILESS_MAIN(tst_CommandChannel)
#include "tst_CommandChannel.moc"
