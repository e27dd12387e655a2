#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

class Settings;

// Something that can give access to folders. A returned URL is a file URL of
// the granted folder; an empty URL means none.
class URLProvider
{
public:
    virtual ~URLProvider() = default;
    virtual QStringList availablePaths() const = 0;
    virtual QUrl securityScopedURLForPath(const QString &path) = 0;
};

// Keeps the folders the user granted inside a sandbox across launches, as
// bookmarks under the setting "cachedBookmarks", and answers which granted
// folder gives access to a path. Outside a sandbox there is no cache.
// Main thread only.
class CSURLCache : public URLProvider
{
public:
    explicit CSURLCache(Settings &settings);
    ~CSURLCache() override;

    // The process's cache, or nothing when not running in a sandbox
    // (the environment variable APP_SANDBOX_CONTAINER_ID is not set).
    static CSURLCache *defaultCache();
    static bool runsInSandbox();

    void addURLProvider(URLProvider *provider);
    void removeURLProvider(URLProvider *provider);

    void cacheSecurityScopedURL(const QUrl &url);
    QUrl securityScopedURLAllowingAccessToURL(const QUrl &url);
    QUrl securityScopedURLAllowingAccessToPath(const QString &path);

    QStringList availablePaths() const override;
    QUrl securityScopedURLForPath(const QString &path) override;

    // P lies within A when P begins with A and either they are equal, A is
    // "/", or the character of P after A is "/".
    static bool pathLiesWithin(const QString &path, const QString &folder);

private:
    void writeBookmarks();

    Settings &m_settings;
    QList<URLProvider *> m_providers;
    QHash<QString, QUrl> m_cachedurls;
    QMap<QString, QByteArray> m_cachedbookmarks;
};
