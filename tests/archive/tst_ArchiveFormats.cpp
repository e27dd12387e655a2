// Listing and extraction of archives made by 7-Zip and by libarchive's
// writer, passwords right, wrong and missing, and stopping part-way.

#include "archive/ArchiveError.h"
#include "archive/ArchiveReader.h"
#include "archive/SimpleArchiveExtractor.h"
#include "support/ArchiveTestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

using namespace ArchiveTest;

// Each data slot feeds rows to the test slot of the same name. Every test builds its own source
// tree and archive inside a QTemporaryDir, so rows share no files and leave nothing behind.
class tst_ArchiveFormats : public QObject
{
    Q_OBJECT

private:
    // Makes the archive of the row's kind from source; returns its path.
    QString makeArchive(const QString &kind, const QString &source, const QString &folder,
                        const QString &password = QString());

private slots:
    void listingAndExtraction_data();
    void listingAndExtraction();
    void passwords_data();
    void passwords();
    void stopInTheMiddle_data();
    void stopInTheMiddle();
    void progressIsFrequent();
    void extractsOnAWorkerThread();
    void chosenEntries_data();
    void chosenEntries();
    void emptyArchives_data();
    void emptyArchives();
    void unreadableFiles_data();
    void unreadableFiles();
};

// Maps a row's kind to an archive on disk. 7-Zip kinds go through sevenZipAdd with the matching -t
// and -m switches, and tar and iso kinds go through libarchiveWrite. A failure only warns, so the
// caller's exists check or later comparisons catch it. An unknown kind returns an empty path. The
// password reaches only the 7-Zip lambda; the libarchive writer never sees it.
QString tst_ArchiveFormats::makeArchive(const QString &kind, const QString &source,
                                        const QString &folder, const QString &password)
{
    // Shared by every call of the seven lambda, so the warning prints the output of the run that
    // failed.
    QString out;
    auto seven = [&](const QString &name, const QStringList &switches) {
        const QString path = folder + QLatin1Char('/') + name;
        if (!sevenZipAdd(path, source, switches, password, &out))
            qWarning("7-Zip failed: %s", qPrintable(out));
        return path;
    };
    auto lib = [&](const QString &name, const QString &format, const QString &filter) {
        const QString path = folder + QLatin1Char('/') + name;
        if (!libarchiveWrite(path, source, format, filter))
            qWarning("libarchive writer failed for %s", qPrintable(name));
        return path;
    };
    if (kind == QLatin1String("zip"))
        return seven(QStringLiteral("a.zip"), {QStringLiteral("-tzip")});
    if (kind == QLatin1String("zip ZipCrypto"))
        return seven(QStringLiteral("a.zip"),
                     {QStringLiteral("-tzip"), QStringLiteral("-mem=ZipCrypto")});
    if (kind == QLatin1String("zip AES"))
        return seven(QStringLiteral("a.zip"),
                     {QStringLiteral("-tzip"), QStringLiteral("-mem=AES256")});
    // Both 7z kinds use the same switches. "7z encrypted" differs only by the password the caller
    // passes, so names stay readable and only file data is encrypted.
    if (kind == QLatin1String("7z") || kind == QLatin1String("7z encrypted"))
        return seven(QStringLiteral("a.7z"), {QStringLiteral("-t7z")});
    // -mhe=on also encrypts the header, so even listing the names needs the password.
    if (kind == QLatin1String("7z encrypted names"))
        return seven(QStringLiteral("a.7z"), {QStringLiteral("-t7z"), QStringLiteral("-mhe=on")});
    // -v100k cuts the archive into 100 KiB volumes. -mx0 stores without compression, so the
    // default 300 KiB large file is sure to span more than one volume. The lambda's path is
    // ignored because 7-Zip suffixes the volumes, and readers open the first one.
    if (kind == QLatin1String("7z split")) {
        seven(QStringLiteral("a.7z"),
              {QStringLiteral("-t7z"), QStringLiteral("-mx0"), QStringLiteral("-v100k")});
        return folder + QStringLiteral("/a.7z.001");
    }
    if (kind == QLatin1String("wim"))
        return seven(QStringLiteral("a.wim"), {QStringLiteral("-twim")});
    if (kind == QLatin1String("tar.gz"))
        return lib(QStringLiteral("a.tar.gz"), QStringLiteral("pax"), QStringLiteral("gzip"));
    if (kind == QLatin1String("tar.xz"))
        return lib(QStringLiteral("a.tar.xz"), QStringLiteral("pax"), QStringLiteral("xz"));
    if (kind == QLatin1String("tar.zst"))
        return lib(QStringLiteral("a.tar.zst"), QStringLiteral("pax"), QStringLiteral("zstd"));
    if (kind == QLatin1String("iso"))
        return lib(QStringLiteral("a.iso"), QStringLiteral("iso9660"), QString());
    return {};
}

