#include "compression/Compression.h"
#include "compression/ListingLookup.h"
#include "compression/SevenZipProcess.h"
#include "core/ArchivePasswordMemory.h"
#include "platform/Settings.h"
#include "support/FakeSevenZip.h"
#include "support/RunnerTestTools.h"

#include <QtTest>
#include <sys/stat.h>

namespace
{

// Answers listing lookups from a plain hash, so a test decides which 7-Zip name each displayed
// path maps to; unknown keys give nullopt.
class MapLookup : public ListingLookup
{
public:
    QHash<QString, ListingEntryInfo> entries;
    std::optional<ListingEntryInfo> entry(const QString &key) const override
    {
        if (!entries.contains(key))
            return std::nullopt;
        return entries.value(key);
    }
    QStringList keys() const override { return entries.keys(); }
};

// Temporary settings files for one test; the thread count of 2 is what makes every expected
// command line end in -mmt2.
struct Stores {
    QTemporaryDir dir;
    Settings standard{dir.filePath("standard.conf")};
    Settings shared{dir.filePath("shared.conf")};
    Stores() { standard.setValue("countThreadOfCPUWhenCompressing", "2"); }
};

// Waits up to a minute for at least count finish signals with no run active, so a request made of
// several runs, such as add then rename, is waited for as a whole.
bool waitForFinished(Compression &compression, QSignalSpy &finished, int count = 1)
{
    return QTest::qWaitFor([&] { return finished.count() >= count && !compression.isRunning(); },
                           60000);
}

} // namespace

class TestCompression : public QObject
{
    Q_OBJECT
private slots:
    // Remembered archive passwords are process-wide, so each test starts with none.
    void init() { forgetArchivePasswords(); }
    void addIntoFolderRunsAddThenRename();
    void addAtTopLevelRunsOnce();
    void addToOtherKindsStartsNothing();
    void deleteUsesSevenZipNames();
    void reportsFromRecordedOutput();
    void stopEndsTheRequest();
    void programThatCannotStart();
    void realCreateAddDelete();
    void realPasswordNeverOnCommandLine();
    void realUnreadableFile();
};

// Adding into a folder of the archive takes two runs: 'a' stores the files at the top level under
// their bare names, then 'rn' moves each name into the folder, e.g. a.txt to docs/a.txt.
void TestCompression::addIntoFolderRunsAddThenRename()
{
    FakeSevenZip fake;
    Stores stores;
    Compression compression(fake.program(), stores.standard, stores.shared);
    AnnouncementCounter announcements;
    QSignalSpy finished(&compression, &Compression::compressionFinished);

    compression.addFiles({QUrl::fromLocalFile("/s/a.txt"), QUrl::fromLocalFile("/s/b.txt")},
                         "/docs", "/t/x.zip");
    // The rename is queued as soon as the request is made, before the add has run, and is cleared
    // once it has run.
    QCOMPARE(compression.pendingRename().value("zipFile").toString(), QString("/t/x.zip"));
    QVERIFY(waitForFinished(compression, finished, 2));
    QCOMPARE(fake.runCount(), 2);
    QCOMPARE(fake.arguments(1), (QStringList{"a", "/t/x.zip", "/s/a.txt", "/s/b.txt", "-mmt2"}));
    QCOMPARE(fake.arguments(2), (QStringList{"rn", "/t/x.zip", "a.txt", "docs/a.txt", "b.txt",
                                             "docs/b.txt", "-mmt2"}));
    QVERIFY(compression.pendingRename().isEmpty());
    // Two runs give two finish signals, but the request is announced only once.
    QCOMPARE(announcements.count(), 1);
    QCOMPARE(finished.count(), 2);
}

void TestCompression::addAtTopLevelRunsOnce()
{
    FakeSevenZip fake;
    Stores stores;
    Compression compression(fake.program(), stores.standard, stores.shared);
    compression.setBrowserTemporaryFolder("/tmp/ABC/");
    // The password is remembered for this archive under the browser temporary folder set just
    // above, so the add picks it up.
    rememberArchivePassword("pw", "/t/x.7z", "/tmp/ABC/");
    AnnouncementCounter announcements;
    QSignalSpy finished(&compression, &Compression::compressionFinished);
    compression.addFiles({QUrl::fromLocalFile("/s/a b.txt")}, {}, "/t/x.7z");
    QVERIFY(waitForFinished(compression, finished));
    // Gives a second run, which must not come for a top-level add, time to appear.
    QTest::qWait(100);
    QCOMPARE(fake.runCount(), 1);
    // A bare -p makes the program prompt, and the password is fed on standard input once per
    // prompt, never on the command line.
    QCOMPARE(fake.arguments(1), (QStringList{"a", "/t/x.7z", "/s/a b.txt", "-p", "-mmt2"}));
    QCOMPARE(fake.standardInput(1), QByteArray("pw\npw\n"));
    QCOMPARE(announcements.count(), 1);
}

