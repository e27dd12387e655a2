/*
 * Static helpers for desktop services on top of Qt and the session bus. Opening files goes through
 * QDesktopServices. revealItems() asks a file manager over D-Bus and falls back to opening the
 * first item's folder. moveToTrash() relies on itemExists(), both before the move and to confirm
 * the item left afterwards. Icons come from the platform icon provider when the file exists,
 * otherwise from the MIME type's theme icons.
 */
#include "Workspace.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>

bool Workspace::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

bool Workspace::openFile(const QString &path)
{
    return openUrl(QUrl::fromLocalFile(path));
}

bool Workspace::revealItems(const QStringList &paths)
{
    // An empty list is refused outright, without the folder fallback.
    if (paths.isEmpty())
        return false;
    QStringList uris;
    for (const QString &p : paths)
        uris << QUrl::fromLocalFile(QFileInfo(p).absoluteFilePath()).toString(QUrl::FullyEncoded);

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"),
            QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        // The second argument is the startup id, left empty.
        call << uris << QString();
        // Blocks for at most 5000 ms; an error reply or a timeout falls through to the fallback.
        const QDBusMessage answer = bus.call(call, QDBus::Block, 5000);
        if (answer.type() == QDBusMessage::ReplyMessage)
            return true;
    }
    // Only the first item's folder is opened, and the result is whether that open succeeded.
    return openUrl(QUrl::fromLocalFile(QFileInfo(paths.first()).absolutePath()));
}

bool Workspace::itemExists(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows links, so a dangling link reads as absent there; isSymLink() counts it.
    return info.exists() || info.isSymLink();
}

bool Workspace::moveToTrash(const QString &path, QString *error)
{
    // Qt 6.4 writes files/ and info/ into the current folder when the data home
    // does not exist yet, so make sure it does before asking.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty() || !QDir().mkpath(dataHome)) {
        if (error)
            *error =
                QCoreApplication::translate("Workspace", "The Trash folder cannot be created.");
        return false;
    }
    if (!itemExists(path)) {
        if (error)
            *error = QCoreApplication::translate("Workspace", "The item does not exist.");
        return false;
    }
    QFile file(path);
    const bool moved = file.moveToTrash();
    // A success reported while something still sits at the path is treated as a failure.
    if (moved && !itemExists(path))
        return true;
    if (error)
        *error = moved ? QCoreApplication::translate("Workspace",
                                                     "The item could not be moved to the Trash.")
                       : file.errorString();
    return false;
}

QString Workspace::desktopFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // An empty answer from Qt falls back to ~/Desktop, whether or not that folder exists.
    return desktop.isEmpty() ? QDir::homePath() + QStringLiteral("/Desktop") : desktop;
}

QIcon Workspace::iconForFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists()) {
        // Built once and reused for every later call.
        static QFileIconProvider provider;
        const QIcon icon = provider.icon(info);
        if (!icon.isNull())
            return icon;
    }
    // For a missing path the type comes from the file name alone.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    QIcon icon = QIcon::fromTheme(type.iconName());
    // Falls back to the type's generic icon; the result can still be a null icon when the theme
    // has neither.
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    return icon;
}
