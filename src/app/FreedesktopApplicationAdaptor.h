#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class RequestInbox;

// org.freedesktop.Application, through which a desktop that honours the
// desktop file's DBusActivatable key starts and talks to the application:
// Activate is a plain start, Open a list of documents, ActivateAction one of
// the desktop file's actions.
class FreedesktopApplicationAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    FreedesktopApplicationAdaptor(QObject *object, RequestInbox &inbox);

public slots:
    void Activate(const QVariantMap &platformData);
    void Open(const QStringList &uris, const QVariantMap &platformData);
    void ActivateAction(const QString &actionName, const QVariantList &parameter,
                        const QVariantMap &platformData);

private:
    RequestInbox &m_inbox;
};
