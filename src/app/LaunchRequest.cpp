/*
 * Turns the command line into a LaunchRequest and names the bus method that carries it. Options
 * set the kind, and the last one given wins. Every other non-empty argument becomes an absolute,
 * cleaned path, with file URLs reduced to their local path.
 */
#include "LaunchRequest.h"

#include <QDir>
#include <QUrl>

LaunchRequest LaunchRequest::parse(const QStringList &arguments, const QString &workingFolder)
{
    LaunchRequest request;
    bool optionsEnded = false;
    const QDir base(workingFolder);
    for (const QString &argument : arguments) {
        // After a lone "--", arguments that start with "--" are taken as files.
        if (!optionsEnded && argument.startsWith(QLatin1String("--"))) {
            if (argument == QLatin1String("--"))
                optionsEnded = true;
            else if (argument == QLatin1String("--unarchive-to-current-folder"))
                request.kind = Kind::UnarchiveToCurrentFolder;
            else if (argument == QLatin1String("--unarchive-to-desktop"))
                request.kind = Kind::UnarchiveToDesktop;
            else if (argument == QLatin1String("--unarchive-to"))
                request.kind = Kind::UnarchiveTo;
            // Options of Qt itself (-platform, ...) were taken by QApplication;
            // anything else unknown is ignored rather than taken as a file.
            continue;
        }
        // An empty argument would resolve to the working folder itself, so it is skipped.
        if (argument.isEmpty())
            continue;
        QString path = argument;
        if (argument.contains(QLatin1String("://")) ||
            argument.startsWith(QLatin1String("file:"))) {
            // A URL: only local files can be opened; other schemes are left out.
            const QUrl url(argument);
            if (url.isValid() && !url.scheme().isEmpty()) {
                if (!url.isLocalFile())
                    continue;
                path = url.toLocalFile();
            }
        }
        // With working folder /home/u, ../x/./a.zip becomes /home/x/a.zip.
        request.paths << QDir::cleanPath(base.absoluteFilePath(path));
    }
    return request;
}

QString LaunchRequest::methodName() const
{
    switch (kind) {
    case Kind::UnarchiveToCurrentFolder:
        return QStringLiteral("unarchiveToCurrentFolder");
    case Kind::UnarchiveToDesktop:
        return QStringLiteral("unarchiveToDesktop");
    case Kind::UnarchiveTo:
        return QStringLiteral("unarchiveTo");
    case Kind::Open:
        break;
    }
    // Open, like any value outside the listed kinds, maps to openFiles of ApplicationAdaptor.
    return QStringLiteral("openFiles");
}
