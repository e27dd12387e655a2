/*
 * Holds bus requests until a delegate is set. Each request then runs from a zero-delay timer,
 * outside the bus call that posted it.
 */
#include "RequestInbox.h"

#include "AppDelegate.h"

#include <QTimer>

RequestInbox::RequestInbox(QObject *parent) : QObject(parent) {}

AppDelegate *RequestInbox::delegate() const
{
    return m_delegate.data();
}

void RequestInbox::post(Request request)
{
    if (!m_delegate) {
        m_waiting << std::move(request);
        return;
    }
    deliver(std::move(request));
}

void RequestInbox::setDelegate(AppDelegate *delegate)
{
    m_delegate = delegate;
    if (!m_delegate)
        return;
    // The queue is taken out whole, so m_waiting is empty afterwards and arrival order is kept.
    const QList<Request> waiting = std::exchange(m_waiting, {});
    for (const Request &request : waiting)
        deliver(request);
}

void RequestInbox::deliver(Request request)
{
    // Never inside the bus call: the caller must not wait for a dialog.
    QTimer::singleShot(0, this, [this, request = std::move(request)] {
        // A request whose delegate was destroyed before the timer fired is dropped.
        if (m_delegate)
            request(*m_delegate);
    });
}
