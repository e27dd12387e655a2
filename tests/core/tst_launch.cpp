/*
 * Tests the start-up routines in Launch: the map of registered defaults, the seeding of menu rules
 * into a SharedSettings file, and the raise of the open-files limit. Every store is built on a
 * file inside m_dir, and each test picks its own file name so that no test reads another test's
 * data. Some tests close a store at the end of an inner block and then reopen the same path. That
 * stands for a later start of the program reading what an earlier start wrote.
 */
#include "channel/FinderMenuRule.h"
#include "channel/SharedKeys.h"
#include "core/Launch.h"
#include "core/SharedHelpers.h"
#include "platform/Settings.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

class TestLaunch : public QObject
{
    Q_OBJECT
private slots:
    void registeredDefaultsAreTexts_data();
    void registeredDefaultsAreTexts();
    void threadCountComesFromNproc();
    void firstLaunchSeedsSixRules();
    void laterLaunchLeavesRulesAlone_data();
    void laterLaunchLeavesRulesAlone();
    void userValueSurvivesRelaunch();
    void openFilesLimitIsRaisedToHardLimit();

private:
    // One temporary folder for the whole test object. It lives until the object is destroyed, so
    // files persist between test functions unless their names differ.
    QTemporaryDir m_dir;
};

// Each row names a registered key and what integerForKey, boolForKey and stringForKey must read
// back from its registered text.
void TestLaunch::registeredDefaultsAreTexts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<qint64>("asInteger");
    QTest::addColumn<bool>("asBool");
    QTest::addColumn<QString>("text");
    // "80" reads as true, so the bool read treats any nonzero number as true, not only 1.
    QTest::newRow("autoDetectionThreshold")
        << "autoDetectionThreshold" << qint64(80) << true << "80";
    QTest::newRow("filenameEncoding") << "filenameEncoding" << qint64(0) << false << "0";
    QTest::newRow("deleteExtractedArchive")
        << "deleteExtractedArchive" << qint64(0) << false << "0";
    QTest::newRow("openExtractedFolder") << "openExtractedFolder" << qint64(0) << false << "0";
    QTest::newRow("extractionDestination") << "extractionDestination" << qint64(1) << true << "1";
    QTest::newRow("createFolder") << "createFolder" << qint64(1) << true << "1";
    QTest::newRow("folderModifiedDate") << "folderModifiedDate" << qint64(1) << true << "1";
    QTest::newRow("autoSavePassword") << "autoSavePassword" << qint64(1) << true << "1";
    QTest::newRow("changeDateOfFiles") << "changeDateOfFiles" << qint64(0) << false << "0";
    QTest::newRow("modeOfCompression") << "modeOfCompression" << qint64(0) << false << "0";
    QTest::newRow("countThreadOfCPUWhenCompressing")
        << "countThreadOfCPUWhenCompressing" << qint64(6) << true << "6";
    // Text that is not a number reads as integer 0 and false.
    QTest::newRow("extractionDestinationPath")
        << "extractionDestinationPath" << qint64(0) << false << "/home/u/Desktop";
    // A key missing from the map falls back to 0, false and the empty string in all three
    // accessors.
    QTest::newRow("actionWhenDoubleClick is not registered")
        << "actionWhenDoubleClick" << qint64(0) << false << "";
}

void TestLaunch::registeredDefaultsAreTexts()
{
    QFETCH(QString, key);
    QFETCH(qint64, asInteger);
    QFETCH(bool, asBool);
    QFETCH(QString, text);
    Settings store(m_dir.filePath(QStringLiteral("defaults.conf")));
    // The desktop path and the thread-count text are passed in, so the result does not depend on
    // the machine. The "6" passed here is what the countThreadOfCPUWhenCompressing row expects.
    const QVariantMap defaults =
        Launch::registeredDefaults(QStringLiteral("/home/u/Desktop"), QStringLiteral("6"));
    // Twelve keys, matching the twelve registered rows above.
    QCOMPARE(defaults.size(), 12);
    // Every default is stored as text, even numbers and flags. The typed accessors convert it on
    // each read.
    for (const QVariant &v : defaults)
        QCOMPARE(v.typeId(), int(QMetaType::QString));
    // Nothing is ever set in this store, so every read falls through to the registered value.
    store.registerDefaults(defaults);
    QCOMPARE(store.integerForKey(key), asInteger);
    QCOMPARE(store.boolForKey(key), asBool);
    QCOMPARE(store.stringForKey(key), text);
}

