// Zip entry names read with minizip from arbitrary bytes posing as a zip.
#include "FuzzTarget.h"
#include "MemoryFile.h"

#include "browser/GetAllFilesInfoInArchive.h"

#include <QCoreApplication>
#include <QString>

namespace
{
MemoryFile *memoryFile = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    static MemoryFile file("fuzz-zip");
    memoryFile = &file;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = memoryFile->hold(data, size);
    const QStringList names = GetAllFilesInfoInArchive::getZipFileInfo(path);
    (void)names;
    return 0;
}
