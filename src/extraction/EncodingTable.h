#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The string-encoding numbers that settings and pop-up tags store (small
// numbers for the built-in encodings, the character-set code with the high
// bit set for the others), each with the ICU converter that decodes it.
namespace EncodingTable
{

enum : quint32 {
    NoEncoding = 0,
    UTF8 = 4,
    ISOLatin1 = 5,
    Unicode = 10, // UTF-16: never offered
    MacChineseSimplified = 0x80000019,
    GB18030 = 0x80000632,
    GBK = 0x80000631,
    HZ = 0x80000A05,
    DOSChineseSimplified = 0x80000421,
};

struct Entry {
    quint32 number;
    QString name; // localised display name
};

// The Chinese encodings tried, in this order, for a name the library could
// not decode with confidence.
const QList<quint32> &chineseFallbackList();

// Every encoding this build can convert, in table order, without 10.
QList<quint32> availableEncodings();

// The ICU converter name for an encoding number; empty when unknown.
QString converterName(quint32 number);
// The number whose converter has that name (as converterName gives it), or 0.
quint32 numberForConverterName(const QString &name);
// The localised display name; empty when the number is unknown.
QString localizedName(quint32 number);

// Strict decoding: nothing when a byte sequence is invalid or unmapped.
std::optional<QString> decode(const QByteArray &bytes, quint32 number);
inline bool canDecode(const QByteArray &bytes, quint32 number)
{
    return decode(bytes, number).has_value();
}

} // namespace EncodingTable