void TestCompression::addToOtherKindsStartsNothing()
{
    FakeSevenZip fake;
    Stores stores;
    Compression compression(fake.program(), stores.standard, stores.shared);
    AnnouncementCounter announcements;
    QSignalSpy finished(&compression, &Compression::compressionFinished);
    // A rar add and a tgz delete start nothing and leave no rename pending.
    compression.addFiles({QUrl::fromLocalFile("/s/a.txt")}, "/docs", "/t/x.rar");
    compression.deleteFiles({"/a"}, "/t/x.tgz");
    // Waits long enough for a wrongly started run to show up in the counters.
    QTest::qWait(200);
    QCOMPARE(fake.runCount(), 0);
    QCOMPARE(announcements.count(), 0);
    QCOMPARE(finished.count(), 0);
    // Nothing stays pending for the next job of another archive.
    QVERIFY(compression.pendingRename().isEmpty());
}

void TestCompression::deleteUsesSevenZipNames()
{
    FakeSevenZip fake;
    Stores stores;
    MapLookup listing;
    // The key is the displayed path and the first field is the name 7-Zip uses; the delete passes
    // that name without its leading slash, even where it differs from the key as in the second
    // entry.
    listing.entries.insert("/dir/f.txt", {"/dir/f.txt", false, "/t/x.zip"});
    listing.entries.insert("/中文.txt", {"/ÖÐÎÄ.txt", false, "/t/x.zip"});
    Compression compression(fake.program(), stores.standard, stores.shared);
    compression.setListingLookup(&listing);
    AnnouncementCounter announcements;
    QSignalSpy finished(&compression, &Compression::compressionFinished);
    compression.deleteFiles({"/dir/f.txt", "/中文.txt"}, "/t/x.zip");
    QVERIFY(waitForFinished(compression, finished));
    QCOMPARE(fake.arguments(1), (QStringList{"d", "/t/x.zip", "dir/f.txt", "ÖÐÎÄ.txt", "-mmt2"}));
    QCOMPARE(announcements.count(), 1);
}

void TestCompression::reportsFromRecordedOutput()
{
    FakeSevenZip fake;
    fake.setStandardOutput(
        "\nAdd new data to archive: 1 folder, 3 files, 98888899 bytes (95 MiB)\n");
    // A permission warning on the error stream, with the refused path on the next line, must raise
    // permissionDenied once, even though the exit code is 1.
    fake.setStandardError("\nWARNING: errno=13 : Permission denied\n/s/no.txt\n\n");
    fake.setExitCode(1);
    Stores stores;
    Compression compression(fake.program(), stores.standard, stores.shared);
    QSignalSpy sizes(&compression, &Compression::archiveFileSize);
    QSignalSpy denied(&compression, &Compression::permissionDenied);
    QSignalSpy finished(&compression, &Compression::compressionFinished);
    QTemporaryDir target;
    QVERIFY(
        compression.run7zCommandCompressFiles({"/s"}, target.filePath(".VexnaTemp/s.zip"), true));
    QVERIFY(waitForFinished(compression, finished));
    QCOMPARE(sizes.count(), 1);
    // The byte count of the summary line, 98888899, is reported as a float rather than the rounded
    // MiB figure.
    QCOMPARE(sizes.at(0).at(0).toFloat(), 98888899.0f);
    QCOMPARE(denied.count(), 1);
    // The temporary folder was made before the program ran.
    QVERIFY(QFileInfo(target.filePath(".VexnaTemp")).isDir());
}

void TestCompression::stopEndsTheRequest()
{
    FakeSevenZip fake;
    // The 30 second delay keeps the run alive, so the stop rather than the program ends it.
    fake.setSleep(30);
    fake.setStandardOutput(" 50% a\n");
    Stores stores;
    Compression compression(fake.program(), stores.standard, stores.shared);
    AnnouncementCounter announcements;
    QSignalSpy progress(&compression, &Compression::refreshZipCompressionProgress);
    QSignalSpy finished(&compression, &Compression::compressionFinished);
    QTemporaryDir target;
    compression.run7zCommandCompressFiles({"/s"}, target.filePath(".VexnaTemp/s.zip"), false);
    QTRY_VERIFY(fake.runCount() == 1);
    QVERIFY(compression.isRunning());
    QElapsedTimer timer;
    timer.start();
    compression.stopExecuteCommandLine();
    // Stopping is immediate: the runner is idle before any event is processed, and the finish and
    // the single announcement follow well inside the delay.
    QVERIFY(!compression.isRunning());
    QVERIFY(QTest::qWaitFor([&] { return finished.count() == 1; }, 10000));
    QVERIFY(timer.elapsed() < 10000);
    QCOMPARE(announcements.count(), 1);
    // No progress signal comes from the stopped run.
    QCOMPARE(progress.count(), 0);
}

