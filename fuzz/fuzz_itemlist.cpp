// The item list that the file-manager extension writes into the shared
// settings, decoded by the application: arbitrary text gives only absolute
// local paths, and paths coded again decode to themselves. (Only clean
// paths round-trip: "//host/x" is how a file URL with a host reads as a
// path, and Qt codes "////x" as the empty "file://"; the file manager never
// hands over either.)
#include "FuzzTarget.h"

#include "channel/ItemList.h"

#include <QDir>
#include <QString>
#include <QStringList>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList paths = ItemList::decode(text);
    for (const QString &path : paths)
        FUZZ_CHECK(path.startsWith(QLatin1Char('/')));
    QStringList clean;
    for (const QString &path : paths)
        if (QDir::cleanPath(path) == path && !path.startsWith(QLatin1String("//")))
            clean << path;
    FUZZ_CHECK(ItemList::decode(ItemList::encodePaths(clean)) == clean);
    (void)ItemList::previewPath(text);
    return 0;
}
