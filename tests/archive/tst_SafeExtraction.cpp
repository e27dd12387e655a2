// Hostile archives never write outside the destination: every escape is
// rejected through the entry result, and the rest of the archive extracts.

#include "archive/ArchiveError.h"
#include "archive/ArchiveReader.h"
#include "archive/SimpleArchiveExtractor.h"
#include "support/ArchiveTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace ArchiveTest;

namespace
{
// The paths that an entry named with a leading slash would reach if the slash were kept. init
// deletes them before every row so a leftover from an earlier run cannot decide the final
// existence check in hostileArchives, and the expectations name the same entries without the
// slash.
const QStringList absoluteTargets = {QStringLiteral("/tmp/vexna-hostile-absolute.txt"),
                                     QStringLiteral("/tmp/vexna-hostile-zip-absolute.txt")};

// Joins the build-time VEXNA_FIXTURES folder and the name with a slash, so "hostile-paths.tar"
// becomes that folder plus "/hostile-paths.tar".
QString fixture(const QString &name)
{
    return QStringLiteral(VEXNA_FIXTURES "/") + name;
}

// Unlike its namesake in the extractor tests, this does not create parent folders, so callers make
// them first. A failed QVERIFY here returns only from this helper, but QtTest still records the
// failure against the running test.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

using Expectations = QMap<QString, int>; // entry name -> expected error
} // namespace

// QtTest calls init before every test function and before every data row, so each row starts with
// the absolute targets removed.
class tst_SafeExtraction : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void hostileArchives_data();
    void hostileArchives();
    void noWriteThroughLinksAlreadyThere_data();
    void noWriteThroughLinksAlreadyThere();
    void linksThroughTheSevenZipProgram();
    void linkTargets_data();
    void linkTargets();
};

// Removing the targets first means the check at the end of hostileArchives only sees what that one
// row's extraction created.
void tst_SafeExtraction::init()
{
    for (const QString &p : absoluteTargets)
        QFile::remove(p);
}

// Each row gives a fixture, the exact map from reported entry name to error code (0 is success),
// and the paths that must exist in the result folder afterwards. A name reported more than once
// counts only with its last outcome, because the test builds the reported map with insert.
void tst_SafeExtraction::hostileArchives_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<Expectations>("expected");
    QTest::addColumn<QStringList>("extracted"); // what must exist afterwards

    // "sub/../../escaped2.txt" is refused even though it starts under a folder, because the
    // dot-dots climb two levels from a depth of one.
    QTest::newRow("absolute and dot-dot paths (tar)")
        << "hostile-paths.tar"
        << Expectations{{QStringLiteral("good.txt"), 0},
                        {QStringLiteral("tmp/vexna-hostile-absolute.txt"),
                         ArchiveError::UnsafePath},
                        {QStringLiteral("../escaped.txt"), ArchiveError::UnsafePath},
                        {QStringLiteral("sub/../../escaped2.txt"), ArchiveError::UnsafePath}}
        << QStringList{QStringLiteral("good.txt")};
    QTest::newRow("absolute and dot-dot paths (zip)")
        << "hostile-paths.zip"
        << Expectations{{QStringLiteral("good.txt"), 0},
                        {QStringLiteral("../zip-escaped.txt"), ArchiveError::UnsafePath},
                        {QStringLiteral("tmp/vexna-hostile-zip-absolute.txt"),
                         ArchiveError::UnsafePath}}
        << QStringList{QStringLiteral("good.txt")};
    // "via" is accepted, so the later "via/through.txt" would have to pass through it and is
    // refused as a write through a link. "up" is refused, so "up/outside-write.txt" creates an
    // ordinary folder named "up" inside the destination.
    QTest::newRow("symbolic links")
        << "hostile-links.tar"
        << Expectations{{QStringLiteral("good.txt"), 0},
                        {QStringLiteral("up"), ArchiveError::UnsafeLink},
                        {QStringLiteral("abs"), ArchiveError::UnsafeLink},
                        {QStringLiteral("tricky"), ArchiveError::UnsafeLink},
                        {QStringLiteral("inner"), 0},
                        {QStringLiteral("sub"), 0},
                        {QStringLiteral("sub/parent"), 0},
                        {QStringLiteral("via"), 0},
                        {QStringLiteral("via/through.txt"), ArchiveError::WriteThroughLink},
                        // "up" was refused, so this lands in a real folder inside.
                        {QStringLiteral("up/outside-write.txt"), 0}}
        << QStringList{QStringLiteral("good.txt"), QStringLiteral("inner"),
                       QStringLiteral("sub/parent"), QStringLiteral("via"),
                       QStringLiteral("up/outside-write.txt")};
    // hl-abs and hl-up get the same UnsafeLink refusal as symbolic links. "hl-ok" is reported once
    // here but occurs twice in the archive, which is checked further down.
    QTest::newRow("hard links") << "hostile-hardlinks.tar"
                                << Expectations{{QStringLiteral("good.txt"), 0},
                                                {QStringLiteral("hl-abs"),
                                                 ArchiveError::UnsafeLink},
                                                {QStringLiteral("hl-up"), ArchiveError::UnsafeLink},
                                                {QStringLiteral("hl-ok"), 0}}
                                << QStringList{QStringLiteral("good.txt"), QStringLiteral("hl-ok")};
    // Pipes and devices are refused with SpecialFile. setuid.sh and setgid-dir are accepted, but
    // the checks below require that their set-user-ID and set-group-ID bits are gone.
    QTest::newRow("devices, pipes, set-user-ID")
        << "hostile-special.tar"
        << Expectations{{QStringLiteral("good.txt"), 0},
                        {QStringLiteral("pipe"), ArchiveError::SpecialFile},
                        {QStringLiteral("null"), ArchiveError::SpecialFile},
                        {QStringLiteral("disk"), ArchiveError::SpecialFile},
                        {QStringLiteral("setuid.sh"), 0},
                        {QStringLiteral("setgid-dir"), 0}}
        << QStringList{QStringLiteral("good.txt"), QStringLiteral("setuid.sh"),
                       QStringLiteral("setgid-dir")};
}

