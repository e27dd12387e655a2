#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Character-set conversion and detection over ICU, plus the seam through
// which the application's table of platform encoding numbers (kept by the
// name-encoding code above this library) is made known to the library.
namespace ArchiveEncodings
{

using NumberToName = std::function<QString(quint32)>;

// Registers the function that turns an encoding number (e.g. 0x80000632)
// into an ICU converter name ("GB18030"). Without one, only 4 (UTF-8) and
// 5 (ISO-8859-1) are known. Thread-safe; meant to be called once at start.
void setNumberToNameFunction(NumberToName function);
// The ICU name of an encoding number; empty when unknown.
QString nameOfEncodingNumber(quint32 number);

// True when ICU knows a converter of that name.
bool isKnownEncoding(const QString &name);
// Strict decoding: nothing when a byte sequence is invalid in the encoding.
std::optional<QString> decodeStrict(const QByteArray &bytes, const QString &encodingName);
// Lenient decoding: invalid sequences become U+FFFD.
QString decode(const QByteArray &bytes, const QString &encodingName);
// Encodes text (for passwords in a legacy encoding); nothing when the
// encoding cannot represent it.
std::optional<QByteArray> encode(const QString &text, const QString &encodingName);

struct Guess {
    QString encoding;   // ICU name, empty when none
    int confidence = 0; // 0-100
};
// Runs ICU's charset detector over all samples joined together, ignoring
// UTF-8 and plain ASCII answers (the samples are known not to be UTF-8).
Guess detect(const QList<QByteArray> &samples);
// Zip names without the UTF-8 flag are in the DOS code page by the format's
// own rule, and Windows' built-in zip writes them so; ICU knows no DOS code
// page and calls them Latin-1 or windows-1252 ("Übersicht" came out as
// "šbersicht"). When the guess is such a Latin one, or none, and the high
// bytes of the names are mostly DOS letters (0x80-0xA5) rather than Latin-1
// letters (0xC0-0xFF), the guess becomes IBM437 at the same confidence.
Guess preferDosCodePage(const QList<QByteArray> &zipNames, Guess guess);

} // namespace ArchiveEncodings