// volumes is the expected count, or 2 as a marker meaning "several", which the test replaces by
// the count actually written. sevenZipProgram is the expected usesSevenZip() result, not a choice
// of reader.
void tst_ArchiveFormats::listingAndExtraction_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("volumes");
    QTest::addColumn<bool>("sevenZipProgram");
    QTest::newRow("zip") << "zip" << 1 << false;
    // 7z goes to the 7-Zip program when it is there, else to libarchive.
    QTest::newRow("7z") << "7z" << 1 << true;
    QTest::newRow("7z without the 7-Zip program") << "7z" << 1 << false;
    QTest::newRow("7z split") << "7z split" << 2 << true;
    QTest::newRow("7z split without the 7-Zip program") << "7z split" << 2 << false;
    QTest::newRow("tar.gz") << "tar.gz" << 1 << false;
    QTest::newRow("tar.xz") << "tar.xz" << 1 << false;
    QTest::newRow("tar.zst") << "tar.zst" << 1 << false;
    // The iso row uses the iso9660 format with no filter, so the archive is read uncompressed.
    QTest::newRow("iso") << "iso" << 1 << false;
    QTest::newRow("wim (only 7-Zip reads it)") << "wim" << 1 << true;
}

// Checks that listing and extraction reproduce the source tree for each kind of archive.
void tst_ArchiveFormats::listingAndExtraction()
{
    QFETCH(QString, kind);
    QFETCH(int, volumes);
    QFETCH(bool, sevenZipProgram);
    QTemporaryDir temp;
    const QString source = temp.filePath(QStringLiteral("source"));
    makeSourceTree(source);
    const QString archive = makeArchive(kind, source, temp.path());
    QVERIFY(QFileInfo::exists(archive));

    // Rows that expect libarchive for 7z read without the program.
    const QString program =
        sevenZipProgram || !kind.startsWith(QLatin1String("7z")) ? sevenZip() : QString();
    RecordingDelegate delegate;
    int error = -1;
    // On failure, open fills error, which QVERIFY2 turns into a readable description.
    auto reader = ArchiveReader::open(archive, &delegate, program, &error);
    QVERIFY2(reader, qPrintable(ArchiveError::description(error)));
    // The zip and tar rows pass the program path but still expect false, so only 7z and wim go to
    // 7-Zip. The "without" rows get an empty program and must fall back to libarchive.
    QCOMPARE(reader->usesSevenZip(), sevenZipProgram);
    if (volumes > 1) // as many as 7-Zip wrote
        volumes = QDir(temp.path()).entryList({QStringLiteral("a.7z.0*")}).size();
    // Guards against a split row that produced a single volume, which would let the volume checks
    // pass trivially.
    QVERIFY(volumes > 1 || !kind.contains(QLatin1String("split")));
    QCOMPARE(reader->volumes().size(), volumes);
    // The reader lists the opened path first and the following volumes after it.
    QCOMPARE(reader->volumes().first(), archive);
    QCOMPARE(reader->parse(), 0);

    // Listing equals what was packed.
    const QMap<QString, Item> packed = snapshot(source);
    // Entries with empty names are skipped, and folder sizes are forced to 0, so formats that give
    // folders a size still match the snapshot.
    QMap<QString, QPair<bool, qint64>> listed;
    for (const ArchiveEntry &e : reader->entries())
        if (!e.name.isEmpty())
            listed.insert(e.name, {e.isDir, e.isDir ? 0 : e.size});
    QMap<QString, QPair<bool, qint64>> expected;
    for (auto it = packed.begin(); it != packed.end(); ++it)
        expected.insert(it.key(), {it->type == QLatin1String("dir"), it->size});
    QCOMPARE(listed, expected);
    // Whole seconds are compared. sourceDate() has even seconds, so zip's two-second precision
    // still matches exactly.
    for (const ArchiveEntry &e : reader->entries())
        if (!e.isDir)
            QCOMPARE(e.modificationDate.toSecsSinceEpoch(), sourceDate().toSecsSinceEpoch());

    // Extraction equals the source tree: content, folders and dates.
    auto extractor = SimpleArchiveExtractor::create(archive, program, &error);
    QVERIFY(extractor);
    extractor->setDelegate(&delegate);
    extractor->setDestination(temp.filePath(QStringLiteral("out")));
    QCOMPARE(extractor->parse(), 0);
    QCOMPARE(extractor->unarchive(), 0);
    // Several top-level items come out, so the extractor wraps them in a folder named after the
    // archive's base name ("a" from a.zip, a.7z.001 and so on) and reports it as the created item.
    QCOMPARE(extractor->enclosingFolderName(), std::optional<QString>(QStringLiteral("a")));
    QCOMPARE(extractor->createdItemPath(), temp.filePath(QStringLiteral("out/a")));
    QVERIFY(!extractor->isSingleItem());
    QVERIFY(delegate.failures().isEmpty());
    const QMap<QString, Item> extracted = snapshot(extractor->createdItemPath());
    QCOMPARE(extracted.keys(), packed.keys());
    for (auto it = packed.begin(); it != packed.end(); ++it) {
        const Item &got = extracted[it.key()];
        QCOMPARE(got.type, it->type);
        QCOMPARE(got.content, it->content);
        // A one-second tolerance absorbs rounding of folder and file dates between formats.
        QVERIFY2(qAbs(got.mtime.secsTo(it->mtime)) <= 1,
                 qPrintable(it.key() + QLatin1String(": ") + got.mtime.toString(Qt::ISODate)));
    }
    // Nothing but the result is left in the destination.
    QCOMPARE(QDir(temp.filePath(QStringLiteral("out")))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("a")});
}

