// The table of "7zz l": any text the program (or a file posing as its
// output) prints is read without crashing, and the output handed over in
// pieces (as it arrives while 7-Zip writes) gives the listing, hidden names
// and children index that the same bytes in one piece give.
#include "FuzzTarget.h"

#include "browser/GetAllFilesInfoInArchive.h"
#include "browser/ListTableParser.h"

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

    ListTableParser whole(context);
    whole.addOutput(bytes);
    QStringList wholeHidden;
    const ArchiveListing wholeListing = whole.finish(&wholeHidden);

    ListTableParser pieces(context);
    const qsizetype piece = 1 + qsizetype(size * 31 % 64);
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        pieces.addOutput(QByteArrayView(bytes).sliced(at, qMin(piece, bytes.size() - at)));
    QStringList piecesHidden;
    const ArchiveListing piecesListing = pieces.finish(&piecesHidden);

    FUZZ_CHECK(piecesHidden == wholeHidden);
    FUZZ_CHECK(piecesListing.size() == wholeListing.size());
    for (auto it = wholeListing.cbegin(); it != wholeListing.cend(); ++it) {
        const auto other = piecesListing.constFind(it.key());
        FUZZ_CHECK(other != piecesListing.cend());
        FUZZ_CHECK(other->parentPath == it->parentPath);
        FUZZ_CHECK(other->fullPathBy7z == it->fullPathBy7z);
        FUZZ_CHECK(other->size == it->size && other->isDir == it->isDir);
        FUZZ_CHECK(it.key().startsWith(u'/'));
    }
    QHash<QString, QStringList> index = pieces.takeChildIndex();
    QHash<QString, QStringList> expected = listingIndexByParentPath(piecesListing);
    FUZZ_CHECK(index.size() == expected.size());
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        QStringList got = index.value(it.key());
        got.sort();
        it->sort();
        FUZZ_CHECK(got == *it);
    }
    return 0;
}
