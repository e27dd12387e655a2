/*
 * Tests Settings and its SharedSettings subclass against files in a temporary folder. It covers
 * how typed reads interpret stored and registered values, and how a stored value masks and then
 * uncovers a registered default. It also checks that user values outlive the object, that two
 * SharedSettings on one path see each other's changes after synchronize(), and that lists read
 * back as lists. Most tests write through one object, synchronize it and let it go, then read
 * through a new object on the same file, so results come from disk rather than memory.
 */
#include "platform/Settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// The reading rules both stores share: registered defaults are texts, integer
// reads parse texts, "1" is true, missing keys read 0 / false / nothing.
class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    void readingRules_data();
    void readingRules();
    void storedValueHidesRegisteredOne_data();
    void storedValueHidesRegisteredOne();
    void userValueSurvivesRestart();
    void sharedDomainIsPrivateAndSharedBetweenInstances();
    void listsKeepTheirShapeInTheFile_data();
    void listsKeepTheirShapeInTheFile();

private:
    // Returns a SharedSettings through the Settings base pointer when shared is set, so the same
    // checks run on both stores.
    std::unique_ptr<Settings> open(bool shared, const QString &name);
    QTemporaryDir m_dir;
};

std::unique_ptr<Settings> TestSettings::open(bool shared, const QString &name)
{
    const QString path = m_dir.filePath(name);
    if (shared)
        return std::make_unique<SharedSettings>(path);
    return std::make_unique<Settings>(path);
}

void TestSettings::readingRules_data()
{
    QTest::addColumn<bool>("shared");
    QTest::addColumn<bool>("registered"); // through registerDefaults, else stored
    QTest::addColumn<QVariant>("value");  // invalid: key missing
    QTest::addColumn<qint64>("asInteger");
    QTest::addColumn<bool>("asBool");
    QTest::addColumn<QString>("asString");

    for (bool shared : {false, true}) {
        const QByteArray domain = shared ? "shared: " : "standard: ";
        // Prefixes each tag with its store, e.g. "shared: stored word", so tags stay unique across
        // both passes of the loop.
        auto row = [&](const char *name) -> QTestData & { return QTest::newRow(domain + name); };
        row("registered text 80") << shared << true << QVariant(QStringLiteral("80")) << qint64(80)
                                  << true << "80";
        row("registered text 1") << shared << true << QVariant(QStringLiteral("1")) << qint64(1)
                                 << true << "1";
        row("registered text 0") << shared << true << QVariant(QStringLiteral("0")) << qint64(0)
                                 << false << "0";
        row("registered empty text")
            << shared << true << QVariant(QStringLiteral("")) << qint64(0) << false << "";
        row("stored text 2") << shared << false << QVariant(QStringLiteral("2")) << qint64(2)
                             << true << "2";
        // Integer parsing ignores surrounding blanks while the string read keeps them: " 12 "
        // gives 12 and " 12 ".
        row("stored text with blanks")
            << shared << false << QVariant(QStringLiteral(" 12 ")) << qint64(12) << true << " 12 ";
        row("stored number") << shared << false << QVariant(3) << qint64(3) << true << "3";
        // A stored bool reads as 1 or 0 and as the text true or false.
        row("stored true") << shared << false << QVariant(true) << qint64(1) << true << "true";
        row("stored false") << shared << false << QVariant(false) << qint64(0) << false << "false";
        // Text that is not a number reads as 0 and false.
        row("stored word") << shared << false << QVariant(QStringLiteral("abc")) << qint64(0)
                           << false << "abc";
        row("missing") << shared << false << QVariant() << qint64(0) << false << "";
    }
}

void TestSettings::readingRules()
{
    QFETCH(bool, shared);
    QFETCH(bool, registered);
    QFETCH(QVariant, value);
    QFETCH(qint64, asInteger);
    QFETCH(bool, asBool);
    QFETCH(QString, asString);

    // The tag becomes the file name with colons replaced, so "shared: stored word" gives "shared_
    // stored word.conf" and every row has its own file.
    const QString file = QStringLiteral("%1.conf")
                             .arg(QTest::currentDataTag())
                             .replace(QLatin1Char(':'), QLatin1Char('_'));
    {
        // Only stored values are written here, and the scope ends the writer before anything is
        // read.
        auto store = open(shared, file);
        if (value.isValid() && !registered)
            store->setValue(QStringLiteral("key"), value);
        store->synchronize();
    }
    // Read through a fresh object so that values come back from the file.
    auto store = open(shared, file);
    // Defaults are registered only on the reading object, so they never reach the file written
    // above.
    if (value.isValid() && registered)
        store->registerDefaults({{QStringLiteral("key"), value}});
    QCOMPARE(store->integerForKey(QStringLiteral("key")), asInteger);
    QCOMPARE(store->boolForKey(QStringLiteral("key")), asBool);
    QCOMPARE(store->stringForKey(QStringLiteral("key")), asString);
    // contains() is true for a registered default as well as for a stored value.
    QCOMPARE(store->contains(QStringLiteral("key")), value.isValid());
}

