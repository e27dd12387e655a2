// Selective extraction of listed entries: the browser's listing drives the
// extraction runner against the real 7-Zip program and the library.
#include "browser/GetAllFilesInfoInArchive.h"
#include "browser/ListingLookupOfListing.h"
#include "compression/CommandLineNotifier.h"
#include "compression/Compression.h"
#include "compression/Decompression.h"
#include "compression/SevenZipProcess.h"
#include "core/ArchivePasswordMemory.h"
#include "platform/Settings.h"

#include <QProcess>
#include <QtTest>
#include <zip.h>

namespace
{

// Path of the archiver program kept with the test resources. Fixtures are built with it through
// run7z, and the same path goes to the lister and to Decompression.
QString sevenZip()
{
    return QStringLiteral(VEXNA_TEST_RESOURCES "/vexna");
}

// Runs the program with folder as its working directory, so relative names in arguments are stored
// relative to it: src/a.txt goes in as a.txt. Returns true only if the process finishes within 30
// seconds with exit code 0. A timeout or a failed start gives false.
bool run7z(const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(sevenZip(), arguments);
    // With standard input closed, a program that waits for typed input sees end of input instead
    // of sitting out the 30-second limit.
    process.closeWriteChannel();
    return process.waitForFinished(30000) && process.exitCode() == 0;
}

// Parent folders are made first, so a path such as src/docs/in/c.txt needs no separate mkpath.
// Returns true only when the file opens and every byte is written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A missing file reads as "<missing>" rather than as empty bytes. A file that was never
    // written therefore cannot match empty content, and the failure message shows why.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Returns every entry below folder, hidden ones included, as sorted relative paths. Tests compare
// the whole result of an extraction with it, including any leftover .VexnaTemp staging folder.
QStringList tree(QString folder)
{
    // cleanPath drops the trailing slash that browser.temporary has, so mid(size + 1) cuts off the
    // folder and one separator. For a cleaned folder "/t/ABCDEF", the path "/t/ABCDEF/d/p.txt"
    // becomes "d/p.txt".
    folder = QDir::cleanPath(folder);
    QStringList all;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        all << it.next().mid(folder.size() + 1);
    all.sort();
    return all;
}

// Wires a listing, its lookup and a Decompression to one temporary directory for a single test.
// The defaults rely on members being initialised in declaration order: temporary is built from
// dir, and lookup keeps the address of listing. Because of that, list() can replace the listing's
// contents without rewiring the lookup.
struct Browser {
    QTemporaryDir dir;
    // Given to both the lister and Decompression as the browser's temporary folder. The trailing
    // slash lets tests append entry paths directly, as in temporary + "d/p.txt".
    QString temporary = dir.filePath("ABCDEF/");
    GetAllFilesInfoInArchive lister{sevenZip()};
    ArchiveListing listing;
    ListingLookupOfListing lookup{&listing};
    Decompression decompression{sevenZip()};
    // Counts ExecuteCommandLineFinished from the notifier singleton, starting when this Browser is
    // constructed. The count adds up across requests, so a second request in the same test waits
    // for 2.
    QSignalSpy announcements{&CommandLineNotifier::instance(),
                             &CommandLineNotifier::ExecuteCommandLineFinished};
    // Archive names the password prompt was asked about, in order.
    QStringList asked;
    // Answers the prompt hands out, front first; once the list is empty it answers with an empty
    // string.
    QStringList answers;

