#pragma once

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

// Makes real archives for the browser tests with the 7-Zip program of the
// build's resources folder.
namespace ArchiveFixture
{

inline QString sevenZip()
{
    return QStringLiteral(VEXNA_TEST_RESOURCES) + QStringLiteral("/vexna");
}

inline bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

inline bool writeImage(const QString &path, int width = 64, int height = 48)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    return image.save(path);
}

// Adds the relative paths below sourceFolder to archive (created when missing).
inline bool addToArchive(const QString &archive, const QString &sourceFolder,
                         const QStringList &relativePaths, const QStringList &extra = {})
{
    QProcess process;
    process.setWorkingDirectory(sourceFolder);
    QStringList arguments{QStringLiteral("a"), archive};
    arguments += relativePaths;
    arguments += extra;
    arguments << QStringLiteral("-y");
    process.start(sevenZip(), arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

} // namespace ArchiveFixture
