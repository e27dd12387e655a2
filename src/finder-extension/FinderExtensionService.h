#pragma once

#include "FinderMenuItem.h"

#include <QObject>
#include <QStringList>

class FinderSync;

// The extension's D-Bus face, used by the file-manager modules: one call
// builds the menu for a selection, one runs a picked item for a selection.
// Selections are URI texts; anything but local file URIs gives nothing.
class FinderExtensionService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vexna.FinderExtension")
public:
    static constexpr const char *interfaceName = "org.vexna.FinderExtension";
    static constexpr const char *objectPath = "/org/vexna/FinderExtension";

    explicit FinderExtensionService(FinderSync &finderSync, QObject *parent = nullptr);

    static void registerTypes();

public slots:
    Q_SCRIPTABLE FinderMenu BuildMenu(const QStringList &uris);
    Q_SCRIPTABLE bool RunAction(const QString &action, const QStringList &uris);

signals:
    void activity();

private:
    FinderSync &m_finderSync;
};
