// The menu core on real files and the commands its items send.
#include "FinderSync.h"
#include "VexnaConfig.h"
#include "channel/FinderMenuRule.h"
#include "channel/ItemList.h"
#include "channel/SharedKeys.h"
#include "platform/DistributedNotificationCenter.h"
#include "platform/Settings.h"
#include "support/PrivateBus.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Registers FinderMenu with the meta-type system so it can be stored in a QVariant.
Q_DECLARE_METATYPE(FinderMenu)

namespace
{

// How writeRules edits the default rule list; missing writes nothing at all.
enum class Rules { defaults, someInSubmenu, allInSubmenu, allDisabled, missing, previewDisabled };

// "T:" top-level item, "P:" the submenu's parent, "S:" an item of the submenu.
QStringList describe(const FinderMenu &menu)
{
    QStringList out;
    for (const FinderMenuItem &item : menu) {
        // An item with no action is taken to be the submenu's parent.
        const QString kind = item.inSubmenu ? "S:" : (item.action.isEmpty() ? "P:" : "T:");
        out << kind + item.title;
    }
    return out;
}

// Titles for a selection of archives, in menu order.
const QStringList kDecompress = {"T:Decompress to the current folder",
                                 "T:Decompress to a separate folder"};

QStringList compressItems(const QString &archive)
{
    // Compress item titles, which embed the expected archive name in quotes.
    return {"T:Fast archive to \"" + archive + "\"", "T:Compressed to \"" + archive + "\"",
            "T:Custom Compression"};
}

} // namespace

class tst_FinderSync : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void menu_data();
    void menu();
    void iconFlag_data();
    void iconFlag();
    void volumeItself();
    void otherMenuKindsAndRemoteItems();
    void uniqueName();
    void actions_data();
    void actions();

private:
    void writeRules(Settings &shared, Rules rules);
    std::unique_ptr<FinderSync> makeFinderSync(Settings &shared, const QStringList &volumes = {});

    // Private bus started once in initTestCase; the notification center on it is shared by every
    // FinderSync the tests make.
    PrivateBus m_bus;
    std::unique_ptr<DistributedNotificationCenter> m_center;
};

void tst_FinderSync::initTestCase()
{
    QVERIFY(m_bus.start());
    m_center = std::make_unique<DistributedNotificationCenter>(m_bus.connection());
}

void tst_FinderSync::writeRules(Settings &shared, Rules rules)
{
    // Leaves the settings untouched, to show the menu when no rules have been stored.
    if (rules == Rules::missing)
        return;
    QList<FinderMenuRule> list = FinderMenuRule::defaultRules();
    for (int i = 0; i < list.size(); ++i) {
        switch (rules) {
        case Rules::someInSubmenu:
            // Preview and "Compressed to " go into the submenu.
            list[i].MainMenu = !(i == 2 || i == 4);
            break;
        case Rules::allInSubmenu:
            list[i].MainMenu = false;
            break;
        case Rules::allDisabled:
            list[i].Enable = false;
            break;
        case Rules::previewDisabled:
            // Only the rule at index 2, Preview, is disabled.
            list[i].Enable = i != 2;
            break;
        default:
            break;
        }
    }
    FinderMenuRule::writeRules(shared, list);
    // Icons are on by default; iconFlag overrides this after the call.
    shared.setValue(SharedKeys::enableIconForFinderSync, 1);
    // Flushed so that the FinderSync reading the same file sees the rules.
    shared.synchronize();
}

std::unique_ptr<FinderSync> tst_FinderSync::makeFinderSync(Settings &shared,
                                                           const QStringList &volumes)
{
    // The lambda answers the volume list with the given paths, so a test can make a folder count
    // as a volume.
    return std::make_unique<FinderSync>(
        VEXNA_EXTENSION_ID, shared, *m_center, [volumes] { return volumes; }, "/nonexistent/vexna");
}

