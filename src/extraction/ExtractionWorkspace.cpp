/*
 * Forwards the desktop operations to the platform Workspace functions, decides by extension which
 * folders count as packages, and keeps one shared default instance.
 */
#include "extraction/ExtractionWorkspace.h"

#include "platform/Workspace.h"

#include <QFileInfo>

void ExtractionWorkspace::revealInFileViewer(const QString &path, const QString &rootFolder)
{
    // With nothing to select, the extraction's root folder is opened instead.
    if (path.isEmpty())
        Workspace::openFile(rootFolder);
    else
        Workspace::revealItem(path);
}

void ExtractionWorkspace::openFile(const QString &path)
{
    Workspace::openFile(path);
}

bool ExtractionWorkspace::moveToTrash(const QString &path)
{
    return Workspace::moveToTrash(path);
}

QString ExtractionWorkspace::desktopFolder() const
{
    return Workspace::desktopFolder();
}

bool ExtractionWorkspace::isPackage(const QString &path) const
{
    static const QStringList extensions{
        QStringLiteral("app"),       QStringLiteral("bundle"),     QStringLiteral("framework"),
        QStringLiteral("plugin"),    QStringLiteral("kext"),       QStringLiteral("pkg"),
        QStringLiteral("mpkg"),      QStringLiteral("rtfd"),       QStringLiteral("key"),
        QStringLiteral("pages"),     QStringLiteral("numbers"),    QStringLiteral("photoslibrary"),
        QStringLiteral("xcodeproj"), QStringLiteral("xcworkspace")};
    // isDir follows links, so the isSymLink test is what turns away a link to a folder; suffix is
    // the text after the last dot, so "Tools.APP" matches, case ignored.
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink() &&
           extensions.contains(info.suffix(), Qt::CaseInsensitive);
}

ExtractionWorkspace &ExtractionWorkspace::standard()
{
    static ExtractionWorkspace workspace;
    return workspace;
}
