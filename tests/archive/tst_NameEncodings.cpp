// Entry names that are not plain text: guessed over the whole archive,
// decided by the delegate, decoded in listing and extraction alike.

#include "archive/ArchiveEncodings.h"
#include "archive/ArchiveError.h"
#include "archive/ArchiveReader.h"
#include "archive/SimpleArchiveExtractor.h"
#include "archive/UndecodableName.h"
#include "support/ArchiveTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace ArchiveTest;

namespace
{
// Builds a path inside the fixtures folder given by VEXNA_FIXTURES.
QString fixture(const QString &name)
{
    return QStringLiteral(VEXNA_FIXTURES "/") + name;
}

// names.txt holds UTF-8 lines of the form label, tab, name. Lines without exactly two fields, such
// as the empty trailing one, are skipped. The result is sorted so comparisons ignore entry order.
QStringList expectedNames(const QString &label)
{
    QFile f(fixture(QStringLiteral("names.txt")));
    f.open(QIODevice::ReadOnly);
    QStringList names;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() == 2 && QString::fromUtf8(parts[0]) == label)
            names.append(QString::fromUtf8(parts[1]));
    }
    names.sort();
    return names;
}
} // namespace

// Checks how entry names in legacy encodings are guessed, decided by the delegate, and decoded.
class tst_NameEncodings : public QObject
{
    Q_OBJECT

private slots:
    void legacyNames_data();
    void legacyNames();
    void refusingStops();
    void unicodeNamesAreText();
    void undecodableName();
    void encodingNumbers();
};

// minimumConfidence is 80 for the multi-byte GBK and Shift_JIS rows and 0 for the single-byte
// ones, where the detector is less sure.
void tst_NameEncodings::legacyNames_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("answer");        // what the delegate answers; empty = the guess
    QTest::addColumn<QString>("expectedGuess"); // empty: not checked
    QTest::addColumn<int>("minimumConfidence");
    QTest::newRow("GBK, guess taken") << "names-gbk.zip"
                                      << "gbk"
                                      << ""
                                      << "GB18030" << 80;
    QTest::newRow("Shift_JIS, guess taken") << "names-sjis.zip"
                                            << "sjis"
                                            << ""
                                            << "Shift_JIS" << 80;
    // Zip's own DOS code page, which ICU would read as windows-1252
    // ("šbersicht.txt"); genuine windows-1252 names stay windows-1252.
    QTest::newRow("CP437 zip, guess taken") << "names-cp437.zip"
                                            << "german"
                                            << ""
                                            << "IBM437" << 0;
    QTest::newRow("windows-1252 zip, guess taken") << "names-cp1252.zip"
                                                   << "german"
                                                   << ""
                                                   << "ISO-8859-1" << 0;
    // ICU has no detector for code page 866: the delegate decides.
    QTest::newRow("CP866, chosen by the delegate") << "names-cp866.zip"
                                                   << "cp866"
                                                   << "IBM866"
                                                   << "" << 0;
}