// Each encrypted format gets four rows: right, wrong then right, wrong, and no answer. When only
// file data is encrypted, parsing needs no password, so parse returns 0 and each file entry fails
// at extraction. With encrypted names, parse itself fails: WrongPassword for a wrong answer,
// EncryptedHeaders for none.
void tst_ArchiveFormats::passwords_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("parseResult");
    QTest::addColumn<int>("entryError"); // expected for every encrypted file; 0 = all extracted
    const QStringList formats = {QStringLiteral("zip ZipCrypto"), QStringLiteral("zip AES"),
                                 QStringLiteral("7z encrypted"),
                                 QStringLiteral("7z encrypted names")};
    for (const QString &f : formats) {
        const bool names = f.endsWith(QLatin1String("names"));
        QTest::addRow("%s right", qPrintable(f))
            << f << QStringList{QStringLiteral("secret")} << 0 << 0;
        QTest::addRow("%s wrong then right", qPrintable(f))
            << f << QStringList{QStringLiteral("wrong"), QStringLiteral("secret")} << 0 << 0;
        QTest::addRow("%s wrong", qPrintable(f))
            << f << QStringList{QStringLiteral("wrong")}
            << (names ? int(ArchiveError::WrongPassword) : 0) << int(ArchiveError::WrongPassword);
        QTest::addRow("%s none", qPrintable(f))
            << f << QStringList{} << (names ? int(ArchiveError::EncryptedHeaders) : 0)
            << int(ArchiveError::PasswordMissing);
    }
}

