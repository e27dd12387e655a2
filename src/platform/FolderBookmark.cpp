/*
 * Records a folder's path together with the device and inode that stat() reports, as compact JSON.
 * resolve() stats the stored path again and marks the result stale when either number differs.
 */
#include "FolderBookmark.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <sys/stat.h>

namespace FolderBookmark
{

std::optional<QByteArray> create(const QString &folderPath)
{
    struct stat info {
    };
    // An empty path or a failed stat() yields nothing.
    if (folderPath.isEmpty() || ::stat(QFile::encodeName(folderPath).constData(), &info) != 0)
        return std::nullopt;
    QJsonObject object;
    object.insert(QStringLiteral("path"), folderPath);
    // Both numbers are stored as decimal strings, so 64-bit values keep every digit, which a JSON
    // number held as a double would not.
    object.insert(QStringLiteral("device"), QString::number(quint64(info.st_dev)));
    object.insert(QStringLiteral("inode"), QString::number(quint64(info.st_ino)));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<Resolved> resolve(const QByteArray &data)
{
    // Data that is not a JSON object gives an empty object, hence an empty path and nothing.
    const QJsonObject object = QJsonDocument::fromJson(data).object();
    const QString path = object.value(QStringLiteral("path")).toString();
    if (path.isEmpty())
        return std::nullopt;
    struct stat info {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    Resolved result;
    result.path = path;
    // A bookmark lacking either field compares an empty string and counts as stale.
    result.stale =
        object.value(QStringLiteral("device")).toString() !=
            QString::number(quint64(info.st_dev)) ||
        object.value(QStringLiteral("inode")).toString() != QString::number(quint64(info.st_ino));
    return result;
}

} // namespace FolderBookmark
