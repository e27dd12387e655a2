#pragma once

#include "browser/ListingRecord.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>

// Reads the table of 7-Zip's "l" command into a browser listing: the lines
// between the first two separator lines, plus a record for every folder the
// table implies without listing it. The output can be handed over in pieces
// of any size while the program still writes it, so that the table is read
// while 7-Zip works; the listing is the one the whole output read at once
// gives. One parser reads one output.
class ListTableParser
{
public:
    struct Context {
        QString archivePath;  // pathOfCompressionFile of every record
        QString nestedPrefix; // "docs/inner.zip/" or empty
        QStringList zipNames; // minizip names by table position, may be empty
        bool isZip = false;   // names come from zipNames when it is not empty
        bool collectHiddenFiles = false;
        const ArchiveListing *browserListing = nullptr; // nested archives only
        QStringList hiddenPatterns;
    };

    explicit ListTableParser(Context context);
    ~ListTableParser();
    ListTableParser(const ListTableParser &) = delete;
    ListTableParser &operator=(const ListTableParser &) = delete;

    // Output bytes as the program wrote them (names are the archive's bytes:
    // valid UTF-8 decodes as such, other bytes are kept as SevenZipText
    // keeps them). The end of the output is read as if trimmed of white
    // space: a last line not followed by other text is not part of the table.
    void addOutput(QByteArrayView bytes);
    // The whole output as text, read exactly as given (not trimmed).
    void addText(QStringView text);
    // Makes room for this many records (the listing then never grows).
    void reserve(qsizetype records);
    // The zip names, once known (they are only compared at the end).
    void setZipNames(QStringList names);
    // Marks the end of the output given to addOutput (finish() does too).
    void endOutput();
    // True when the output holds "Errors: 1" (known for all of it once the
    // output has ended).
    bool reportsErrors() const;
    // Ends the output and returns the listing; system hidden entries are
    // appended to hiddenFiles (when given and the context collects them),
    // from the last table line to the first.
    ArchiveListing finish(QStringList *hiddenFiles);
    // After finish(): the listing's keys grouped by parentPath, as
    // listingIndexByParentPath() gives them (made while the table was read).
    QHash<QString, QStringList> takeChildIndex();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
