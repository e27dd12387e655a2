#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// One entry of an archive as the library lists it.
struct ArchiveEntry {
    // The size the library reports when the format does not record one.
    static constexpr qint64 UnknownSize = 2147483647;

    int index = -1;
    // Path inside the archive, "/"-separated, without leading or trailing "/".
    // Names that are not plain text are decoded with the encoding the
    // delegate chose (see UndecodableName).
    QString name;
    QByteArray rawName; // the bytes as the archive stores them
    bool nameWasUndecodable = false;
    qint64 size = UnknownSize;
    bool isDir = false;
    bool isSymlink = false;
    bool isHardLink = false;
    QString linkTarget; // for links
    bool isEncrypted = false;
    // Linux has no resource forks; kept so callers can word their messages.
    bool isResourceFork = false;
    QDateTime modificationDate; // invalid when the archive stores none
    quint32 permissions = 0;    // POSIX mode bits (0 when unknown)
};