// Checks how each encrypted format handles passwords that are right, wrong or missing.
void tst_ArchiveFormats::passwords()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, answers);
    QFETCH(int, parseResult);
    QFETCH(int, entryError);
    QTemporaryDir temp;
    const QString source = temp.filePath(QStringLiteral("source"));
    // A 20000-byte large file keeps these rows fast while still encrypting several files.
    makeSourceTree(source, 20000);
    const QString archive = makeArchive(kind, source, temp.path(), QStringLiteral("secret"));

    RecordingDelegate delegate;
    delegate.passwords = answers;
    int error = -1;
    auto extractor = SimpleArchiveExtractor::create(archive, sevenZip(), &error);
    QVERIFY2(extractor, qPrintable(ArchiveError::description(error)));
    QCOMPARE(extractor->reader().usesSevenZip(), kind.startsWith(QLatin1String("7z")));
    // The question of password encoding comes up only for zip; 7z kinds answer false here.
    QCOMPARE(extractor->reader().caresAboutPasswordEncoding(),
             kind.startsWith(QLatin1String("zip")));
    extractor->setDelegate(&delegate);
    const QString out = temp.filePath(QStringLiteral("out"));
    extractor->setDestination(out);
    QCOMPARE(extractor->parse(), parseResult);
    // A failed parse means the password was needed for the names. The delegate must have been
    // asked before the failure, and there is nothing to extract.
    if (parseResult != 0) {
        QVERIFY(delegate.passwordRequests >= 1);
        return;
    }
    QCOMPARE(extractor->unarchive(), 0);
    QVERIFY(delegate.passwordRequests >= 1);
    const QMap<QString, Item> got = snapshot(out);
    // The success branch also checks one deep file's bytes, so a wrong key that happened to
    // produce files would still be caught.
    if (entryError == 0) {
        QVERIFY(delegate.failures().isEmpty());
        QCOMPARE(snapshot(out + QStringLiteral("/a")).keys(), snapshot(source).keys());
        QCOMPARE(snapshot(out + QStringLiteral("/a/docs/deep/er"))[QStringLiteral("b.txt")].content,
                 QByteArray("bravo\n"));
        return;
    }
    // Every file failed with the expected error, and none was left behind:
    // no zero-filled or partial files, only folders.
    int fileEntries = 0;
    for (const Result &r : std::as_const(delegate.results))
        if (!r.entry.isDir) {
            ++fileEntries;
            QCOMPARE(r.error, entryError);
        }
    // The source tree is expected to hold five files, each reported once with the row's error.
    QCOMPARE(fileEntries, 5);
    // Only folders may remain, so no zero-filled or partial files were written.
    for (auto it = got.begin(); it != got.end(); ++it)
        QVERIFY2(it->type == QLatin1String("dir"), qPrintable(it.key()));
}

void tst_ArchiveFormats::stopInTheMiddle_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("answers");
    QTest::newRow("tar.gz") << "tar.gz" << QStringList();
    QTest::newRow("zip") << "zip" << QStringList();
    QTest::newRow("7z encrypted (7-Zip program)")
        << "7z encrypted" << QStringList{QStringLiteral("secret")};
}