void TestLaunch::threadCountComesFromNproc()
{
    Settings store(m_dir.filePath(QStringLiteral("threads.conf")));
    SharedSettings shared(m_dir.filePath(QStringLiteral("threads-shared.conf")));
    // prepare registers defaults from the real machine, unlike the fixed arguments in the previous
    // test.
    Launch::prepare(store, shared);
    const QVariant registered =
        store.registeredDefaults().value(QStringLiteral("countThreadOfCPUWhenCompressing"));
    QCOMPARE(registered.typeId(), int(QMetaType::QString));
    // Runs nproc again here, so the registered value must equal that command's trimmed output.
    QCOMPARE(registered.toString(), runShellCommand(QStringLiteral("nproc")));
    QVERIFY(store.integerForKey(QStringLiteral("countThreadOfCPUWhenCompressing")) >= 1);
    // A failed command registers the empty text, which reads as 0.
    const QVariantMap failed = Launch::registeredDefaults(QStringLiteral("/d"), QString());
    QCOMPARE(failed.value(QStringLiteral("countThreadOfCPUWhenCompressing")),
             QVariant(QStringLiteral("")));
}

// On a fresh file, seeding writes six enabled rules in a fixed order and turns the icon flag on.
void TestLaunch::firstLaunchSeedsSixRules()
{
    SharedSettings shared(m_dir.filePath(QStringLiteral("first/shared.conf")));
    QVERIFY(Launch::seedFinderMenuRules(shared));

    // What another process (the extension) reads back from the file.
    SharedSettings reader(shared.fileName());
    const QVariantList records = reader.arrayForKey(SharedKeys::rulesOfFinderSync);
    // Names are compared exactly, so the trailing blanks in two of them must survive the write and
    // the read.
    const QStringList names{QStringLiteral("Decompress to the current folder"),
                            QStringLiteral("Decompress to a separate folder"),
                            QStringLiteral("Preview"),
                            QStringLiteral("Fast archive to "),
                            QStringLiteral("Compressed to "),
                            QStringLiteral("Custom Compression")};
    QCOMPARE(records.size(), 6);
    for (int i = 0; i < 6; ++i) {
        const QVariantMap record = records.at(i).toMap();
        // QVariantMap keys come back sorted, so this checks for exactly these three keys and no
        // others, whatever order they were written in.
        QCOMPARE(record.keys(), (QStringList{QStringLiteral("ActionName"), QStringLiteral("Enable"),
                                             QStringLiteral("MainMenu")}));
        QCOMPARE(record.value(QStringLiteral("ActionName")).toString(), names.at(i));
        // toInt accepts both a stored integer and the text "1".
        QCOMPARE(record.value(QStringLiteral("Enable")).toInt(), 1);
        QCOMPARE(record.value(QStringLiteral("MainMenu")).toInt(), 1);
    }
    QVERIFY(reader.boolForKey(SharedKeys::enableIconForFinderSync));
}

// Each row names a change made after the first seeding. The second seeding must keep that change
// as it is.
void TestLaunch::laterLaunchLeavesRulesAlone_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("unchanged") << "none";
    QTest::newRow("every rule disabled") << "disabled";
    QTest::newRow("list emptied") << "emptied";
    QTest::newRow("icon flag off") << "icon";
}

