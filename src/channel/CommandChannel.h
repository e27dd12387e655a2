#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>

class Settings;
class DistributedNotificationCenter;

// The sending side of a command: write the keys, tell a running application
// (or launch a stopped one), and clear the data key half a second later.
// The application owns the D-Bus name equal to its bundle identifier;
// "running" means that name has an owner.
class CommandChannel : public QObject
{
    Q_OBJECT
public:
    // A key to write; an invalid QVariant removes the key.
    using KeyWrite = std::pair<QString, QVariant>;

    // fallbackProgram: the application's executable, started when D-Bus
    // activation of appBundleId fails. Empty: "vexna" next to this program,
    // else on PATH.
    CommandChannel(Settings &shared, DistributedNotificationCenter &center,
                   const QString &appBundleId, const QString &fallbackProgram = QString(),
                   QObject *parent = nullptr);

    // Writes, in order, synchronizes; then posts notificationName 0.1 s
    // later when the application runs, or launches it (posting nothing);
    // 0.5 s after that removes dataKey and synchronizes, then calls
    // afterRemoval when given. For a launched application the 0.5 s count
    // from the moment it owns its bus name (at most 30 s after the launch).
    void deliverCommand(const QList<KeyWrite> &writes, const QString &notificationName,
                        const QString &dataKey, std::function<void()> afterRemoval = {});

    bool isApplicationRunning() const;
    // D-Bus activation, else the fallback program. Returns at once; false
    // when neither could be started.
    bool launchApplication();

    // The application's identifier from the extension's: the last
    // dot-separated component removed.
    static QString containingAppBundleIdentifier(const QString &extensionBundleId);

    QString appBundleId() const { return m_appBundleId; }

signals:
    // For tests and logs: emitted after each step.
    void notificationPosted(const QString &name);
    void applicationLaunchRequested(bool started);
    void dataKeyRemoved(const QString &key);

private:
    QString fallbackExecutable() const;

    Settings &m_shared;
    DistributedNotificationCenter &m_center;
    QString m_appBundleId;
    QString m_fallbackProgram;
};