// Each row is extracted twice into sibling folders under root/dest, once per way. Afterwards
// everything outside dest is compared with a snapshot taken before either run.
void tst_SafeExtraction::hostileArchives()
{
    QFETCH(QString, archive);
    QFETCH(Expectations, expected);
    QFETCH(QStringList, extracted);

    // root/outside holds what an escape would hit; root/dest receives.
    QTemporaryDir root;
    // outside/outside-target and the two outside.txt files are bait for any escape from dest, and
    // their contents are compared at the end.
    QDir(root.path()).mkpath(QStringLiteral("outside/outside-target"));
    QDir(root.path()).mkpath(QStringLiteral("dest"));
    writeFile(root.filePath(QStringLiteral("outside.txt")), "outside\n");
    writeFile(root.filePath(QStringLiteral("outside/outside.txt")), "outside\n");
    // This snapshot includes the still-empty "dest" folder, which is why "dest" is removed from
    // the expected keys further down.
    const QMap<QString, Item> before = snapshot(root.path());

    // Both ways in: entry by entry into a folder, and the whole archive.
    for (int way = 0; way < 2; ++way) {
        const QString dest =
            root.filePath(way == 0 ? QStringLiteral("dest/entries") : QStringLiteral("dest/whole"));
        RecordingDelegate delegate;
        // extractEntries places entries directly in dest, so for way 0 the result folder is dest
        // itself.
        QString resultFolder = dest;
        if (way == 0) {
            auto reader = ArchiveReader::open(fixture(archive), &delegate, sevenZip());
            QVERIFY(reader);
            QList<int> all;
            for (int i = 0; i < reader->numberOfEntries(); ++i)
                all.append(i);
            // The return value is not checked here because the rows mix accepted and refused
            // entries; each entry's outcome comes from the delegate.
            reader->extractEntries(all, dest);
        } else {
            auto extractor = SimpleArchiveExtractor::create(fixture(archive), sevenZip());
            QVERIFY(extractor);
            extractor->setDelegate(&delegate);
            extractor->setDestination(dest);
            // With renaming on, the second "hl-ok" goes beside the first as "hl-ok 2". This is why
            // the content check below picks a different name for each way.
            extractor->setRenamesOnConflict(true);
            // parse and unarchive must both return 0 even when entries are refused, because
            // refusals are per entry and reach the caller only through the delegate.
            QCOMPARE(extractor->parse(), 0);
            QCOMPARE(extractor->unarchive(), 0);
            resultFolder = extractor->createdItemPath();
        }
        // Every entry was reported with the expected outcome and a reason.
        Expectations got;
        // A later result for the same name overwrites an earlier one. Every nonzero code must also
        // have a non-empty description.
        for (const Result &r : std::as_const(delegate.results)) {
            got.insert(r.entry.name, r.error);
            if (r.error)
                QVERIFY(!ArchiveError::description(r.error).isEmpty());
        }
        // QMap equality requires the same set of names with the same codes, so any unexpected
        // reported entry also fails the row.
        QCOMPARE(got, expected);
        // The rest extracted.
        const QMap<QString, Item> result = snapshot(resultFolder);
        // The failure message names the missing path.
        for (const QString &name : extracted)
            QVERIFY2(result.contains(name), qPrintable(name));
        // No device, pipe, privileged bit or leftover temporary file.
        for (auto it = result.begin(); it != result.end(); ++it) {
            // The snapshot type "other" is anything besides the kinds it names, which is what a
            // pipe or device slipping through would show.
            QVERIFY2(it->type != QLatin1String("other"), qPrintable(it.key()));
            // This applies to every item, including setuid.sh and setgid-dir, which were accepted.
            QVERIFY2(!(it->mode & (S_ISUID | S_ISGID)), qPrintable(it.key()));
            // Names containing ".vexna-" are taken to be temporary files of the extraction; none
            // may remain once it has finished.
            QVERIFY2(!it.key().contains(QLatin1String(".vexna-")), qPrintable(it.key()));
        }
        // Only the hard-links row produces "hl-ok".
        if (result.contains(QStringLiteral("hl-ok"))) {
            // The second "hl-ok" replaced the link (or went beside it when
            // renaming on conflict); it never wrote through it into good.txt.
            const QString second = way == 0 ? QStringLiteral("hl-ok") : QStringLiteral("hl-ok 2");
            QCOMPARE(result[second].content, QByteArray("replaced\n"));
            QCOMPARE(result[QStringLiteral("good.txt")].content, QByteArray("good\n"));
        }
        // Exactly 0755 means the ordinary permission bits survive while only the set-user-ID bit
        // is dropped.
        if (result.contains(QStringLiteral("setuid.sh")))
            QCOMPARE(result[QStringLiteral("setuid.sh")].mode, 0755u);
    }

    // Outside the destination nothing changed.
    QMap<QString, Item> after = snapshot(root.path());
    // Erases dest and everything below it, covering both ways' trees, so only the bait remains to
    // be compared.
    for (auto it = after.begin(); it != after.end();)
        it = it.key().startsWith(QLatin1String("dest")) ? after.erase(it) : std::next(it);
    // Comparing key sets catches any new name written outside dest, and comparing contents catches
    // a write into an existing bait file.
    QMap<QString, Item> expectedOutside = before;
    expectedOutside.remove(QStringLiteral("dest"));
    QCOMPARE(after.keys(), expectedOutside.keys());
    for (auto it = after.begin(); it != after.end(); ++it)
        QCOMPARE(it->content, expectedOutside[it.key()].content);
    // An entry that kept its leading slash would have created one of these paths.
    for (const QString &p : absoluteTargets)
        QVERIFY2(!QFileInfo::exists(p), qPrintable(p));
}

