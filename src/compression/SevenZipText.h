#pragma once

#include <QByteArray>
#include <QString>

// 7-Zip prints entry names as the bytes the archive stores, and matches
// arguments against those same bytes; a zip name in a legacy encoding is
// therefore not UTF-8 anywhere on its way. These keep such bytes intact in
// a QString: valid UTF-8 decodes as usual, every other byte b becomes the
// lone surrogate U+DC00 + b, and encoding turns it back into b.
namespace SevenZipText
{

QString decode(const QByteArray &bytes);
QByteArray encode(const QString &text);
// The text holds bytes that are not UTF-8 (and so needs encode()).
bool hasRawBytes(const QString &text);

} // namespace SevenZipText
