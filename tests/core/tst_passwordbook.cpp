/*
 * Tests PasswordBook, which keeps a list of passwords in a CredentialStore. Most tests use
 * MemoryStore, an in-memory store that counts writes and can be set to fail. The cases cover
 * adding one entry, replacing the list from multiline text, and moving a plain list stored under
 * "passwordBook" in Settings into the store. The Settings copy is removed from the file only when
 * the move succeeds. A last test uses the Secret Service on the session bus and is skipped when
 * none is registered.
 */
#include "core/PasswordBook.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Stands in for the keyring: holds items in memory, or fails every call.
class MemoryStore : public CredentialStore
{
public:
    // When set, read and write return Failed with the text "keyring locked", which callers must
    // pass on as their error. remove ignores it.
    bool failing = false;
    // Counts only successful writes, so a test can prove that an unchanged list is not written
    // again.
    int writes = 0;
    QHash<QString, QString> items;

    // A missing item gives NotFound, not Failed, so an empty book is not mistaken for an error.
    Reply read(const QString &name) const override
    {
        if (failing)
            return {Status::Failed, {}, QStringLiteral("keyring locked")};
        if (!items.contains(name))
            return {Status::NotFound, {}, {}};
        return {Status::Ok, items.value(name), {}};
    }
    Reply write(const QString &name, const QString &secret) override
    {
        if (failing)
            return {Status::Failed, {}, QStringLiteral("keyring locked")};
        ++writes;
        items.insert(name, secret);
        return {Status::Ok, {}, {}};
    }
    Reply remove(const QString &name) override
    {
        items.remove(name);
        return {Status::Ok, {}, {}};
    }
};

} // namespace

class TestPasswordBook : public QObject
{
    Q_OBJECT
private slots:
    void addPassword_data();
    void addPassword();
    void saveTextSplitsAtEveryLineBreak_data();
    void saveTextSplitsAtEveryLineBreak();
    void takeOverSettingsValue_data();
    void takeOverSettingsValue();
    void failingKeyringKeepsSettingsValue();
    void realKeyring();

private:
    QTemporaryDir m_dir;
};

// The writes column is how many store writes the add may cause. It is 0 when the password is
// already in the book.
void TestPasswordBook::addPassword_data()
{
    QTest::addColumn<QStringList>("book");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("writes");
    QTest::newRow("into empty book") << QStringList{} << "a" << QStringList{"a"} << 1;
    QTest::newRow("appended at the end")
        << QStringList{"b", "a"} << "c" << QStringList{"b", "a", "c"} << 1;
    QTest::newRow("already there: nothing changes")
        << QStringList{"a", "b"} << "a" << QStringList{"a", "b"} << 0;
    // Matching is case-sensitive.
    QTest::newRow("comparison is exact")
        << QStringList{"Pass"} << "pass" << QStringList{"Pass", "pass"} << 1;
    // A trailing blank makes the password a different entry.
    QTest::newRow("blank differs") << QStringList{"pw"} << "pw " << QStringList{"pw", "pw "} << 1;
}

void TestPasswordBook::addPassword()
{
    QFETCH(QStringList, book);
    QFETCH(QString, password);
    QFETCH(QStringList, expected);
    QFETCH(int, writes);
    MemoryStore store;
    PasswordBook passwords(store);
    QVERIFY(passwords.replaceEntries(book));
    // Resets the counter after seeding, so only the add's own writes are counted.
    store.writes = 0;
    QVERIFY(passwords.addPassword(password));
    QStringList out;
    QVERIFY(passwords.entries(out));
    QCOMPARE(out, expected);
    QCOMPARE(store.writes, writes);
}

// saveText splits at every "\n" with no trimming and keeps empty pieces. For example, "a\n\nb\n"
// gives four entries, the last one empty.
void TestPasswordBook::saveTextSplitsAtEveryLineBreak_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("two lines") << "a\nb" << QStringList{"a", "b"};
    QTest::newRow("empty lines become entries") << "a\n\nb\n" << QStringList{"a", "", "b", ""};
    QTest::newRow("blanks kept") << " a \nb" << QStringList{" a ", "b"};
}

void TestPasswordBook::saveTextSplitsAtEveryLineBreak()
{
    QFETCH(QString, text);
    QFETCH(QStringList, entries);
    MemoryStore store;
    PasswordBook passwords(store);
    QVERIFY(passwords.saveText(text));
    QStringList out;
    QVERIFY(passwords.entries(out));
    QCOMPARE(out, entries);
    QString shown;
    // Rejoining the entries reproduces the input exactly, trailing newline included.
    QVERIFY(passwords.text(shown));
    QCOMPARE(shown, text);
}

