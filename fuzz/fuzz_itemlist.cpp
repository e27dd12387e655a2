// The item list that the file-manager extension writes into the shared
// settings, decoded by the application: arbitrary text gives only absolute
// local paths, and paths coded again decode to themselves.
#include "FuzzTarget.h"

#include "channel/ItemList.h"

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
    FUZZ_CHECK(ItemList::decode(ItemList::encodePaths(paths)) == paths);
    (void)ItemList::previewPath(text);
    return 0;
}
