#pragma once

#include <QByteArray>
#include <QString>

// An entry name whose bytes are not plain text (not valid UTF-8 and not
// marked as Unicode by the format). The library guesses its encoding with
// ICU's charset detector run over all undecodable names of one archive
// together, which is far more reliable than one short name alone.
//
// Encodings are named by ICU converter names or aliases ("GB18030",
// "Shift_JIS", "windows-1251", "IBM866"...); the overloads taking a number
// go through ArchiveEncodings::nameOfEncodingNumber().
class UndecodableName
{
public:
    UndecodableName() = default;
    UndecodableName(QByteArray bytes, QString guessedEncoding, int confidence);

    const QByteArray &bytes() const { return m_bytes; }
    // ICU name of the detector's best guess; empty when nothing was guessed.
    QString guessedEncoding() const { return m_guess; }
    // 0-100.
    int confidence() const { return m_confidence; }

    // True when every byte sequence is valid in that encoding (no
    // substitution needed). False for an unknown encoding name.
    bool decodes(const QString &encodingName) const;
    bool decodes(quint32 encodingNumber) const;
    // The text in that encoding; invalid sequences become U+FFFD. Empty for
    // an unknown encoding name.
    QString text(const QString &encodingName) const;
    QString text(quint32 encodingNumber) const;

private:
    QByteArray m_bytes;
    QString m_guess;
    int m_confidence = 0;
};
