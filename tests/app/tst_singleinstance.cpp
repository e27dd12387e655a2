/*
 * Tests how the program enforces a single instance over D-Bus, and how it parses command lines
 * into LaunchRequests. Everything runs against a private dbus-daemon started in initTestCase,
 * whose address is handed to every child through DBUS_SESSION_BUS_ADDRESS. On its own connection,
 * the test can register the bundle-id name and object path with recording adaptors, acting as the
 * running instance, so that it can read what a second start forwards. Other cases let real
 * processes own the name, kill them, and check takeover, cleanup of orphaned temporary folders,
 * and start by D-Bus activation. init resets the sandbox home. cleanup kills the children, drops
 * the test's own registrations and waits until the name is free, so every test begins with no
 * owner.
 */
#include "VexnaConfig.h"
#include "app/LaunchRequest.h"
#include "app/SingleInstance.h"
#include "platform/Settings.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <csignal>
#include <sys/types.h>

namespace
{

// Stands in for a running instance: records what a second start hands over.
class RecordingApplication : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vexna.Application")
public:
    // Exported on its parent object under org.vexna.Application; the slots below become the
    // interface's methods.
    explicit RecordingApplication(QObject *parent) : QDBusAbstractAdaptor(parent) {}
    // One entry per received call, formatted as the method name, a space and the comma-joined
    // paths. RecordingFreedesktop writes into the same list, so calls on both interfaces are
    // ordered together.
    QStringList calls;
public slots:
    void openFiles(const QStringList &paths)
    {
        // E.g. paths {"/w/a b.zip", "/abs/ü.7z"} give "openFiles /w/a b.zip,/abs/ü.7z"; an empty
        // list leaves a trailing space.
        calls << QStringLiteral("openFiles ") + paths.join(QLatin1Char(','));
    }
    void unarchiveToCurrentFolder(const QStringList &paths)
    {
        calls << QStringLiteral("unarchiveToCurrentFolder ") + paths.join(QLatin1Char(','));
    }
    void unarchiveToDesktop(const QStringList &paths)
    {
        calls << QStringLiteral("unarchiveToDesktop ") + paths.join(QLatin1Char(','));
    }
    void unarchiveTo(const QStringList &paths)
    {
        calls << QStringLiteral("unarchiveTo ") + paths.join(QLatin1Char(','));
    }
};

// Exports org.freedesktop.Application on the same parent object and logs into a list it does not
// own.
class RecordingFreedesktop : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    RecordingFreedesktop(QObject *parent, QStringList *calls)
        : QDBusAbstractAdaptor(parent), m_calls(calls)
    {
    }
public slots:
    // The platform-data map is ignored; only the fact of the call is recorded.
    void Activate(const QVariantMap &) { *m_calls << QStringLiteral("Activate"); }

private:
    // Points at RecordingApplication::calls in the tests; both adaptors are children of one
    // QObject, so the list outlives this adaptor.
    QStringList *m_calls;
};

} // namespace

// The program itself, started on a private bus of its own so that nothing
// else on the session (other tests, a real Vexna) can own its name.
class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void parseCommandLine_data();
    void parseCommandLine();
    void secondStartForwardsAndExits_data();
    void secondStartForwardsAndExits();
    void unresponsiveOwnerDoesNotBlock();
    void realSecondStartAndKilledInstance();
    void killedRunsTemporaryFolderIsRemoved();
    void activationCallFindsTheObject_data();
    void activationCallFindsTheObject();

private:
    // Starts the built binary in the sandbox and keeps the QProcess in m_children for cleanup to
    // kill and delete. It returns without waiting for the start.
    QProcess *startVexna(const QStringList &arguments);
    // The unique connection name that currently owns the bundle id on the private bus, or an empty
    // string when the bus replies with an error, as it does when nobody owns it.
    QString nameOwner() const;

    // Holds the bus config, the bus socket, the services folder and the sandbox home for the whole
    // test case.
    QTemporaryDir m_dir;
    QProcess m_busDaemon;
    QString m_address;
    // Created only once the daemon has printed its address, and reset before the named connection
    // is dropped in cleanupTestCase.
    std::unique_ptr<QDBusConnection> m_bus;
    // Raw pointers owned here and deleted in cleanup.
    QList<QProcess *> m_children;
};

