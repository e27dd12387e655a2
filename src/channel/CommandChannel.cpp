/*
 * Sends a command to the application in another process. deliverCommand writes keys into the
 * shared settings store and flushes them to disk. It then either posts a notification to a running
 * application or launches a stopped one. In both cases it removes the data key afterwards.
 * "Running" means the application's bus name has an owner on the notification center's D-Bus
 * connection. For a launch, removal follows whichever comes first: the name's registration, a
 * failed launch reported through applicationLaunchRequested, or the kLaunchWaitMs cap.
 */
#include "CommandChannel.h"

#include "platform/DistributedNotificationCenter.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace
{

// Upper bound, in milliseconds, on waiting for a launched application to register its bus name
// before the data key is removed anyway.
constexpr int kLaunchWaitMs = 30000;

} // namespace

CommandChannel::CommandChannel(Settings &shared, DistributedNotificationCenter &center,
                               const QString &appBundleId, const QString &fallbackProgram,
                               QObject *parent)
    : QObject(parent), m_shared(shared), m_center(center), m_appBundleId(appBundleId),
      m_fallbackProgram(fallbackProgram)
{
}

QString CommandChannel::containingAppBundleIdentifier(const QString &extensionBundleId)
{
    // For example "a.b.c.ext" gives "a.b.c"; an identifier without a dot is returned unchanged.
    const qsizetype dot = extensionBundleId.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? extensionBundleId : extensionBundleId.left(dot);
}

void CommandChannel::deliverCommand(const QList<KeyWrite> &writes, const QString &notificationName,
                                    const QString &dataKey, std::function<void()> afterRemoval)
{
    // Writes are applied in list order, so a later entry for the same key overrides an earlier
    // one.
    for (const KeyWrite &write : writes) {
        if (write.second.isValid())
            m_shared.setValue(write.first, write.second);
        else
            m_shared.removeObjectForKey(write.first);
    }
    // The receiver is another process: it sees the keys only once they are on disk.
    m_shared.synchronize();

    // The final step of both paths: the data key goes, the store is flushed, dataKeyRemoved is
    // emitted, and only then does afterRemoval run.
    auto removeDataKey = [this, dataKey, afterRemoval = std::move(afterRemoval)] {
        m_shared.removeObjectForKey(dataKey);
        m_shared.synchronize();
        emit dataKeyRemoved(dataKey);
        if (afterRemoval)
            afterRemoval();
    };

    if (isApplicationRunning()) {
        // Both delays count from this call: the notification goes at 100 ms and the removal at 500
        // ms, leaving the receiver about 400 ms to read the key.
        QTimer::singleShot(100, this, [this, notificationName] {
            m_center.postNotificationName(notificationName);
            emit notificationPosted(notificationName);
        });
        QTimer::singleShot(500, this, removeDataKey);
        return;
    }

    // A stopped application reads the command once it has started, which
    // can take longer than half a second (loading its libraries from a cold
    // disk). The half second therefore runs from the moment it owns its bus
    // name, which it takes before it reads the keys; a start that never
    // comes ends the wait after kLaunchWaitMs.
    auto *watcher = new QDBusServiceWatcher(m_appBundleId, m_center.connection(),
                                            QDBusServiceWatcher::WatchForRegistration, this);
    auto *cap = new QTimer(this);
    cap->setSingleShot(true);
    // Shared among the three triggers below. The first one to fire schedules the removal and
    // deletes the watcher and the cap; any later trigger returns at once.
    auto finished = std::make_shared<bool>(false);
    auto scheduleRemoval = [this, watcher, cap, finished, removeDataKey](int delayMs) {
        if (*finished)
            return;
        *finished = true;
        watcher->deleteLater();
        cap->deleteLater();
        QTimer::singleShot(delayMs, this, removeDataKey);
    };
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this,
            [scheduleRemoval] { scheduleRemoval(500); });
    // If the cap expires, the key is removed with no further delay.
    connect(cap, &QTimer::timeout, this, [scheduleRemoval] { scheduleRemoval(0); });
    // A successful launch request does nothing here, since the registration signal ends the wait.
    // The watcher is the connection's context, so this connection ends when the watcher is
    // deleted.
    connect(this, &CommandChannel::applicationLaunchRequested, watcher, [scheduleRemoval](bool ok) {
        if (!ok)
            scheduleRemoval(500);
    });
    // All three triggers are connected before launchApplication runs. Without a bus, it emits
    // applicationLaunchRequested synchronously, and a failure must still reach the handler above.
    cap->start(kLaunchWaitMs);
    launchApplication();
}

bool CommandChannel::isApplicationRunning() const
{
    // With no bus interface, the application counts as not running.
    QDBusConnectionInterface *bus = m_center.connection().interface();
    return bus && bus->isServiceRegistered(m_appBundleId).value();
}

QString CommandChannel::fallbackExecutable() const
{
    // An explicit program wins. Otherwise "vexna" beside this executable is used if executable,
    // else a PATH lookup, which may return an empty string.
    if (!m_fallbackProgram.isEmpty())
        return m_fallbackProgram;
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/vexna");
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QStandardPaths::findExecutable(QStringLiteral("vexna"));
}

bool CommandChannel::launchApplication()
{
    QDBusConnection bus = m_center.connection();
    if (bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("StartServiceByName"));
        // StartServiceByName takes the name to activate and a flags word, passed as 0.
        call << m_appBundleId << quint32(0);
        // Asynchronous: activation waits until the application owns its name,
        // which may take longer than the caller should block.
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 30000), this);
        // Exactly one applicationLaunchRequested is emitted per reply: true on successful
        // activation, otherwise the result of starting the fallback program.
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher *w) {
                    w->deleteLater();
                    const QDBusPendingReply<quint32> reply = *w;
                    if (!reply.isError()) {
                        emit applicationLaunchRequested(true);
                        return;
                    }
                    const QString program = fallbackExecutable();
                    const bool started = !program.isEmpty() && QProcess::startDetached(program, {});
                    emit applicationLaunchRequested(started);
                });
        return true;
    }
    // Without a connected bus, the fallback starts at once and the signal is emitted before this
    // method returns.
    const QString program = fallbackExecutable();
    const bool started = !program.isEmpty() && QProcess::startDetached(program, {});
    emit applicationLaunchRequested(started);
    return started;
}