// A 4 MiB large file makes sure the stop comes while it is being written. Two paths are checked:
// the extractor, which must remove everything, and reader->extractEntries, where whatever exists
// must be complete.
void tst_ArchiveFormats::stopInTheMiddle()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, answers);
    QTemporaryDir temp;
    const QString source = temp.filePath(QStringLiteral("source"));
    makeSourceTree(source, 4 * 1024 * 1024);
    const QString archive =
        makeArchive(kind, source, temp.path(), answers.isEmpty() ? QString() : answers.first());
    RecordingDelegate delegate;
    delegate.passwords = answers;
    // 200 KiB stops libarchive partway through the large file. For 7z, 0 stops at the first report
    // instead.
    delegate.stopAfterBytes = 200 * 1024;
    if (kind.startsWith(QLatin1String("7z")))
        delegate.stopAfterBytes = 0; // the program's copy is checked entry by entry
    auto extractor = SimpleArchiveExtractor::create(archive, sevenZip());
    QVERIFY(extractor);
    extractor->setDelegate(&delegate);
    const QString out = temp.filePath(QStringLiteral("out"));
    extractor->setDestination(out);
    QCOMPARE(extractor->parse(), 0);
    // Break is the code for a stop requested through shouldStop.
    QCOMPARE(extractor->unarchive(), int(ArchiveError::Break));
    // The large file was being written when the stop came: nothing of the
    // extraction is left, not even the private folder.
    QVERIFY(delegate.stopped);
    QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());

    // Entry by entry into a folder: what exists is complete.
    RecordingDelegate second;
    second.passwords = answers;
    second.stopAfterBytes = delegate.stopAfterBytes;
    auto reader = ArchiveReader::open(archive, &second, sevenZip());
    QVERIFY(reader);
    const QString folder = temp.filePath(QStringLiteral("entries"));
    QList<int> all;
    for (int i = 0; i < reader->numberOfEntries(); ++i)
        all.append(i);
    QCOMPARE(reader->extractEntries(all, folder), int(ArchiveError::Break));
    const QMap<QString, Item> packed = snapshot(source);
    const QMap<QString, Item> got = snapshot(folder);
    // Every item present must exist in the source with identical content. A truncated file would
    // fail the content comparison.
    for (auto it = got.begin(); it != got.end(); ++it) {
        QVERIFY2(packed.contains(it.key()), qPrintable(it.key()));
        QCOMPARE(it->content, packed[it.key()].content);
    }
    // With libarchive the large file must be absent. With 7-Zip it may have been completed, since
    // the program's copy is checked entry by entry.
    QVERIFY(!got.contains(QStringLiteral("large.txt")) || kind.startsWith(QLatin1String("7z")));
}

// For a 2 MiB file, at least 2097152 / 65536 = 32 progress calls are required.
void tst_ArchiveFormats::progressIsFrequent()
{
    QTemporaryDir temp;
    const QString source = temp.filePath(QStringLiteral("source"));
    const qint64 large = 2 * 1024 * 1024;
    makeSourceTree(source, large);
    const QString archive = makeArchive(QStringLiteral("tar.gz"), source, temp.path());
    RecordingDelegate delegate;
    auto reader = ArchiveReader::open(archive, &delegate, sevenZip());
    QVERIFY(reader);
    QList<int> all;
    for (int i = 0; i < reader->numberOfEntries(); ++i)
        all.append(i);
    QCOMPARE(reader->extractEntries(all, temp.filePath(QStringLiteral("out"))), 0);
    // At least one report per 64 KiB of the large file.
    QVERIFY2(delegate.progressCalls >= large / (64 * 1024),
             qPrintable(QString::number(delegate.progressCalls)));
    // bytesSeen is expected to equal the large file's size exactly, so no report overshoots or
    // repeats.
    QCOMPARE(delegate.bytesSeen, large);
}

