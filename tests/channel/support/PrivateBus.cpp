/*
 * Runs a dbus-daemon of its own in a temporary folder and hands out a named connection to it.
 * start() writes a session-type configuration that listens on a socket inside the folder, allows
 * sending to any destination, eavesdropping and owning any name, and reads activation files from
 * the services subfolder. It then waits for the daemon to print its address before connecting.
 * addService fills that subfolder, environment() points child processes at the bus, and
 * waitForName polls the bus for a name's owner. The destructor disconnects first, then stops the
 * daemon.
 */
#include "PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QUuid>

// QTemporaryDir replaces the X's with a unique suffix and removes the folder again when the object
// is destroyed.
PrivateBus::PrivateBus() : m_dir(QStringLiteral("/tmp/vexna-bus-XXXXXX")) {}

PrivateBus::~PrivateBus()
{
    if (!m_connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_connectionName);
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        // The daemon gets three seconds to end after terminate before it is killed.
        if (!m_daemon.waitForFinished(3000))
            m_daemon.kill();
        m_daemon.waitForFinished(1000);
    }
}

QString PrivateBus::serviceFolder() const
{
    return m_dir.filePath(QStringLiteral("services"));
}

bool PrivateBus::start()
{
    if (!m_dir.isValid() || !QDir().mkpath(serviceFolder()))
        return false;
    // The socket sits inside the temporary folder, so each instance listens on an address of its
    // own.
    m_address = QStringLiteral("unix:path=") + m_dir.filePath(QStringLiteral("bus"));
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral(
                   "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                   "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>session</type><listen>%1</listen>"
                   "<servicedir>%2</servicedir>"
                   "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                   "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                   .arg(m_address, serviceFolder())
                   .toUtf8());
    file.close();
    // m_address is already set here, so the daemon starts with its own bus as the session bus, and
    // processes it activates start from that environment.
    m_daemon.setProcessEnvironment(environment());
    // Only stderr is forwarded; stdout stays in the pipe so waitForReadyRead below can see the
    // printed address.
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--nofork"), QStringLiteral("--config-file=") + config,
                    QStringLiteral("--print-address")});
    if (!m_daemon.waitForStarted(5000))
        return false;
    // The address line says the bus listens.
    if (!m_daemon.waitForReadyRead(10000))
        return false;
    // A unique connection name keeps several buses in one process from sharing one
    // QDBusConnection.
    m_connectionName = QStringLiteral("vexna-test-") + QUuid::createUuid().toString(QUuid::Id128);
    return QDBusConnection::connectToBus(m_address, m_connectionName).isConnected();
}

QDBusConnection PrivateBus::connection() const
{
    return QDBusConnection(m_connectionName);
}

QProcessEnvironment PrivateBus::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    return env;
}

bool PrivateBus::addService(const QString &name, const QString &program,
                            const QStringList &arguments) const
{
    // For the name "org.vexna.Vexna" this writes "<services>/org.vexna.Vexna.service".
    QFile file(serviceFolder() + QLatin1Char('/') + name + QStringLiteral(".service"));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QString exec = program;
    // Arguments are joined with single spaces and no quoting.
    for (const QString &argument : arguments)
        exec += QLatin1Char(' ') + argument;
    file.write(QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2\n").arg(name, exec).toUtf8());
    return true;
}

bool PrivateBus::waitForName(const QString &name, bool owned, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    QDBusConnectionInterface *bus = connection().interface();
    // Checks every 20 ms, so the default 10000 ms allows about 500 checks; with owned false the
    // loop ends once the name has no owner. A null interface keeps the loop waiting until the
    // deadline.
    while (!deadline.hasExpired()) {
        if (bus && bus->isServiceRegistered(name).value() == owned)
            return true;
        QThread::msleep(20);
    }
    return false;
}
