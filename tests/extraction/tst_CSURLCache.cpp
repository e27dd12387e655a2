/*
 * Checks a cache of security-scoped grants keyed by local path. It covers which grant covers a
 * given path, how a new grant absorbs the grants inside it, and that grants survive a round trip
 * through Settings under "cachedBookmarks". It also checks that lookups follow symbolic links,
 * that a grant whose folder was replaced is dropped, and that defaultCache gives null outside the
 * sandbox. The cache tests build a CSURLCache over a Settings file in one temporary directory
 * shared by the whole test object.
 */
#include "extraction/CSURLCache.h"
#include "platform/Settings.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class CSURLCacheTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Resolves names inside m_dir, which lives as long as the test object, so the folders made in
    // initTestCase exist for every test.
    QString path(const QString &relative) const { return m_dir.filePath(relative); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Downloads2 shares its first letters with Downloads, so a lookup can show that a plain
        // string prefix does not count as lying within.
        for (const char *d : {"Downloads/x", "Downloads2", "Other"})
            QVERIFY(QDir().mkpath(path(d)));
    }

    // The "root" row shows that "/" contains any absolute path, and the "parent" row shows that
    // containment runs one way only.
    void pathWithin_data()
    {
        QTest::addColumn<QString>("p");
        QTest::addColumn<QString>("a");
        QTest::addColumn<bool>("within");
        QTest::newRow("same") << "/u/a/Downloads"
                              << "/u/a/Downloads" << true;
        QTest::newRow("child") << "/u/a/Downloads/f"
                               << "/u/a/Downloads" << true;
        QTest::newRow("sibling prefix") << "/u/a/Downloads2/f"
                                        << "/u/a/Downloads" << false;
        QTest::newRow("root") << "/anything"
                              << "/" << true;
        QTest::newRow("parent") << "/u/a"
                                << "/u/a/Downloads" << false;
    }
    void pathWithin()
    {
        QFETCH(QString, p);
        QFETCH(QString, a);
        QFETCH(bool, within);
        QCOMPARE(CSURLCache::pathLiesWithin(p, a), within);
    }

    // Downloads/x is cached first and then absorbed by Downloads. Caching Downloads a second time
    // adds no duplicate key, which leaves exactly Downloads and Other.
    void grantReplacesGrantsWithinIt()
    {
        Settings settings(path("r.conf"));
        CSURLCache cache(settings);
        cache.cacheSecurityScopedURL(QUrl::fromLocalFile(path("Downloads/x")));
        cache.cacheSecurityScopedURL(QUrl::fromLocalFile(path("Downloads")));
        cache.cacheSecurityScopedURL(QUrl::fromLocalFile(path("Other")));
        cache.cacheSecurityScopedURL(QUrl::fromLocalFile(path("Downloads")));
        QStringList keys = cache.availablePaths();
        // The test does not rely on the order availablePaths returns, so it sorts before
        // comparing.
        keys.sort();
        QCOMPARE(keys, (QStringList{path("Downloads"), path("Other")}));
        // Persisted and read back by a new cache.
        Settings reread(path("r.conf"));
        QCOMPARE(reread.dictionaryForKey("cachedBookmarks").keys(), keys);
        CSURLCache second(reread);
        // A fresh cache over the re-read settings maps a path two levels inside Downloads to the
        // Downloads grant.
        QCOMPARE(second.securityScopedURLAllowingAccessToPath(path("Downloads/x/f")),
                 QUrl::fromLocalFile(path("Downloads")));
        QVERIFY(second.securityScopedURLAllowingAccessToPath(path("Downloads2/f")).isEmpty());

        // Every earlier grant lies within "/", so this one replaces them all. The empty URL that
        // follows leaves the cache unchanged.
        cache.cacheSecurityScopedURL(QUrl::fromLocalFile("/"));
        QCOMPARE(cache.availablePaths(), QStringList{"/"});
        cache.cacheSecurityScopedURL(QUrl());
        QCOMPARE(cache.availablePaths(), QStringList{"/"});
    }

    void symbolicLinkIntoGrantFindsIt()
    {
        Settings settings(path("l.conf"));
        CSURLCache cache(settings);
        // The grant is stored under the canonical path. The lookup must resolve the link, which
        // points at Downloads/x, to find it.
        const QString real = QFileInfo(path("Downloads")).canonicalFilePath();
        cache.cacheSecurityScopedURL(QUrl::fromLocalFile(real));
        QVERIFY(QFile::link(path("Downloads/x"), path("link")));
        QCOMPARE(cache.securityScopedURLAllowingAccessToPath(path("link")),
                 QUrl::fromLocalFile(real));
    }

    void staleBookmarkIsDroppedOnFirstLookup()
    {
        const QString folder = path("Replaced");
        QVERIFY(QDir().mkpath(folder));
        {
            // The enclosing block ends here, so this cache and its Settings are gone before the
            // folder is replaced and a new cache reads the file.
            Settings settings(path("s.conf"));
            CSURLCache cache(settings);
            cache.cacheSecurityScopedURL(QUrl::fromLocalFile(folder));
        }
        // Same path, another folder: the grant no longer holds.
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QDir().mkpath(path("Spacer")));
        QVERIFY(QDir().mkpath(folder));
        Settings settings(path("s.conf"));
        CSURLCache cache(settings);
        // The first lookup finds the grant stale and returns an empty URL. The entry then
        // disappears both from memory and from the settings file.
        QVERIFY(cache.securityScopedURLAllowingAccessToPath(folder + "/f").isEmpty());
        QVERIFY(cache.availablePaths().isEmpty());
        QVERIFY(Settings(path("s.conf")).dictionaryForKey("cachedBookmarks").isEmpty());
    }

    void outsideTheSandboxThereIsNoCache()
    {
        // Without the container variable, defaultCache returns null, and a second call does too.
        qunsetenv("APP_SANDBOX_CONTAINER_ID");
        QCOMPARE(CSURLCache::defaultCache(), nullptr);
        QCOMPARE(CSURLCache::defaultCache(), nullptr);
    }
};

QTEST_GUILESS_MAIN(CSURLCacheTest)
#include "tst_CSURLCache.moc"
