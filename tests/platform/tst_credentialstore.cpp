/*
 * Exercises CredentialStore against a live Secret Service over the D-Bus session bus. Plain items
 * must round-trip and disappear, missing items must read as NotFound, and the password book must
 * keep its order and report damage. An unreachable keyring must fail instead of falling back to a
 * file. initTestCase creates the shared store only when the service is on the bus, and every
 * keyring test skips while m_store is null. The absent-keyring case re-runs this executable as a
 * child with a redirected bus and home; main routes that child to keyringProbe, whose printed
 * lines the parent parses.
 */
#include "platform/CredentialStore.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

// A real round trip through the Secret Service of the test session
// (scripts/test runs an unlocked GNOME Keyring). Each run uses its own
// service name so that nothing of the user's keyring is touched.
class TestCredentialStore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void roundTrip_data();
    void roundTrip();
    void missingItemIsNotFound();
    void passwordBookKeepsOrder_data();
    void passwordBookKeepsOrder();
    void damagedBookIsAnErrorNotAnEmptyBook();
    void absentKeyringIsAnErrorNotAFile_data();
    void absentKeyringIsAnErrorNotAFile();

private:
    // Null when no Secret Service was found; otherwise bound to a service name unique to this
    // process.
    std::unique_ptr<CredentialStore> m_store;
};

void TestCredentialStore::initTestCase()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() ||
        !bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")))
        return; // the keyring tests skip themselves
    // Appending the process id keeps concurrent runs from sharing items, e.g.
    // org.vexna.Vexna.test-4242.
    m_store = std::make_unique<CredentialStore>(
        QStringLiteral("org.vexna.Vexna.test-%1").arg(QCoreApplication::applicationPid()));
}

void TestCredentialStore::cleanupTestCase()
{
    if (!m_store)
        return;
    // Removes every item name the tests write, so a failed row leaves nothing behind in the
    // keyring; the results of remove are ignored.
    for (const QString &name : {QStringLiteral("item"), CredentialStore::passwordBookItemName(),
                                CredentialStore::compressionPasswordItemName()})
        m_store->remove(name);
}

void TestCredentialStore::roundTrip_data()
{
    QTest::addColumn<QString>("secret");
    QTest::newRow("ascii") << QStringLiteral("s3cret");
    // The rows cover characters that quoting, encoding or line splitting could alter.
    QTest::newRow("blanks and quotes") << QStringLiteral(" a \"b\" 'c' ");
    QTest::newRow("non-ascii") << QStringLiteral("пароль密码ß");
    QTest::newRow("newline") << QStringLiteral("line1\nline2");
}

void TestCredentialStore::roundTrip()
{
    if (!m_store)
        QSKIP("No Secret Service in this session; run through scripts/test");
    QFETCH(QString, secret);
    const CredentialStore::Reply written = m_store->write(QStringLiteral("item"), secret);
    QVERIFY2(written.status == CredentialStore::Status::Ok, qPrintable(written.error));

    // A second object on the same service sees the item: nothing is cached.
    CredentialStore other(m_store->service());
    const CredentialStore::Reply read = other.read(QStringLiteral("item"));
    QVERIFY2(read.status == CredentialStore::Status::Ok, qPrintable(read.error));
    QCOMPARE(read.value, secret);

    QVERIFY(m_store->remove(QStringLiteral("item")).ok());
    // After removal through the first object, the second object reads NotFound rather than a stale
    // value.
    QCOMPARE(other.read(QStringLiteral("item")).status, CredentialStore::Status::NotFound);
}

void TestCredentialStore::missingItemIsNotFound()
{
    if (!m_store)
        QSKIP("No Secret Service in this session; run through scripts/test");
    const CredentialStore::Reply reply = m_store->read(QStringLiteral("never-written"));
    QCOMPARE(reply.status, CredentialStore::Status::NotFound);
    // NotFound still counts as ok(): absence is an answer, not a failure, and removing an absent
    // item is ok as well.
    QVERIFY(reply.ok());
    QVERIFY(m_store->remove(QStringLiteral("never-written")).ok());
}

void TestCredentialStore::passwordBookKeepsOrder_data()
{
    QTest::addColumn<QStringList>("entries");
    // An empty book is a valid value and must read back as empty.
    QTest::newRow("empty") << QStringList{};
    QTest::newRow("order kept") << QStringList{QStringLiteral("zeta"), QStringLiteral("alpha"),
                                               QStringLiteral("mu")};
    QTest::newRow("empty entries kept")
        << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b"), QString()};
    QTest::newRow("separators inside")
        << QStringList{QStringLiteral("a,b"), QStringLiteral("[\"x\"]"), QStringLiteral("c\nd")};
}

void TestCredentialStore::passwordBookKeepsOrder()
{
    if (!m_store)
        QSKIP("No Secret Service in this session; run through scripts/test");
    QFETCH(QStringList, entries);
    QVERIFY(m_store->writePasswordBook(entries).ok());
    // Starts non-empty so that the comparison proves readPasswordBook replaces the list instead of
    // appending to it; in the empty row, "stale" must vanish.
    QStringList back{QStringLiteral("stale")};
    const CredentialStore::Reply reply = m_store->readPasswordBook(back);
    QVERIFY2(reply.ok(), qPrintable(reply.error));
    QCOMPARE(back, entries);
}