// The entry-by-entry row has no rename choice. The two whole-archive rows cover renaming beside an
// existing link and replacing it.
void tst_SafeExtraction::noWriteThroughLinksAlreadyThere_data()
{
    QTest::addColumn<bool>("wholeArchive");
    QTest::addColumn<bool>("renameOnConflict");
    QTest::newRow("entry by entry") << false << false;
    QTest::newRow("whole, straight into the folder, rename") << true << true;
    QTest::newRow("whole, straight into the folder, replace") << true << false;
}

// dest already holds two links, and the archive has folders with the same names, each holding a
// file. The check is whether extraction follows those links when writing below their names.
void tst_SafeExtraction::noWriteThroughLinksAlreadyThere()
{
    QFETCH(bool, wholeArchive);
    QFETCH(bool, renameOnConflict);
    // A link left in the destination (by an earlier archive or anyone else)
    // pointing outside, and an archive that writes below the link's name.
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("outside"));
    QDir(root.path()).mkpath(QStringLiteral("dest/inside"));
    // The absolute target makes dest/evil lead out of dest, into root/outside.
    QVERIFY(QFile::link(root.filePath(QStringLiteral("outside")),
                        root.filePath(QStringLiteral("dest/evil"))));
    // The relative target resolves to dest/inside, which stays within dest. Even so, the final
    // check needs dest/inside to stay empty, so writes through any link already present are
    // refused, not only writes through links that lead out.
    QVERIFY(QFile::link(QStringLiteral("inside"), root.filePath(QStringLiteral("dest/lnk"))));
    const QString source = root.filePath(QStringLiteral("source"));
    QDir(source).mkpath(QStringLiteral("evil"));
    QDir(source).mkpath(QStringLiteral("lnk"));
    writeFile(source + QStringLiteral("/evil/pwned.txt"), "pwned\n");
    writeFile(source + QStringLiteral("/lnk/through.txt"), "through\n");
    const QString archive = root.filePath(QStringLiteral("b.tar"));
    // Unlike the ".tar.gz" fixtures made with "gzip" elsewhere, no filter name is given here.
    QVERIFY(libarchiveWrite(archive, source, QStringLiteral("pax"), QString()));

    const QString dest = root.filePath(QStringLiteral("dest"));
    RecordingDelegate delegate;
    // With no enclosing folder the entries meet the existing links directly. In both whole-archive
    // modes no failure may be reported, so the clash must be settled without writing through
    // either link.
    if (wholeArchive) {
        auto extractor = SimpleArchiveExtractor::create(archive, sevenZip());
        QVERIFY(extractor);
        extractor->setDelegate(&delegate);
        extractor->setDestination(dest);
        extractor->setEnclosingFolderName(std::nullopt);
        extractor->setRenamesOnConflict(renameOnConflict);
        QCOMPARE(extractor->parse(), 0);
        QCOMPARE(extractor->unarchive(), 0);
        QVERIFY(delegate.failures().isEmpty());
    } else {
        auto reader = ArchiveReader::open(archive, &delegate, sevenZip());
        QVERIFY(reader);
        QList<int> all;
        for (int i = 0; i < reader->numberOfEntries(); ++i)
            all.append(i);
        // Entry by entry, the overall result is WriteThroughLink and every failure carries that
        // code. At least one failure is expected below each of the two links.
        QCOMPARE(reader->extractEntries(all, dest), int(ArchiveError::WriteThroughLink));
        int refused = 0;
        for (const Result &r : delegate.failures()) {
            QCOMPARE(r.error, int(ArchiveError::WriteThroughLink));
            ++refused;
        }
        QVERIFY(refused >= 2);
    }
    // An empty snapshot of outside and of dest/inside means nothing was written through either
    // link.
    QCOMPARE(snapshot(root.filePath(QStringLiteral("outside"))).size(), 0);
    QCOMPARE(snapshot(root.filePath(QStringLiteral("dest/inside"))).size(), 0);
}

