/*
 * Implements the application's own D-Bus methods by wrapping each call into a closure posted to
 * the shared RequestInbox, which runs it against the delegate later. Only the
 * hasRunningExtractions property is answered at once, from whatever delegate the inbox holds.
 */
#include "ApplicationAdaptor.h"

#include "AppDelegate.h"
#include "RequestInbox.h"

ApplicationAdaptor::ApplicationAdaptor(QObject *object, RequestInbox &inbox)
    : QDBusAbstractAdaptor(object), m_inbox(inbox)
{
}

bool ApplicationAdaptor::hasRunningExtractions() const
{
    const AppDelegate *delegate = m_inbox.delegate();
    // False while no delegate is attached, or after it has been destroyed.
    return delegate && delegate->hasRunningExtractions();
}

void ApplicationAdaptor::unarchiveToCurrentFolder(const QStringList &paths)
{
    // paths is captured by value because the closure runs after the bus call has returned.
    m_inbox.post([paths](AppDelegate &d) { d.unarchiveToCurrentFolder(paths); });
}

void ApplicationAdaptor::unarchiveToDesktop(const QStringList &paths)
{
    m_inbox.post([paths](AppDelegate &d) { d.unarchiveToDesktop(paths); });
}

void ApplicationAdaptor::unarchiveTo(const QStringList &paths)
{
    m_inbox.post([paths](AppDelegate &d) { d.unarchiveTo(paths); });
}

void ApplicationAdaptor::openFiles(const QStringList &paths)
{
    m_inbox.post([paths](AppDelegate &d) {
        // A second start without documents: bring the window forward.
        if (paths.isEmpty()) {
            d.openPrefswindow();
            return;
        }
        for (const QString &path : paths)
            d.application(path);
    });
}