void tst_FinderSync::menu_data()
{
    QTest::addColumn<QStringList>("files"); // made in a fresh folder; "/" at the end: a folder
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<int>("rules");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("archive"); // expected directCompressionFile, relative

    const int defaults = int(Rules::defaults);
    // A single selection names the archive after the item plus .zip, even when the item is already
    // a zip.
    QTest::newRow("one zip") << QStringList{"a.zip"} << QStringList{"a.zip"} << defaults
                             << kDecompress + QStringList{"T:Preview \"a.zip\""} << "a.zip.zip";
    QTest::newRow("one tar.gz") << QStringList{"a.tar.gz"} << QStringList{"a.tar.gz"} << defaults
                                << kDecompress + QStringList{"T:Preview \"a.tar.gz\""}
                                << "a.tar.gz.zip";
    // Upper-case ZIP still gets the decompress items but no Preview.
    QTest::newRow("upper-case ZIP")
        << QStringList{"A.ZIP"} << QStringList{"A.ZIP"} << defaults << kDecompress << "A.ZIP.zip";
    QTest::newRow("bz2 has no preview") << QStringList{"a.tar.bz2"} << QStringList{"a.tar.bz2"}
                                        << defaults << kDecompress << "a.tar.bz2.zip";
    QTest::newRow("docx") << QStringList{"report.docx"} << QStringList{"report.docx"} << defaults
                          << compressItems("report.docx.zip") << "report.docx.zip";
    QTest::newRow("dmg") << QStringList{"disk.dmg"} << QStringList{"disk.dmg"} << defaults
                         << compressItems("disk.dmg.zip") << "disk.dmg.zip";
    QTest::newRow("text file") << QStringList{"notes.txt"} << QStringList{"notes.txt"} << defaults
                               << compressItems("notes.txt.zip") << "notes.txt.zip";
    // A folder named like an archive gets only the compress items.
    QTest::newRow("folder named x.zip") << QStringList{"x.zip/"} << QStringList{"x.zip"} << defaults
                                        << compressItems("x.zip.zip") << "x.zip.zip";
    // Several selected items share the default name Archive.zip; a selection mixing an archive and
    // a text file drops the decompress items.
    QTest::newRow("two archives") << QStringList{"a.zip", "b.7z"} << QStringList{"a.zip", "b.7z"}
                                  << defaults << kDecompress + compressItems("Archive.zip")
                                  << "Archive.zip";
    QTest::newRow("archive and text")
        << QStringList{"a.zip", "b.txt"} << QStringList{"a.zip", "b.txt"} << defaults
        << compressItems("Archive.zip") << "Archive.zip";
    // The name counts up past existing files: Archive.zip is taken, so Archive 2.zip is used.
    QTest::newRow("several, Archive.zip taken")
        << QStringList{"a.txt", "b.txt", "Archive.zip"} << QStringList{"a.txt", "b.txt"} << defaults
        << compressItems("Archive 2.zip") << "Archive 2.zip";
    // Photos.zip and Photos 2.zip both exist, so the next free name is Photos 3.zip.
    QTest::newRow("Photos beside Photos.zip and Photos 2.zip")
        << QStringList{"Photos/", "Photos.zip", "Photos 2.zip"} << QStringList{"Photos"} << defaults
        << compressItems("Photos 3.zip") << "Photos 3.zip";
    QTest::newRow("colon in a name") << QStringList{"a:b"} << QStringList{"a:b"} << defaults
                                     << compressItems("a:b.zip") << "a:b.zip";
    // Preview moves under the parent item, which comes after the top-level items.
    QTest::newRow("some in the submenu")
        << QStringList{"a.zip"} << QStringList{"a.zip"} << int(Rules::someInSubmenu)
        << kDecompress + QStringList{"P:Vexna", "S:Preview \"a.zip\""} << "a.zip.zip";
    QTest::newRow("compress items in the submenu")
        << QStringList{"a.txt"} << QStringList{"a.txt"} << int(Rules::someInSubmenu)
        << QStringList{"T:Fast archive to \"a.txt.zip\"", "T:Custom Compression", "P:Vexna",
                       "S:Compressed to \"a.txt.zip\""}
        << "a.txt.zip";
    QTest::newRow("all in the submenu")
        << QStringList{"a.txt"} << QStringList{"a.txt"} << int(Rules::allInSubmenu)
        << QStringList{"P:Vexna", "S:Fast archive to \"a.txt.zip\"",
                       "S:Compressed to \"a.txt.zip\"", "S:Custom Compression"}
        << "a.txt.zip";
    // Disabled rules give an empty menu, but the archive name is still stored.
    QTest::newRow("all disabled") << QStringList{"a.zip"} << QStringList{"a.zip"}
                                  << int(Rules::allDisabled) << QStringList{} << "a.zip.zip";
    QTest::newRow("preview disabled") << QStringList{"a.zip"} << QStringList{"a.zip"}
                                      << int(Rules::previewDisabled) << kDecompress << "a.zip.zip";
    // With no stored rules the menu is empty too, and the archive name is still worked out.
    QTest::newRow("no rules yet") << QStringList{"a.zip", "b.zip"} << QStringList{"a.zip", "b.zip"}
                                  << int(Rules::missing) << QStringList{} << "Archive.zip";
}

