#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QDBusMessage;

// A broadcast of bare names between processes of one login: each name is a
// D-Bus signal without arguments on a fixed interface and object path, so
// any process may post and any process may listen, whoever sent it.
// Observers run on the thread that owns this object (the main thread for
// defaultCenter()).
class DistributedNotificationCenter : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *interfaceName = "org.vexna.DistributedNotificationCenter";
    static constexpr const char *objectPath = "/org/vexna/DistributedNotificationCenter";

    explicit DistributedNotificationCenter(
        const QDBusConnection &bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);
    ~DistributedNotificationCenter() override;

    // The center on the session bus, created on first use.
    static DistributedNotificationCenter &defaultCenter();

    // Sends the name to every listener; false when the bus is unavailable
    // or the name is not a valid D-Bus member name.
    bool postNotificationName(const QString &name);

    using Handler = std::function<void(const QString &name)>;
    // Calls handler for every post of name until context is destroyed or
    // removeObserver(context) is called. Returns false when the bus refused
    // the match rule.
    bool addObserver(QObject *context, const QString &name, Handler handler);
    void removeObserver(QObject *context);

    QDBusConnection connection() const { return m_bus; }

private slots:
    void dispatch(const QDBusMessage &message);

private:
    struct Observer {
        QPointer<QObject> context;
        Handler handler;
    };
    QDBusConnection m_bus;
    QHash<QString, QList<Observer>> m_observers;
};
