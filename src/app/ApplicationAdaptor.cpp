#include "ApplicationAdaptor.h"

#include "AppDelegate.h"

#include <QTimer>

ApplicationAdaptor::ApplicationAdaptor(QObject *object, AppDelegate &delegate)
    : QDBusAbstractAdaptor(object), m_delegate(delegate)
{
}

bool ApplicationAdaptor::hasRunningExtractions() const
{
    return m_delegate.hasRunningExtractions();
}

void ApplicationAdaptor::unarchiveToCurrentFolder(const QStringList &paths)
{
    QTimer::singleShot(0, &m_delegate, [d = &m_delegate, paths] { d->unarchiveToCurrentFolder(paths); });
}

void ApplicationAdaptor::unarchiveToDesktop(const QStringList &paths)
{
    QTimer::singleShot(0, &m_delegate, [d = &m_delegate, paths] { d->unarchiveToDesktop(paths); });
}

void ApplicationAdaptor::unarchiveTo(const QStringList &paths)
{
    QTimer::singleShot(0, &m_delegate, [d = &m_delegate, paths] { d->unarchiveTo(paths); });
}

void ApplicationAdaptor::openFiles(const QStringList &paths)
{
    QTimer::singleShot(0, &m_delegate, [d = &m_delegate, paths] {
        if (paths.isEmpty()) {
            d->openPrefswindow();
            return;
        }
        for (const QString &path : paths)
            d->application(path);
    });
}
