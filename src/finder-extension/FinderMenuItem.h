#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

class QDBusArgument;

// One entry of a menu description, as the file-manager modules receive it.
// The menu is flat: first the items of the top-level menu, then, when the
// submenu has items, its parent (empty action, title "Vexna"), then the
// submenu's items with inSubmenu set.
struct FinderMenuItem {
    QString name;     // the rule's action name; "Vexna" for the submenu parent
    QString title;    // the text shown
    QString action;   // the method that runs it (e.g. "copyCompressToZip"); empty for the parent
    QString iconName; // theme icon name, empty for no icon
    bool inSubmenu = false;

    bool operator==(const FinderMenuItem &) const = default;
};
using FinderMenu = QList<FinderMenuItem>;

Q_DECLARE_METATYPE(FinderMenuItem)

QDBusArgument &operator<<(QDBusArgument &argument, const FinderMenuItem &item);
const QDBusArgument &operator>>(const QDBusArgument &argument, FinderMenuItem &item);
