#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class AppDelegate;

// Where requests from the bus wait until the delegate exists. The bus object
// is served before the name is claimed, so that a call that activated the
// application finds it; the calls are taken in on the next turn of the event
// loop, in arrival order, once the delegate has been attached.
class RequestInbox : public QObject
{
    Q_OBJECT
public:
    using Request = std::function<void(AppDelegate &)>;

    explicit RequestInbox(QObject *parent = nullptr);

    void post(Request request);
    void setDelegate(AppDelegate *delegate);
    AppDelegate *delegate() const;

private:
    void deliver(Request request);

    QPointer<AppDelegate> m_delegate;
    QList<Request> m_waiting;
};