void TestCompression::programThatCannotStart()
{
    Stores stores;
    // A program path that does not exist makes every run fail to start.
    Compression compression("/nonexistent/vexna", stores.standard, stores.shared);
    AnnouncementCounter announcements;
    QSignalSpy finished(&compression, &Compression::compressionFinished);
    compression.addFiles({QUrl::fromLocalFile("/s/a.txt")}, "/docs", "/t/x.zip");
    QVERIFY(QTest::qWaitFor([&] { return announcements.count() == 1; }, 5000));
    QTest::qWait(100);
    // The add failed to start, so did the rename; the request still ended once.
    QCOMPARE(announcements.count(), 1);
    // Both the add and the queued rename report a finish, though neither started.
    QCOMPARE(finished.count(), 2);
    QVERIFY(!compression.isRunning());
}

void TestCompression::realCreateAddDelete()
{
    QTemporaryDir dir;
    // Spaces, a dollar sign, a semicolon and quotes in the folder name would break a path sent
    // through a shell; here the path must reach the program literally.
    const QString source = dir.filePath("src dir $x;'q'");
    QVERIFY(writeFile(source + "/a.txt", "alpha"));
    QVERIFY(writeFile(source + "/sub/b.txt", "beta"));
    // With enableExcludeSystemHiddenFiles set below, .DS_Store stays out of the archive.
    QVERIFY(writeFile(source + "/.DS_Store", "junk"));
    QVERIFY(writeFile(dir.filePath("add/-c.txt"), "gamma"));
    QVERIFY(writeFile(dir.filePath("add/d*.txt"), "delta"));
    // dx.txt would match d*.txt if the name were taken as a wildcard, so it must not be added.
    QVERIFY(writeFile(dir.filePath("add/dx.txt"), "not me"));
    Stores stores;
    stores.standard.setValue("enableExcludeSystemHiddenFiles", "1");
    Compression compression(realSevenZip(), stores.standard, stores.shared);
    QSignalSpy finished(&compression, &Compression::compressionFinished);
    AnnouncementCounter announcements;

    const QString temporary = dir.filePath("out/.VexnaTemp/new.zip");
    // The created archive holds the source folder under its own name, with the entries below it.
    QVERIFY(compression.run7zCommandCompressFiles({source}, temporary, false));
    QVERIFY(waitForFinished(compression, finished, 1));
    const QString base = QFileInfo(source).fileName();
    QCOMPARE(realEntries(temporary),
             (QStringList{base, base + "/a.txt", base + "/sub", base + "/sub/b.txt"}));

    // Add two files, one named like a switch and one like a wildcard, into
    // a folder: add then rename, one announcement.
    compression.addFiles({QUrl::fromLocalFile(dir.filePath("add/-c.txt")),
                          QUrl::fromLocalFile(dir.filePath("add/d*.txt"))},
                         "/" + base + "/sub", temporary);
    // Three finishes so far: the create, then the add and its rename.
    QVERIFY(waitForFinished(compression, finished, 3));
    QCOMPARE(realEntries(temporary),
             (QStringList{base, base + "/a.txt", base + "/sub", base + "/sub/-c.txt",
                          base + "/sub/b.txt", base + "/sub/d*.txt"}));

    MapLookup listing;
    // Here the listing key and the 7-Zip name are the same; deleting d*.txt must remove only that
    // literal entry.
    listing.entries.insert("/" + base + "/sub/d*.txt",
                           {"/" + base + "/sub/d*.txt", false, temporary});
    listing.entries.insert("/" + base + "/a.txt", {"/" + base + "/a.txt", false, temporary});
    compression.setListingLookup(&listing);
    compression.deleteFiles({"/" + base + "/sub/d*.txt", "/" + base + "/a.txt"}, temporary);
    QVERIFY(waitForFinished(compression, finished, 4));
    QCOMPARE(realEntries(temporary),
             (QStringList{base, base + "/sub", base + "/sub/-c.txt", base + "/sub/b.txt"}));
    // One announcement each for the create, the add request and the delete.
    QCOMPARE(announcements.count(), 3);
}

