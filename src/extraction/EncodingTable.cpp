/*
 * Maps each encoding number to an ICU converter name and an English display name through one fixed
 * table, rows. availableEncodings keeps only the rows whose converter opens in the ICU data
 * present at run time. Lookups by number, and by converter name, scan the table in order and
 * return the first match. decode opens a fresh converter on each call, set so that an invalid or
 * unmapped byte sequence stops conversion, and turns any failure into an empty optional. The
 * display names are marked for translation under the "EncodingTable" context, and localizedName
 * translates them in that same context.
 */
#include "extraction/EncodingTable.h"

#include <QCoreApplication>
#include <QHash>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

namespace
{

// One table entry; both strings are static literals, so the pointers stay valid for the whole
// program.
struct Row {
    quint32 number;
    const char *converter; // ICU name
    const char *name;      // English display name, the translation key
};

// ICU has no Mac Chinese Simplified converter; GB 2312 is the character set
// that encoding is built on, so names in it decode the same way.
const Row rows[] = {
    {1, "US-ASCII", QT_TRANSLATE_NOOP("EncodingTable", "Western (ASCII)")},
    {3, "EUC-JP", QT_TRANSLATE_NOOP("EncodingTable", "Japanese (EUC)")},
    {4, "UTF-8", QT_TRANSLATE_NOOP("EncodingTable", "Unicode (UTF-8)")},
    {5, "ISO-8859-1", QT_TRANSLATE_NOOP("EncodingTable", "Western (ISO Latin 1)")},
    {8, "Shift_JIS", QT_TRANSLATE_NOOP("EncodingTable", "Japanese (Shift JIS)")},
    {9, "ISO-8859-2", QT_TRANSLATE_NOOP("EncodingTable", "Central European (ISO Latin 2)")},
    {11, "windows-1251", QT_TRANSLATE_NOOP("EncodingTable", "Cyrillic (Windows)")},
    {12, "windows-1252", QT_TRANSLATE_NOOP("EncodingTable", "Western (Windows Latin 1)")},
    {13, "windows-1253", QT_TRANSLATE_NOOP("EncodingTable", "Greek (Windows)")},
    {14, "windows-1254", QT_TRANSLATE_NOOP("EncodingTable", "Turkish (Windows Latin 5)")},
    {15, "windows-1250", QT_TRANSLATE_NOOP("EncodingTable", "Central European (Windows Latin 2)")},
    {21, "ISO-2022-JP", QT_TRANSLATE_NOOP("EncodingTable", "Japanese (ISO 2022-JP)")},
    {30, "macintosh", QT_TRANSLATE_NOOP("EncodingTable", "Western (Mac OS Roman)")},
    {0x80000006, "x-mac-greek", QT_TRANSLATE_NOOP("EncodingTable", "Greek (Mac OS)")},
    {0x80000007, "x-mac-cyrillic", QT_TRANSLATE_NOOP("EncodingTable", "Cyrillic (Mac OS)")},
    {0x80000019, "GB2312", QT_TRANSLATE_NOOP("EncodingTable", "Chinese Simplified (Mac OS)")},
    {0x8000001D, "x-mac-centraleurroman",
     QT_TRANSLATE_NOOP("EncodingTable", "Central European (Mac OS)")},
    {0x80000023, "x-mac-turkish", QT_TRANSLATE_NOOP("EncodingTable", "Turkish (Mac OS)")},
    {0x80000203, "ISO-8859-3", QT_TRANSLATE_NOOP("EncodingTable", "Western (ISO Latin 3)")},
    {0x80000204, "ISO-8859-4",
     QT_TRANSLATE_NOOP("EncodingTable", "Central European (ISO Latin 4)")},
    {0x80000205, "ISO-8859-5", QT_TRANSLATE_NOOP("EncodingTable", "Cyrillic (ISO 8859-5)")},
    {0x80000206, "ISO-8859-6", QT_TRANSLATE_NOOP("EncodingTable", "Arabic (ISO 8859-6)")},
    {0x80000207, "ISO-8859-7", QT_TRANSLATE_NOOP("EncodingTable", "Greek (ISO 8859-7)")},
    {0x80000208, "ISO-8859-8", QT_TRANSLATE_NOOP("EncodingTable", "Hebrew (ISO 8859-8)")},
    {0x80000209, "ISO-8859-9", QT_TRANSLATE_NOOP("EncodingTable", "Turkish (ISO Latin 5)")},
    {0x8000020A, "ISO-8859-10", QT_TRANSLATE_NOOP("EncodingTable", "Nordic (ISO Latin 6)")},
    {0x8000020B, "ISO-8859-11", QT_TRANSLATE_NOOP("EncodingTable", "Thai (ISO 8859-11)")},
    {0x8000020D, "ISO-8859-13", QT_TRANSLATE_NOOP("EncodingTable", "Baltic (ISO Latin 7)")},
    {0x8000020E, "ISO-8859-14", QT_TRANSLATE_NOOP("EncodingTable", "Celtic (ISO Latin 8)")},
    {0x8000020F, "ISO-8859-15", QT_TRANSLATE_NOOP("EncodingTable", "Western (ISO Latin 9)")},
    {0x80000400, "IBM437", QT_TRANSLATE_NOOP("EncodingTable", "Latin-US (DOS)")},
    {0x80000405, "ibm-737", QT_TRANSLATE_NOOP("EncodingTable", "Greek (DOS)")},
    {0x80000406, "ibm-775", QT_TRANSLATE_NOOP("EncodingTable", "Baltic (DOS)")},
    {0x80000410, "ibm-850", QT_TRANSLATE_NOOP("EncodingTable", "Western (DOS Latin 1)")},
    {0x80000412, "ibm-852", QT_TRANSLATE_NOOP("EncodingTable", "Central European (DOS Latin 2)")},
    {0x80000413, "ibm-855", QT_TRANSLATE_NOOP("EncodingTable", "Cyrillic (DOS)")},
    {0x80000414, "ibm-857", QT_TRANSLATE_NOOP("EncodingTable", "Turkish (DOS)")},
    {0x80000415, "ibm-860", QT_TRANSLATE_NOOP("EncodingTable", "Portuguese (DOS)")},
    {0x80000416, "ibm-861", QT_TRANSLATE_NOOP("EncodingTable", "Icelandic (DOS)")},
    {0x80000417, "ibm-862", QT_TRANSLATE_NOOP("EncodingTable", "Hebrew (DOS)")},
    {0x80000418, "ibm-863", QT_TRANSLATE_NOOP("EncodingTable", "Canadian French (DOS)")},
    {0x80000419, "ibm-864", QT_TRANSLATE_NOOP("EncodingTable", "Arabic (DOS)")},
    {0x8000041A, "ibm-865", QT_TRANSLATE_NOOP("EncodingTable", "Nordic (DOS)")},
    {0x8000041B, "ibm-866", QT_TRANSLATE_NOOP("EncodingTable", "Russian (DOS)")},
    {0x8000041C, "ibm-869", QT_TRANSLATE_NOOP("EncodingTable", "Greek (DOS Greek 2)")},
    {0x8000041D, "ibm-874", QT_TRANSLATE_NOOP("EncodingTable", "Thai (Windows, DOS)")},
    {0x80000420, "windows-932", QT_TRANSLATE_NOOP("EncodingTable", "Japanese (Windows, DOS)")},
    {0x80000421, "windows-936",
     QT_TRANSLATE_NOOP("EncodingTable", "Chinese Simplified (Windows, DOS)")},
    {0x80000422, "windows-949", QT_TRANSLATE_NOOP("EncodingTable", "Korean (Windows, DOS)")},
    {0x80000423, "windows-950",
     QT_TRANSLATE_NOOP("EncodingTable", "Chinese Traditional (Windows, DOS)")},
    {0x80000505, "windows-1255", QT_TRANSLATE_NOOP("EncodingTable", "Hebrew (Windows)")},
    {0x80000506, "windows-1256", QT_TRANSLATE_NOOP("EncodingTable", "Arabic (Windows)")},
    {0x80000507, "windows-1257", QT_TRANSLATE_NOOP("EncodingTable", "Baltic (Windows)")},
    {0x80000508, "windows-1258", QT_TRANSLATE_NOOP("EncodingTable", "Vietnamese (Windows)")},
    {0x80000630, "ibm-1383", QT_TRANSLATE_NOOP("EncodingTable", "Chinese Simplified (GB 2312)")},
    {0x80000631, "GBK", QT_TRANSLATE_NOOP("EncodingTable", "Chinese Simplified (GBK)")},
    {0x80000632, "GB18030", QT_TRANSLATE_NOOP("EncodingTable", "Chinese Simplified (GB 18030)")},
    {0x80000840, "ISO-2022-KR", QT_TRANSLATE_NOOP("EncodingTable", "Korean (ISO 2022-KR)")},
    {0x80000850, "ISO-2022-CN", QT_TRANSLATE_NOOP("EncodingTable", "Chinese (ISO 2022-CN)")},
    {0x80000931, "EUC-TW", QT_TRANSLATE_NOOP("EncodingTable", "Chinese Traditional (EUC)")},
    {0x80000940, "EUC-KR", QT_TRANSLATE_NOOP("EncodingTable", "Korean (EUC)")},
    {0x80000A02, "KOI8-R", QT_TRANSLATE_NOOP("EncodingTable", "Cyrillic (KOI8-R)")},
    {0x80000A03, "Big5", QT_TRANSLATE_NOOP("EncodingTable", "Chinese Traditional (Big 5)")},
    {0x80000A05, "HZ-GB-2312",
     QT_TRANSLATE_NOOP("EncodingTable", "Chinese Simplified (HZ GB 2312)")},
    {0x80000A06, "Big5-HKSCS",
     QT_TRANSLATE_NOOP("EncodingTable", "Chinese Traditional (Big 5 HKSCS)")},
    {0x80000A08, "KOI8-U", QT_TRANSLATE_NOOP("EncodingTable", "Ukrainian (KOI8-U)")},
};

// Linear scan in table order; nullptr for an unknown number, which the callers turn into an empty
// name or no decoding.
const Row *findRow(quint32 number)
{
    for (const Row &row : rows)
        if (row.number == number)
            return &row;
    return nullptr;
}

// Opens and at once closes a converter, only to learn whether ICU can provide it.
bool converterExists(const char *name)
{
    UErrorCode error = U_ZERO_ERROR;
    UConverter *converter = ucnv_open(name, &error);
    if (converter)
        ucnv_close(converter);
    // U_SUCCESS also accepts ICU warnings, so a converter that opens with a warning still counts
    // as present.
    return converter && U_SUCCESS(error);
}

} // namespace

