/*
 * Collects ArchiveListing records for tests through chained file and folder calls. Each record
 * gets a parent path, a default date when none is valid, the archive path and a flag for whether
 * it is an openable nested archive. It is then inserted under its own path.
 */
#pragma once

#include "browser/ListingRecord.h"

#include <QDateTime>
#include <QString>

// Builds browser listings for tests the way the listing code fills them.
struct ListingBuilder {
    ArchiveListing listing;
    QString archive = QStringLiteral("/tmp/test.zip");

    ListingBuilder &file(const QString &path, quint64 size = 0, QDateTime date = {})
    {
        add(path, false, size, date);
        return *this;
    }
    ListingBuilder &folder(const QString &path, QDateTime date = {})
    {
        add(path, true, 0, date);
        return *this;
    }
    void add(const QString &path, bool isDir, quint64 size, QDateTime date)
    {
        ListingRecord record;
        record.fullPath = path;
        record.fullPathBy7z = path;
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        // A top-level path such as /a.txt has its slash at 0, so the parent is "/". A path like
        // /docs/b.txt gives /docs.
        record.parentPath = slash <= 0 ? QStringLiteral("/") : path.left(slash);
        record.size = size;
        record.isDir = isDir;
        record.modificationDate =
            date.isValid() ? date : QDateTime(QDate(2024, 5, 1), QTime(12, 0));
        record.pathOfCompressionFile = archive;
        // When the path has no dot, lastIndexOf gives -1 and this takes the whole path, so the
        // contains check below is what rules such names out.
        const QString ext = path.mid(path.lastIndexOf(QLatin1Char('.')) + 1);
        record.isCanOpenCompressionPackage =
            !isDir && path.contains(QLatin1Char('.')) && openableArchiveExtensions().contains(ext);
        listing.insert(path, record);
    }
};