void TestCompression::realPasswordNeverOnCommandLine()
{
    QTemporaryDir dir;
    // 24 MiB of pseudo-random bytes keep the program busy long enough for its command line to be
    // read from /proc while it runs.
    QByteArray data(24 * 1024 * 1024, '\0');
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char((i * 2654435761u) >> 13);
    QVERIFY(writeFile(dir.filePath("src/big.bin"), data));
    Stores stores;
    stores.standard.setValue("enablePasswordWhenArchiving", "1");
    stores.standard.setValue("enableEncryptedFileName", "1");
    stores.standard.setValue("modeOfCompression", "2");
    const QString password = "Very$ecret pass;word";
    Compression compression(realSevenZip(), stores.standard, stores.shared);
    // The password comes from this callback, not from the settings.
    compression.setCompressionPasswordSource([&] { return std::optional<QString>(password); });
    QSignalSpy finished(&compression, &Compression::compressionFinished);
    const QString temporary = dir.filePath("out/.VexnaTemp/s.7z");
    QVERIFY(compression.run7zCommandCompressFiles({dir.filePath("src")}, temporary, false));
    // The child's process id, read right after the start, names its /proc entry.
    const qint64 pid = compression.process().processId();
    QVERIFY(pid > 0);
    QByteArray commandLine;
    // Until the child has replaced itself with the program, it shows ours.
    QVERIFY(QTest::qWaitFor(
        [&] {
            QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
            commandLine = cmdline.open(QIODevice::ReadOnly) ? cmdline.readAll() : QByteArray();
            // The line read counts as the program's only once it shows -mhe, the switch that
            // enableEncryptedFileName adds; "ecret" is a piece of the password that must then be
            // absent.
            return commandLine.contains("-mhe");
        },
        10000));
    QVERIFY(compression.isRunning());
    QVERIFY(!commandLine.contains("ecret"));
    QVERIFY(waitForFinished(compression, finished));
    // Encrypted names: nothing lists without the password, everything with it.
    QCOMPARE(realEntries(temporary, "wrong"), QStringList{});
    QCOMPARE(realEntries(temporary, password), (QStringList{"src", "src/big.bin"}));
}

void TestCompression::realUnreadableFile()
{
    QTemporaryDir dir;
    // Opened to everyone so the unprivileged user that the wrapper switches to can reach src and
    // write into out.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    const QString program = unprivilegedSevenZip(dir);
    if (program.isEmpty())
        QSKIP("no way to run 7-Zip without privileges");
    QVERIFY(writeFile(dir.filePath("src/ok.txt"), "ok"));
    QVERIFY(writeFile(dir.filePath("src/no.txt"), "no"));
    QFile::setPermissions(dir.filePath("src"), QFile::ReadOwner | QFile::WriteOwner |
                                                   QFile::ExeOwner | QFile::ReadOther |
                                                   QFile::ExeOther);
    // ok.txt stays readable by others, while no.txt has no permission bits at all.
    QFile::setPermissions(dir.filePath("src/ok.txt"), QFile::ReadOwner | QFile::ReadOther);
    QFile::setPermissions(dir.filePath("src/no.txt"), QFileDevice::Permissions());
    QVERIFY(QDir().mkpath(dir.filePath("out")));
    QFile::setPermissions(dir.filePath("out"), QFile::ReadOwner | QFile::WriteOwner |
                                                   QFile::ExeOwner | QFile::ReadOther |
                                                   QFile::WriteOther | QFile::ExeOther);
    Stores stores;
    Compression compression(program, stores.standard, stores.shared);
    QSignalSpy denied(&compression, &Compression::permissionDenied);
    QSignalSpy finished(&compression, &Compression::compressionFinished);
    // The runner empties and recreates the temporary folder; it must be
    // writable by the unprivileged program.
    const mode_t oldMask = umask(0);
    const QString temporary = dir.filePath("out/.VexnaTemp/s.zip");
    const bool started =
        compression.run7zCommandCompressFiles({dir.filePath("src")}, temporary, true);
    // The mask is restored right after the start, which is when the temporary folder is made.
    umask(oldMask);
    QVERIFY(started);
    QVERIFY(waitForFinished(compression, finished));
    // A single permission report, for no.txt.
    QCOMPARE(denied.count(), 1);
}

QTEST_GUILESS_MAIN(TestCompression)
#include "tst_compression.moc"