    Browser()
    {
        QDir().mkpath(temporary);
        lister.setBrowserTemporaryFolder(temporary);
        decompression.setBrowserTemporaryFolder(temporary);
        decompression.setListingLookup(&lookup);
        // The prompt records the name and returns the next queued answer. The second field of
        // PasswordAnswer is true only for the "<cancel>" marker.
        decompression.setPasswordPrompt([this](const QString &name) {
            asked << name;
            const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
            return Decompression::PasswordAnswer{answer, answer == "<cancel>" ? true : false};
        });
    }
    // Lists the whole archive from the root "/" and replaces the listing. On failure the previous
    // listing stays and false is returned.
    bool list(const QString &archive)
    {
        const auto result = lister.getAllInfoFromArchiveFile(archive, "/");
        if (!result)
            return false;
        listing = *result;
        return true;
    }
    // Waits up to 30 seconds until the total count reaches count. The extra 150 ms lets the
    // callers' equality checks on the count catch a duplicate. Returns true only if the
    // announcements arrived and the extraction is no longer running.
    bool waitForAnnouncement(int count = 1)
    {
        const bool arrived = QTest::qWaitFor([&] { return announcements.count() >= count; }, 30000);
        QTest::qWait(150); // a second announcement would arrive here
        return arrived && !decompression.isRunning();
    }
};

// Writes a zip whose entry names are the given bytes, stored unchanged. This lets tests build
// names the archiver would not write itself, such as non-UTF-8 bytes or a leading "../". Only the
// opening of each entry and the final close are checked.
bool writeRawNameZip(const QString &path, const QList<QPair<QByteArray, QByteArray>> &entries)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    for (const auto &[name, data] : entries) {
        // Zero-initialised info leaves each entry's date and attributes at zero.
        zip_fileinfo info{};
        if (zipOpenNewFileInZip64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                  Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) != ZIP_OK)
            return false;
        zipWriteInFileInZip(zip, data.constData(), unsigned(data.size()));
        zipCloseFileInZip(zip);
    }
    return zipClose(zip, nullptr) == ZIP_OK;
}

} // namespace

class TestListingExtraction : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function and forgets remembered passwords, so no test starts with one
    // left by an earlier test.
    void init() { forgetArchivePasswords(); }
    void extractIntoFolderWithTakenName();
    void wrongThenRightPassword();
    void cancelledPasswordEndsOnce();
    void gb18030NameRepaired();
    void previewStaysInTemporaryFolder();
    void deleteGb18030Entry();
    void nestedEntryFromItsCopy();
    void libraryKindsExtractFolders();
    void hostileNamesStayInside();
};

// Asks for only /a.txt and /docs out of four top-level entries, into a folder that already holds
// an a.txt. The destination is a .VexnaTemp folder inside the user folder. Since tree() lists
// hidden entries, the expected tree also shows that staging is gone and other.txt was not
// delivered.
void TestListingExtraction::extractIntoFolderWithTakenName()
{
    Browser browser;
    const QString src = browser.dir.filePath("src");
    QVERIFY(writeFile(src + "/a.txt", "new a"));
    QVERIFY(writeFile(src + "/docs/b.txt", "bee"));
    QVERIFY(writeFile(src + "/docs/in/c.txt", "cee"));
    QVERIFY(writeFile(src + "/other.txt", "no"));
    const QString archive = browser.dir.filePath("x.zip");
    QVERIFY(run7z({"a", "-tzip", archive, "a.txt", "docs", "other.txt"}, src));
    QVERIFY(browser.list(archive));
    // The space, $ and ; in the name check that the destination path reaches the extraction
    // unchanged.
    const QString user = browser.dir.filePath("user folder $;");
    QVERIFY(writeFile(user + "/a.txt", "mine"));

    // extrectFiles returns while the work is still running, so results are checked only after the
    // announcement.
    browser.decompression.extrectFiles({"/a.txt", "/docs"}, archive, user + "/.VexnaTemp");
    QVERIFY(browser.decompression.isRunning());
    QVERIFY(browser.waitForAnnouncement());
    QCOMPARE(browser.announcements.count(), 1);
    QCOMPARE(tree(user),
             (QStringList{"a 2.txt", "a.txt", "docs", "docs/b.txt", "docs/in", "docs/in/c.txt"}));
    // The user's own a.txt is untouched; the extracted copy takes the next free name, "a 2.txt".
    QCOMPARE(readFile(user + "/a.txt"), QByteArray("mine"));
    QCOMPARE(readFile(user + "/a 2.txt"), QByteArray("new a"));
    QVERIFY(browser.asked.isEmpty());
}

