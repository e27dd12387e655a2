/*
 * Keeps security-scoped folder bookmarks in the settings and works out which granted folder gives
 * access to a path. The constructor loads the stored bookmarks and registers the cache as its own
 * first provider. cacheSecurityScopedURL makes a bookmark, drops entries inside the new folder,
 * stores it and rewrites the setting. Lookups canonicalize the path and ask each provider, in
 * registration order, for folders containing it; the first non-empty URL wins.
 * securityScopedURLForPath prefers the in-memory URL, otherwise resolves the bookmark and
 * remembers the result.
 */
#include "extraction/CSURLCache.h"

#include "platform/FolderBookmark.h"
#include "platform/Settings.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QVariantMap>

namespace
{
const QString bookmarksKey = QStringLiteral("cachedBookmarks");
}

CSURLCache::CSURLCache(Settings &settings) : m_settings(settings)
{
    const QVariantMap stored = m_settings.dictionaryForKey(bookmarksKey);
    for (auto it = stored.begin(); it != stored.end(); ++it)
        m_cachedbookmarks.insert(it.key(), it.value().toByteArray());
    // Being appended first, this cache's own bookmarks are asked before those of any provider
    // added later.
    m_providers.append(this);
}

CSURLCache::~CSURLCache() = default;

bool CSURLCache::runsInSandbox()
{
    return qEnvironmentVariableIsSet("APP_SANDBOX_CONTAINER_ID");
}

CSURLCache *CSURLCache::defaultCache()
{
    if (!runsInSandbox())
        return nullptr;
    // Built on the first call made inside a sandbox and kept for the life of the process.
    static CSURLCache cache(Settings::standard());
    return &cache;
}

void CSURLCache::addURLProvider(URLProvider *provider)
{
    m_providers.append(provider);
}

void CSURLCache::removeURLProvider(URLProvider *provider)
{
    m_providers.removeAll(provider);
}

bool CSURLCache::pathLiesWithin(const QString &path, const QString &folder)
{
    if (!path.startsWith(folder))
        return false;
    // Example: folder "/a/b" covers "/a/b" and "/a/b/c" but not "/a/bc", since the character after
    // the prefix is 'c'. The "/" case is needed because for path "/x" the character after "/" is
    // 'x'.
    return path.size() == folder.size() || folder == QLatin1String("/") ||
           path.at(folder.size()) == QLatin1Char('/');
}

void CSURLCache::cacheSecurityScopedURL(const QUrl &url)
{
    if (url.isEmpty()) {
        qWarning("Attempted to cache a nil URL!");
        return;
    }
    const QString path = url.toLocalFile();
    const std::optional<QByteArray> bookmark = FolderBookmark::create(path);
    if (!bookmark) {
        qWarning("%s", qPrintable(QStringLiteral("Failed to create security-scoped bookmark of URL "
                                                 "\"%1\"!")
                                      .arg(url.toString())));
        return;
    }
    // A granted folder replaces the grants of its subfolders and its own.
    for (const QString &key : m_cachedbookmarks.keys())
        if (pathLiesWithin(key, path))
            m_cachedbookmarks.remove(key);
    for (const QString &key : m_cachedurls.keys())
        if (pathLiesWithin(key, path))
            m_cachedurls.remove(key);
    m_cachedbookmarks.insert(path, *bookmark);
    m_cachedurls.insert(path, url);
    // The whole bookmark map is rewritten on every change.
    writeBookmarks();
}

QUrl CSURLCache::securityScopedURLAllowingAccessToURL(const QUrl &url)
{
    return securityScopedURLAllowingAccessToPath(url.toLocalFile());
}

QUrl CSURLCache::securityScopedURLAllowingAccessToPath(const QString &path)
{
    // canonicalFilePath is empty when the path does not exist, so the raw path is matched instead.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    const QString target = resolved.isEmpty() ? path : resolved;
    for (URLProvider *provider : m_providers) {
        for (const QString &folder : provider->availablePaths()) {
            // Each folder containing the target is tried in turn; a folder whose URL comes back
            // empty does not end the search.
            if (!pathLiesWithin(target, folder))
                continue;
            const QUrl url = provider->securityScopedURLForPath(folder);
            if (!url.isEmpty())
                return url;
        }
    }
    return {};
}

QStringList CSURLCache::availablePaths() const
{
    return m_cachedbookmarks.keys();
}

QUrl CSURLCache::securityScopedURLForPath(const QString &path)
{
    // A URL resolved earlier is reused, so each bookmark is resolved at most once while it stays
    // valid.
    const auto cached = m_cachedurls.constFind(path);
    if (cached != m_cachedurls.constEnd())
        return *cached;
    const auto data = m_cachedbookmarks.constFind(path);
    if (data == m_cachedbookmarks.constEnd())
        return {};
    const std::optional<FolderBookmark::Resolved> resolved = FolderBookmark::resolve(*data);
    if (!resolved)
        return {};
    // A stale bookmark is forgotten and the removal saved; the empty result lets the caller go on
    // to other folders.
    if (resolved->stale) {
        m_cachedbookmarks.remove(path);
        writeBookmarks();
        return {};
    }
    const QUrl url = QUrl::fromLocalFile(resolved->path);
    // The URL is stored under the bookmark's key, even when the resolved path differs from it.
    m_cachedurls.insert(path, url);
    return url;
}

void CSURLCache::writeBookmarks()
{
    QVariantMap stored;
    for (auto it = m_cachedbookmarks.begin(); it != m_cachedbookmarks.end(); ++it)
        stored.insert(it.key(), it.value());
    m_settings.setValue(bookmarksKey, stored);
    m_settings.synchronize();
}
