#pragma once

#include "compression/CommandLineNotifier.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

// The real 7-Zip program of the build's resources folder.
inline QString realSevenZip()
{
    return QStringLiteral(VEXNA_TEST_RESOURCES "/vexna");
}

// Lists an archive with the real program ("Path = " lines of -slt), with a
// password when given; entries in table order.
inline QStringList realEntries(const QString &archive, const QString &password = {})
{
    QProcess process;
    process.start(realSevenZip(), {QStringLiteral("l"), QStringLiteral("-slt"), archive,
                                   QStringLiteral("-p") + password});
    process.closeWriteChannel();
    process.waitForFinished(30000);
    QStringList entries;
    bool inEntries = false;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        if (line.startsWith("----------"))
            inEntries = true;
        else if (inEntries && line.startsWith("Path = "))
            entries << QString::fromUtf8(line.mid(7));
    }
    entries.sort();
    return entries;
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Counts the runners' announcements.
struct AnnouncementCounter {
    QSignalSpy spy{&CommandLineNotifier::instance(),
                   &CommandLineNotifier::ExecuteCommandLineFinished};
    int count() const { return int(spy.count()); }
};

// A program that runs the real 7-Zip as an unprivileged user, so that a file
// made unreadable stays unreadable when the tests run as root. Empty when
// that is not possible (then the real program is used as it is).
inline QString unprivilegedSevenZip(const QTemporaryDir &dir)
{
    if (geteuid() != 0)
        return realSevenZip();
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        return {};
    const QString wrapper = dir.filePath(QStringLiteral("vexna-nobody"));
    writeFile(wrapper, QStringLiteral("#!/bin/sh\nexec %1 --reuid=65534 --regid=65534 "
                                      "--clear-groups %2 \"$@\"\n")
                           .arg(setpriv, QFileInfo(realSevenZip()).canonicalFilePath())
                           .toUtf8());
    QFile(wrapper).setPermissions(QFile::ReadOwner | QFile::ExeOwner | QFile::ExeOther |
                                  QFile::ReadOther);
    return wrapper;
}
