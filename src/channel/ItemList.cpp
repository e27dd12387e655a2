#include "ItemList.h"

QString ItemList::encode(const QList<QUrl> &urls)
{
    QStringList elements;
    elements.reserve(urls.size());
    for (const QUrl &url : urls) {
        // FullyEncoded leaves no character RFC 3986 forbids raw, but QUrl
        // keeps a few "delimiters" as they are; "|" must never appear raw.
        QString text = QString::fromLatin1(url.toEncoded(QUrl::FullyEncoded));
        text.replace(QLatin1Char('|'), QLatin1String("%7C"));
        elements.append(text);
    }
    return elements.join(QLatin1Char('|'));
}

QString ItemList::encodePaths(const QStringList &absolutePaths)
{
    QList<QUrl> urls;
    urls.reserve(absolutePaths.size());
    for (const QString &path : absolutePaths)
        urls.append(QUrl::fromLocalFile(path));
    return encode(urls);
}

QStringList ItemList::decode(const QString &itemList)
{
    QStringList paths;
    if (itemList.isEmpty())
        return paths;
    for (const QString &element : itemList.split(QLatin1Char('|'))) {
        const QUrl url(element, QUrl::StrictMode);
        if (!url.isValid() || !url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        // "file:a/b" is a file URL with a relative path, which would be
        // taken from the application's working folder.
        if (path.startsWith(QLatin1Char('/')))
            paths.append(path);
    }
    return paths;
}

QString ItemList::previewPath(const QString &value)
{
    const QUrl url(value, QUrl::StrictMode);
    if (url.isValid() && url.isLocalFile())
        return url.toLocalFile();
    // The application's own open-file handler stores a plain path.
    return value;
}
