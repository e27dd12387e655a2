/*
 * Converts between byte strings and QString through ICU, detects the encoding of names that are
 * not plain text, and maps platform encoding numbers to ICU converter names. A process-wide
 * number-to-name function, guarded by a mutex, is asked first by nameOfEncodingNumber, which falls
 * back to two built-in numbers. Each conversion opens its own ICU converter through the Converter
 * wrapper, so calls share no converter state. detect runs ICU's charset detector over the joined
 * samples and keeps the first answer that strictly decodes each sample; preferDosCodePage may then
 * swap a Latin answer for IBM437.
 */
#include "archive/ArchiveEncodings.h"

#include <QMutex>
#include <QMutexLocker>

#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>

namespace
{
// Serialises setNumberToNameFunction against lookups so the function is not replaced while it is
// being called.
QMutex tableLock;
// A function-local static exists before its first use, whatever the order in which static objects
// are initialised.
ArchiveEncodings::NumberToName &numberToName()
{
    static ArchiveEncodings::NumberToName function;
    return function;
}

// Owns one ICU converter; cnv stays null when the name is empty or ICU cannot open it, and every
// caller checks for that before converting.
struct Converter {
    UConverter *cnv = nullptr;
    explicit Converter(const QString &name)
    {
        if (name.isEmpty())
            return;
        UErrorCode status = U_ZERO_ERROR;
        cnv = ucnv_open(name.toLatin1().constData(), &status);
        // ICU can report a failure and still hand back a converter, so it is closed here rather
        // than left open.
        if (U_FAILURE(status)) {
            if (cnv)
                ucnv_close(cnv);
            cnv = nullptr;
        }
    }
    ~Converter()
    {
        if (cnv)
            ucnv_close(cnv);
    }
    // A copy would close the same converter twice.
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;
};

// Nothing is returned when the converter cannot be opened or conversion fails; in strict mode an
// invalid or unmappable byte sequence counts as failure, otherwise ICU's default substitution
// applies.
std::optional<QString> toUnicode(const QByteArray &bytes, const QString &name, bool strict)
{
    Converter c(name);
    if (!c.cnv)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    if (strict) {
        ucnv_setToUCallBack(c.cnv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        if (U_FAILURE(status))
            return std::nullopt;
    }
    QString out;
    // First guess at the size in UTF-16 units, twice the byte count plus 16: 10 bytes get a
    // 36-unit buffer.
    out.resize(bytes.size() * 2 + 16);
    int32_t n = ucnv_toUChars(c.cnv, reinterpret_cast<UChar *>(out.data()), out.size(),
                              bytes.constData(), bytes.size(), &status);
    // When the guess is too small, ICU still reports the needed length in n, so a second pass with
    // that size (plus room for a terminator) finishes the conversion.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        status = U_ZERO_ERROR;
        out.resize(n + 1);
        n = ucnv_toUChars(c.cnv, reinterpret_cast<UChar *>(out.data()), out.size(),
                          bytes.constData(), bytes.size(), &status);
    }
    if (U_FAILURE(status))
        return std::nullopt;
    out.resize(n);
    return out;
}
} // namespace

void ArchiveEncodings::setNumberToNameFunction(NumberToName function)
{
    QMutexLocker locker(&tableLock);
    numberToName() = std::move(function);
}

QString ArchiveEncodings::nameOfEncodingNumber(quint32 number)
{
    {
        QMutexLocker locker(&tableLock);
        // The lock is held while the registered function runs, so that function must not call
        // setNumberToNameFunction itself.
        if (numberToName()) {
            const QString name = numberToName()(number);
            if (!name.isEmpty())
                return name;
        }
    }
    // An empty answer from the registered function falls through to these built-ins, so the
    // registered table may leave them out.
    switch (number) {
    case 4:
        return QStringLiteral("UTF-8");
    case 5:
        return QStringLiteral("ISO-8859-1");
    default:
        return {};
    }
}

bool ArchiveEncodings::isKnownEncoding(const QString &name)
{
    // A temporary converter is opened and closed only to test the name; an empty name counts as
    // unknown.
    return Converter(name).cnv != nullptr;
}

std::optional<QString> ArchiveEncodings::decodeStrict(const QByteArray &bytes,
                                                      const QString &encodingName)
{
    return toUnicode(bytes, encodingName, true);
}