void tst_FinderSync::menu()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, selected);
    QFETCH(int, rules);
    QFETCH(QStringList, expected);
    QFETCH(QString, archive);

    QTemporaryDir dir;
    for (const QString &name : files) {
        if (name.endsWith('/')) {
            // A trailing slash marks a folder; chopped(1) drops it for mkdir.
            QVERIFY(QDir(dir.path()).mkdir(name.chopped(1)));
        } else {
            QFile f(dir.filePath(name));
            // Opening for writing creates an empty file.
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }
    SharedSettings shared(dir.filePath(".shared.conf"));
    writeRules(shared, Rules(rules));
    auto finderSync = makeFinderSync(shared);
    QList<QUrl> urls;
    for (const QString &name : selected)
        urls << QUrl::fromLocalFile(dir.filePath(name));

    // Building the menu also writes the chosen archive path to the shared settings.
    const FinderMenu menu =
        finderSync->menuForMenuKind(FinderSync::MenuKind::contextualMenuForItems, urls);
    QCOMPARE(describe(menu), expected);
    // Read back through a second settings object to check that the value reached the file.
    SharedSettings other(shared.fileName());
    QCOMPARE(other.stringForKey(SharedKeys::directCompressionFile), dir.filePath(archive));
    for (const FinderMenuItem &item : menu) {
        // With the flag at 1 every item carries an icon name, and each action names a method that
        // FinderSync can perform.
        QCOMPARE(item.iconName.isEmpty(), false);
        if (!item.action.isEmpty())
            QVERIFY(FinderSync::actionMethods().contains(item.action));
    }
}

void tst_FinderSync::iconFlag_data()
{
    QTest::addColumn<QVariant>("flag");
    QTest::addColumn<bool>("icons");
    QTest::newRow("on") << QVariant(1) << true;
    QTest::newRow("off") << QVariant(0) << false;
    QTest::newRow("missing") << QVariant() << false;
}

void tst_FinderSync::iconFlag()
{
    QFETCH(QVariant, flag);
    QFETCH(bool, icons);
    QTemporaryDir dir;
    // The open result is ignored; the file only needs to exist.
    QFile(dir.filePath("a.zip")).open(QIODevice::WriteOnly);
    SharedSettings shared(dir.filePath(".shared.conf"));
    writeRules(shared, Rules::someInSubmenu);
    if (flag.isValid())
        shared.setValue(SharedKeys::enableIconForFinderSync, flag);
    else
        shared.removeObjectForKey(SharedKeys::enableIconForFinderSync);
    shared.synchronize();
    auto finderSync = makeFinderSync(shared);
    const FinderMenu menu = finderSync->menuForMenuKind(
        FinderSync::MenuKind::contextualMenuForItems, {QUrl::fromLocalFile(dir.filePath("a.zip"))});
    QCOMPARE(menu.size(), 4); // two items, the parent, Preview in the submenu
    for (const FinderMenuItem &item : menu)
        QCOMPARE(item.iconName, icons ? QStringLiteral(VEXNA_BUNDLE_ID) : QString());
}