// Checks that parsing and extraction also work from a plain std::thread.
void tst_ArchiveFormats::extractsOnAWorkerThread()
{
    // The extraction job runs the library on a plain thread of its own,
    // with no event loop; the 7-Zip program must work from there too.
    QTemporaryDir temp;
    const QString source = temp.filePath(QStringLiteral("source"));
    makeSourceTree(source, 10000);
    // A header-encrypted 7z makes both parse and unarchive go through the 7-Zip program with a
    // password.
    const QString archive = makeArchive(QStringLiteral("7z encrypted names"), source, temp.path(),
                                        QStringLiteral("secret"));
    RecordingDelegate delegate;
    delegate.passwords = {QStringLiteral("secret")};
    // Both start at -1, so a null extractor in the thread leaves them at -1 and the checks below
    // fail.
    int parsed = -1;
    int unarchived = -1;
    std::thread worker([&] {
        auto extractor = SimpleArchiveExtractor::create(archive, sevenZip());
        if (!extractor)
            return;
        extractor->setDelegate(&delegate);
        extractor->setDestination(temp.filePath(QStringLiteral("out")));
        parsed = extractor->parse();
        unarchived = extractor->unarchive();
    });
    // Joining before reading parsed and unarchived keeps the main thread from reading them while
    // the worker writes.
    worker.join();
    QCOMPARE(parsed, 0);
    QCOMPARE(unarchived, 0);
    QCOMPARE(snapshot(temp.filePath(QStringLiteral("out/a"))).keys(), snapshot(source).keys());
}

void tst_ArchiveFormats::chosenEntries_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("zip") << "zip";
    QTest::newRow("tar.xz") << "tar.xz";
    QTest::newRow("7z encrypted (7-Zip program)") << "7z encrypted";
}

// Extracts two chosen entries, the deeper one first, into the same folder and checks that only
// those two files appear.
void tst_ArchiveFormats::chosenEntries()
{
    // One entry at a time into a folder, as the browser does, last first.
    QFETCH(QString, kind);
    QTemporaryDir temp;
    const QString source = temp.filePath(QStringLiteral("source"));
    makeSourceTree(source, 5000);
    // The password goes to every row. The libarchive writer ignores it, so the tar.xz row is
    // unencrypted.
    const QString archive = makeArchive(kind, source, temp.path(), QStringLiteral("secret"));
    RecordingDelegate delegate;
    delegate.passwords = {QStringLiteral("secret")};
    auto reader = ArchiveReader::open(archive, &delegate, sevenZip());
    QVERIFY(reader);
    int deep = -1;
    int readme = -1;
    // Indices are looked up by name because entry order differs between formats. An index stays -1
    // if its entry is missing.
    for (int i = 0; i < reader->numberOfEntries(); ++i) {
        if (reader->entry(i).name == QLatin1String("docs/deep/er/b.txt"))
            deep = i;
        if (reader->entry(i).name == QLatin1String("readme.txt"))
            readme = i;
    }
    QVERIFY(deep >= 0 && readme >= 0);
    const QString out = temp.filePath(QStringLiteral("out"));
    QCOMPARE(reader->extractEntry(deep, out), 0);
    QCOMPARE(reader->extractEntry(readme, out), 0);
    const QMap<QString, Item> got = snapshot(out);
    QStringList files;
    for (auto it = got.begin(); it != got.end(); ++it)
        if (it->type == QLatin1String("file"))
            files.append(it.key());
    // The snapshot map is sorted, so this order is alphabetical, not extraction order. Folders
    // created as parents are left out.
    QCOMPARE(files,
             (QStringList{QStringLiteral("docs/deep/er/b.txt"), QStringLiteral("readme.txt")}));
    QCOMPARE(got[QStringLiteral("docs/deep/er/b.txt")].content, QByteArray("bravo\n"));
    // Exactly one result per extractEntry call, so extracting a chosen entry reports no others.
    QCOMPARE(delegate.results.size(), 2);
}

// Both rows use libarchive's writer. The file name's extension comes from the format string.
void tst_ArchiveFormats::emptyArchives_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("filter");
    QTest::newRow("zip") << "zip"
                         << "";
    QTest::newRow("tar.gz") << "pax"
                            << "gzip";
}

