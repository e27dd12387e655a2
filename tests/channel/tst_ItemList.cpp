// Item-list coding and the menu rule records, as both processes see them
// through the shared settings file.
#include "channel/FinderMenuRule.h"
#include "channel/ItemList.h"
#include "channel/SharedKeys.h"
#include "platform/Settings.h"

#include <QTemporaryDir>
#include <QTest>

class tst_ItemList : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void decodeSkipsWhatIsNoFileUrl_data();
    void decodeSkipsWhatIsNoFileUrl();
    void previewPath_data();
    void previewPath();
    void seedDefaultRules_data();
    void seedDefaultRules();
    void recordsReadLeniently_data();
    void recordsReadLeniently();
    void setFlagChangesOneRecordOnly();
};

void tst_ItemList::roundTrip_data()
{
    QTest::addColumn<QStringList>("paths");
    // Rows cover the characters a coding must protect: the "|" separator itself, spaces, non-ASCII
    // letters and URL delimiters such as "%", "#", "?" and "&".
    QTest::newRow("one plain") << QStringList{"/home/u/a.zip"};
    QTest::newRow("several") << QStringList{"/home/u/a.zip", "/home/u/b.7z", "/tmp/c"};
    QTest::newRow("bar in names") << QStringList{"/home/u/a|b.zip", "/home/u/|", "/x/||y"};
    QTest::newRow("spaces") << QStringList{"/home/u/My Files/a b .zip", "/home/u/ lead"};
    QTest::newRow("non-ASCII") << QStringList{QString::fromUtf8("/home/u/Fotos Ü/été.zip"),
                                              QString::fromUtf8("/home/u/日本語.7z")};
    QTest::newRow("URL delimiters") << QStringList{
        "/home/u/100%.zip", "/home/u/#1?.tar", "/home/u/a;b=c&d+e@f.gz", "/home/u/{x}[y]^`\\.rar"};
}

void tst_ItemList::roundTrip()
{
    QFETCH(QStringList, paths);
    const QString coded = ItemList::encodePaths(paths);
    // "|" occurs only as the separator, never at either end.
    QCOMPARE(coded.count(QLatin1Char('|')), paths.size() - 1);
    QVERIFY(!coded.startsWith(QLatin1Char('|')) && !coded.endsWith(QLatin1Char('|')));
    // Every coded character lies from 0x21 to 0x7e, so spaces and non-ASCII letters must appear
    // percent-encoded.
    for (const QChar c : coded) {
        QVERIFY2(c.unicode() > 0x20 && c.unicode() < 0x7f, qPrintable(coded));
    }
    const QStringList elements = coded.split(QLatin1Char('|'));
    for (int i = 0; i < paths.size(); ++i)
        QVERIFY2(elements.at(i).startsWith(QLatin1String("file:///")), qPrintable(elements.at(i)));
    QCOMPARE(ItemList::decode(coded), paths);
}

void tst_ItemList::decodeSkipsWhatIsNoFileUrl_data()
{
    QTest::addColumn<QString>("coded");
    QTest::addColumn<QStringList>("paths");
    // Elements that are not absolute file URLs are dropped and the rest keep their order: "%zz" is
    // no valid escape, the leading and trailing bars give empty elements, and "file:phose/x" has
    // no absolute path.
    QTest::newRow("empty") << QString() << QStringList{};
    QTest::newRow("web URL") << "https://example.org/a.zip" << QStringList{};
    QTest::newRow("mixed") << "https://example.org/a.zip|file:///tmp/b%20c.zip|mailto:x@y"
                           << QStringList{"/tmp/b c.zip"};
    QTest::newRow("broken escape") << "file:///tmp/%zz|file:///tmp/ok" << QStringList{"/tmp/ok"};
    QTest::newRow("empty elements") << "|file:///tmp/ok|" << QStringList{"/tmp/ok"};
    QTest::newRow("relative file URL") << "htty|file:phose/x|file:///tmp/ok"
                                       << QStringList{"/tmp/ok"};
}

void tst_ItemList::decodeSkipsWhatIsNoFileUrl()
{
    QFETCH(QString, coded);
    QFETCH(QStringList, paths);
    QCOMPARE(ItemList::decode(coded), paths);
}

void tst_ItemList::previewPath_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("path");
    // A file URL is decoded, "%20" to a space and "%7C" to "|", while a plain path is returned as
    // is, even with "%20", "#" and "?" in it.
    QTest::newRow("file URL") << "file:///tmp/My%20Zip%7C1.zip"
                              << "/tmp/My Zip|1.zip";
    QTest::newRow("plain path") << "/tmp/My Zip.zip"
                                << "/tmp/My Zip.zip";
    QTest::newRow("plain path with URL characters") << "/tmp/a#b?c%20.zip"
                                                    << "/tmp/a#b?c%20.zip";
}

void tst_ItemList::previewPath()
{
    QFETCH(QString, value);
    QFETCH(QString, path);
    QCOMPARE(ItemList::previewPath(value), path);
}

void tst_ItemList::seedDefaultRules_data()
{
    // Only a missing key leads to a write; an empty list and a list with every rule switched off
    // count as present and are kept.
    QTest::addColumn<QVariant>("stored"); // invalid: key missing
    QTest::addColumn<bool>("written");
    QVariantList allOff;
    for (const QString &name : FinderMenuRule::actionNames())
        allOff.append(QVariantMap{{"ActionName", name}, {"Enable", 0}, {"MainMenu", 0}});
    QTest::newRow("missing") << QVariant() << true;
    QTest::newRow("empty list") << QVariant(QVariantList{}) << false;
    QTest::newRow("all disabled") << QVariant(allOff) << false;
}

