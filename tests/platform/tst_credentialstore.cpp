#include "platform/CredentialStore.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTest>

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

private:
    std::unique_ptr<CredentialStore> m_store;
};

void TestCredentialStore::initTestCase()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")))
        QSKIP("No Secret Service in this session; run through scripts/test");
    m_store = std::make_unique<CredentialStore>(
        QStringLiteral("org.vexna.Vexna.test-%1").arg(QCoreApplication::applicationPid()));
}

void TestCredentialStore::cleanupTestCase()
{
    if (!m_store)
        return;
    for (const QString &name : {QStringLiteral("item"), CredentialStore::passwordBookItemName(),
                                CredentialStore::compressionPasswordItemName()})
        m_store->remove(name);
}

void TestCredentialStore::roundTrip_data()
{
    QTest::addColumn<QString>("secret");
    QTest::newRow("ascii") << QStringLiteral("s3cret");
    QTest::newRow("blanks and quotes") << QStringLiteral(" a \"b\" 'c' ");
    QTest::newRow("non-ascii") << QStringLiteral("пароль密码ß");
    QTest::newRow("newline") << QStringLiteral("line1\nline2");
}

void TestCredentialStore::roundTrip()
{
    QFETCH(QString, secret);
    const CredentialStore::Reply written = m_store->write(QStringLiteral("item"), secret);
    QVERIFY2(written.status == CredentialStore::Status::Ok, qPrintable(written.error));

    // A second object on the same service sees the item: nothing is cached.
    CredentialStore other(m_store->service());
    const CredentialStore::Reply read = other.read(QStringLiteral("item"));
    QVERIFY2(read.status == CredentialStore::Status::Ok, qPrintable(read.error));
    QCOMPARE(read.value, secret);

    QVERIFY(m_store->remove(QStringLiteral("item")).ok());
    QCOMPARE(other.read(QStringLiteral("item")).status, CredentialStore::Status::NotFound);
}

void TestCredentialStore::missingItemIsNotFound()
{
    const CredentialStore::Reply reply = m_store->read(QStringLiteral("never-written"));
    QCOMPARE(reply.status, CredentialStore::Status::NotFound);
    QVERIFY(reply.ok());
    QVERIFY(m_store->remove(QStringLiteral("never-written")).ok());
}

void TestCredentialStore::passwordBookKeepsOrder_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("empty") << QStringList{};
    QTest::newRow("order kept") << QStringList{QStringLiteral("zeta"), QStringLiteral("alpha"), QStringLiteral("mu")};
    QTest::newRow("empty entries kept") << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b"), QString()};
    QTest::newRow("separators inside") << QStringList{QStringLiteral("a,b"), QStringLiteral("[\"x\"]"), QStringLiteral("c\nd")};
}

void TestCredentialStore::passwordBookKeepsOrder()
{
    QFETCH(QStringList, entries);
    QVERIFY(m_store->writePasswordBook(entries).ok());
    QStringList back{QStringLiteral("stale")};
    const CredentialStore::Reply reply = m_store->readPasswordBook(back);
    QVERIFY2(reply.ok(), qPrintable(reply.error));
    QCOMPARE(back, entries);
}

void TestCredentialStore::damagedBookIsAnErrorNotAnEmptyBook()
{
    QVERIFY(m_store->write(CredentialStore::passwordBookItemName(), QStringLiteral("not json")).ok());
    QStringList back;
    const CredentialStore::Reply reply = m_store->readPasswordBook(back);
    QCOMPARE(reply.status, CredentialStore::Status::Failed);
    QVERIFY(!reply.error.isEmpty());
}

QTEST_GUILESS_MAIN(TestCredentialStore)
#include "tst_credentialstore.moc"