void TestListingExtraction::wrongThenRightPassword()
{
    Browser browser;
    const QString src = browser.dir.filePath("src");
    QVERIFY(writeFile(src + "/s.txt", "secret"));
    const QString archive = browser.dir.filePath("p.zip");
    QVERIFY(run7z({"a", "-tzip", archive, "s.txt", "-pright"}, src));
    QVERIFY(browser.list(archive));
    const QString user = browser.dir.filePath("user");
    QVERIFY(QDir().mkpath(user));
    // The prompt is asked twice for p.zip: "wrong" is rejected, then "right" succeeds. The retry
    // still ends in one announcement.
    browser.answers = {"wrong", "right"};
    browser.decompression.extrectFiles({"/s.txt"}, archive, user + "/.VexnaTemp");
    QVERIFY(browser.waitForAnnouncement());
    QCOMPARE(browser.asked, (QStringList{"p.zip", "p.zip"}));
    QCOMPARE(browser.announcements.count(), 1);
    QCOMPARE(tree(user), QStringList{"s.txt"});
    QCOMPARE(readFile(user + "/s.txt"), QByteArray("secret"));
    // The accepted password is remembered for this archive and temporary folder.
    QCOMPARE(rememberedArchivePassword(archive, browser.temporary), QString("right"));
}

void TestListingExtraction::cancelledPasswordEndsOnce()
{
    Browser browser;
    const QString src = browser.dir.filePath("src");
    QVERIFY(writeFile(src + "/s.txt", "secret"));
    const QString archive = browser.dir.filePath("p.7z");
    QVERIFY(run7z({"a", archive, "s.txt", "-pright"}, src));
    QVERIFY(browser.list(archive));
    const QString user = browser.dir.filePath("user");
    QVERIFY(QDir().mkpath(user));
    // Cancelling at the first prompt ends the request with one prompt, one announcement and an
    // empty user folder.
    browser.answers = {"<cancel>"};
    browser.decompression.extrectFiles({"/s.txt"}, archive, user + "/.VexnaTemp");
    QVERIFY(browser.waitForAnnouncement());
    QCOMPARE(browser.asked.size(), 1);
    QCOMPARE(browser.announcements.count(), 1);
    QCOMPARE(tree(user), QStringList{});

    // An empty OK ends the request as well: one announcement, no staging left.
    browser.answers = {""};
    browser.decompression.extrectFiles({"/s.txt"}, archive, user + "/.VexnaTemp");
    QVERIFY(browser.waitForAnnouncement(2));
    QCOMPARE(browser.announcements.count(), 2);
    QCOMPARE(tree(user), QStringList{});
}

void TestListingExtraction::gb18030NameRepaired()
{
    Browser browser;
    const QString archive = browser.dir.filePath("gb.zip");
    // "文档/说明.txt" and "文档/子/图.txt" in GB 18030 without the UTF-8 flag.
    QVERIFY(writeRawNameZip(archive, {{"\xCE\xC4\xB5\xB5/\xCB\xB5\xC3\xF7.txt", "one"},
                                      {"\xCE\xC4\xB5\xB5/\xD7\xD3/\xCD\xBC.txt", "two"}}));
    QVERIFY(browser.list(archive));
    // The listing key is the repaired Unicode name, while fullPathBy7z keeps the archiver's own,
    // different form of the entry. The lookup maps between the two.
    QVERIFY(browser.listing.contains("/文档/说明.txt"));
    QVERIFY(browser.listing.value("/文档/说明.txt").fullPathBy7z != "/文档/说明.txt");

    const QString user = browser.dir.filePath("user");
    QVERIFY(QDir().mkpath(user));
    // Asking for the folder by its browser name delivers the folder, its subfolder and both files
    // under repaired names.
    browser.decompression.extrectFiles({"/文档"}, archive, user + "/.VexnaTemp");
    QVERIFY(browser.waitForAnnouncement());
    QCOMPARE(tree(user), (QStringList{"文档", "文档/子", "文档/子/图.txt", "文档/说明.txt"}));
    QCOMPARE(readFile(user + "/文档/子/图.txt"), QByteArray("two"));

    // A single file under its browser name.
    browser.decompression.extrectFiles({"/文档/说明.txt"}, archive, user + "/.VexnaTemp");
    QVERIFY(browser.waitForAnnouncement(2));
    // A single file lands directly in the user folder, without its parent folder, and staging is
    // removed afterwards.
    QCOMPARE(readFile(user + "/说明.txt"), QByteArray("one"));
    QVERIFY(!QFileInfo::exists(user + "/.VexnaTemp"));
}