void TestPasswordBook::takeOverSettingsValue_data()
{
    QTest::addColumn<QStringList>("book");
    // An invalid QVariant means the key is never written to the file.
    QTest::addColumn<QVariant>("settingsValue"); // invalid: no key
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("no key: nothing happens") << QStringList{"x"} << QVariant() << QStringList{"x"};
    QTest::newRow("into empty book, in order")
        << QStringList{} << QVariant(QStringList{"b", "a"}) << QStringList{"b", "a"};
    // Entries already in the book stay first. Missing ones are appended in the Settings order and
    // duplicates are skipped: {"a"} plus {"c","a","b"} gives {"a","c","b"}.
    QTest::newRow("missing ones appended")
        << QStringList{"a"} << QVariant(QStringList{"c", "a", "b"}) << QStringList{"a", "c", "b"};
    // An empty array adds nothing, but the key must still be removed, which the check below does
    // for every row.
    QTest::newRow("empty array") << QStringList{"a"} << QVariant(QStringList{}) << QStringList{"a"};
}

void TestPasswordBook::takeOverSettingsValue()
{
    QFETCH(QStringList, book);
    QFETCH(QVariant, settingsValue);
    QFETCH(QStringList, expected);
    // The data tag names the file, so each row starts from its own file.
    const QString path = m_dir.filePath(QStringLiteral("%1.conf").arg(QTest::currentDataTag()));
    {
        Settings settings(path);
        if (settingsValue.isValid())
            settings.setValue(QStringLiteral("passwordBook"), settingsValue);
        // Flushes to disk so that the second Settings object on this path sees the value.
        settings.synchronize();
    }
    Settings settings(path);
    MemoryStore store;
    PasswordBook passwords(store);
    QVERIFY(passwords.replaceEntries(book));
    // Succeeds even when the key was never set.
    QVERIFY(passwords.takeOverSettingsValue(settings));
    QStringList out;
    QVERIFY(passwords.entries(out));
    QCOMPARE(out, expected);
    // The plain-text copy is gone from the file, not only from memory.
    Settings reopened(path);
    QVERIFY(!reopened.hasStoredValue(QStringLiteral("passwordBook")));
}

void TestPasswordBook::failingKeyringKeepsSettingsValue()
{
    const QString path = m_dir.filePath(QStringLiteral("failing.conf"));
    Settings settings(path);
    settings.setValue(QStringLiteral("passwordBook"), QStringList{QStringLiteral("only copy")});
    MemoryStore store;
    store.failing = true;
    PasswordBook passwords(store);
    QString error;
    // Fails and reports the store's own error text.
    QVERIFY(!passwords.takeOverSettingsValue(settings, &error));
    QCOMPARE(error, QStringLiteral("keyring locked"));
    // The Settings copy stays, so the passwords are not lost when the store fails.
    QCOMPARE(settings.stringArrayForKey(QStringLiteral("passwordBook")),
             QStringList{QStringLiteral("only copy")});
    // Adding also fails while the store is failing.
    QVERIFY(!passwords.addPassword(QStringLiteral("x"), &error));
}

void TestPasswordBook::realKeyring()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() ||
        !bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")))
        QSKIP("No Secret Service in this session; run through scripts/test");
    // The process id makes the store name differ between concurrent runs.
    CredentialStore store(
        QStringLiteral("org.vexna.Vexna.book-test-%1").arg(QCoreApplication::applicationPid()));
    PasswordBook passwords(store);
    Settings settings(m_dir.filePath(QStringLiteral("real.conf")));
    settings.setValue(QStringLiteral("passwordBook"),
                      QStringList{QStringLiteral("old1"), QStringLiteral("old2")});
    QVERIFY(passwords.addPassword(QStringLiteral("typed")));
    QVERIFY(passwords.takeOverSettingsValue(settings));
    // old1 is already in the book after the takeover, so this adds nothing. The expected list has
    // no duplicate.
    QVERIFY(passwords.addPassword(QStringLiteral("old1")));
    QStringList out;
    // A fresh PasswordBook on the same store reads the entries, so the check covers what reached
    // the keyring.
    QVERIFY(PasswordBook(store).entries(out));
    QCOMPARE(out, (QStringList{QStringLiteral("typed"), QStringLiteral("old1"),
                               QStringLiteral("old2")}));
    // Removes the item so that no test data stays in the session keyring.
    store.remove(CredentialStore::passwordBookItemName());
}

QTEST_GUILESS_MAIN(TestPasswordBook)
#include "tst_passwordbook.moc"