void TestSingleInstance::initTestCase()
{
    // A bus without service folders: nothing gets activated behind our back.
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // %1 fills both the listen socket folder and the service folder. The default policy allows
    // every send, receive and name ownership, so the program can own its name.
    file.write(
        QStringLiteral(
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
            "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">"
            "<busconfig><type>session</type><listen>unix:dir=%1</listen><servicedir>%1/services</"
            "servicedir>"
            "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\"/>"
            "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy></busconfig>")
            .arg(m_dir.path())
            .toUtf8());
    file.close();
    // D-Bus activation starts the program as the installed service file would,
    // in the sandbox the other starts use.
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("services"))));
    // Maps the bundle id to the binary, so a method call to the unowned name makes the daemon
    // start the program.
    QFile service(m_dir.filePath(QStringLiteral("services/vexna.service")));
    QVERIFY(service.open(QIODevice::WriteOnly));
    service.write(
        QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2\n")
            .arg(QStringLiteral(VEXNA_BUNDLE_ID), QStringLiteral(VEXNA_BUILD_BIN "/vexna"))
            .toUtf8());
    service.close();
    // An activated program inherits the daemon's environment, so the daemon gets the same
    // offscreen platform and XDG folders that startVexna sets.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString home = m_dir.filePath(QStringLiteral("home"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    m_busDaemon.setProcessEnvironment(env);
    m_busDaemon.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                       QStringLiteral("--print-address=1")});
    // Without dbus-daemon the whole test case is skipped rather than failed.
    if (!m_busDaemon.waitForStarted(5000))
        QSKIP("dbus-daemon is not installed");
    QVERIFY(m_busDaemon.waitForReadyRead(5000));
    // --print-address=1 writes the bus address as the first line on the daemon's stdout.
    m_address = QString::fromUtf8(m_busDaemon.readLine()).trimmed();
    QVERIFY(!m_address.isEmpty());
    // A connection named "private" keeps the test off the user's session bus; the same name is
    // dropped in cleanupTestCase.
    m_bus = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(m_address, QStringLiteral("private")));
    QVERIFY(m_bus->isConnected());
    QVERIFY(QFileInfo::exists(QStringLiteral(VEXNA_BUILD_BIN "/vexna")));
}

void TestSingleInstance::cleanupTestCase()
{
    m_bus.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("private"));
    // --nofork keeps the daemon as this process's child, so kill() ends it directly.
    if (m_busDaemon.state() != QProcess::NotRunning) {
        m_busDaemon.kill();
        m_busDaemon.waitForFinished(5000);
    }
}

void TestSingleInstance::init()
{
    // Settings written by an earlier test are wiped. config is recreated, and so is work, which is
    // every child's working folder.
    QDir(m_dir.filePath(QStringLiteral("home"))).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("home/config"))));
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("home/work"))));
}

void TestSingleInstance::cleanup()
{
    for (QProcess *child : m_children) {
        // A child that is still running is killed and waited for, so its bus connection closes and
        // releases the name.
        if (child->state() != QProcess::NotRunning) {
            child->kill();
            child->waitForFinished(5000);
        }
        delete child;
    }
    m_children.clear();
    // Drops whatever object and name this test registered on the test connection.
    m_bus->unregisterObject(SingleInstance::objectPathFor(QStringLiteral(VEXNA_BUNDLE_ID)));
    m_bus->interface()->unregisterService(QStringLiteral(VEXNA_BUNDLE_ID));
    // Later tests assume a free name, so this waits for the bus to see the owner gone.
    QTRY_VERIFY_WITH_TIMEOUT(nameOwner().isEmpty(), 5000);
}

QProcess *TestSingleInstance::startVexna(const QStringList &arguments)
{
    auto *child = new QProcess;
    m_children << child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString home = m_dir.filePath(QStringLiteral("home"));
    // Points the program's session bus at the private daemon.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    child->setProcessEnvironment(env);
    // Relative arguments resolve against home/work, which the expected calls in
    // secondStartForwardsAndExits_data spell out.
    child->setWorkingDirectory(home + QStringLiteral("/work"));
    // The child's own output goes straight into the test log.
    child->setProcessChannelMode(QProcess::ForwardedChannels);
    child->start(QStringLiteral(VEXNA_BUILD_BIN "/vexna"), arguments);
    return child;
}

QString TestSingleInstance::nameOwner() const
{
    const QDBusReply<QString> owner =
        m_bus->interface()->serviceOwner(QStringLiteral(VEXNA_BUNDLE_ID));
    return owner.isValid() ? owner.value() : QString();
}