namespace EncodingTable
{

// Built on first use and shared afterwards; the order is the order in which fallback encodings are
// to be tried, starting with UTF-8.
const QList<quint32> &chineseFallbackList()
{
    static const QList<quint32> list{UTF8, MacChineseSimplified, GB18030, GBK,
                                     HZ,   DOSChineseSimplified};
    return list;
}

QList<quint32> availableEncodings()
{
    // Converter data may be trimmed on some systems: offer only what opens.
    static const QList<quint32> list = [] {
        QList<quint32> result;
        for (const Row &row : rows)
            if (row.number != Unicode && converterExists(row.converter))
                result.append(row.number);
        return result;
    }();
    return list;
}

QString converterName(quint32 number)
{
    const Row *row = findRow(number);
    return row ? QString::fromLatin1(row->converter) : QString();
}

// Compared without regard to case, so "utf-8" finds the row named "UTF-8"; the first row in table
// order wins, and no match gives NoEncoding.
quint32 numberForConverterName(const QString &name)
{
    for (const Row &row : rows)
        if (name.compare(QLatin1String(row.converter), Qt::CaseInsensitive) == 0)
            return row.number;
    return NoEncoding;
}

QString localizedName(quint32 number)
{
    const Row *row = findRow(number);
    // The translation key is the English name stored in the row, under the same context the table
    // marks its names with.
    return row ? QCoreApplication::translate("EncodingTable", row->name) : QString();
}

// Gives nothing for an unknown number, a converter that fails to open, any invalid or unmapped
// input, or a result that does not fit.
std::optional<QString> decode(const QByteArray &bytes, quint32 number)
{
    const Row *row = findRow(number);
    if (!row)
        return std::nullopt;
    UErrorCode error = U_ZERO_ERROR;
    UConverter *converter = ucnv_open(row->converter, &error);
    if (!converter || U_FAILURE(error))
        return std::nullopt;
    // With the stop callback, the first bad byte sequence makes ucnv_toUChars fail instead of
    // putting in a substitute character.
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    // Starts at two UTF-16 units per byte plus 4, so 3 bytes get room for 10, which most inputs
    // fit without a second pass.
    QString text(bytes.size() * 2 + 4, Qt::Uninitialized);
    int32_t length = 0;
    // At most two passes: when the first reports overflow, or that no room was left for the
    // terminator, ICU has returned the full length needed, and the buffer is grown to that length
    // plus one for the retry.
    for (int attempt = 0; attempt < 2; ++attempt) {
        error = U_ZERO_ERROR;
        // Each pass starts from a reset converter, so state left by the first pass does not carry
        // into the second.
        ucnv_reset(converter);
        length =
            ucnv_toUChars(converter, reinterpret_cast<UChar *>(text.data()), int32_t(text.size()),
                          bytes.constData(), int32_t(bytes.size()), &error);
        if (error != U_BUFFER_OVERFLOW_ERROR && error != U_STRING_NOT_TERMINATED_WARNING)
            break;
        text.resize(length + 1);
    }
    ucnv_close(converter);
    // A length that fills the whole buffer means there was no room for a terminator, and it is
    // treated as a failure as well.
    if (U_FAILURE(error) || length >= text.size())
        return std::nullopt;
    text.truncate(length);
    return text;
}

} // namespace EncodingTable
