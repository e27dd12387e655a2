/*
 * Table-driven tests for free helper functions. They cover unique path naming and item removal,
 * size and time text, text scans, shell command output, folder permission checks, icon lookup,
 * hidden-name matching, a password memory keyed by archive path and folder, and the authorization
 * message. Rows that need files build them with touch() in a fresh QTemporaryDir, so rows never
 * see each other's files. The icon tests write a small icon theme and make it current, so the
 * returned icon names do not depend on the machine.
 */
#include "core/ArchivePasswordMemory.h"
#include "core/AuthorizationMessage.h"
#include "core/SharedHelpers.h"
#include "core/SystemHiddenNames.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

class TestSharedHelpers : public QObject
{
    Q_OBJECT
private slots:
    void uniqueFilePath_data();
    void uniqueFilePath();
    void formattedFileSize_data();
    void formattedFileSize();
    void sizeDisplayDictionary_data();
    void sizeDisplayDictionary();
    void remainingTimeText_data();
    void remainingTimeText();
    void textHelpers_data();
    void textHelpers();
    void runShellCommand_data();
    void runShellCommand();
    void removeItemIfExists_data();
    void removeItemIfExists();
    void ownerOrWritable_data();
    void ownerOrWritable();
    void iconForFolder_data();
    void iconForFolder();
    void iconForApplicationNamed_data();
    void iconForApplicationNamed();
    void systemHiddenNames_data();
    void systemHiddenNames();
    void archivePasswordMemory_data();
    void archivePasswordMemory();
    void authorizationMessage();

private:
    // A path ending in "/" becomes a folder, with parents, through mkpath. Any other path becomes
    // an empty file, and its parent must already exist. A failing QVERIFY returns only from this
    // helper, but the failure is still recorded for the calling test.
    void touch(const QString &path);
    QTemporaryDir m_dir;
};

void TestSharedHelpers::touch(const QString &path)
{
    if (path.endsWith(QLatin1Char('/'))) {
        QVERIFY(QDir().mkpath(path));
        return;
    }
    QFile f(path);
    // Opening for writing creates the empty file, which is closed when f leaves scope.
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// The number goes before the last extension, counting up from 2 to the lowest free value.
void TestSharedHelpers::uniqueFilePath_data()
{
    QTest::addColumn<QStringList>("existing"); // relative; a trailing "/" makes a folder
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    QTest::newRow("free path is kept") << QStringList{} << "Report.zip"
                                       << "Report.zip";
    QTest::newRow("taken file") << QStringList{"Report.zip"} << "Report.zip"
                                << "Report 2.zip";
    QTest::newRow("first two taken") << QStringList{"Report.zip", "Report 2.zip"} << "Report.zip"
                                     << "Report 3.zip";
    // Report.zip and Report 3.zip exist, so 2 is still free and is picked.
    QTest::newRow("gap is reused") << QStringList{"Report.zip", "Report 3.zip"} << "Report.zip"
                                   << "Report 2.zip";
    QTest::newRow("folder has no trailing dot") << QStringList{"Folder/"} << "Folder"
                                                << "Folder 2";
    // Only ".gz" counts as the extension, so the number lands between "a.tar" and ".gz".
    QTest::newRow("only last extension") << QStringList{"a.tar.gz"} << "a.tar.gz"
                                         << "a.tar 2.gz";
    // A leading dot does not start an extension, so the whole name is the stem.
    QTest::newRow("hidden name is no extension") << QStringList{".hidden"} << ".hidden"
                                                 << ".hidden 2";
    QTest::newRow("blank in name") << QStringList{"my file.7z"} << "my file.7z"
                                   << "my file 2.7z";
    QTest::newRow("non-ascii") << QStringList{"архив.zip"} << "архив.zip"
                               << "архив 2.zip";
}

void TestSharedHelpers::uniqueFilePath()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    for (const QString &e : existing)
        touch(dir.filePath(e));
    // The leading :: selects the free function, not this class's slot of the same name. The same
    // holds in the other tests.
    QCOMPARE(::uniqueFilePath(dir.filePath(path)), dir.filePath(expected));
}

