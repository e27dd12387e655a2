/*
 * Keeps an entry name's raw bytes with the detector's guess and tests or decodes them in a chosen
 * encoding through ArchiveEncodings. The numbered overloads only turn the number into a name
 * first.
 */
#include "archive/UndecodableName.h"

#include "archive/ArchiveEncodings.h"

// The confidence is clamped, so 150 is kept as 100.
UndecodableName::UndecodableName(QByteArray bytes, QString guessedEncoding, int confidence)
    : m_bytes(std::move(bytes)), m_guess(std::move(guessedEncoding)),
      m_confidence(qBound(0, confidence, 100))
{
}

bool UndecodableName::decodes(const QString &encodingName) const
{
    return ArchiveEncodings::decodeStrict(m_bytes, encodingName).has_value();
}

bool UndecodableName::decodes(quint32 encodingNumber) const
{
    return decodes(ArchiveEncodings::nameOfEncodingNumber(encodingNumber));
}

QString UndecodableName::text(const QString &encodingName) const
{
    return ArchiveEncodings::decode(m_bytes, encodingName);
}

QString UndecodableName::text(quint32 encodingNumber) const
{
    return text(ArchiveEncodings::nameOfEncodingNumber(encodingNumber));
}
