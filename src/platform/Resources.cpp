/*
 * Locates resources one level above the executable's folder, under the configured subfolder, and
 * the bundled 7-Zip program inside them.
 */
#include "Resources.h"

#include "VexnaConfig.h"

#include <QCoreApplication>
#include <QDir>

QString Resources::folder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../") +
                           QStringLiteral(VEXNA_RESOURCES_SUBDIR));
}

// Appends the program name to whatever folder is passed.
QString Resources::sevenZipProgram(const QString &resourcesFolder)
{
    return resourcesFolder + QStringLiteral("/vexna");
}
