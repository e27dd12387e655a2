/*
 * Keeps bytes that are not valid UTF-8 intact across a QString round trip. decode() walks the
 * bytes with sequenceLength(), copies each run of valid sequences through fromUtf8, and maps each
 * rejected byte to a lone low surrogate. encode() reverses that mapping, and hasRawBytes() decides
 * whether plain toUtf8 is enough.
 */
#include "compression/SevenZipText.h"

namespace SevenZipText
{

namespace
{

// Length of the valid UTF-8 sequence at bytes[i], or 0.
int sequenceLength(const QByteArray &bytes, qsizetype i)
{
    const auto byte = [&](qsizetype k) { return uchar(bytes.at(k)); };
    const uchar lead = byte(i);
    int length = 0;
    quint32 minimum = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    // Keeps the payload bits of the lead byte. For C3 A9 the mask is 0xFF >> 3, giving 0x03, and
    // the loop makes (0x03 << 6) | 0x29 = 0xE9, which passes the 0x80 minimum.
    quint32 code = lead & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
        const uchar next = byte(i + k);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // Rejects overlong forms (E0 80 80 gives 0, below 0x800), values past U+10FFFF and encoded
    // surrogates (ED A0 80 gives 0xD800).
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

QString decode(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    qsizetype runStart = 0;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const int length = sequenceLength(bytes, i);
        if (length > 0) {
            i += length;
            continue;
        }
        // Flushes the valid run before the bad byte. Only bytes 0x80..0xFF get here, because ASCII
        // always has length 1, so the marker lies in U+DC80..U+DCFF, the range encode() looks for.
        text += QString::fromUtf8(bytes.constData() + runStart, i - runStart);
        text += QChar(ushort(0xDC00 + uchar(bytes.at(i))));
        ++i;
        runStart = i;
    }
    text += QString::fromUtf8(bytes.constData() + runStart, bytes.size() - runStart);
    return text;
}

bool hasRawBytes(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A low surrogate right after a high surrogate is half of a real pair, so it is not a
        // marker.
        if (c.isLowSurrogate() && c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF &&
            (i == 0 || !text.at(i - 1).isHighSurrogate()))
            return true;
    }
    return false;
}

QByteArray encode(const QString &text)
{
    if (!hasRawBytes(text))
        return text.toUtf8();
    QByteArray bytes;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isLowSurrogate() && c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF &&
            (i == 0 || !text.at(i - 1).isHighSurrogate())) {
            bytes += QStringView(text).mid(runStart, i - runStart).toUtf8();
            bytes += char(c.unicode() - 0xDC00);
            runStart = i + 1;
        }
    }
    bytes += QStringView(text).mid(runStart).toUtf8();
    return bytes;
}

} // namespace SevenZipText
