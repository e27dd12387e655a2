#include "LauncherEntry.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>

LauncherEntry::LauncherEntry(const QString &desktopFileId)
    : m_appUri(QStringLiteral("application://%1.desktop").arg(desktopFileId))
{
}

QString LauncherEntry::objectPath()
{
    return QStringLiteral("/org/vexna/Vexna/LauncherEntry");
}

bool LauncherEntry::update(qint64 count, bool countVisible, double progress, bool progressVisible)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage signal = QDBusMessage::createSignal(
        objectPath(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
        QStringLiteral("Update"));
    QVariantMap properties;
    // Wrapped explicitly so the count is marshalled as a 64-bit integer.
    properties.insert(QStringLiteral("count"), QVariant::fromValue<qint64>(count));
    properties.insert(QStringLiteral("count-visible"), countVisible);
    properties.insert(QStringLiteral("progress"), progress);
    properties.insert(QStringLiteral("progress-visible"), progressVisible);
    // Argument order is the URI first, then the property map.
    signal << m_appUri << properties;
    return bus.send(signal);
}
