// Zip entry names read with minizip from arbitrary bytes posing as a zip.
#include "FuzzTarget.h"

#include "browser/GetAllFilesInfoInArchive.h"

#include <QCoreApplication>
#include <QString>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
int memoryFile = -1;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    memoryFile = memfd_create("fuzz-zip", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FUZZ_CHECK(memoryFile >= 0);
    FUZZ_CHECK(ftruncate(memoryFile, 0) == 0);
    FUZZ_CHECK(pwrite(memoryFile, data, size, 0) == ssize_t(size));
    const QString path = QStringLiteral("/proc/self/fd/%1").arg(memoryFile);
    const QStringList names = GetAllFilesInfoInArchive::getZipFileInfo(path);
    (void)names;
    return 0;
}
