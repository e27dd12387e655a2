#pragma once

#include <QString>

class UndecodableName;

// The encoding (ICU name) for an entry name that is not plain text: the
// library's guess when its text holds a CJK ideograph, else the first of the
// Chinese encodings (Mac Chinese Simplified, GB 18030, GBK, HZ, code page
// 936) whose text does, else the guess. With guessMustDecode, bytes the
// guess cannot decode at all are answered with the guess at once.
QString chineseEncodingForUndecodableName(const UndecodableName &name, bool guessMustDecode);