// Values up to and including 1000 stay in bytes. Above 1000 the value is divided by 1000 per unit
// step and shown with one decimal, and zero or negative values give "Zero bytes".
void TestSharedHelpers::formattedFileSize_data()
{
    QTest::addColumn<double>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "Zero bytes";
    QTest::newRow("negative") << -5.0 << "Zero bytes";
    QTest::newRow("one byte") << 1.0 << "1 bytes";
    // Whole bytes are formatted as C would with no decimals, so 2.5 shows as 2.
    QTest::newRow("C rounding of halves") << 2.5 << "2 bytes";
    QTest::newRow("1000 is still bytes") << 1000.0 << "1000 bytes";
    QTest::newRow("1001 is KB") << 1001.0 << "1.0 KB";
    // 1000000 bytes is exactly 1000 KB. That is not above 1000, so it stays KB.
    QTest::newRow("1000000 is KB") << 1000000.0 << "1000.0 KB";
    QTest::newRow("1500000 MB") << 1500000.0 << "1.5 MB";
    QTest::newRow("1e9 is MB") << 1e9 << "1000.0 MB";
    // 2.26e9 bytes is 2.26 GB, which rounds to one decimal as 2.3.
    QTest::newRow("2.25e9 GB") << 2.26e9 << "2.3 GB";
}

void TestSharedHelpers::formattedFileSize()
{
    QFETCH(double, bytes);
    QFETCH(QString, text);
    QCOMPARE(::formattedFileSize(bytes), text);
}

// The input is in megabytes. The result holds only DisplaySize and Unit. MB is shown with one
// decimal, GB and TB with two.
void TestSharedHelpers::sizeDisplayDictionary_data()
{
    QTest::addColumn<float>("megabytes");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("unit");
    QTest::newRow("1000 stays MB") << 1000.0f << "1000.0"
                                   << "MB";
    // 0.25 with one decimal rounds half to even, giving "0.2".
    QTest::newRow("small") << 0.25f << "0.2"
                           << "MB";
    QTest::newRow("1500 is GB") << 1500.0f << "1.50"
                                << "GB";
    // 1000000 MB is exactly 1000 GB and stays GB. TB starts only above that.
    QTest::newRow("1000000 is GB") << 1000000.0f << "1000.00"
                                   << "GB";
    QTest::newRow("2500000 is TB") << 2500000.0f << "2.50"
                                   << "TB";
}

void TestSharedHelpers::sizeDisplayDictionary()
{
    QFETCH(float, megabytes);
    QFETCH(QString, display);
    QFETCH(QString, unit);
    const QVariantMap d = ::sizeDisplayDictionary(megabytes);
    QCOMPARE(d.value(QStringLiteral("DisplaySize")).toString(), display);
    QCOMPARE(d.value(QStringLiteral("Unit")).toString(), unit);
    QCOMPARE(d.size(), 2);
}

// Text starts at the largest nonzero unit and repeats every smaller one. Each part ends in a
// space, plural forms are always used, and hours never roll over into days.
void TestSharedHelpers::remainingTimeText_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "0 seconds ";
    QTest::newRow("59") << 59 << "59 seconds ";
    QTest::newRow("60") << 60 << "1 minutes 0 seconds ";
    QTest::newRow("3599") << 3599 << "59 minutes 59 seconds ";
    QTest::newRow("3600") << 3600 << "1 hours 0 minutes 0 seconds ";
    // 3723 = 3600 + 2·60 + 3.
    QTest::newRow("3723") << 3723 << "1 hours 2 minutes 3 seconds ";
    QTest::newRow("90000") << 90000 << "25 hours 0 minutes 0 seconds ";
}

void TestSharedHelpers::remainingTimeText()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(::remainingTimeText(seconds), text);
}

// slashCount counts "/" characters. The Chinese check looks only at code units from U+4E00 to
// U+9FA5 inclusive, so kana and Hangul fall outside it.
void TestSharedHelpers::textHelpers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("slashes");
    QTest::addColumn<bool>("chinese");
    QTest::newRow("empty") << "" << 0 << false;
    QTest::newRow("path") << "/a/b/c.txt" << 3 << false;
    QTest::newRow("chinese name") << "/压缩/文件.zip" << 2 << true;
    QTest::newRow("first of range") << QString(QChar(0x4E00)) << 0 << true;
    QTest::newRow("last of range") << QString(QChar(0x9FA5)) << 0 << true;
    QTest::newRow("past the range") << QString(QChar(0x9FA6)) << 0 << false;
    QTest::newRow("japanese kana") << "ひらがな" << 0 << false;
    QTest::newRow("korean") << "한국어" << 0 << false;
}

void TestSharedHelpers::textHelpers()
{
    QFETCH(QString, text);
    QFETCH(int, slashes);
    QFETCH(bool, chinese);
    QCOMPARE(::slashCount(text), slashes);
    QCOMPARE(::containsChineseCharacters(text), chinese);
}