void TestSingleInstance::parseCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QStringList>("paths");
    // An empty command line still means openFiles, with no paths.
    QTest::newRow("nothing") << QStringList{} << "openFiles" << QStringList{};
    // Relative names are joined to the base "/w"; absolute ones are cleaned, e.g. "/x/../y/b.7z"
    // becomes "/y/b.7z".
    QTest::newRow("relative and absolute") << QStringList{"a.zip", "/x/../y/b.7z"} << "openFiles"
                                           << QStringList{"/w/a.zip", "/y/b.7z"};
    // A file URL becomes a local path with escapes decoded: %20 turns into a space.
    QTest::newRow("file url") << QStringList{"file:///d/my%20file.zip"} << "openFiles"
                              << QStringList{"/d/my file.zip"};
    // A non-file URL is dropped, leaving openFiles with an empty list.
    QTest::newRow("remote url left out")
        << QStringList{"https://example.org/a.zip"} << "openFiles" << QStringList{};
    QTest::newRow("extract here") << QStringList{"--unarchive-to-current-folder", "a.zip"}
                                  << "unarchiveToCurrentFolder" << QStringList{"/w/a.zip"};
    QTest::newRow("extract to desktop") << QStringList{"--unarchive-to-desktop", "a.zip"}
                                        << "unarchiveToDesktop" << QStringList{"/w/a.zip"};
    QTest::newRow("extract to") << QStringList{"--unarchive-to", "a.zip", "b.zip"} << "unarchiveTo"
                                << QStringList{"/w/a.zip", "/w/b.zip"};
    // "--" ends option parsing, so the next argument is taken as a file name.
    QTest::newRow("file named like an option")
        << QStringList{"--", "--unarchive-to"} << "openFiles" << QStringList{"/w/--unarchive-to"};
    QTest::newRow("unknown option ignored")
        << QStringList{"--frobnicate", "a.zip"} << "openFiles" << QStringList{"/w/a.zip"};
}

void TestSingleInstance::parseCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, method);
    QFETCH(QStringList, paths);
    // Pure parsing with "/w" as the working folder; no process or bus is involved.
    const LaunchRequest request = LaunchRequest::parse(arguments, QStringLiteral("/w"));
    QCOMPARE(request.methodName(), method);
    QCOMPARE(request.paths, paths);
}

void TestSingleInstance::secondStartForwardsAndExits_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("call");
    // m_dir exists from construction, so data functions can already build sandbox paths.
    const QString work = m_dir.filePath(QStringLiteral("home/work"));
    QTest::newRow("documents") << QStringList{"a b.zip", "/abs/ü.7z"}
                               << "openFiles " + work + "/a b.zip,/abs/ü.7z";
    QTest::newRow("services request") << QStringList{"--unarchive-to-desktop", "x.rar"}
                                      << "unarchiveToDesktop " + work + "/x.rar";
    // A start without arguments must arrive as Activate alone, not as openFiles with an empty
    // list, even though parse gives openFiles for it.
    QTest::newRow("plain start") << QStringList{} << "Activate";
}

void TestSingleInstance::secondStartForwardsAndExits()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, call);
    QObject running;
    // Both adaptors hang off one object registered at the path the program computes with
    // objectPathFor.
    auto *app = new RecordingApplication(&running);
    new RecordingFreedesktop(&running, &app->calls);
    QVERIFY(m_bus->registerObject(SingleInstance::objectPathFor(QStringLiteral(VEXNA_BUNDLE_ID)),
                                  &running, QDBusConnection::ExportAdaptors));
    // The object is registered before the name is taken, so a start that sees the name can already
    // reach the object.
    QVERIFY(m_bus->registerService(QStringLiteral(VEXNA_BUNDLE_ID)));

    QProcess *second = startVexna(arguments);
    // The running instance keeps answering while the second start waits.
    QTRY_COMPARE_WITH_TIMEOUT(second->state(), QProcess::NotRunning, 15000);
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    // Exactly one call: the forwarded request, with no extra Activate or duplicate.
    QCOMPARE(app->calls, QStringList{call});
}

void TestSingleInstance::unresponsiveOwnerDoesNotBlock()
{
    // The name is owned by a process that serves nothing of ours.
    QVERIFY(m_bus->registerService(QStringLiteral(VEXNA_BUNDLE_ID)));
    // This connection's unique name, kept to recognise the stale owner later.
    const QString stale = m_bus->baseService();
    QProcess *start = startVexna({QStringLiteral("a.zip")});
    QVERIFY(start->waitForStarted(5000));
    // It gives up on the owner and runs by itself, waiting for the name.
    QTRY_VERIFY_WITH_TIMEOUT(
        m_bus->interface()
                ->call(QStringLiteral("ListQueuedOwners"), QStringLiteral(VEXNA_BUNDLE_ID))
                .arguments()
                .value(0)
                .toStringList()
                .size() == 2,
        15000);
    QCOMPARE(start->state(), QProcess::Running);
    // Queueing must not have taken the name from its current owner.
    QCOMPARE(nameOwner(), stale);
    // When the stale owner lets go, the new instance takes over.
    QVERIFY(m_bus->unregisterService(QStringLiteral(VEXNA_BUNDLE_ID)));
    // Once the name is released, the queued process becomes its owner.
    QTRY_VERIFY_WITH_TIMEOUT(!nameOwner().isEmpty() && nameOwner() != stale, 5000);
    QCOMPARE(start->state(), QProcess::Running);
}