// Deleting needs 7-Zip's own bytes of the name, which are not UTF-8.
void TestListingExtraction::deleteGb18030Entry()
{
    Browser browser;
    const QString archive = browser.dir.filePath("gb.zip");
    QVERIFY(writeRawNameZip(archive, {{"\xCE\xC4\xB5\xB5/\xCB\xB5\xC3\xF7.txt", "one"},
                                      {"\xCE\xC4\xB5\xB5/\xD7\xD3/\xCD\xBC.txt", "two"}}));
    QVERIFY(browser.list(archive));
    // Both settings files sit in the test's temporary directory.
    Settings standard(browser.dir.filePath("s.conf"));
    Settings shared(browser.dir.filePath("shared.conf"));
    Compression compression(sevenZip(), standard, shared);
    // Compression shares the Browser's lookup, which holds the archiver's own form of the listed
    // name.
    compression.setListingLookup(&browser.lookup);
    compression.deleteFiles({"/文档/说明.txt"}, archive);
    QVERIFY(browser.waitForAnnouncement());
    QVERIFY(browser.list(archive));
    // Three keys remain: the folder, its subfolder and the other file. So the listing holds
    // entries for folders as well as for files.
    QCOMPARE(browser.listing.keys().size(), 3);
    QVERIFY(browser.listing.contains("/文档/子/图.txt"));
    QVERIFY(!browser.listing.contains("/文档/说明.txt"));
}

void TestListingExtraction::previewStaysInTemporaryFolder()
{
    Browser browser;
    const QString src = browser.dir.filePath("src");
    QVERIFY(writeFile(src + "/d/p.txt", "preview"));
    const QString archive = browser.dir.filePath("x.7z");
    QVERIFY(run7z({"a", archive, "d"}, src));
    QVERIFY(browser.list(archive));
    browser.decompression.extrectFiles({"/d/p.txt"}, archive, browser.temporary);
    QVERIFY(browser.waitForAnnouncement());
    QCOMPARE(readFile(browser.temporary + "d/p.txt"), QByteArray("preview"));
    QCOMPARE(tree(browser.temporary), (QStringList{"d", "d/p.txt"}));
}

void TestListingExtraction::nestedEntryFromItsCopy()
{
    Browser browser;
    const QString src = browser.dir.filePath("src");
    QVERIFY(writeFile(src + "/b.txt", "inner bee"));
    QVERIFY(writeFile(src + "/sub/c.txt", "inner cee"));
    // The browser has extracted docs/inner.zip and listed it under its suffix.
    const QString copy = browser.temporary + "docs/inner.zip_VexnaTempCompressFile";
    QVERIFY(run7z({"a", "-tzip", copy, "b.txt", "sub"}, src));
    // The second argument is the prefix the keys are built under. With "/docs/inner.zip", the
    // copy's b.txt is listed as /docs/inner.zip/b.txt, whereas list() uses "/".
    const auto nested = browser.lister.getAllInfoFromArchiveFile(copy, "/docs/inner.zip");
    QVERIFY(nested);
    browser.listing = *nested;
    QVERIFY(browser.listing.contains("/docs/inner.zip/b.txt"));

    browser.decompression.extrectFiles({"/docs/inner.zip/b.txt"}, copy, browser.temporary);
    QVERIFY(browser.waitForAnnouncement());
    // In the temporary folder the entry keeps its full browser path, prefix included.
    QCOMPARE(readFile(browser.temporary + "docs/inner.zip/b.txt"), QByteArray("inner bee"));

    // The same entries to a user folder: delivered relative to the nested archive.
    const QString user = browser.dir.filePath("user");
    QVERIFY(QDir().mkpath(user));
    browser.decompression.extrectFiles({"/docs/inner.zip/b.txt", "/docs/inner.zip/sub"}, copy,
                                       user + "/.VexnaTemp");
    QVERIFY(browser.waitForAnnouncement(2));
    // In a user folder the prefix is dropped, so b.txt and sub arrive at the top.
    QCOMPARE(tree(user), (QStringList{"b.txt", "sub", "sub/c.txt"}));
}

