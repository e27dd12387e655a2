/*
 * Translates org.freedesktop.Application calls into delegate requests posted to the shared
 * RequestInbox. URIs are first reduced to local paths. ActivateAction unpacks its variant
 * parameter into a URI list, then picks the extraction by action name.
 */
#include "FreedesktopApplicationAdaptor.h"

#include "AppDelegate.h"
#include "RequestInbox.h"

#include <QDBusArgument>
#include <QUrl>

namespace
{

QStringList localPaths(const QStringList &uris)
{
    QStringList paths;
    for (const QString &uri : uris) {
        const QUrl url(uri);
        if (url.isLocalFile())
            paths << url.toLocalFile();
        else if (uri.startsWith(QLatin1Char('/')))
            paths << uri;
    }
    return paths;
}

} // namespace

FreedesktopApplicationAdaptor::FreedesktopApplicationAdaptor(QObject *object, RequestInbox &inbox)
    : QDBusAbstractAdaptor(object), m_inbox(inbox)
{
}

void FreedesktopApplicationAdaptor::Activate(const QVariantMap &)
{
    // An activation that started us is followed by the 0.3 s check; one that
    // reaches a running instance shows the window.
    m_inbox.post([](AppDelegate &d) {
        if (d.launchFinished())
            d.openPrefswindow();
    });
}

void FreedesktopApplicationAdaptor::Open(const QStringList &uris, const QVariantMap &)
{
    // Paths are converted before posting, so the closure carries plain paths and not URIs.
    const QStringList paths = localPaths(uris);
    m_inbox.post([paths](AppDelegate &d) {
        for (const QString &path : paths)
            d.application(path);
    });
}

void FreedesktopApplicationAdaptor::ActivateAction(const QString &actionName,
                                                   const QVariantList &parameter,
                                                   const QVariantMap &)
{
    // The action's parameter, when the launcher gives one, is the file list.
    QStringList uris;
    // Each entry may arrive wrapped in a QDBusVariant. An array may arrive still marshalled as a
    // QDBusArgument. Both forms are unwrapped into strings and appended, and other types are
    // skipped.
    for (const QVariant &value : parameter) {
        QVariant v = value;
        if (v.canConvert<QDBusVariant>())
            v = v.value<QDBusVariant>().variant();
        if (v.userType() == qMetaTypeId<QDBusArgument>()) {
            QStringList list;
            v.value<QDBusArgument>() >> list;
            uris << list;
        } else if (v.canConvert<QStringList>()) {
            uris << v.toStringList();
        }
    }
    const QStringList paths = localPaths(uris);
    m_inbox.post([actionName, paths](AppDelegate &d) {
        // An unknown action name is ignored. An empty path list is still passed on.
        if (actionName == QLatin1String("extract-here"))
            d.unarchiveToCurrentFolder(paths);
        else if (actionName == QLatin1String("extract-to-desktop"))
            d.unarchiveToDesktop(paths);
        else if (actionName == QLatin1String("extract-to"))
            d.unarchiveTo(paths);
    });
}