void tst_FinderSync::volumeItself()
{
    QTemporaryDir dir;
    const QString volume = dir.filePath("USB STICK");
    QVERIFY(QDir().mkpath(volume));
    SharedSettings shared(dir.filePath(".shared.conf"));
    writeRules(shared, Rules::defaults);
    // An earlier archive path, to check that selecting the volume leaves it alone.
    shared.setValue(SharedKeys::directCompressionFile, "/earlier/Archive.zip");
    shared.synchronize();
    auto finderSync = makeFinderSync(shared, {volume});
    // Selecting a volume itself gives no menu.
    QCOMPARE(finderSync->menuForMenuKind(FinderSync::MenuKind::contextualMenuForItems,
                                         {QUrl::fromLocalFile(volume)}),
             FinderMenu{});
    SharedSettings other(shared.fileName());
    QCOMPARE(other.stringForKey(SharedKeys::directCompressionFile), "/earlier/Archive.zip");
    // Items inside the volume are served as usual.
    QFile(volume + "/a.txt").open(QIODevice::WriteOnly);
    // A text file inside the volume gets its three compress items.
    QCOMPARE(finderSync
                 ->menuForMenuKind(FinderSync::MenuKind::contextualMenuForItems,
                                   {QUrl::fromLocalFile(volume + "/a.txt")})
                 .size(),
             3);
}

void tst_FinderSync::otherMenuKindsAndRemoteItems()
{
    QTemporaryDir dir;
    QFile(dir.filePath("a.zip")).open(QIODevice::WriteOnly);
    SharedSettings shared(dir.filePath(".shared.conf"));
    writeRules(shared, Rules::defaults);
    auto finderSync = makeFinderSync(shared);
    const QUrl local = QUrl::fromLocalFile(dir.filePath("a.zip"));
    // Only the menu for selected items is served. Container menus, empty selections and selections
    // with any non-local URL give nothing, and none of them stores an archive name.
    QVERIFY(finderSync->menuForMenuKind(FinderSync::MenuKind::contextualMenuForContainer, {local})
                .isEmpty());
    QVERIFY(
        finderSync->menuForMenuKind(FinderSync::MenuKind::contextualMenuForItems, {}).isEmpty());
    QVERIFY(finderSync
                ->menuForMenuKind(FinderSync::MenuKind::contextualMenuForItems,
                                  {local, QUrl("sftp://host/a.zip")})
                .isEmpty());
    QVERIFY(!shared.hasStoredValue(SharedKeys::directCompressionFile));
    // The served folders: the entries of "/" at least.
    QVERIFY(finderSync->directories().contains(QUrl::fromLocalFile("/tmp")));
    // The root itself is not among them.
    QVERIFY(!finderSync->directories().contains(QUrl::fromLocalFile("/")));
}

void tst_FinderSync::uniqueName()
{
    QTemporaryDir dir;
    const QString q = dir.filePath("a.b.zip");
    // A free name comes back unchanged.
    QCOMPARE(FinderSync::getNewNameIfExisted(q), q);
    QFile(q).open(QIODevice::WriteOnly);
    // The number goes before the last extension only: a.b.zip becomes a.b 2.zip.
    QCOMPARE(FinderSync::getNewNameIfExisted(q), dir.filePath("a.b 2.zip"));
    // A dangling link is something that exists.
    QVERIFY(QFile::link(dir.filePath("nowhere"), dir.filePath("a.b 2.zip")));
    // A folder also holds a name, so with 2 taken by a link and 3 by a folder the answer is 4.
    QDir().mkdir(dir.filePath("a.b 3.zip"));
    QCOMPARE(FinderSync::getNewNameIfExisted(q), dir.filePath("a.b 4.zip"));
}

