#include "FreedesktopApplicationAdaptor.h"

#include "AppDelegate.h"

#include <QDBusArgument>
#include <QTimer>
#include <QUrl>

namespace {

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

FreedesktopApplicationAdaptor::FreedesktopApplicationAdaptor(QObject *object, AppDelegate &delegate)
    : QDBusAbstractAdaptor(object), m_delegate(delegate)
{
}

void FreedesktopApplicationAdaptor::Activate(const QVariantMap &)
{
    QTimer::singleShot(0, &m_delegate, [d = &m_delegate] {
        // A start without work: the launch checks have run already, so show
        // the window right away.
        d->openPrefswindow();
    });
}

void FreedesktopApplicationAdaptor::Open(const QStringList &uris, const QVariantMap &)
{
    const QStringList paths = localPaths(uris);
    QTimer::singleShot(0, &m_delegate, [d = &m_delegate, paths] {
        for (const QString &path : paths)
            d->application(path);
    });
}

void FreedesktopApplicationAdaptor::ActivateAction(const QString &actionName,
                                                   const QVariantList &parameter,
                                                   const QVariantMap &)
{
    // The action's parameter, when the launcher gives one, is the file list.
    QStringList uris;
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
    QTimer::singleShot(0, &m_delegate, [d = &m_delegate, actionName, paths] {
        if (actionName == QLatin1String("extract-here"))
            d->unarchiveToCurrentFolder(paths);
        else if (actionName == QLatin1String("extract-to-desktop"))
            d->unarchiveToDesktop(paths);
        else if (actionName == QLatin1String("extract-to"))
            d->unarchiveTo(paths);
    });
}