// Only standard output is kept, trimmed at both ends, with inner newlines left in place and the
// exit status ignored. Output is decoded as UTF-8.
void TestSharedHelpers::runShellCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("isNull");
    QTest::newRow("trimmed") << "printf '  8\\n\\n'"
                             << "8" << false;
    QTest::newRow("inner lines kept") << "printf 'a\\nb\\n'"
                                      << "a\nb" << false;
    QTest::newRow("prints nothing") << "true"
                                    << "" << false;
    QTest::newRow("stderr not captured") << "echo out; echo err >&2"
                                         << "out" << false;
    QTest::newRow("exit status ignored") << "echo 5; exit 3"
                                         << "5" << false;
    QTest::newRow("utf-8") << "printf '\\303\\244'"
                           << "ä" << false;
    // Bytes that are not valid UTF-8 give a null QString rather than partial text.
    QTest::newRow("invalid utf-8 gives no text") << "printf '\\377\\376'"
                                                 << "" << true;
}

void TestSharedHelpers::runShellCommand()
{
    QFETCH(QString, command);
    QFETCH(QString, output);
    QFETCH(bool, isNull);
    const QString result = ::runShellCommand(command);
    // Checked separately because QCOMPARE treats a null and an empty QString as equal, so "prints
    // nothing" and the invalid row would be indistinguishable without this check.
    QCOMPARE(result.isNull(), isNull);
    QCOMPARE(result, output);
}

void TestSharedHelpers::removeItemIfExists_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("file") << "file";
    QTest::newRow("folder with contents") << "folder";
    QTest::newRow("link to folder") << "link";
    QTest::newRow("dangling link") << "dangling";
    QTest::newRow("nothing") << "nothing";
}

void TestSharedHelpers::removeItemIfExists()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString item = dir.filePath(QStringLiteral("item"));
    // In every row a folder with a file inside exists next to the item, to show that removing a
    // link leaves it intact.
    const QString target = dir.filePath(QStringLiteral("target/"));
    touch(target);
    touch(target + QStringLiteral("kept.txt"));
    if (kind == QLatin1String("file"))
        touch(item);
    else if (kind == QLatin1String("folder")) {
        touch(item + QStringLiteral("/sub/"));
        touch(item + QStringLiteral("/sub/x.txt"));
    } else if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(target, item));
    else if (kind == QLatin1String("dangling"))
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), item));

    ::removeItemIfExists(item);
    const QFileInfo info(item);
    // exists() follows links and is false for a dangling link, so isSymLink is checked too, to
    // prove the link itself is gone.
    QVERIFY(!info.exists() && !info.isSymLink());
    // Removing a link never touches what it points to.
    QVERIFY(QFile::exists(target + QStringLiteral("kept.txt")));
}

// The owner gets true whatever the mode bits. For another account's folder, only a group or others
// write bit gives true. A missing path gives false.
void TestSharedHelpers::ownerOrWritable_data()
{
    QTest::addColumn<bool>("ownedByOther");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("expected");
    QTest::newRow("own, read-only") << false << 0444 << true;
    QTest::newRow("own, no permissions") << false << 0000 << true;
    QTest::newRow("other's, 0755") << true << 0755 << false;
    QTest::newRow("other's, group write") << true << 0775 << true;
    QTest::newRow("other's, others write") << true << 0757 << true;
    QTest::newRow("other's, owner write only") << true << 0700 << false;
    // 0730 has the group write bit, so it counts as writable.
    QTest::newRow("other's, group wx") << true << 0730 << true;
}

void TestSharedHelpers::ownerOrWritable()
{
    QFETCH(bool, ownedByOther);
    QFETCH(int, mode);
    QFETCH(bool, expected);
    // Handing a folder to another account needs root, so those rows are skipped without it.
    if (ownedByOther && geteuid() != 0)
        QSKIP("Giving a folder to another account needs root");
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("f"));
    QVERIFY(QDir().mkdir(folder));
    if (ownedByOther)
        QCOMPARE(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(mode)), 0);
    QCOMPARE(::ownerOrWritable(folder), expected);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    QVERIFY(!::ownerOrWritable(dir.filePath(QStringLiteral("missing"))));
}

void TestSharedHelpers::iconForFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("iconName");
    const QString home = QDir::homePath();
    QTest::newRow("home") << home << "user-home";
    // Matching is by exact string, so a trailing slash no longer matches home.
    QTest::newRow("home with trailing slash does not match") << home + "/"
                                                             << "";
    QTest::newRow("desktop") << QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
                             << "user-desktop";
    QTest::newRow("downloads") << QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)
                               << "folder-download";
    QTest::newRow("other folder") << "/usr/share"
                                  << "";
}

