/*
 * Checks the SevenZipOutputReader functions that parse 7-Zip's console output. readStandardOutput
 * pulls an archive size and a progress percentage from one standard-output chunk,
 * reportsPermissionDenied and reportsWrongPassword scan standard-error text, and ErrorLines joins
 * error text across chunks. Hand-written chunks pin down the parsing rules. Transcripts loaded
 * from JSON fixtures replay real runs chunk by chunk, in the order the chunks arrived.
 */
#include "compression/SevenZipOutputReader.h"

#include <QtTest>

using namespace SevenZipOutputReader;

namespace
{
// Holds one recorded run as the raw chunks of each stream, in arrival order.
struct Transcript {
    QList<QByteArray> standardOutput;
    QList<QByteArray> standardError;
};

// Opens the fixture of that name in the transcript folder; a file that cannot be opened stops the
// whole run through qFatal. Each string in the "stdout" and "stderr" arrays becomes one chunk
// through toLatin1, and an absent key leaves that list empty.
Transcript loadTranscript(const QString &name)
{
    QFile file(QStringLiteral(VEXNA_FIXTURES "/7zz-26.02/") + name + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing transcript %s", qPrintable(name));
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    Transcript transcript;
    for (const QJsonValue &chunk : object.value("stdout").toArray())
        transcript.standardOutput << chunk.toString().toLatin1();
    for (const QJsonValue &chunk : object.value("stderr").toArray())
        transcript.standardError << chunk.toString().toLatin1();
    return transcript;
}
} // namespace

class TestSevenZipOutputReader : public QObject
{
    Q_OBJECT
private slots:
    void standardOutput_data();
    void standardOutput();
    void standardError_data();
    void standardError();
    void recordedCompression();
    void messagesSplitAcrossChunks();
    void recordedErrors_data();
    void recordedErrors();
};

void TestSevenZipOutputReader::standardOutput_data()
{
    QTest::addColumn<QByteArray>("chunk");
    QTest::addColumn<float>("size");     // -1: no size report
    QTest::addColumn<float>("progress"); // -1: no progress report

    // The figure just before "bytes" is the size, whatever counts of files or folders come first.
    QTest::newRow("size line") << QByteArray(
                                      "Add new data to archive: 3 files, 123456 bytes (121 KiB)\n")
                               << 123456.0f << -1.0f;
    QTest::newRow("size line with folders")
        << QByteArray("\nAdd new data to archive: 1 folder, 3 files, 98888899 bytes (95 MiB)\n\n")
        << 98888899.0f << -1.0f;
    // A size line with no digits before "bytes" still yields a size, of 0.
    QTest::newRow("size without a number reads 0")
        << QByteArray("Add new data to archive: , many bytes (1 KiB)") << 0.0f << -1.0f;
    // The backspaces and blanks that overwrite the status line are skipped, and the digits just
    // before "%" give 3.
    QTest::newRow("progress piece after backspaces")
        << QByteArray("\b\b\b\b    \b\b\b\b  3% 2 + src/sub/b2.bin") << -1.0f << 3.0f;
    QTest::newRow("single digit after a blank") << QByteArray("  7% + a") << -1.0f << 7.0f;
    QTest::newRow("two digits") << QByteArray(" 42% 1 + x") << -1.0f << 42.0f;
    // A full 100% is reported as 0, not 100.
    QTest::newRow("100 per cent reads 0") << QByteArray("100% 3") << -1.0f << 0.0f;
    QTest::newRow("one character before %") << QByteArray("5%") << -1.0f << 5.0f;
    // A leading line feed rules out progress even though "50%" appears later in the chunk.
    QTest::newRow("chunk beginning with a line feed is no progress")
        << QByteArray("\n 50% of nothing") << -1.0f << -1.0f;
    QTest::newRow("plain text") << QByteArray("Everything is Ok\n") << -1.0f << -1.0f;
}

// A -1 in either column means that field of the report must be empty; otherwise the value must
// match.
void TestSevenZipOutputReader::standardOutput()
{
    QFETCH(QByteArray, chunk);
    QFETCH(float, size);
    QFETCH(float, progress);
    const OutputReport report = readStandardOutput(chunk);
    QCOMPARE(report.archiveFileSize.has_value(), size >= 0);
    if (size >= 0)
        QCOMPARE(*report.archiveFileSize, size);
    QCOMPARE(report.progress.has_value(), progress >= 0);
    if (progress >= 0)
        QCOMPARE(*report.progress, progress);
}

void TestSevenZipOutputReader::standardError_data()
{
    QTest::addColumn<QByteArray>("chunk");
    QTest::addColumn<bool>("permissionDenied");
    QTest::addColumn<bool>("wrongPassword");
    // Both the errno=13 form and the older bare "Permission denied" text count, while errno=2 does
    // not.
    QTest::newRow("real permission warning")
        << QByteArray("\nWARNING: errno=13 : Permission denied\n/tmp/x/no.txt\n\n") << true
        << false;
    QTest::newRow("old permission text")
        << QByteArray("WARNING: Permission denied") << true << false;
    QTest::newRow("other errno") << QByteArray(
                                        "\nWARNING: errno=2 : No such file or directory\n/x\n")
                                 << false << false;
    // The zip and 7z wrong-password phrasings both count; an archive-open failure without those
    // words does not.
    QTest::newRow("zip wrong password")
        << QByteArray("ERROR: Wrong password : a.txt\n") << false << true;
    QTest::newRow("7z wrong password")
        << QByteArray("ERROR: Data Error in encrypted file. Wrong password? : a.txt\n") << false
        << true;
    QTest::newRow("other error") << QByteArray("ERROR: a.zip : Can not open the file as archive\n")
                                 << false << false;
}

void TestSevenZipOutputReader::standardError()
{
    QFETCH(QByteArray, chunk);
    QFETCH(bool, permissionDenied);
    QFETCH(bool, wrongPassword);
    QCOMPARE(reportsPermissionDenied(chunk), permissionDenied);
    QCOMPARE(reportsWrongPassword(chunk), wrongPassword);
}

// A real 60 MB compression, chunk by chunk as it arrived: the total size is
// reported before any progress, and progress rises to the end (100 reads 0).
void TestSevenZipOutputReader::recordedCompression()
{
    const Transcript transcript = loadTranscript("compress-progress");
    QList<float> sizes;
    QList<float> progress;
    for (const QByteArray &chunk : transcript.standardOutput) {
        const OutputReport report = readStandardOutput(chunk);
        if (report.archiveFileSize)
            sizes << *report.archiveFileSize;
        if (report.progress) {
            // Every progress report must come after at least one size report.
            QVERIFY2(!sizes.isEmpty(), "progress before the total size");
            progress << *report.progress;
        }
    }
    // 60000003 is the exact total the recorded run announced.
    QVERIFY(sizes.contains(60000003.0f));
    QVERIFY(progress.size() >= 5);
    // The program itself sometimes steps back (97 then 61): the workflow
    // shows only rising figures, which still reach the end.
    float shown = 0;
    // Counts each rise of the running maximum; a 0 produced by 100% is never above it, so it never
    // counts.
    int steps = 0;
    for (float p : progress) {
        // Because 100 reads as 0, no figure above 99 may appear.
        QVERIFY(p >= 0 && p <= 99);
        if (p > shown) {
            shown = p;
            ++steps;
        }
    }
    QVERIFY(steps >= 5);
    QVERIFY(shown >= 90);
}

// Wherever the program's pieces are cut, the message is seen once.
void TestSevenZipOutputReader::messagesSplitAcrossChunks()
{
    const QByteArray permission("\nWARNING: errno=13 : Permission denied\n/tmp/x/no.txt\n\n");
    const QByteArray password("ERROR: /tmp/e.7z\nCannot open encrypted archive. Wrong password?\n");
    // Tries every split position from 1 to size minus 1, so both parts are always non-empty.
    for (qsizetype cut = 1; cut < permission.size(); ++cut) {
        ErrorLines lines;
        int seen = 0;
        for (const QByteArray &chunk : {permission.left(cut), permission.mid(cut)}) {
            // add returns the text to test once it has taken the chunk; clearing after a hit stops
            // the second chunk from reporting the same warning again, and seen must be exactly 1
            // for every cut.
            if (reportsPermissionDenied(lines.add(chunk))) {
                ++seen;
                lines.clear();
            }
        }
        QVERIFY2(seen == 1, qPrintable(QString::number(cut)));
    }
    for (qsizetype cut = 1; cut < password.size(); ++cut) {
        ErrorLines lines;
        // The first part's result is ignored: only the text after both parts must report the wrong
        // password, whose message spans two lines.
        lines.add(password.left(cut));
        QVERIFY2(reportsWrongPassword(lines.add(password.mid(cut))),
                 qPrintable(QString::number(cut)));
    }
}

void TestSevenZipOutputReader::recordedErrors_data()
{
    QTest::addColumn<QString>("transcript");
    QTest::addColumn<bool>("permissionDenied");
    QTest::addColumn<bool>("wrongPassword");
    QTest::newRow("unreadable source") << "compress-permission-denied" << true << false;
    QTest::newRow("zip, wrong password") << "extract-wrong-password-zip" << false << true;
    QTest::newRow("7z with encrypted names, wrong password")
        << "extract-wrong-password-7z" << false << true;
}

void TestSevenZipOutputReader::recordedErrors()
{
    QFETCH(QString, transcript);
    QFETCH(bool, permissionDenied);
    QFETCH(bool, wrongPassword);
    bool sawPermission = false;
    bool sawPassword = false;
    // Each raw chunk is checked alone, without ErrorLines, so each expected message must lie whole
    // inside one recorded chunk; a flag stays true once set.
    for (const QByteArray &chunk : loadTranscript(transcript).standardError) {
        sawPermission = sawPermission || reportsPermissionDenied(chunk);
        sawPassword = sawPassword || reportsWrongPassword(chunk);
    }
    QCOMPARE(sawPermission, permissionDenied);
    QCOMPARE(sawPassword, wrongPassword);
}

QTEST_GUILESS_MAIN(TestSevenZipOutputReader)
#include "tst_sevenzipoutputreader.moc"
