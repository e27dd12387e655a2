#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>

class RequestInbox;

// The application's own D-Bus interface on its object: the Services
// requests, the documents of a second start and the scripting key
// `hasRunningExtractions`. Requests are taken in on the next turn of the
// event loop so that the caller never waits for a dialog.
class ApplicationAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vexna.Application")
    Q_PROPERTY(bool hasRunningExtractions READ hasRunningExtractions)
public:
    static constexpr const char *interfaceName = "org.vexna.Application";

    ApplicationAdaptor(QObject *object, RequestInbox &inbox);

    bool hasRunningExtractions() const;

public slots:
    void unarchiveToCurrentFolder(const QStringList &paths);
    void unarchiveToDesktop(const QStringList &paths);
    void unarchiveTo(const QStringList &paths);
    void openFiles(const QStringList &paths);

private:
    RequestInbox &m_inbox;
};