void TestSharedHelpers::iconForFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, iconName);
    // A small theme of our own so that the result is the same on every machine.
    QTemporaryDir themes;
    const QString theme = themes.filePath(QStringLiteral("t/"));
    touch(theme + QStringLiteral("16/"));
    QFile index(theme + QStringLiteral("index.theme"));
    QVERIFY(index.open(QIODevice::WriteOnly));
    // The theme has one fixed 16-pixel folder. The three icons are written into it as red PNGs.
    index.write("[Icon Theme]\nName=t\nDirectories=16\n[16]\nSize=16\nType=Fixed\n");
    index.close();
    for (const char *name : {"user-home", "user-desktop", "folder-download"}) {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(theme + QStringLiteral("16/%1.png").arg(QLatin1String(name))));
    }
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName(QStringLiteral("t"));
    if (path == QDir::homePath() + QStringLiteral("/Desktop") && !QFileInfo::exists(path) &&
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) == QDir::homePath())
        QSKIP("No Desktop folder configured");
    const QIcon icon = ::iconForFolder(path);
    // Rows without an expected name only check that the result is not the home icon, since no
    // other name is fixed for them.
    if (iconName.isEmpty())
        QVERIFY(icon.name() != QLatin1String("user-home"));
    else
        QCOMPARE(icon.name(), iconName);
}

void TestSharedHelpers::iconForApplicationNamed_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("iconName");
    // The name is passed with an ".app" suffix. It matches when its stem is a prefix of a desktop
    // file id or of the entry's Name.
    QTest::newRow("desktop file id is a prefix") << "Archiver.app"
                                                 << "user-desktop";
    // Both Archiver entries could match, and the one read first in the listing decides.
    QTest::newRow("first in listing order wins") << "ArchiverPro.app"
                                                 << "user-desktop";
    QTest::newRow("display name is a prefix") << "Image Viewer.app"
                                              << "folder-download";
    QTest::newRow("no match gives own icon") << "Unknown.app"
                                             << "user-home";
    // An Icon value missing from the theme falls back to the application's own icon, just as no
    // match does.
    QTest::newRow("icon missing gives own icon") << "NoIcon.app"
                                                 << "user-home";
}

void TestSharedHelpers::iconForApplicationNamed()
{
    QFETCH(QString, name);
    QFETCH(QString, iconName);
    QTemporaryDir data;
    const QString apps = data.filePath(QStringLiteral("applications/"));
    touch(apps);
    auto desktopFile = [&](const QString &file, const QByteArray &body) {
        QFile f(apps + file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Desktop Entry]\nType=Application\n" + body);
    };
    desktopFile(QStringLiteral("Archiver.desktop"), "Name=Archiver\nIcon=user-desktop\n");
    desktopFile(QStringLiteral("ArchiverPro.desktop"), "Name=Archiver Pro\nIcon=folder-download\n");
    desktopFile(QStringLiteral("org.example.viewer.desktop"),
                "Name=Image Viewer\nIcon=folder-download\n");
    desktopFile(QStringLiteral("NoIcon.desktop"), "Name=NoIcon\nIcon=no-such-icon-anywhere\n");
    // The environment is saved here and restored right after the call, so later tests see the
    // original search paths.
    const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
    const QByteArray oldDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    // Points the system data folders at a path that does not exist, so only the temporary
    // applications folder is searched.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(data.filePath(QStringLiteral("none"))));
    // Own theme (see iconForFolder) and the application's own icon.
    QTemporaryDir themes;
    const QString theme = themes.filePath(QStringLiteral("t/"));
    touch(theme + QStringLiteral("16/"));
    QFile index(theme + QStringLiteral("index.theme"));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=t\nDirectories=16\n[16]\nSize=16\nType=Fixed\n");
    index.close();
    for (const char *icon : {"user-home", "user-desktop", "folder-download"}) {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(theme + QStringLiteral("16/%1.png").arg(QLatin1String(icon))));
    }
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName(QStringLiteral("t"));
    // Sets the window icon to user-home, so the fallback result can be recognised by name.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("user-home")));

    const QIcon icon = ::iconForApplicationNamed(name);
    qputenv("XDG_DATA_HOME", oldHome);
    qputenv("XDG_DATA_DIRS", oldDirs);
    QApplication::setWindowIcon(QIcon());
    QCOMPARE(icon.name(), iconName);
}