// Checks that each legacy archive's names are guessed, decoded and written the same way in listing
// and extraction.
void tst_NameEncodings::legacyNames()
{
    QFETCH(QString, archive);
    QFETCH(QString, label);
    QFETCH(QString, answer);
    QFETCH(QString, expectedGuess);
    QFETCH(int, minimumConfidence);
    const QStringList expected = expectedNames(label);
    // At least six names give the detector enough bytes for the confidence check below.
    QVERIFY(expected.size() >= 6);

    RecordingDelegate delegate;
    delegate.encodingAnswer = answer;
    auto reader = ArchiveReader::open(fixture(archive), &delegate, sevenZip());
    QVERIFY(reader);
    QCOMPARE(reader->parse(), 0);
    QStringList listed;
    for (const ArchiveEntry &e : reader->entries()) {
        // Every entry must be marked undecodable, so each name went through the question.
        QVERIFY(e.nameWasUndecodable);
        listed.append(e.name);
    }
    listed.sort();
    QCOMPARE(listed, expected);
    // One question per name, all with the same guess made over all names.
    QCOMPARE(delegate.undecodable.size(), expected.size());
    // The same guess and confidence on every question shows that detection ran once over all names
    // together, not per name.
    const UndecodableName first = delegate.undecodable.first();
    for (const UndecodableName &n : std::as_const(delegate.undecodable)) {
        QCOMPARE(n.guessedEncoding(), first.guessedEncoding());
        QCOMPARE(n.confidence(), first.confidence());
        QVERIFY(!n.decodes(QStringLiteral("UTF-8")));
    }
    if (!expectedGuess.isEmpty())
        QCOMPARE(first.guessedEncoding(), expectedGuess);
    QVERIFY2(first.confidence() >= minimumConfidence,
             qPrintable(QString::number(first.confidence())));

    // Extraction writes the decoded names.
    QTemporaryDir temp;
    // A fresh delegate and extractor, so the question must be asked again during extraction rather
    // than reused from the listing.
    RecordingDelegate second;
    second.encodingAnswer = answer;
    auto extractor = SimpleArchiveExtractor::create(fixture(archive), sevenZip());
    QVERIFY(extractor);
    extractor->setDelegate(&second);
    extractor->setDestination(temp.path());
    QCOMPARE(extractor->parse(), 0);
    QCOMPARE(extractor->unarchive(), 0);
    QVERIFY(second.failures().isEmpty());
    QStringList written = snapshot(extractor->createdItemPath()).keys();
    written.sort();
    QCOMPARE(written, expected);
}

