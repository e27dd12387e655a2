#pragma once

#include "platform/DefaultHandlers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

// A private freedesktop.org configuration: the user's config folder, a
// user data folder and one system data folder, with helpers that install
// .desktop files and write mimeapps.list files.
class XdgSandbox
{
public:
    XdgSandbox()
    {
        QDir root(m_dir.path());
        root.mkpath(QStringLiteral("config"));
        root.mkpath(QStringLiteral("data/applications"));
        root.mkpath(QStringLiteral("system/applications"));
    }

    bool isValid() const { return m_dir.isValid(); }
    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    DefaultHandlers::Paths paths() const
    {
        DefaultHandlers::Paths p;
        p.configHome = path(QStringLiteral("config"));
        p.dataHome = path(QStringLiteral("data"));
        p.dataDirs = {path(QStringLiteral("system"))};
        return p;
    }

    QString userList() const { return path(QStringLiteral("config/mimeapps.list")); }

    // Installs <id> in the system data folder (or the user's) declaring the types.
    void installApplication(const QString &id, const QStringList &mimeTypes, bool user = false,
                            const QByteArray &extra = QByteArray()) const
    {
        QByteArray text = "[Desktop Entry]\nType=Application\nName=" + id.toUtf8() +
                          "\nExec=true %f\nMimeType=" + mimeTypes.join(QLatin1Char(';')).toUtf8() +
                          ";\n" + extra;
        write(QStringLiteral("%1/applications/%2").arg(user ? "data" : "system", id), text);
    }

    void write(const QString &relative, const QByteArray &content) const
    {
        QFile f(path(relative));
        QDir().mkpath(QFileInfo(f.fileName()).absolutePath());
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(content);
    }

    QByteArray read(const QString &relative) const
    {
        QFile f(path(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
};