void tst_ItemList::seedDefaultRules()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, written);
    QTemporaryDir dir;
    const QString file = dir.filePath("shared.conf");
    QList<FinderMenuRule> before;
    {
        SharedSettings earlier(file);
        if (stored.isValid()) {
            earlier.setValue(SharedKeys::rulesOfFinderSync, stored);
            // Set together with the rules so the kept branch can check that the icon flag stays
            // off.
            earlier.setValue(SharedKeys::enableIconForFinderSync, 0);
            earlier.synchronize();
            before = FinderMenuRule::readRules(earlier);
        }
    }
    // Two starts in a row, each a fresh store on the same file.
    for (int start = 0; start < 2; ++start) {
        SharedSettings shared(file);
        QCOMPARE(FinderMenuRule::seedDefaultRulesIfMissing(shared), written && start == 0);
    }
    SharedSettings reader(file);
    const QList<FinderMenuRule> rules = FinderMenuRule::readRules(reader);
    if (written) {
        // Six default rules in the order of actionNames, all enabled and in the main menu; the
        // name at index 3 is compared with its trailing space.
        QCOMPARE(rules.size(), 6);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(rules.at(i).ActionName, FinderMenuRule::actionNames().at(i));
            QVERIFY(rules.at(i).Enable && rules.at(i).MainMenu);
        }
        QCOMPARE(rules.at(3).ActionName, QStringLiteral("Fast archive to "));
        QCOMPARE(reader.integerForKey(SharedKeys::enableIconForFinderSync), 1);
        // Stored as integers, as the other process reads them.
        const QVariantMap record =
            reader.arrayForKey(SharedKeys::rulesOfFinderSync).first().toMap();
        // QVariantMap keys come back sorted, so this also checks there is no fourth key; Enable is
        // stored as an int, not a bool.
        QCOMPARE(record.keys(), (QStringList{"ActionName", "Enable", "MainMenu"}));
        QCOMPARE(record.value("Enable").typeId(), QMetaType::Int);
    } else {
        QCOMPARE(rules, before);
        QVERIFY(reader.hasStoredValue(SharedKeys::rulesOfFinderSync));
        QCOMPARE(reader.boolForKey(SharedKeys::enableIconForFinderSync), false);
    }
    // Only the owner may read and write the file; ReadUser and WriteUser are accepted too, since
    // Qt may also report them for a file the user owns.
    QVERIFY(QFile::permissions(file) == (QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
            QFile::permissions(file) == (QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ReadUser | QFileDevice::WriteUser));
}

void tst_ItemList::recordsReadLeniently_data()
{
    QTest::addColumn<QVariant>("record");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("enable");
    QTest::addColumn<bool>("mainMenu");
    QTest::newRow("complete") << QVariant(QVariantMap{
                                     {"ActionName", "Preview"}, {"Enable", 1}, {"MainMenu", 1}})
                              << "Preview" << true << true;
    // A missing Enable or MainMenu reads as false, text values "1" and "0" convert to true and
    // false, and a value that is no map gives an empty name with both flags false.
    QTest::newRow("no Enable") << QVariant(QVariantMap{{"ActionName", "Preview"}, {"MainMenu", 1}})
                               << "Preview" << false << true;
    QTest::newRow("no MainMenu") << QVariant(QVariantMap{{"ActionName", "Preview"}, {"Enable", 1}})
                                 << "Preview" << true << false;
    QTest::newRow("texts") << QVariant(QVariantMap{
                                  {"ActionName", "Preview"}, {"Enable", "1"}, {"MainMenu", "0"}})
                           << "Preview" << true << false;
    QTest::newRow("not a record") << QVariant(QStringLiteral("Preview")) << QString() << false
                                  << false;
}

void tst_ItemList::recordsReadLeniently()
{
    QFETCH(QVariant, record);
    QFETCH(QString, name);
    QFETCH(bool, enable);
    QFETCH(bool, mainMenu);
    const FinderMenuRule rule = FinderMenuRule::fromRecord(record);
    QCOMPARE(rule.ActionName, name);
    QCOMPARE(rule.Enable, enable);
    QCOMPARE(rule.MainMenu, mainMenu);
}

void tst_ItemList::setFlagChangesOneRecordOnly()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("shared.conf");
    SharedSettings shared(file);
    QVERIFY(FinderMenuRule::seedDefaultRulesIfMissing(shared));
    // Index 2 exists among the six rules; index 6 is past the end and "ActionName" is no flag, so
    // both calls return false.
    QVERIFY(FinderMenuRule::setFlag(shared, 2, "Enable", false));
    QVERIFY(!FinderMenuRule::setFlag(shared, 6, "Enable", false));
    QVERIFY(!FinderMenuRule::setFlag(shared, 0, "ActionName", false));
    // A fresh store on the file sees the change, so setFlag wrote it through; only rule 2 differs
    // from the defaults.
    SharedSettings reader(file);
    QList<FinderMenuRule> expected = FinderMenuRule::defaultRules();
    expected[2].Enable = false;
    QCOMPARE(FinderMenuRule::readRules(reader), expected);
    // The cleared flag is stored as the integer 0, not as false.
    QCOMPARE(reader.arrayForKey(SharedKeys::rulesOfFinderSync).at(2).toMap().value("Enable"),
             QVariant(0));
}

QTEST_GUILESS_MAIN(tst_ItemList)
#include "tst_ItemList.moc"