void TestListingExtraction::libraryKindsExtractFolders()
{
    Browser browser;
    const QString src = browser.dir.filePath("src");
    QVERIFY(writeFile(src + "/docs/a.txt", "a"));
    QVERIFY(writeFile(src + "/docs/deep/b.txt", "b"));
    QVERIFY(writeFile(src + "/docs2/no.txt", "not asked for"));
    QVERIFY(writeFile(src + "/top.txt", "top"));
    const QString archive = browser.dir.filePath("x.tar.xz");
    QProcess tar;
    tar.setWorkingDirectory(src);
    // The archive here is made by the system's tar with xz compression.
    tar.start("tar", {"cJf", archive, "docs", "docs2", "top.txt"});
    QVERIFY(tar.waitForFinished());
    QVERIFY(browser.list(archive));
    QVERIFY(browser.listing.value("/docs").isDir);
    const QString user = browser.dir.filePath("user");
    QVERIFY(writeFile(user + "/top.txt", "mine"));
    browser.decompression.extrectFiles({"/docs", "/top.txt"}, archive, user + "/.VexnaTemp");
    QVERIFY(browser.waitForAnnouncement());
    QCOMPARE(browser.announcements.count(), 1);
    // docs2 starts with the same letters as /docs but was not asked for, and it is absent. The
    // taken top.txt again yields "top 2.txt".
    QCOMPARE(tree(user), (QStringList{"docs", "docs/a.txt", "docs/deep", "docs/deep/b.txt",
                                      "top 2.txt", "top.txt"}));
    QCOMPARE(readFile(user + "/top.txt"), QByteArray("mine"));
}

// Entry names that climb out ("../x") never move or write anything outside
// the user's folder, nor move the user's own files.
void TestListingExtraction::hostileNamesStayInside()
{
    Browser browser;
    const QString archive = browser.dir.filePath("evil.zip");
    QVERIFY(writeRawNameZip(archive, {{"../evil.txt", "evil"}, {"ok.txt", "fine"}}));
    QVERIFY(browser.list(archive));
    QVERIFY(browser.listing.contains("/../evil.txt"));
    const QString user = browser.dir.filePath("user");
    QVERIFY(writeFile(user + "/evil.txt", "mine"));
    QVERIFY(writeFile(browser.dir.filePath("evil.txt"), "outside"));
    browser.decompression.extrectFiles({"/../evil.txt", "/ok.txt"}, archive, user + "/.VexnaTemp");
    QVERIFY(browser.waitForAnnouncement());
    QCOMPARE(browser.announcements.count(), 1);
    // No "evil 2.txt" appears either, so the climbing entry is not delivered under another name,
    // while ok.txt from the same request is.
    QCOMPARE(tree(user), (QStringList{"evil.txt", "ok.txt"}));
    QCOMPARE(readFile(user + "/evil.txt"), QByteArray("mine"));
    QCOMPARE(readFile(browser.dir.filePath("evil.txt")), QByteArray("outside"));
}

// QTEST_MAIN supplies main() and runs each private slot. The moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestListingExtraction)
#include "tst_listingextraction.moc"
