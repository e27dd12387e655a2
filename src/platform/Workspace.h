#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>
#include <QUrl>

// The desktop's workspace services: opening files and URLs, revealing items
// in the file manager, the Trash, the user's Desktop folder and file icons.
class Workspace
{
public:
    // Opens with the user's preferred application (xdg-open semantics).
    static bool openUrl(const QUrl &url);
    static bool openFile(const QString &path);

    // Shows the items selected in the file manager through
    // org.freedesktop.FileManager1.ShowItems; when no file manager answers,
    // opens the folder holding the first item instead.
    static bool revealItems(const QStringList &paths);
    static bool revealItem(const QString &path) { return revealItems({path}); }

    // Moves a file or folder into the freedesktop.org Trash. True only when the
    // item really left its place. On failure *error holds a message.
    static bool moveToTrash(const QString &path, QString *error = nullptr);

    // The user's Desktop folder (XDG_DESKTOP_DIR, else ~/Desktop).
    static QString desktopFolder();

    // The icon the file manager shows for the item (by its type).
    static QIcon iconForFile(const QString &path);

    // True when something exists at the path, a dangling symbolic link included.
    static bool itemExists(const QString &path);
};
