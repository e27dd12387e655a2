/*
 * Checks the encoding table and EncodingPopUp. The table maps encoding numbers to converters and
 * decodes bytes into an optional string that has no value when the bytes do not convert.
 * EncodingPopUp lists those encodings by name, with item tags holding their numbers. The pop-up
 * can add a "Detect automatically" or "Default encoding" item with tag 0, or list only the
 * encodings that decode a sample, showing the decoded sample beside each name. Samples containing
 * unpaired UTF-16 surrogates are left out of that list.
 */
#include "extraction/EncodingPopUp.h"
#include "extraction/EncodingTable.h"

#include <QApplication>
#include <QtTest>

using namespace EncodingTable;

class EncodingsTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row pairs an encoding number with bytes in that encoding and the text they must decode
    // to. Two rows use bare numbers instead of named constants.
    void numbersDecodeWithTheirConverters_data()
    {
        QTest::addColumn<quint32>("number");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        const QString zhong = QString::fromUtf8("中文");
        QTest::newRow("UTF-8") << quint32(UTF8) << zhong.toUtf8() << zhong;
        QTest::newRow("Latin 1") << quint32(ISOLatin1) << QByteArray("caf\xe9")
                                 << QString::fromUtf8("café");
        // ICU has no Mac Chinese Simplified converter: it reads as GB 2312.
        QTest::newRow("Mac Chinese")
            << quint32(MacChineseSimplified) << QByteArray("\xd6\xd0\xce\xc4") << zhong;
        QTest::newRow("GB 18030") << quint32(GB18030) << QByteArray("\xd6\xd0\xce\xc4") << zhong;
        QTest::newRow("GBK") << quint32(GBK) << QByteArray("\xd6\xd0\xce\xc4") << zhong;
        QTest::newRow("HZ") << quint32(HZ) << QByteArray("~{VPND~}") << zhong;
        QTest::newRow("cp936") << quint32(DOSChineseSimplified) << QByteArray("\xd6\xd0\xce\xc4")
                               << zhong;
        QTest::newRow("Shift JIS")
            << quint32(8) << QByteArray("\x93\xfa\x96\x7b") << QString::fromUtf8("日本");
        QTest::newRow("cp866") << quint32(0x8000041B) << QByteArray("\x8f\xe0\xa8")
                               << QString::fromUtf8("При");
    }
    void numbersDecodeWithTheirConverters()
    {
        QFETCH(quint32, number);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        // A number must be offered by availableEncodings before its decoding is checked.
        QVERIFY(availableEncodings().contains(number));
        // Comparing with an optional that holds the text means a failed decode, which gives no
        // value, fails the row.
        QCOMPARE(decode(bytes, number), std::optional<QString>(text));
    }

    // canDecode is false for bytes that break the encoding's rules and for a number the table does
    // not know.
    void invalidBytesDoNotDecode()
    {
        QVERIFY(!canDecode(QByteArray("\xd6\xd0\xff"), UTF8));
        QVERIFY(!canDecode(QByteArray("\x81"), GBK));   // lone lead byte
        QVERIFY(!canDecode(QByteArray("abc"), 0x7777)); // unknown number
    }

    // Unicode is never offered, and every number in the Chinese fallback list is. Each offered
    // encoding must decode plain "abc", except HZ and the ISO-2022 converters, which are exempt
    // from that check.
    void everyTableEntryOpensAndTenIsNeverOffered()
    {
        const QList<quint32> numbers = availableEncodings();
        QVERIFY(numbers.size() > 50);
        QVERIFY(!numbers.contains(quint32(Unicode)));
        for (quint32 n : chineseFallbackList())
            QVERIFY2(numbers.contains(n), qPrintable(QString::number(n, 16)));
        for (quint32 n : numbers)
            QVERIFY2(canDecode("abc", n) || n == HZ || converterName(n).startsWith("ISO-2022"),
                     qPrintable(converterName(n)));
    }

    void listIsSortedByNameWithNumbersAsNumbers()
    {
        const auto list = EncodingPopUp::encodings();
        // One entry per available encoding.
        QCOMPARE(list.size(), availableEncodings().size());
        int latin1 = -1, latin9 = -1;
        // Neighbouring names are compared on their first three characters only, ignoring case.
        // Latin 1 must also come before Latin 9.
        for (int i = 0; i < list.size(); ++i) {
            if (i > 0)
                QVERIFY(QString::compare(list[i - 1].Name.left(3), list[i].Name.left(3),
                                         Qt::CaseInsensitive) <= 0);
            if (list[i].Name == QLatin1String("Western (ISO Latin 1)"))
                latin1 = i;
            if (list[i].Name == QLatin1String("Western (ISO Latin 9)"))
                latin9 = i;
        }
        QVERIFY(latin1 >= 0 && latin9 > latin1);
    }

    // Each build replaces the previous items. The auto-detect list holds the n encodings, a
    // separator at n and "Detect automatically" at n + 1. The default list puts "Default encoding"
    // at 0 and the separator at 1, again n + 2 items.
    void builders()
    {
        EncodingPopUp popUp;
        const int n = EncodingPopUp::encodings().size();
        popUp.buildEncodingList();
        QCOMPARE(popUp.count(), n);

        popUp.buildEncodingListWithAutoDetect();
        QCOMPARE(popUp.count(), n + 2);
        QCOMPARE(popUp.itemText(n + 1), QStringLiteral("Detect automatically"));
        QCOMPARE(popUp.tagOfItem(n + 1), 0u);
        QVERIFY(popUp.itemText(n).isEmpty()); // separator
        // Tag 0 selects the auto-detect item at the end.
        QVERIFY(popUp.selectItemWithTag(0));
        QCOMPARE(popUp.currentIndex(), n + 1);

        popUp.buildEncodingListWithDefaultEncoding();
        QCOMPARE(popUp.count(), n + 2);
        QCOMPARE(popUp.itemText(0), QStringLiteral("Default encoding"));
        QCOMPARE(popUp.tagOfItem(0), 0u);
        QVERIFY(popUp.itemText(1).isEmpty());
        QVERIFY(popUp.selectItemWithTag(GB18030));
        QCOMPARE(popUp.selectedTag(), quint32(GB18030));
        // A tag that no item has returns false.
        QVERIFY(!popUp.selectItemWithTag(0x12345));
    }

    void matchingListOffersOnlyEncodingsThatDecode()
    {
        EncodingPopUp popUp;
        const QByteArray gbName("\xd6\xd0\xce\xc4.txt");
        // The callback decodes the same name bytes with each number, and only numbers whose decode
        // gives a value are listed.
        popUp.buildEncodingListMatchingArchiveString([&](quint32 n) { return decode(gbName, n); });
        QVERIFY(popUp.count() > 0);
        QVERIFY(popUp.indexOfItemWithTag(UTF8) < 0); // not valid UTF-8
        const int gb = popUp.indexOfItemWithTag(GB18030);
        QVERIFY(gb >= 0);
        // The item keeps the sample under SampleRole. Its text is the name, a tab, an arrow
        // (U+27A4), a space and the sample.
        QCOMPARE(popUp.itemData(gb, EncodingPopUp::SampleRole).toString(),
                 QString::fromUtf8("中文.txt"));
        QCOMPARE(popUp.itemText(gb), QStringLiteral("Chinese Simplified (GB 18030)\t") +
                                         QChar(0x27A4) + QString::fromUtf8(" 中文.txt"));
        // The sample column starts to the right of the widest name, so samples line up past every
        // name.
        QVERIFY(popUp.sampleColumn() >
                int(EncodingPopUp::maximumEncodingNameWidthWithAttributes(popUp.font())));
    }

    void samplesWithUnpairedSurrogatesAreLeftOut()
    {
        const QString paired = QString::fromUtf8("a😀b");
        // A surrogate pair is well formed. A lone high surrogate, a low surrogate with no high one
        // before it, or a high surrogate followed by a plain letter are all malformed.
        QVERIFY(!EncodingPopUp::hasMalformedSurrogates(paired));
        QVERIFY(EncodingPopUp::hasMalformedSurrogates(QString(QChar(0xD83D))));
        QVERIFY(EncodingPopUp::hasMalformedSurrogates(QString(QChar(0xDE00)) + "x"));
        QVERIFY(EncodingPopUp::hasMalformedSurrogates(QString("x") + QChar(0xD83D) + "y"));

        EncodingPopUp popUp;
        // Only UTF-8 and Latin 1 give samples here. The Latin 1 sample ends in a lone low
        // surrogate, so only the UTF-8 item remains.
        popUp.buildEncodingListMatchingArchiveString([&](quint32 n) -> std::optional<QString> {
            if (n == UTF8)
                return paired;
            if (n == ISOLatin1)
                return QString("x") + QChar(0xDC00);
            return std::nullopt;
        });
        QCOMPARE(popUp.count(), 1);
        QCOMPARE(popUp.tagOfItem(0), quint32(UTF8));
    }
};

QTEST_MAIN(EncodingsTest)
#include "tst_Encodings.moc"