QString ArchiveEncodings::decode(const QByteArray &bytes, const QString &encodingName)
{
    return toUnicode(bytes, encodingName, false).value_or(QString());
}

std::optional<QByteArray> ArchiveEncodings::encode(const QString &text, const QString &encodingName)
{
    Converter c(encodingName);
    if (!c.cnv)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // With the stop callback, a character the encoding cannot represent fails the conversion
    // instead of becoming a substitute byte.
    ucnv_setFromUCallBack(c.cnv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    // Four bytes per UTF-16 unit plus 16: a 5-character text gets a 36-byte buffer.
    QByteArray out(text.size() * 4 + 16, Qt::Uninitialized);
    const int32_t n =
        ucnv_fromUChars(c.cnv, out.data(), out.size(),
                        reinterpret_cast<const UChar *>(text.constData()), text.size(), &status);
    if (U_FAILURE(status))
        return std::nullopt;
    out.resize(n);
    return out;
}

ArchiveEncodings::Guess ArchiveEncodings::detect(const QList<QByteArray> &samples)
{
    Guess guess;
    QByteArray joined;
    for (const QByteArray &s : samples) {
        joined += s;
        joined += '\n';
    }
    // Each sample adds a newline, so joined is empty only for an empty sample list, which yields
    // an empty Guess.
    if (joined.isEmpty())
        return guess;
    UErrorCode status = U_ZERO_ERROR;
    UCharsetDetector *detector = ucsdet_open(&status);
    if (U_FAILURE(status))
        return guess;
    ucsdet_setText(detector, joined.constData(), joined.size(), &status);
    int32_t count = 0;
    // ICU returns matches best first; the loop keeps the first one that passes the filters below,
    // so a lower-confidence encoding wins when better ones fail strict decoding.
    const UCharsetMatch **matches = ucsdet_detectAll(detector, &count, &status);
    for (int32_t i = 0; U_SUCCESS(status) && i < count; ++i) {
        const QString name = QString::fromLatin1(ucsdet_getName(matches[i], &status));
        const int confidence = ucsdet_getConfidence(matches[i], &status);
        if (U_FAILURE(status))
            break;
        // The samples were already found not to be UTF-8, and ASCII cannot be.
        if (name.startsWith(QLatin1String("UTF-"), Qt::CaseInsensitive) ||
            name.compare(QLatin1String("US-ASCII"), Qt::CaseInsensitive) == 0)
            continue;
        // A guess only counts when it really decodes every name.
        bool all = true;
        // Each sample is decoded on its own rather than the joined text.
        for (const QByteArray &s : samples)
            all = all && toUnicode(s, name, true).has_value();
        if (!all)
            continue;
        guess.encoding = name;
        guess.confidence = confidence;
        break;
    }
    ucsdet_close(detector);
    return guess;
}

ArchiveEncodings::Guess ArchiveEncodings::preferDosCodePage(const QList<QByteArray> &zipNames,
                                                            Guess guess)
{
    static const QStringList latin = {QStringLiteral("ISO-8859-1"), QStringLiteral("windows-1252")};
    // Only a missing guess or a Latin one is open to replacement; any other guess is returned as
    // it is.
    if (!guess.encoding.isEmpty() && !latin.contains(guess.encoding, Qt::CaseInsensitive))
        return guess;
    int dosLetters = 0;
    int latinLetters = 0;
    for (const QByteArray &name : zipNames) {
        for (const char c : name) {
            // Example: bytes 0x81 and 0x94 plus one 0xE9 give 2 DOS letters against 1 Latin
            // letter, so the guess becomes IBM437.
            const auto byte = uchar(c);
            // Bytes 0xA6 to 0xBF count for neither side, and 0xD7 and 0xF7, the multiplication and
            // division signs of Latin-1, are not counted as letters.
            if (byte >= 0x80 && byte <= 0xA5)
                ++dosLetters;
            else if (byte >= 0xC0 && byte != 0xD7 && byte != 0xF7)
                ++latinLetters;
        }
    }
    // A tie keeps the original guess; the confidence is never changed.
    if (dosLetters > latinLetters)
        guess.encoding = QStringLiteral("IBM437");
    return guess;
}
