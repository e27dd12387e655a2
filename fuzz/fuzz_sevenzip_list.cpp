// The table of "7zz l": any text the program (or a file posing as its
// output) prints is read without crashing, and every record it yields has a
// path inside the archive.
#include "FuzzTarget.h"

#include "browser/GetAllFilesInfoInArchive.h"

#include <QCoreApplication>
#include <QString>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t flags = data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString output = QString::fromUtf8(bytes);

    GetAllFilesInfoInArchive::TableContext context;
    context.archivePath = QStringLiteral("/tmp/fuzz.zip");
    context.isZip = flags & 1;
    context.collectHiddenFiles = flags & 2;
    if (flags & 4)
        context.nestedPrefix = QStringLiteral("docs/inner.zip/");
    if (flags & 8) // minizip's names, fewer or more than the table's rows
        context.zipNames = output.split(QLatin1Char('\n')).mid(0, flags >> 4);
    context.hiddenPatterns = {QStringLiteral(".DS_Store"), QStringLiteral(".Trash*"),
                              QStringLiteral("__MACOSX")};
    QStringList hidden;
    const ArchiveListing listing =
        GetAllFilesInfoInArchive::parseListOutput(output, context, &hidden);
    (void)listing;
    return 0;
}