void TestSettings::storedValueHidesRegisteredOne_data()
{
    QTest::addColumn<bool>("shared");
    QTest::newRow("standard") << false;
    QTest::newRow("shared") << true;
}

void TestSettings::storedValueHidesRegisteredOne()
{
    QFETCH(bool, shared);
    auto store = open(shared, QStringLiteral("hide-%1.conf").arg(shared));
    // The registered text "1" lies under the stored integer 3, and removing the stored value
    // uncovers it again.
    store->registerDefaults({{QStringLiteral("createFolder"), QStringLiteral("1")}});
    store->setValue(QStringLiteral("createFolder"), 3);
    QCOMPARE(store->integerForKey(QStringLiteral("createFolder")), 3);
    store->removeObjectForKey(QStringLiteral("createFolder"));
    QCOMPARE(store->integerForKey(QStringLiteral("createFolder")), 1);
    QVERIFY(!store->hasStoredValue(QStringLiteral("createFolder")));
    // The registered layer is never written to disk.
    store->synchronize();
    QFile file(store->fileName());
    // Passes when the file does not exist or does not mention the key.
    QVERIFY(!file.open(QIODevice::ReadOnly) || !file.readAll().contains("createFolder"));
}

void TestSettings::userValueSurvivesRestart()
{
    const QVariantMap defaults{{QStringLiteral("createFolder"), QStringLiteral("1")}};
    {
        Settings first(m_dir.filePath(QStringLiteral("restart.conf")));
        first.registerDefaults(defaults);
        // synchronize reports whether the write succeeded, and it must succeed before the object
        // goes away.
        first.setValue(QStringLiteral("createFolder"), QStringLiteral("2"));
        QVERIFY(first.synchronize());
    }
    Settings second(m_dir.filePath(QStringLiteral("restart.conf")));
    second.registerDefaults(defaults);
    // The stored "2" wins over the default "1" registered again.
    QCOMPARE(second.integerForKey(QStringLiteral("createFolder")), 2);
}

void TestSettings::sharedDomainIsPrivateAndSharedBetweenInstances()
{
    // The group folder does not exist yet; constructing the objects must create the file there.
    const QString path = m_dir.filePath(QStringLiteral("group/shared.conf"));
    SharedSettings writer(path);
    SharedSettings reader(path);
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    // Only the owner may read or write the shared file: its permission bits must be exactly 0600.
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
    writer.setValue(QStringLiteral("unzip"), QStringLiteral("file:///a.zip"));
    writer.synchronize();
    // The reader synchronizes before each check, so it rereads what the writer flushed; a removal
    // must travel the same way.
    reader.synchronize();
    QCOMPARE(reader.stringForKey(QStringLiteral("unzip")), QStringLiteral("file:///a.zip"));
    writer.removeObjectForKey(QStringLiteral("unzip"));
    writer.synchronize();
    reader.synchronize();
    QVERIFY(!reader.contains(QStringLiteral("unzip")));
}

void TestSettings::listsKeepTheirShapeInTheFile_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::newRow("empty") << QStringList{};
    QTest::newRow("one element") << QStringList{QStringLiteral("/tmp/dest/.VexnaTemp1")};
    // A comma inside a single element must not split it into two.
    QTest::newRow("one element with comma") << QStringList{QStringLiteral("a, b")};
    QTest::newRow("two elements") << QStringList{QStringLiteral("/a"), QStringLiteral("/b")};
}

void TestSettings::listsKeepTheirShapeInTheFile()
{
    QFETCH(QStringList, list);
    // The data tag is appended after the size, e.g. "lists-1.confone element", so each row gets
    // its own file.
    const QString written =
        m_dir.filePath(QStringLiteral("lists-%1.conf").arg(list.size()) + QTest::currentDataTag());
    {
        Settings store(written);
        store.setValue(QStringLiteral("orphanedTempDirectories"), list);
        store.setValue(QStringLiteral("text"), QStringLiteral("/just/a/path"));
        QVERIFY(store.synchronize());
    }
    // QSettings keeps what this process wrote in memory; a copy under another
    // name is parsed from the file, as another process would see it.
    const QString copy = written + QStringLiteral(".copy");
    QVERIFY(QFile::copy(written, copy));
    Settings other(copy);
    QCOMPARE(other.stringArrayForKey(QStringLiteral("orphanedTempDirectories")), list);
    // A non-empty list must come back as a list value, not flattened into one string.
    if (!list.isEmpty())
        QVERIFY(other.value(QStringLiteral("orphanedTempDirectories")).canConvert<QVariantList>() &&
                other.value(QStringLiteral("orphanedTempDirectories")).typeId() !=
                    QMetaType::QString);
    // A plain path stored beside the list still reads as a string.
    QCOMPARE(other.stringForKey(QStringLiteral("text")), QStringLiteral("/just/a/path"));
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