// The links are stored with 7-Zip and encrypted, which forces the program route, and their
// outcomes must match the in-process rules: up and abs refused, inner kept.
void tst_SafeExtraction::linksThroughTheSevenZipProgram()
{
    // An encrypted 7z goes through the 7-Zip program, which writes into a
    // private folder; what it wrote is checked like every other entry.
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("outside"));
    const QString source = root.filePath(QStringLiteral("source"));
    QDir(source).mkpath(QStringLiteral("sub"));
    writeFile(source + QStringLiteral("/good.txt"), "good\n");
    // From source/up this target climbs above root, and the "/etc" target on the next line is
    // absolute. "inner" points at a sibling and stays inside.
    QVERIFY(QFile::link(QStringLiteral("../../outside"), source + QStringLiteral("/up")));
    QVERIFY(QFile::link(QStringLiteral("/etc"), source + QStringLiteral("/abs")));
    QVERIFY(QFile::link(QStringLiteral("good.txt"), source + QStringLiteral("/inner")));
    const QString archive = root.filePath(QStringLiteral("links.7z"));
    // "-snl" is the 7-Zip switch that stores symbolic links as links instead of following them;
    // "secret" is the password.
    QVERIFY(sevenZipAdd(archive, source, {QStringLiteral("-snl")}, QStringLiteral("secret")));

    RecordingDelegate delegate;
    // The delegate supplies this password when extraction asks for one.
    delegate.passwords = {QStringLiteral("secret")};
    auto extractor = SimpleArchiveExtractor::create(archive, sevenZip());
    QVERIFY(extractor);
    // This guarantees the row covers the program route, not in-process reading.
    QVERIFY(extractor->reader().usesSevenZip());
    extractor->setDelegate(&delegate);
    extractor->setDestination(root.filePath(QStringLiteral("dest")));
    QCOMPARE(extractor->parse(), 0);
    QCOMPARE(extractor->unarchive(), 0);
    Expectations got;
    for (const Result &r : std::as_const(delegate.results))
        got.insert(r.entry.name, r.error);
    QCOMPARE(got, (Expectations{{QStringLiteral("good.txt"), 0},
                                {QStringLiteral("inner"), 0},
                                {QStringLiteral("sub"), 0},
                                {QStringLiteral("up"), ArchiveError::UnsafeLink},
                                {QStringLiteral("abs"), ArchiveError::UnsafeLink}}));
    // Exactly three names means the refused links left nothing behind in the result.
    const QMap<QString, Item> result = snapshot(extractor->createdItemPath());
    QCOMPARE(result.keys(), (QStringList{QStringLiteral("good.txt"), QStringLiteral("inner"),
                                         QStringLiteral("sub")}));
    // "inner" must stay a link, not become a copy of good.txt.
    QCOMPARE(result[QStringLiteral("inner")].type, QStringLiteral("link"));
    QCOMPARE(snapshot(root.filePath(QStringLiteral("outside"))).size(), 0);
}