void TestLaunch::laterLaunchLeavesRulesAlone()
{
    QFETCH(QString, change);
    const QString path = m_dir.filePath(QStringLiteral("later-%1/shared.conf").arg(change));
    {
        SharedSettings shared(path);
        QVERIFY(Launch::seedFinderMenuRules(shared));
        QVariantList records = shared.arrayForKey(SharedKeys::rulesOfFinderSync);
        if (change == QLatin1String("disabled")) {
            for (QVariant &r : records) {
                QVariantMap m = r.toMap();
                m[QStringLiteral("Enable")] = 0;
                r = m;
            }
            shared.setValue(SharedKeys::rulesOfFinderSync, records);
        } else if (change == QLatin1String("emptied")) {
            shared.setValue(SharedKeys::rulesOfFinderSync, QVariantList{});
        } else if (change == QLatin1String("icon")) {
            shared.setValue(SharedKeys::enableIconForFinderSync, 0);
        }
        // Writes the change to the file before the block ends, so the snapshot below reads the
        // changed values.
        shared.synchronize();
    }
    SharedSettings before(path);
    const QVariant rulesBefore = before.value(SharedKeys::rulesOfFinderSync);
    const QVariant iconBefore = before.value(SharedKeys::enableIconForFinderSync);

    // The second start, as a new process would open the domain.
    SharedSettings second(path);
    // Returns false because the rules key already exists, even when it holds an empty list.
    QVERIFY(!Launch::seedFinderMenuRules(second));
    SharedSettings after(path);
    QCOMPARE(after.value(SharedKeys::rulesOfFinderSync), rulesBefore);
    QCOMPARE(after.value(SharedKeys::enableIconForFinderSync), iconBefore);
    // An emptied list counts as the user's choice. It is not treated as missing, so it is not
    // seeded again.
    if (change == QLatin1String("emptied"))
        QVERIFY(after.arrayForKey(SharedKeys::rulesOfFinderSync).isEmpty());
}

void TestLaunch::userValueSurvivesRelaunch()
{
    const QString standardPath = m_dir.filePath(QStringLiteral("relaunch.conf"));
    const QString sharedPath = m_dir.filePath(QStringLiteral("relaunch-shared.conf"));
    {
        Settings standard(standardPath);
        SharedSettings shared(sharedPath);
        Launch::prepare(standard, shared);
        // On the first start, createFolder reads the registered text "1".
        QCOMPARE(standard.integerForKey(QStringLiteral("createFolder")), 1);
        standard.setValue(QStringLiteral("createFolder"), 3);
        standard.synchronize();
    }
    Settings standard(standardPath);
    SharedSettings shared(sharedPath);
    Launch::prepare(standard, shared);
    // The second prepare leaves the stored 3 in place, so defaults never overwrite stored values.
    QCOMPARE(standard.integerForKey(QStringLiteral("createFolder")), 3);
    // Once the stored value is removed, the read falls back to "1". That shows the second start
    // registered defaults again instead of writing them as values.
    standard.removeObjectForKey(QStringLiteral("createFolder"));
    QCOMPARE(standard.stringForKey(QStringLiteral("createFolder")), QStringLiteral("1"));
}

void TestLaunch::openFilesLimitIsRaisedToHardLimit()
{
    rlimit limit;
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &limit), 0);
    // The soft limit is lowered to 64 only when the hard limit is higher, so the raise has work to
    // do. Lowering the soft limit needs no privilege.
    if (limit.rlim_max > 64) {
        rlimit lowered = limit;
        lowered.rlim_cur = 64;
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &lowered), 0);
    }
    QVERIFY(Launch::raiseOpenFilesLimit());
    rlimit after;
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &after), 0);
    // Example: soft 1024 and hard 4096 are lowered to 64, then raised to 4096.
    QCOMPARE(after.rlim_cur, limit.rlim_max);
    QCOMPARE(after.rlim_max, limit.rlim_max);
}

// No QApplication is needed, because nothing here creates widgets.
QTEST_GUILESS_MAIN(TestLaunch)
#include "tst_launch.moc"
