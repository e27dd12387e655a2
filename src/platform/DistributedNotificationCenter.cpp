/*
 * Sends and receives bare notification names as argument-less D-Bus signals on one fixed interface
 * and object path. Posting builds the signal and sends it on the stored connection. Observers are
 * kept per name in m_observers, and the first observer of a name adds one bus match routed to
 * dispatch(). dispatch() calls the handlers whose context still lives, then prunes the dead ones.
 * The destructor removes every match still keyed in m_observers.
 */
#include "DistributedNotificationCenter.h"

#include <QDBusMessage>
#include <QRegularExpression>

namespace
{

// A D-Bus member name starts with a letter or underscore and holds 1 to 255 letters, digits and
// underscores, so "a.b" and "1x" are rejected before the bus sees them.
bool isValidMemberName(const QString &name)
{
    static const QRegularExpression member(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,254}$"));
    return member.match(name).hasMatch();
}

} // namespace

DistributedNotificationCenter::DistributedNotificationCenter(const QDBusConnection &bus,
                                                             QObject *parent)
    : QObject(parent), m_bus(bus)
{
}

DistributedNotificationCenter::~DistributedNotificationCenter()
{
    // Each name key got exactly one match in addObserver, so one disconnect per key undoes them
    // all.
    for (auto it = m_observers.cbegin(); it != m_observers.cend(); ++it)
        m_bus.disconnect(QString(), QLatin1String(objectPath), QLatin1String(interfaceName),
                         it.key(), this, SLOT(dispatch(QDBusMessage)));
}

DistributedNotificationCenter &DistributedNotificationCenter::defaultCenter()
{
    // Allocated once and never deleted, so it stays valid until the process exits.
    static DistributedNotificationCenter *center = new DistributedNotificationCenter();
    return *center;
}

bool DistributedNotificationCenter::postNotificationName(const QString &name)
{
    if (!m_bus.isConnected() || !isValidMemberName(name))
        return false;
    QDBusMessage signal =
        QDBusMessage::createSignal(QLatin1String(objectPath), QLatin1String(interfaceName), name);
    return m_bus.send(signal);
}

bool DistributedNotificationCenter::addObserver(QObject *context, const QString &name,
                                                Handler handler)
{
    if (!context || !handler || !m_bus.isConnected() || !isValidMemberName(name))
        return false;
    // Only the first observer of a name registers a bus match; later observers of that name share
    // it, and a failed connect adds no observer.
    if (!m_observers.contains(name)) {
        // An empty service name matches every sender.
        if (!m_bus.connect(QString(), QLatin1String(objectPath), QLatin1String(interfaceName), name,
                           this, SLOT(dispatch(QDBusMessage))))
            return false;
    }
    m_observers[name].append({context, std::move(handler)});
    return true;
}

// Leaves the bus match and the name's key in place, so a later addObserver for the same name skips
// the connect.
void DistributedNotificationCenter::removeObserver(QObject *context)
{
    for (auto &list : m_observers)
        list.removeIf([context](const Observer &o) { return o.context == context; });
}

void DistributedNotificationCenter::dispatch(const QDBusMessage &message)
{
    const QString name = message.member();
    // Copy first: a handler may add or remove observers.
    const QList<Observer> observers = m_observers.value(name);
    // A context may have been destroyed since it registered; its QPointer is then null and its
    // handler is skipped.
    for (const Observer &o : observers) {
        if (o.context)
            o.handler(name);
    }
    // Looked up again because handlers may have changed the hash; observers added during this call
    // run from the next post on.
    auto it = m_observers.find(name);
    if (it != m_observers.end())
        it->removeIf([](const Observer &o) { return o.context.isNull(); });
}