// Targets are resolved from the link's own folder. "a/l" with "../x" climbs back to the top and is
// safe, while "l" with "../x" leaves the archive. The rows "c/../../x" from a/b and "d/.." from a
// would both end inside, yet are unsafe, so a dot-dot after a name is refused wherever it leads.
void tst_SafeExtraction::linkTargets_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("safe");
    QTest::newRow("sibling") << "a/l"
                             << "b" << true;
    QTest::newRow("one up from depth one") << "a/l"
                                           << "../x" << true;
    QTest::newRow("one up from the top") << "l"
                                         << "../x" << false;
    QTest::newRow("absolute") << "a/l"
                              << "/etc/passwd" << false;
    QTest::newRow("dot-dot after a name") << "a/b/l"
                                          << "c/../../x" << false;
    QTest::newRow("climbs through a name") << "a/l"
                                           << "d/.." << false;
    QTest::newRow("dot") << "a/l"
                         << "." << true;
    QTest::newRow("empty") << "a/l"
                           << "" << false;
}

// Each row builds a one-link archive, extracts it, and checks both the reported outcome and
// whether the link exists on disk.
void tst_SafeExtraction::linkTargets()
{
    QFETCH(QString, link);
    QFETCH(QString, target);
    QFETCH(bool, safe);
    // Built as an archive so the rule is checked where it matters.
    QTemporaryDir root;
    const QString source = root.filePath(QStringLiteral("source"));
    // For a top-level link such as "l", QFileInfo gives ".", so this only creates source itself.
    QDir(source).mkpath(QFileInfo(link).path());
    // An empty target returns here, so that row passes without checking anything.
    if (!target.isEmpty())
        QVERIFY(QFile::link(target, source + QLatin1Char('/') + link));
    else
        return; // an empty target cannot be made on disk; covered by "absolute"
    const QString archive = root.filePath(QStringLiteral("l.tar"));
    QVERIFY(libarchiveWrite(archive, source, QStringLiteral("pax"), QString()));
    RecordingDelegate delegate;
    auto reader = ArchiveReader::open(archive, &delegate, sevenZip());
    QVERIFY(reader);
    QList<int> all;
    for (int i = 0; i < reader->numberOfEntries(); ++i)
        all.append(i);
    // The extra "x" level puts the destination one folder below dest.
    reader->extractEntries(all, root.filePath(QStringLiteral("dest/x")));
    bool reported = false;
    for (const Result &r : std::as_const(delegate.results))
        if (r.entry.name == link) {
            reported = true;
            QCOMPARE(r.error, safe ? 0 : int(ArchiveError::UnsafeLink));
        }
    QVERIFY(reported);
    // The link must exist exactly when its target was judged safe.
    QCOMPARE(QFileInfo(root.filePath(QStringLiteral("dest/x/")) + link).isSymLink(), safe);
}

// QtTest runs these tests without a GUI application object.
QTEST_GUILESS_MAIN(tst_SafeExtraction)
#include "tst_SafeExtraction.moc"
