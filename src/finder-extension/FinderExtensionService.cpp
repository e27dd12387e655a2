/*
 * Serves the file manager extension's menu and action calls over D-Bus, turning URI strings into
 * URLs for FinderSync and signalling activity on every call.
 */
#include "FinderExtensionService.h"

#include "FinderSync.h"

#include <QDBusMetaType>
#include <QUrl>

namespace
{

QList<QUrl> toUrls(const QStringList &uris)
{
    QList<QUrl> urls;
    // In StrictMode a malformed string gives an invalid URL, which is still passed on.
    for (const QString &uri : uris)
        urls.append(QUrl(uri, QUrl::StrictMode));
    return urls;
}

} // namespace

FinderExtensionService::FinderExtensionService(FinderSync &finderSync, QObject *parent)
    : QObject(parent), m_finderSync(finderSync)
{
    registerTypes();
}

void FinderExtensionService::registerTypes()
{
    qDBusRegisterMetaType<FinderMenuItem>();
    qDBusRegisterMetaType<FinderMenu>();
}

FinderMenu FinderExtensionService::BuildMenu(const QStringList &uris)
{
    emit activity();
    return m_finderSync.menuForMenuKind(FinderSync::MenuKind::contextualMenuForItems, toUrls(uris));
}

bool FinderExtensionService::RunAction(const QString &action, const QStringList &uris)
{
    emit activity();
    return m_finderSync.performAction(action, toUrls(uris));
}