// Archives holding no entries must parse, list nothing and extract without error.
void tst_ArchiveFormats::emptyArchives()
{
    QFETCH(QString, format);
    QFETCH(QString, filter);
    QTemporaryDir temp;
    // An empty source folder makes the writer produce an archive with no entries.
    QDir().mkpath(temp.filePath(QStringLiteral("empty")));
    const QString archive = temp.filePath(QStringLiteral("e.") + format);
    QVERIFY(libarchiveWrite(archive, temp.filePath(QStringLiteral("empty")), format, filter));
    RecordingDelegate delegate;
    auto reader = ArchiveReader::open(archive, &delegate, sevenZip());
    QVERIFY(reader);
    QCOMPARE(reader->parse(), 0);
    QCOMPARE(reader->numberOfEntries(), 0);
    // This extractor gets no delegate and no parse call, so unarchive must parse by itself.
    auto extractor = SimpleArchiveExtractor::create(archive, sevenZip());
    QVERIFY(extractor);
    extractor->setDestination(temp.filePath(QStringLiteral("out")));
    QCOMPARE(extractor->unarchive(), 0);
    // Zero items do not count as a single item.
    QVERIFY(!extractor->isSingleItem());
    // The delegate belongs to the reader, which extracted nothing, so it must have recorded no
    // result.
    QVERIFY(delegate.results.isEmpty());
}

// An error of -1 marks the row that is not an error case. Its content is written but not used.
void tst_ArchiveFormats::unreadableFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("error");
    QTest::newRow("text") << QByteArray("just some text, no archive\n")
                          << int(ArchiveError::UnknownFormat);
    QTest::newRow("gzip of plain text") << QByteArray() << -1;
    QTest::newRow("truncated zip")
        << QByteArray("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10) << int(ArchiveError::DamagedData);
}

// Checks that files which are not readable archives fail with the right error, and that a single
// gzipped file opens as one entry.
void tst_ArchiveFormats::unreadableFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(int, error);
    QTemporaryDir temp;
    // Every row is saved as x.zip, so detection must go by content, not by extension.
    const QString path = temp.filePath(QStringLiteral("x.zip"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    int code = 0;
    // A single gzip stream opens as a one-entry archive whose entry name is the file name without
    // ".gz".
    if (error < 0) {
        // Not unreadable: one compressed file extracts to its own name.
        const QString gz = temp.filePath(QStringLiteral("notes.txt.gz"));
        QProcess gzip;
        gzip.setStandardOutputFile(gz);
        gzip.start(QStringLiteral("gzip"),
                   {QStringLiteral("-c"), QStringLiteral(VEXNA_FIXTURES "/names.txt")});
        QVERIFY(gzip.waitForFinished());
        RecordingDelegate delegate;
        auto reader = ArchiveReader::open(gz, &delegate, sevenZip(), &code);
        QVERIFY(reader);
        QCOMPARE(reader->numberOfEntries(), 1);
        QCOMPARE(reader->entry(0).name, QStringLiteral("notes.txt"));
        QCOMPARE(reader->extractEntry(0, temp.filePath(QStringLiteral("out"))), 0);
        QFile fixture(QStringLiteral(VEXNA_FIXTURES "/names.txt"));
        QFile out(temp.filePath(QStringLiteral("out/notes.txt")));
        QVERIFY(fixture.open(QIODevice::ReadOnly) && out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), fixture.readAll());
        return;
    }
    // A null delegate is accepted here; only the error code is checked.
    QVERIFY(!ArchiveReader::open(path, nullptr, sevenZip(), &code));
    QCOMPARE(code, error);
    // A path that does not exist must give OpenError rather than a format error.
    QVERIFY(!ArchiveReader::open(temp.filePath(QStringLiteral("missing.zip")), nullptr, sevenZip(),
                                 &code));
    QCOMPARE(code, int(ArchiveError::OpenError));
}

// Runs the tests with a core application, no GUI.
QTEST_GUILESS_MAIN(tst_ArchiveFormats)
#include "tst_ArchiveFormats.moc"
