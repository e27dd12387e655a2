// The command a Dolphin service menu runs: vexna-finder-extension --action,
// which asks the (D-Bus activated) extension for the menu of the selection
// and runs the action only when that menu offers it.
#include "VexnaConfig.h"
#include "channel/FinderMenuRule.h"
#include "channel/SharedKeys.h"
#include "platform/DistributedNotificationCenter.h"
#include "platform/Settings.h"
#include "support/PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

class tst_ServiceMenuClient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void action_data();
    void action();

private:
    QList<QJsonObject> record() const;

    QTemporaryDir m_home;
    PrivateBus m_bus;
    QString m_recordPath;
    // Started once for the whole test case and stopped in cleanupTestCase.
    QProcess m_receiver;
};

void tst_ServiceMenuClient::initTestCase()
{
    m_recordPath = m_home.filePath("record.jsonl");
    qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toUtf8());
    qputenv("VEXNA_TEST_RECORD", m_recordPath.toUtf8());
    QVERIFY(m_bus.start());
    // The client started in action() talks to the extension, which the bus starts on demand from
    // this activation entry.
    QVERIFY(m_bus.addService(VEXNA_EXTENSION_ID, VEXNA_BUILD_BIN "/vexna-finder-extension"));
    m_receiver.setProcessEnvironment(m_bus.environment());
    m_receiver.setProcessChannelMode(QProcess::ForwardedChannels);
    m_receiver.start(VEXNA_TEST_RECEIVER, {});
    // Every row needs the receiver listening, so the test case waits until it owns the
    // application's bus name.
    QVERIFY(m_bus.waitForName(VEXNA_BUNDLE_ID));
}

void tst_ServiceMenuClient::cleanupTestCase()
{
    // Waits at most five seconds; the extension is then ended by its process id, because an idle
    // extension stays running.
    DistributedNotificationCenter(m_bus.connection()).postNotificationName("quitTestReceiver");
    m_receiver.waitForFinished(5000);
    const QDBusReply<uint> pid = m_bus.connection().interface()->servicePid(VEXNA_EXTENSION_ID);
    if (pid.isValid() && pid.value() > 0)
        ::kill(pid_t(pid.value()), SIGTERM);
}

QList<QJsonObject> tst_ServiceMenuClient::record() const
{
    QList<QJsonObject> entries;
    QFile file(m_recordPath);
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (!line.isEmpty())
                entries << QJsonDocument::fromJson(line).object();
        }
    }
    return entries;
}

void tst_ServiceMenuClient::action_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("previewEnabled");
    // An empty event means the client must refuse the action and exit with 1.
    QTest::addColumn<QString>("event"); // empty: nothing may be sent
    QTest::newRow("fast archive of a folder") << "copyCompressToZip"
                                              << "My Photos/" << true << "compressSelectedFiles";
    QTest::newRow("decompress a zip") << "decompressToSeparateFolder"
                                      << "a b.zip" << true << "decompressSelectedFiles";
    // Decompress is not in a folder's menu, so the client must refuse it even though the rule is
    // enabled.
    QTest::newRow("decompress a folder: not offered") << "decompressToCurrentFolder"
                                                      << "My Photos/" << true << "";
    // rules[2] is Preview; with Enable off the menu no longer offers it and the client must
    // refuse.
    QTest::newRow("preview disabled in the rules") << "previewSelectedFile"
                                                   << "a b.zip" << false << "";
    QTest::newRow("unknown action") << "rm"
                                    << "a b.zip" << true << "";
}

void tst_ServiceMenuClient::action()
{
    QFETCH(QString, action);
    QFETCH(QString, item);
    QFETCH(bool, previewEnabled);
    QFETCH(QString, event);

    auto shared = SharedSettings::openSuite(VEXNA_APP_GROUP_ID);
    QList<FinderMenuRule> rules = FinderMenuRule::defaultRules();
    // Only the Preview rule changes per row; the other rows keep their defaults.
    rules[2].Enable = previewEnabled;
    FinderMenuRule::writeRules(*shared, rules);
    // Cleared so record() shows only what this row caused.
    QFile::remove(m_recordPath);

    QTemporaryDir dir;
    // A trailing slash in the row marks a folder; it is dropped for the path on disk.
    const QString path = dir.filePath(item.endsWith('/') ? item.chopped(1) : item);
    if (item.endsWith('/'))
        QVERIFY(QDir().mkpath(path));
    else
        QVERIFY(QFile(path).open(QIODevice::WriteOnly));

    QProcess client;
    client.setProcessEnvironment(m_bus.environment());
    client.setProcessChannelMode(QProcess::ForwardedChannels);
    // Dolphin passes URLs (%U).
    client.start(VEXNA_BUILD_BIN "/vexna-finder-extension",
                 {"--action", action, QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)});
    QVERIFY(client.waitForFinished(15000));
    // Exit code 0 means the action was offered and sent, 1 that it was refused.
    QCOMPARE(client.exitCode(), event.isEmpty() ? 1 : 0);

    if (event.isEmpty()) {
        // A short wait gives a stray message time to arrive before the record is checked for being
        // empty.
        QTest::qWait(300);
        QVERIFY(record().isEmpty());
        return;
    }
    QJsonObject seen;
    // Waits for the first entry, then checks only that one, since the record was cleared for this
    // row.
    QTRY_VERIFY_WITH_TIMEOUT(!record().isEmpty(), 5000);
    seen = record().first();
    QCOMPARE(seen.value("event").toString(), event);
    // Compress requests carry their paths under "zip", decompress requests under "unzip".
    const QString key = event == "compressSelectedFiles" ? "zip" : "unzip";
    QCOMPARE(seen.value(key).toArray(), QJsonArray{path});
    if (key == "zip")
        QCOMPARE(seen.value("directCompressionFile").toString(), path + ".zip");
}

QTEST_GUILESS_MAIN(tst_ServiceMenuClient)
#include "tst_ServiceMenuClient.moc"