// Matching is case-sensitive. Most entries must match the whole name, but "._" and ".FBC" also
// match as prefixes. A pattern in the middle of a name never matches.
void TestSharedHelpers::systemHiddenNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("hidden");
    QTest::newRow(".DS_Store") << ".DS_Store" << true;
    QTest::newRow("._ prefix") << "._report.doc" << true;
    QTest::newRow("._ alone") << "._" << true;
    QTest::newRow(".FBC prefix") << ".FBCIndex" << true;
    QTest::newRow("time machine") << ".com.apple.timemachine.donotpresent" << true;
    QTest::newRow(".Trashes") << ".Trashes" << true;
    QTest::newRow("case matters") << ".ds_store" << false;
    QTest::newRow("no prefix match for exact names") << ".DS_Store2" << false;
    // The "." in the listed name is a literal character, not a wildcard.
    QTest::newRow("dot in pattern is literal") << ".VolumeIconXicns" << false;
    QTest::newRow("ordinary") << "notes.txt" << false;
    QTest::newRow("name containing pattern") << "a._b" << false;
}

void TestSharedHelpers::systemHiddenNames()
{
    QFETCH(QString, name);
    QFETCH(bool, hidden);
    QCOMPARE(::isSystemHiddenName(name), hidden);
    // The list has twelve entries with a fixed first and last one.
    QCOMPARE(::systemHiddenNames().size(), 12);
    QCOMPARE(::systemHiddenNames().first(), QStringLiteral(".DS_Store"));
    QCOMPARE(::systemHiddenNames().last(), QStringLiteral(".VolumeIcon.icns"));
}

// Each password is stored under an archive path together with a folder. The lookup strips the
// temporary-copy suffix, but only at the end of the path, and maps paths inside the folder to
// paths outside it.
void TestSharedHelpers::archivePasswordMemory_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("lookedUp");
    QTest::addColumn<QString>("lookupFolder");
    QTest::addColumn<QString>("expected");

    const QString b = QStringLiteral("/tmp/ABCDEF/");
    QTest::newRow("same path") << "/a/x.zip" << b << "/a/x.zip" << b << "pw";
    QTest::newRow("edit copy stands for archive")
        << "/a/x.zip_VexnaTempCompressFile" << b << "/a/x.zip" << b << "pw";
    // A copy stored inside the folder is also found under the path outside it, one level up from
    // the folder.
    QTest::newRow("copy inside folder, found outside")
        << b + "x.zip_VexnaTempCompressFile" << b << "/tmp/x.zip" << b << "pw";
    QTest::newRow("copy inside folder, found inside")
        << b + "x.zip_VexnaTempCompressFile" << b << b + "x.zip" << b << "pw";
    QTest::newRow("nested path inside folder") << b + "d/in.7z" << b << "/tmp/d/in.7z" << b << "pw";
    // The same archive looked up with another folder finds nothing, so memories are kept per
    // folder.
    QTest::newRow("other folder's map") << "/a/x.zip" << b << "/a/x.zip"
                                        << "/tmp/OTHER/"
                                        << "";
    QTest::newRow("other archive") << "/a/x.zip" << b << "/a/y.zip" << b << "";
    QTest::newRow("suffix only at the end")
        << "/a/x_VexnaTempCompressFile.zip" << b << "/a/x.zip" << b << "";
}

void TestSharedHelpers::archivePasswordMemory()
{
    QFETCH(QString, stored);
    QFETCH(QString, folder);
    QFETCH(QString, lookedUp);
    QFETCH(QString, lookupFolder);
    QFETCH(QString, expected);
    // Clears the shared memory, so no earlier row's password leaks into this one.
    forgetArchivePasswords();
    rememberArchivePassword(QStringLiteral("old"), stored, folder);
    rememberArchivePassword(QStringLiteral("pw"), stored, folder); // replaces
    QCOMPARE(rememberedArchivePassword(lookedUp, lookupFolder), expected);
    // Paths inside the folder lose the folder's last component, so /tmp/abc/x.zip becomes
    // /tmp/x.zip.
    QCOMPARE(normalisedArchivePath(QStringLiteral("/tmp/abc/x.zip"), QStringLiteral("/tmp/abc/")),
             QStringLiteral("/tmp/x.zip"));
}

void TestSharedHelpers::authorizationMessage()
{
    // The raw message keeps the "%@" placeholder. authorizationMessageFor fills in the given name.
    QVERIFY(::authorizationMessage().startsWith(QLatin1String("\n1. %@ does not have permission")));
    QVERIFY(::authorizationMessage().contains(QLatin1String("\"Authorization\"")));
    QVERIFY(::authorizationMessage().endsWith(QLatin1String("future.\n")));
    QVERIFY(authorizationMessageFor(QStringLiteral("Vexna"))
                .contains(QLatin1String("1. Vexna does not")));
}

// QTEST_MAIN creates a QApplication, which QIcon, QImage and the window icon above need.
QTEST_MAIN(TestSharedHelpers)
#include "tst_sharedhelpers.moc"