void tst_FinderSync::actions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("dataKey");
    QTest::addColumn<QString>("flagKey");
    QTest::addColumn<QVariant>("flag");
    QTest::addColumn<bool>("keepsArchive"); // directCompressionFile stays
    // Each action writes the selection under its data key; the compress and decompress actions
    // also write a mode flag.
    QTest::newRow("fast") << "copyCompressToZip" << SharedKeys::zip << SharedKeys::copyCompression
                          << QVariant(true) << true;
    QTest::newRow("compressed") << "directCompressToZip" << SharedKeys::zip
                                << SharedKeys::copyCompression << QVariant(false) << true;
    // Custom compression removes the stored archive name; every other action keeps it.
    QTest::newRow("custom") << "customCompress" << SharedKeys::zip << SharedKeys::copyCompression
                            << QVariant(false) << false;
    QTest::newRow("current folder")
        << "decompressToCurrentFolder" << SharedKeys::unzip
        << SharedKeys::decompressToSeparateFolder << QVariant(false) << true;
    QTest::newRow("separate folder")
        << "decompressToSeparateFolder" << SharedKeys::unzip
        << SharedKeys::decompressToSeparateFolder << QVariant(true) << true;
    QTest::newRow("preview") << "previewSelectedFile" << SharedKeys::preview << QString()
                             << QVariant() << true;
}

void tst_FinderSync::actions()
{
    QFETCH(QString, action);
    QFETCH(QString, dataKey);
    QFETCH(QString, flagKey);
    QFETCH(QVariant, flag);
    QFETCH(bool, keepsArchive);

    QTemporaryDir dir;
    // Names with a bar and a space check that the ItemList encoding brings them back intact.
    const QStringList paths = {dir.filePath("x|y.zip"), dir.filePath("b c.zip")};
    SharedSettings shared(dir.filePath(".shared.conf"));
    writeRules(shared, Rules::defaults);
    shared.setValue(SharedKeys::directCompressionFile, dir.filePath("Archive.zip"));
    // The opposite of what the action writes, to see it written.
    if (flag.isValid())
        shared.setValue(flagKey, flag.toBool() ? 0 : 1);
    shared.synchronize();
    auto finderSync = makeFinderSync(shared);
    // dataKeyRemoved is emitted when the channel clears the data key again, which happens after
    // performAction returns.
    QSignalSpy removed(&finderSync->channel(), &CommandChannel::dataKeyRemoved);
    QList<QUrl> urls;
    for (const QString &p : paths)
        urls << QUrl::fromLocalFile(p);

    QVERIFY(finderSync->performAction(action, urls));
    SharedSettings other(shared.fileName());
    // The stored list decodes back to the paths in selection order.
    QCOMPARE(ItemList::decode(other.stringForKey(dataKey)), paths);
    if (flag.isValid())
        QCOMPARE(other.boolForKey(flagKey), flag.toBool());
    QCOMPARE(other.hasStoredValue(SharedKeys::directCompressionFile), keepsArchive);
    // Waits up to three seconds for the channel to clear the key.
    QVERIFY(removed.wait(3000));
    // Reads the file again before checking that the key is gone.
    other.synchronize();
    QVERIFY(!other.hasStoredValue(dataKey));

    // Unknown action names and non-local URLs are refused.
    QVERIFY(!finderSync->performAction("decompress", urls));
    QVERIFY(!finderSync->performAction("rm", urls));
    QVERIFY(!finderSync->performAction(action, {QUrl("https://example.org/a.zip")}));
}

QTEST_GUILESS_MAIN(tst_FinderSync)
#include "tst_FinderSync.moc"
