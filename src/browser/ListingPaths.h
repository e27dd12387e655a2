#pragma once

#include "browser/ListingRecord.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cstring>

// Path and text helpers shared by the listing sources.
namespace ListingPaths
{

// Archives made from "." (tar -C dir .) name their entries "./a.txt" and hold
// an entry "." for the folder itself; the browser shows them without those
// components, and 7-Zip still gets its own names through fullPathBy7z.
inline bool hasDotComponent(QStringView path)
{
    return path.contains(u"/./") || path.endsWith(u"/.");
}

inline QString withoutDotComponents(QStringView path)
{
    QString out;
    out.reserve(path.size());
    for (const QStringView part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        out.append(u'/').append(part);
    }
    return out.isEmpty() ? QStringLiteral("/") : out;
}

inline QString parentOf(const QString &fullPath)
{
    const qsizetype slash = fullPath.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : fullPath.left(slash);
}

inline bool isOpenableArchive(QStringView fullPath)
{
    const QStringView name = fullPath.mid(fullPath.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    const QStringView extension = name.mid(dot + 1);
    for (const QString &openable : openableArchiveExtensions()) {
        if (extension == openable)
            return true;
    }
    return false;
}

inline bool isAscii(QByteArrayView bytes)
{
    const char *c = bytes.data();
    const char *const end = c + bytes.size();
    for (; end - c >= 8; c += 8) {
        quint64 word;
        std::memcpy(&word, c, 8);
        if (word & 0x8080808080808080ULL)
            return false;
    }
    for (; c != end; ++c) {
        if (uchar(*c) >= 0x80)
            return false;
    }
    return true;
}

} // namespace ListingPaths