// Checks that refusing the encoding question stops the work, both in parse and in unarchive.
void tst_NameEncodings::refusingStops()
{
    QTemporaryDir temp;
    RecordingDelegate delegate;
    delegate.refuseEncoding = true;
    auto extractor =
        SimpleArchiveExtractor::create(fixture(QStringLiteral("names-gbk.zip")), sevenZip());
    QVERIFY(extractor);
    extractor->setDelegate(&delegate);
    extractor->setDestination(temp.path());
    QCOMPARE(extractor->parse(), int(ArchiveError::Break));
    // Also when the question first comes up during extraction.
    delegate.stopped = false;
    extractor->reader().setDelegate(nullptr);
    // This extractor is not parsed first, so the first undecodable name is met inside unarchive.
    auto fresh =
        SimpleArchiveExtractor::create(fixture(QStringLiteral("names-gbk.zip")), sevenZip());
    RecordingDelegate again;
    again.refuseEncoding = true;
    fresh->setDelegate(&again);
    fresh->setDestination(temp.path());
    QCOMPARE(fresh->unarchive(), int(ArchiveError::Break));
    // Refusing stops at the very first question, and nothing is written to the destination.
    QCOMPARE(again.undecodable.size(), 1);
    QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

void tst_NameEncodings::unicodeNamesAreText()
{
    // 7-Zip marks zip names as UTF-8; 7z stores Unicode. No question either way.
    QTemporaryDir temp;
    const QString source = temp.filePath(QStringLiteral("source"));
    QDir().mkpath(source);
    const QString name = QStringLiteral("中文名字 Ünïcödé.txt");
    QFile f(source + QLatin1Char('/') + name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    for (const QString &type : {QStringLiteral("zip"), QStringLiteral("7z")}) {
        const QString archive = temp.filePath(QStringLiteral("u.") + type);
        // No password and default switches, with -t followed by zip or 7z.
        QVERIFY(sevenZipAdd(archive, source, {QStringLiteral("-t") + type}));
        RecordingDelegate delegate;
        auto reader = ArchiveReader::open(archive, &delegate, sevenZip());
        QVERIFY(reader);
        QCOMPARE(reader->numberOfEntries(), 1);
        QCOMPARE(reader->entry(0).name, name);
        QVERIFY(delegate.undecodable.isEmpty());
    }
    // Legacy bytes in the header but the Unicode path extra field beside them.
    RecordingDelegate delegate;
    // The listing must equal the GBK labels without any question, so the Unicode extra field is
    // preferred over the legacy header bytes.
    auto reader = ArchiveReader::open(fixture(QStringLiteral("names-unicode-extra.zip")), &delegate,
                                      sevenZip());
    QVERIFY(reader);
    QStringList names;
    for (const ArchiveEntry &e : reader->entries())
        names.append(e.name);
    names.sort();
    QCOMPARE(names, expectedNames(QStringLiteral("gbk")));
    QVERIFY(delegate.undecodable.isEmpty());
}

// Exercises UndecodableName and the detector directly, without an archive.
void tst_NameEncodings::undecodableName()
{
    const QByteArray gbk = QByteArray("\xcf\xee\xc4\xbf.txt"); // 项目.txt
    const UndecodableName name(gbk, QStringLiteral("GB18030"), 120);
    // The confidence given as 120 reads back as 100, so values above 100 are capped.
    QCOMPARE(name.confidence(), 100);
    QVERIFY(name.decodes(QStringLiteral("GBK")));
    QCOMPARE(name.text(QStringLiteral("GBK")), QStringLiteral("项目.txt"));
    QVERIFY(!name.decodes(QStringLiteral("UTF-8")));
    // An unknown encoding name neither decodes nor yields text; it gives an empty string.
    QVERIFY(!name.decodes(QStringLiteral("no-such-encoding")));
    QVERIFY(name.text(QStringLiteral("no-such-encoding")).isEmpty());
    // Lenient text in a wrong encoding still shows something.
    QVERIFY(name.text(QStringLiteral("UTF-8")).contains(QChar(0xFFFD)));
    // One short name alone gives the detector little to go on.
    const ArchiveEncodings::Guess single = ArchiveEncodings::detect({gbk});
    // With one short name, the confidence falls below the 80 that legacyNames requires when six or
    // more names are detected together.
    QVERIFY(single.confidence < 80);
}

// Checks number-to-name lookup and the installable fallback, which is process-wide state. It is
// reset with an empty function before the test ends, so other tests see the default lookup.
void tst_NameEncodings::encodingNumbers()
{
    QCOMPARE(ArchiveEncodings::nameOfEncodingNumber(4), QStringLiteral("UTF-8"));
    QVERIFY(ArchiveEncodings::nameOfEncodingNumber(0x80000632).isEmpty());
    ArchiveEncodings::setNumberToNameFunction(
        [](quint32 n) { return n == 0x80000632 ? QStringLiteral("GB18030") : QString(); });
    const UndecodableName name(QByteArray("\xcf\xee\xc4\xbf"), QString(), 0);
    QVERIFY(name.decodes(quint32(0x80000632)));
    QCOMPARE(name.text(quint32(0x80000632)), QStringLiteral("项目"));
    // 5 still maps to ISO-8859-1 while the installed function answers only for 0x80000632, so
    // built-in numbers do not depend on the fallback.
    QCOMPARE(ArchiveEncodings::nameOfEncodingNumber(5), QStringLiteral("ISO-8859-1"));
    ArchiveEncodings::setNumberToNameFunction({});
    QVERIFY(ArchiveEncodings::nameOfEncodingNumber(0x80000632).isEmpty());
    // Passwords in a legacy encoding.
    QCOMPARE(ArchiveEncodings::encode(QStringLiteral("项目"), QStringLiteral("GB18030")).value(),
             QByteArray("\xcf\xee\xc4\xbf"));
    // encode returns an empty optional when the text cannot be written in the target encoding.
    QVERIFY(!ArchiveEncodings::encode(QStringLiteral("项目"), QStringLiteral("ISO-8859-1"))
                 .has_value());
}

QTEST_GUILESS_MAIN(tst_NameEncodings)
#include "tst_NameEncodings.moc"
