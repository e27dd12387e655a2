#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// A D-Bus session bus of the test's own, with a service folder the test can
// fill with .service files for activation. Tests running side by side each
// get their own, so bus names and broadcasts never cross between them.
// Processes started with environment() (and every process the bus
// activates) talk to this bus.
class PrivateBus
{
public:
    PrivateBus();
    ~PrivateBus();

    bool start();
    QString address() const { return m_address; }
    QString serviceFolder() const;
    QDBusConnection connection() const;
    QProcessEnvironment environment() const;
    // Writes <name>.service starting program with arguments.
    bool addService(const QString &name, const QString &program,
                    const QStringList &arguments = {}) const;
    // Waits until name has an owner (or has none when owned is false).
    bool waitForName(const QString &name, bool owned = true, int timeoutMs = 10000) const;

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QString m_connectionName;
};
