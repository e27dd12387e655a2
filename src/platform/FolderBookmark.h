#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A lasting permission for a folder: its path with the device and inode it
// had when the user granted it. It goes stale when the path now names another
// file (the folder was replaced, moved or the volume changed).
namespace FolderBookmark
{

// Nothing when the folder cannot be examined.
std::optional<QByteArray> create(const QString &folderPath);

struct Resolved {
    QString path;
    bool stale = false;
};
// Nothing when the data is not a bookmark or its folder no longer exists.
std::optional<Resolved> resolve(const QByteArray &data);

} // namespace FolderBookmark
