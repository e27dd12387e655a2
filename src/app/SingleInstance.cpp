/*
 * Keeps one running instance on the session bus. exportObject serves both adaptors on one object
 * that shares one inbox, and claim tries for the service name without queueing. forward hands a
 * launch request to the current owner, retrying while that owner is still exporting its object,
 * and queueForName lines up for the name when forwarding fails. Calls that arrive before the
 * delegate is attached wait in the inbox.
 */
#include "SingleInstance.h"

#include "AppDelegate.h"
#include "ApplicationAdaptor.h"
#include "FreedesktopApplicationAdaptor.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QThread>

SingleInstance::SingleInstance(const QString &serviceName, const QDBusConnection &bus)
    : m_bus(bus), m_serviceName(serviceName)
{
}

// Dots become slashes and hyphens become underscores, behind a leading slash: a.b-c gives /a/b_c.
QString SingleInstance::objectPathFor(const QString &serviceName)
{
    QString path = serviceName;
    path.replace(QLatin1Char('.'), QLatin1Char('/')).replace(QLatin1Char('-'), QLatin1Char('_'));
    return QLatin1Char('/') + path;
}

SingleInstance::Claim SingleInstance::claim()
{
    // Without a connected bus or its interface, the caller is told to run alone.
    if (!m_bus.isConnected() || !m_bus.interface())
        return Claim::NoBus;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        m_bus.interface()->registerService(m_serviceName,
                                           QDBusConnectionInterface::DontQueueService,
                                           QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid())
        return Claim::NoBus;
    // With DontQueueService, any reply other than ServiceRegistered means another process holds
    // the name.
    return reply.value() == QDBusConnectionInterface::ServiceRegistered ? Claim::Owner
                                                                        : Claim::Running;
}

bool SingleInstance::forward(const LaunchRequest &request, int timeoutMs)
{
    QDBusMessage call;
    // An empty request (Open with no paths) is sent as Activate with empty platform data. Any
    // other request calls the adaptor method named by methodName(), with the paths as a string
    // list.
    if (request.isEmpty()) {
        call = QDBusMessage::createMethodCall(m_serviceName, objectPath(),
                                              QStringLiteral("org.freedesktop.Application"),
                                              QStringLiteral("Activate"));
        call << QVariantMap();
    } else {
        call = QDBusMessage::createMethodCall(m_serviceName, objectPath(),
                                              QLatin1String(ApplicationAdaptor::interfaceName),
                                              request.methodName());
        call << request.paths;
    }
    QElapsedTimer clock;
    clock.start();
    while (true) {
        // The timeout covers all attempts together, and each call gets only what remains. For
        // example, with 3000 ms, a first failure after 150 ms plus the 100 ms wait leaves the
        // second call at most 2750 ms.
        const int left = int(timeoutMs - clock.elapsed());
        if (left <= 0)
            return false;
        const QDBusMessage answer = m_bus.call(call, QDBus::Block, left);
        if (answer.type() == QDBusMessage::ReplyMessage)
            return true;
        // An owner that has the name but not yet its object is still starting:
        // try again shortly. Anything else (no reply, not our interface) ends it.
        const QString error = answer.errorName();
        if (error != QLatin1String("org.freedesktop.DBus.Error.UnknownObject") &&
            error != QLatin1String("org.freedesktop.DBus.Error.UnknownInterface") &&
            error != QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
            return false;
        // Sleeps on the calling thread; in runApplication this happens before the event loop
        // starts.
        QThread::msleep(100);
    }
}

void SingleInstance::queueForName()
{
    // The reply is ignored: if queueing fails, this instance keeps running without the name.
    if (m_bus.isConnected() && m_bus.interface())
        m_bus.interface()->registerService(m_serviceName, QDBusConnectionInterface::QueueService,
                                           QDBusConnectionInterface::DontAllowReplacement);
}

bool SingleInstance::exportObject()
{
    if (!m_bus.isConnected())
        return false;
    if (!m_exported) {
        // Both adaptors become children of m_object and share m_inbox, so requests from either
        // interface are delivered in one order.
        new ApplicationAdaptor(&m_object, m_inbox);
        new FreedesktopApplicationAdaptor(&m_object, m_inbox);
        // ExportAdaptors publishes only the adaptors' interfaces, not any slots of m_object
        // itself.
        m_exported = m_bus.registerObject(objectPath(), &m_object, QDBusConnection::ExportAdaptors);
    }
    return m_exported;
}
