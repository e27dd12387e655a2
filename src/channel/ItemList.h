#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// The coding of a selection in one settings value: the items' file URLs in
// their fully percent-encoded text form joined with "|". Because "|" is
// percent-encoded inside a URL, it can only occur as the separator.
class ItemList
{
public:
    static QString encode(const QList<QUrl> &urls);
    static QString encodePaths(const QStringList &absolutePaths);
    // Split at "|", parse each element as a URL and take its local path.
    // Elements that are not file URLs give no path and are left out.
    static QStringList decode(const QString &itemList);
    // The "preview" value: a file URL text, or else a plain absolute path.
    static QString previewPath(const QString &value);
};
