#pragma once

#include <QString>

// The Unity launcher API that KDE Plasma, Dash to Dock and Plank show: a
// count badge and a progress bar on the application's launcher icon, sent as
// the com.canonical.Unity.LauncherEntry Update signal on the session bus.
class LauncherEntry
{
public:
    // desktopFileId: the application's desktop file name without ".desktop".
    explicit LauncherEntry(const QString &desktopFileId);

    // False when there is no session bus.
    bool update(qint64 count, bool countVisible, double progress, bool progressVisible);

    QString appUri() const { return m_appUri; }
    static QString objectPath();

private:
    QString m_appUri;
};
