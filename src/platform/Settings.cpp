/*
 * Settings keeps one INI-format QSettings file plus an in-memory map of registered defaults that
 * is never written to disk. Every read goes through value(), which prefers the stored entry and
 * otherwise falls back to the default; the typed getters then coerce that variant by their own
 * rules. Writes and removals touch only the file layer, and synchronize() flushes it and reports
 * its status. SharedSettings is the same store on a per-app-group path, made readable and writable
 * by its owner only. standard() and shared() each hand out one instance per process, built on
 * first call.
 */
#include "Settings.h"

#include "VexnaConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// On Linux Qt resolves this from XDG_CONFIG_HOME, else ~/.config.
QString configHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

} // namespace

Settings::Settings(const QString &filePath)
    : m_store(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
}

Settings::~Settings() = default;

Settings &Settings::standard()
{
    // A function-local static: built on the first call, then the same object for the rest of the
    // process.
    static Settings instance(configHome() + QStringLiteral("/vexna/vexna.conf"));
    return instance;
}

void Settings::registerDefaults(const QVariantMap &defaults)
{
    // A key registered again replaces its earlier default; keys not named in this call keep
    // theirs.
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        m_defaults.insert(it.key(), it.value());
}

bool Settings::contains(const QString &key) const
{
    // A key that only has a registered default also counts, unlike hasStoredValue().
    return m_store->contains(key) || m_defaults.contains(key);
}

bool Settings::hasStoredValue(const QString &key) const
{
    return m_store->contains(key);
}

QVariant Settings::value(const QString &key) const
{
    // When neither layer has the key the result is an invalid QVariant, which each typed getter
    // maps to its own empty value.
    if (m_store->contains(key))
        return m_store->value(key);
    return m_defaults.value(key);
}

QString Settings::stringForKey(const QString &key) const
{
    const QVariant v = value(key);
    // Lists and maps read as an empty text instead of going through QVariant's string conversion.
    if (!v.isValid() || v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QVariantMap)
        return {};
    return v.toString();
}

qint64 Settings::integerForKey(const QString &key) const
{
    const QVariant v = value(key);
    if (!v.isValid())
        return 0;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    if (v.typeId() == QMetaType::QString) {
        // Like the platform's own reader: leading white space and a number
        // prefix count, anything unparsable is 0.
        const QString s = v.toString().trimmed();
        bool ok = false;
        const qint64 n = s.toLongLong(&ok);
        if (ok)
            return n;
        // A decimal text is truncated: "3.9" fails the integer parse, parses as 3.9 and returns 3;
        // "abc" fails both and returns 0.
        const double d = s.toDouble(&ok);
        return ok ? static_cast<qint64>(d) : 0;
    }
    return v.toLongLong();
}

bool Settings::boolForKey(const QString &key) const
{
    const QVariant v = value(key);
    if (!v.isValid())
        return false;
    if (v.typeId() == QMetaType::QString) {
        // "YES" and " true " read as true; otherwise the text must parse as a non-zero integer, so
        // "2" is true while "no", "0" and "" are false.
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
            s.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
            return true;
        return s.toLongLong() != 0;
    }
    // Non-text values use QVariant's own rules, for example a non-zero integer is true.
    return v.toBool();
}

double Settings::doubleForKey(const QString &key) const
{
    const QVariant v = value(key);
    // Going through the text makes a stored "1.5" and a stored double read alike; an unparsable
    // text reads as 0.0.
    return v.isValid() ? v.toString().trimmed().toDouble() : 0.0;
}

QStringList Settings::stringArrayForKey(const QString &key) const
{
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList();
    // A one-element list written by plain QSettings comes back as its text.
    if (v.typeId() == QMetaType::QString && hasStoredValue(key))
        return {v.toString()};
    // This is the form setValue() writes for string lists.
    if (v.typeId() == QMetaType::QVariantList) {
        QStringList out;
        for (const QVariant &e : v.toList()) {
            // One element that is not a string empties the whole result, so ["a", 3] reads as an
            // empty list.
            if (e.typeId() != QMetaType::QString)
                return {};
            out << e.toString();
        }
        return out;
    }
    return {};
}

QVariantList Settings::arrayForKey(const QString &key) const
{
    const QVariant v = value(key);
    // A single string is not wrapped, so here it reads as an empty list.
    if (v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList)
        return v.toList();
    return {};
}

QVariantMap Settings::dictionaryForKey(const QString &key) const
{
    const QVariant v = value(key);
    return v.typeId() == QMetaType::QVariantMap ? v.toMap() : QVariantMap{};
}

void Settings::setValue(const QString &key, const QVariant &value)
{
    // The INI format writes a one-element string list as a plain string, which
    // another process then reads back as text, not as a list. A variant list
    // keeps its type through the file.
    if (value.typeId() == QMetaType::QStringList) {
        // stringArrayForKey() reads this form back through its variant-list branch.
        m_store->setValue(key, QVariant(value.toList()));
        return;
    }
    m_store->setValue(key, value);
}

void Settings::removeObjectForKey(const QString &key)
{
    // Only the stored entry goes away; a registered default for the key becomes visible again
    // through value().
    m_store->remove(key);
}

bool Settings::synchronize()
{
    m_store->sync();
    // False when the sync ran into an access or format error.
    return m_store->status() == QSettings::NoError;
}

QString Settings::fileName() const
{
    return m_store->fileName();
}

SharedSettings::SharedSettings(const QString &filePath) : Settings(filePath)
{
    // Creates the app-group folder; mkpath also succeeds when it already exists.
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    // Creating an empty file gives the permission call below something to act on before the first
    // write.
    if (!QFile::exists(filePath)) {
        QFile f(filePath);
        if (f.open(QIODevice::WriteOnly))
            f.close();
    }
    // The result is not checked, so a failure here leaves the file with its old permissions.
    QFile::setPermissions(filePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString SharedSettings::pathForSuite(const QString &appGroupId)
{
    // An identifier "group.x" gives <config home>/group.x/shared.conf.
    return configHome() + QLatin1Char('/') + appGroupId + QStringLiteral("/shared.conf");
}

std::unique_ptr<SharedSettings> SharedSettings::openSuite(const QString &appGroupId)
{
    // Each call opens a new instance that the caller owns, apart from the one shared() keeps.
    return std::make_unique<SharedSettings>(pathForSuite(appGroupId));
}

SharedSettings &SharedSettings::shared()
{
    static SharedSettings instance(pathForSuite(QStringLiteral(VEXNA_APP_GROUP_ID)));
    return instance;
}
