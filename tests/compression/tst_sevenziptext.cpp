/*
 * Round-trip checks for SevenZipText. decode turns the bytes of a 7-Zip name into a QString,
 * hasRawBytes tells whether any bytes were not valid UTF-8 and were kept raw, and encode must
 * return the original bytes exactly. The raw rows cover a GB 18030 name, a cut-off sequence, an
 * overlong form and an encoded surrogate.
 */
#include "compression/SevenZipText.h"

#include <QtTest>

class TestSevenZipText : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("raw");
        QTest::newRow("ascii") << QByteArray("docs/a b.txt") << false;
        QTest::newRow("utf-8") << QByteArray("文档/说明.txt") << false;
        QTest::newRow("emoji") << QByteArray("\xF0\x9F\x98\x80.png") << false;
        QTest::newRow("gb 18030") << QByteArray("\xCE\xC4\xB5\xB5/\xCB\xB5\xC3\xF7.txt") << true;
        QTest::newRow("truncated sequence at the end") << QByteArray("a\xE6\x96") << true;
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << true;
        QTest::newRow("encoded surrogate") << QByteArray("\xED\xB2\x80") << true;
    }
    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, raw);
        const QString text = SevenZipText::decode(bytes);
        QCOMPARE(SevenZipText::hasRawBytes(text), raw);
        QCOMPARE(SevenZipText::encode(text), bytes);
        // Only valid rows are compared with QString::fromUtf8, which would replace the bytes of
        // raw rows with U+FFFD.
        if (!raw)
            QCOMPARE(text, QString::fromUtf8(bytes));
    }
};

QTEST_GUILESS_MAIN(TestSevenZipText)
#include "tst_sevenziptext.moc"
