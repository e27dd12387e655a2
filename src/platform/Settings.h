#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>

// A key-value store with a fallback layer of registered defaults that lives
// only in memory. Reads follow the rules the whole application relies on:
// integers parse stored texts ("80" reads as 80), booleans take "1" as true,
// and a missing key reads as 0, false or nothing.
class Settings
{
public:
    // Opens (or creates) the INI file at filePath.
    explicit Settings(const QString &filePath);
    virtual ~Settings();

    // The application's standard domain: $XDG_CONFIG_HOME/vexna/vexna.conf.
    static Settings &standard();

    void registerDefaults(const QVariantMap &defaults);
    QVariantMap registeredDefaults() const { return m_defaults; }

    bool contains(const QString &key) const; // stored or registered
    bool hasStoredValue(const QString &key) const;
    QVariant value(const QString &key) const; // stored, else registered, else invalid
    QString stringForKey(const QString &key) const;
    qint64 integerForKey(const QString &key) const;
    bool boolForKey(const QString &key) const;
    double doubleForKey(const QString &key) const;
    QStringList stringArrayForKey(const QString &key) const;
    QVariantList arrayForKey(const QString &key) const;
    QVariantMap dictionaryForKey(const QString &key) const;

    void setValue(const QString &key, const QVariant &value);
    void removeObjectForKey(const QString &key);
    // Flushes to disk and re-reads what another process wrote.
    bool synchronize();

    QString fileName() const;

protected:
    std::unique_ptr<QSettings> m_store;
    QVariantMap m_defaults;
};

// The domain shared with the file-manager extension (the app group):
// $XDG_CONFIG_HOME/<app group id>/shared.conf, readable by the user only.
class SharedSettings : public Settings
{
public:
    explicit SharedSettings(const QString &filePath);
    // Opens the shared domain of the given app group identifier.
    static std::unique_ptr<SharedSettings> openSuite(const QString &appGroupId);
    static QString pathForSuite(const QString &appGroupId);
    // The suite of this build's app group, opened once per process.
    static SharedSettings &shared();
};
