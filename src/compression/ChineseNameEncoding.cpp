#include "compression/ChineseNameEncoding.h"

#include "archive/ArchiveEncodings.h"
#include "archive/UndecodableName.h"
#include "core/SharedHelpers.h"

#include <QStringList>

namespace
{

// Platform encoding number, and the ICU converter used when the number is
// not known to the library (ICU has no Mac Chinese Simplified; its bytes are
// those of EUC-CN).
struct Candidate {
    quint32 number;
    const char *icuName;
};
constexpr Candidate candidates[] = {
    {0x80000019, "GB2312"},     {0x80000632, "GB18030"},     {0x80000631, "GBK"},
    {0x80000A05, "HZ-GB-2312"}, {0x80000421, "windows-936"},
};

} // namespace

QString chineseEncodingForUndecodableName(const UndecodableName &name, bool guessMustDecode)
{
    const QString guess = name.guessedEncoding();
    if (!guess.isEmpty()) {
        if (guessMustDecode && !name.decodes(guess))
            return guess;
        if (containsChineseCharacters(name.text(guess)))
            return guess;
    }
    for (const Candidate &candidate : candidates) {
        QString encoding = ArchiveEncodings::nameOfEncodingNumber(candidate.number);
        if (encoding.isEmpty())
            encoding = QString::fromLatin1(candidate.icuName);
        if (!ArchiveEncodings::isKnownEncoding(encoding))
            continue;
        if (containsChineseCharacters(name.text(encoding)))
            return encoding;
    }
    return guess;
}
