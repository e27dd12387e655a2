#pragma once

#include "LaunchRequest.h"
#include "RequestInbox.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

class AppDelegate;

// One running instance per login: the instance owns the session-bus name
// equal to the bundle identifier and serves its object at the matching path
// ("/org/vexna/Vexna"). A later start hands its request to the owner and
// exits. An owner that does not answer (hung, or not us) never blocks a new
// start: that start runs by itself and queues for the name.
class SingleInstance
{
public:
    enum class Claim {
        Owner,   // the name is ours: we are the running instance
        Running, // another process owns it
        NoBus,   // no session bus: run alone
    };

    explicit SingleInstance(const QString &serviceName,
                            const QDBusConnection &bus = QDBusConnection::sessionBus());

    static QString objectPathFor(const QString &serviceName);
    QString serviceName() const { return m_serviceName; }
    QString objectPath() const { return objectPathFor(m_serviceName); }

    Claim claim();
    // Hands the request to the owner. False when it did not take it within
    // the timeout (after a few retries while it is still starting).
    bool forward(const LaunchRequest &request, int timeoutMs = 3000);
    // Takes the name as soon as the current owner lets go of it.
    void queueForName();
    // Serves the application's interfaces at objectPath(); calls wait in the
    // inbox until a delegate is attached. Done before claim() so that a call
    // that activated the application finds the object.
    bool exportObject();
    void attachDelegate(AppDelegate &delegate) { m_inbox.setDelegate(&delegate); }

private:
    QDBusConnection m_bus;
    QString m_serviceName;
    QObject m_object;
    RequestInbox m_inbox;
    bool m_exported = false;
};