void TestCredentialStore::damagedBookIsAnErrorNotAnEmptyBook()
{
    if (!m_store)
        QSKIP("No Secret Service in this session; run through scripts/test");
    QVERIFY(
        m_store->write(CredentialStore::passwordBookItemName(), QStringLiteral("not json")).ok());
    QStringList back;
    const CredentialStore::Reply reply = m_store->readPasswordBook(back);
    // A damaged book must fail with a message, instead of reading as an empty list that would pass
    // for a valid book.
    QCOMPARE(reply.status, CredentialStore::Status::Failed);
    QVERIFY(!reply.error.isEmpty());
}

void TestCredentialStore::absentKeyringIsAnErrorNotAFile_data()
{
    QTest::addColumn<QString>("busAddress");
    // A socket path that does not exist, so the child reaches no bus at all; the private row
    // instead starts a bus on which no keyring service runs.
    QTest::newRow("no session bus") << "unix:path=/nonexistent/vexna-test-bus";
    QTest::newRow("bus without a keyring") << "private";
}

void TestCredentialStore::absentKeyringIsAnErrorNotAFile()
{
    QFETCH(QString, busAddress);
    // The keyring library binds to its bus on first use, so the probe runs
    // in a child process of this program with the bus it is given.
    QTemporaryDir home;
    QProcess bus;
    if (busAddress == QLatin1String("private")) {
        // The config makes the private bus listen inside the temporary home and allows any send,
        // receive and name ownership, so only the missing keyring can make the calls fail.
        QFile config(home.filePath(QStringLiteral("bus.conf")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(
            QStringLiteral(
                "<busconfig><type>session</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
                "<policy context=\"default\"><allow send_destination=\"*\"/><allow "
                "receive_sender=\"*\"/>"
                "<allow own=\"*\"/>"
                "</policy></busconfig>")
                .arg(home.path())
                .toUtf8());
        config.close();
        // --print-address=1 writes the bus address to file descriptor 1, the standard output read
        // below, and --nofork keeps the daemon as this QProcess's own child.
        bus.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                   QStringLiteral("--print-address=1")});
        if (!bus.waitForStarted(5000))
            QSKIP("dbus-daemon is not installed");
        QVERIFY(bus.waitForReadyRead(5000));
        // The first printed line is the address handed to the child.
        busAddress = QString::fromUtf8(bus.readLine()).trimmed();
    }
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VEXNA_KEYRING_PROBE"), QStringLiteral("1"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    // HOME and the XDG folders point into the temporary directory, so any file the child could
    // write lands where the scan below looks.
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    probe.setProcessEnvironment(env);
    // The same executable restarts with no arguments, and VEXNA_KEYRING_PROBE makes main run
    // keyringProbe instead of the tests.
    probe.start(QCoreApplication::applicationFilePath(), {});
    // The bus daemon is stopped only after the child finishes or the sixty seconds pass, so it
    // stays up for the child's whole run.
    QVERIFY(probe.waitForFinished(60000));
    bus.kill();
    bus.waitForFinished(5000);
    const QStringList lines =
        QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'));
    qInfo() << "probe:" << lines;
    // value() gives an empty string for a missing line, so a child that stopped early fails these
    // comparisons instead of indexing out of range.
    QCOMPARE(lines.value(0), QStringLiteral("write failed"));
    QVERIFY2(!lines.value(1).isEmpty(), "the error carries the keyring's message");
    QCOMPARE(lines.value(2), QStringLiteral("read failed"));
    // Nothing of the secret went to a file.
    QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // Every regular and hidden file below the temporary home is searched, recursively, for the
    // probe's secret text.
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(!file.readAll().contains("probe-secret"), qPrintable(file.fileName()));
    }
}

// Run as a child with VEXNA_KEYRING_PROBE set: one write and one read.
static int keyringProbe()
{
    // Prints exactly three lines: the write outcome, the write error squeezed onto one line by
    // simplified() so the read outcome stays on the third line, and the read outcome. The exit
    // code is always 0, as the parent judges only the output.
    CredentialStore store(QStringLiteral("org.vexna.Vexna.probe"));
    QTextStream out(stdout);
    const CredentialStore::Reply written =
        store.write(QStringLiteral("item"), QStringLiteral("probe-secret"));
    out << (written.ok() ? "write ok" : "write failed") << '\n'
        << written.error.simplified() << '\n';
    const CredentialStore::Reply read = store.read(QStringLiteral("item"));
    out << (read.ok() ? "read ok" : "read failed") << '\n';
    return 0;
}

// A hand-written main replaces QTEST_MAIN, so one binary serves both as the test runner and as the
// probe child.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("VEXNA_KEYRING_PROBE"))
        return keyringProbe();
    TestCredentialStore test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_credentialstore.moc"
