/*
 * Keeps archive passwords in a process-wide map of maps. The outer key is the browser temporary
 * folder and the inner key the normalised archive path, and one mutex is taken by every public
 * function.
 */
#include "ArchivePasswordMemory.h"

#include <QHash>
#include <QMutex>

namespace
{

QMutex &lock()
{
    static QMutex mutex;
    return mutex;
}

QHash<QString, QHash<QString, QString>> &memory()
{
    static QHash<QString, QHash<QString, QString>> maps;
    return maps;
}

// The folder without its last path component ("T/abc/" gives "T").
QString deletingLastPathComponent(QString path)
{
    // Trailing slashes go first, so "/tmp/" gives "/" and a name with no slash gives an empty
    // text.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    if (slash == 0)
        return QStringLiteral("/");
    return path.left(slash);
}

} // namespace

QString normalisedArchivePath(const QString &archivePath, const QString &folder)
{
    static const QString suffix = QStringLiteral("_VexnaTempCompressFile");
    QString path = archivePath;
    if (path.endsWith(suffix))
        path.chop(suffix.size());
    if (!folder.isEmpty() && path.startsWith(folder))
        path = deletingLastPathComponent(folder) + path.mid(folder.size() - 1);
    return path;
}

void rememberArchivePassword(const QString &password, const QString &archivePath,
                             const QString &browserTempFolder)
{
    const QString key = normalisedArchivePath(archivePath, browserTempFolder);
    QMutexLocker locker(&lock());
    memory()[browserTempFolder].insert(key, password);
}

QString rememberedArchivePassword(const QString &archivePath, const QString &browserTempFolder)
{
    const QString key = normalisedArchivePath(archivePath, browserTempFolder);
    QMutexLocker locker(&lock());
    const auto folder = memory().constFind(browserTempFolder);
    if (folder == memory().constEnd())
        return QString();
    // An unknown archive in a known folder also gives an empty text, through value()'s default.
    return folder->value(key);
}

void forgetArchivePasswords()
{
    QMutexLocker locker(&lock());
    memory().clear();
}