void TestSingleInstance::realSecondStartAndKilledInstance()
{
    QProcess *first = startVexna({});
    // With the name free, a plain start becomes the owning instance.
    QTRY_VERIFY_WITH_TIMEOUT(!nameOwner().isEmpty(), 15000);
    const QString firstOwner = nameOwner();

    QProcess *second = startVexna({QStringLiteral("doc.zip")});
    // The second start forwards doc.zip to the first and exits with code 0 while the first keeps
    // the name.
    QTRY_COMPARE_WITH_TIMEOUT(second->state(), QProcess::NotRunning, 15000);
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(first->state(), QProcess::Running);
    QCOMPARE(nameOwner(), firstOwner);

    // A crashed instance leaves no owner behind: the next start is the instance.
    first->kill();
    QVERIFY(first->waitForFinished(5000));
    QProcess *third = startVexna({});
    // The new owner has a different unique name, so the third process took over and did not
    // forward to a dead owner.
    QTRY_VERIFY_WITH_TIMEOUT(!nameOwner().isEmpty() && nameOwner() != firstOwner, 15000);
    QCOMPARE(third->state(), QProcess::Running);
}

void TestSingleInstance::killedRunsTemporaryFolderIsRemoved()
{
    // A temporary folder with content inside it, as an interrupted extraction leaves behind.
    const QString left = m_dir.filePath(QStringLiteral("home/work/dest/.VexnaTemp1"));
    QVERIFY(QDir().mkpath(left + QStringLiteral("/partial")));
    // Lies under home/config, which every child gets as XDG_CONFIG_HOME.
    const QString config = m_dir.filePath(QStringLiteral("home/config/vexna/vexna.conf"));
    {
        // As an extraction job lists its folder.
        Settings settings(config);
        settings.setValue(QStringLiteral("orphanedTempDirectories"), QStringList{left});
        // Written to disk before the child starts; the scope then closes this Settings object.
        QVERIFY(settings.synchronize());
    }
    QProcess *next = startVexna({});
    // The started program deletes the listed folder and then empties the list in its settings.
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(left), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(
        Settings(config).stringArrayForKey(QStringLiteral("orphanedTempDirectories")).isEmpty(),
        5000);
    // Only the listed folder goes; its parent dest is kept.
    QVERIFY(QFileInfo::exists(m_dir.filePath(QStringLiteral("home/work/dest"))));
    QCOMPARE(next->state(), QProcess::Running);
}

void TestSingleInstance::activationCallFindsTheObject_data()
{
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("arguments");
    // The archive does not exist; the call must still get a normal reply.
    const QString archive =
        QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("home/work/none.zip"))).toString();
    QTest::newRow("Open") << "org.freedesktop.Application"
                          << "Open" << QVariantList{QStringList{archive}, QVariantMap()};
    QTest::newRow("Activate") << "org.freedesktop.Application"
                              << "Activate" << QVariantList{QVariantMap()};
    QTest::newRow("Services request")
        << "org.vexna.Application"
        << "unarchiveTo" << QVariantList{QStringList{QStringLiteral("/nowhere/x.zip")}};
}

void TestSingleInstance::activationCallFindsTheObject()
{
    QFETCH(QString, interface);
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);
    // The name must be unowned, so this call makes the daemon start the program from the service
    // file.
    QVERIFY(nameOwner().isEmpty());
    // The call that starts the program must reach its object: it is served
    // before the name is taken.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral(VEXNA_BUNDLE_ID),
        SingleInstance::objectPathFor(QStringLiteral(VEXNA_BUNDLE_ID)), interface, method);
    call.setArguments(arguments);
    // The 20 s timeout covers the daemon starting the binary and the program answering.
    const QDBusMessage answer = m_bus->call(call, QDBus::Block, 20000);
    // On failure, the error reply's message is shown.
    QVERIFY2(answer.type() == QDBusMessage::ReplyMessage, qPrintable(answer.errorMessage()));
    const QString owner = nameOwner();
    QVERIFY(!owner.isEmpty());
    // Not a child of ours: end it through the bus's knowledge of its process.
    const QDBusReply<uint> pid = m_bus->interface()->servicePid(owner);
    QVERIFY(pid.isValid());
    // SIGTERM ends the activated instance, then the test waits until the name is released so
    // cleanup finds it free.
    QVERIFY(::kill(pid_t(pid.value()), SIGTERM) == 0);
    QTRY_VERIFY_WITH_TIMEOUT(nameOwner().isEmpty(), 10000);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
