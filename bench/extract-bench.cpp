// extract-bench ARCHIVE DESTINATION
//
// One whole-archive extraction through the archive-reading library with the
// settings the extraction job uses (metadata on, rename on conflict, a folder
// for several items, parse then unarchive). A password, when the archive
// asks for one, is read from standard input. Prints the elapsed seconds.

#include "archive/ArchiveDelegate.h"
#include "archive/ArchiveError.h"
#include "archive/ArchiveReader.h"
#include "archive/SimpleArchiveExtractor.h"
#include "platform/Resources.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

namespace
{
class BenchDelegate : public ArchiveDelegate
{
public:
    // Reads one line from standard input the first time a password is asked for. Later requests
    // return without touching the reader. If standard input is empty, no password is set.
    void passwordNeeded(ArchiveReader &reader) override
    {
        if (asked)
            return;
        asked = true;
        std::string line;
        if (std::getline(std::cin, line))
            reader.setPassword(QString::fromStdString(line));
    }
    // Prints each entry that ends with an error, together with its description and detail, on
    // standard error. Returns true for every entry, whatever the error.
    bool entryResult(const ArchiveEntry &entry, const QString &, int error,
                     const QString &detail) override
    {
        if (error != ArchiveError::NoError)
            std::fprintf(stderr, "%s: %s (%s)\n", qPrintable(entry.name),
                         qPrintable(ArchiveError::description(error)), qPrintable(detail));
        return true;
    }
    bool asked = false;
};
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: extract-bench ARCHIVE DESTINATION\n");
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    BenchDelegate delegate;
    int error = 0;
    // On failure create() returns nothing and writes the error code into error.
    auto extractor =
        SimpleArchiveExtractor::create(args.at(1), Resources::sevenZipProgram(), &error);
    if (!extractor) {
        std::fprintf(stderr, "cannot open: %s\n", qPrintable(ArchiveError::description(error)));
        return 1;
    }
    extractor->setDelegate(&delegate);
    extractor->setPropagatesMetadata(true);
    extractor->setRenamesOnConflict(true);
    extractor->setEnclosingFolderGetsArchiveDate(false);
    extractor->setSingleItemGetsArchiveDate(false);
    extractor->setSingleItemGetsCurrentDate(false);
    // parse() must succeed before the destination is set and unarchive() is called. A failure in
    // either step is reported with the reader's last error detail.
    int result = extractor->parse();
    if (result == ArchiveError::NoError) {
        extractor->setDestination(args.at(2));
        extractor->setLeavesOutEnclosingFolderForSingleItem(true);
        result = extractor->unarchive();
    }
    if (result != ArchiveError::NoError) {
        std::fprintf(stderr, "failed: %s %s\n", qPrintable(ArchiveError::description(result)),
                     qPrintable(extractor->reader().lastErrorDetail()));
        return 1;
    }
    // The elapsed time covers opening and parsing as well as unpacking.
    std::printf("%.3f\n", timer.nsecsElapsed() / 1e9);
    return 0;
}
