/*
 * Converts a FinderMenuItem to and from a D-Bus structure of four strings and a boolean, signature
 * (ssssb), which the GNOME Files module unpacks in this same field order.
 */
#include "FinderMenuItem.h"

#include <QDBusArgument>

QDBusArgument &operator<<(QDBusArgument &argument, const FinderMenuItem &item)
{
    argument.beginStructure();
    argument << item.name << item.title << item.action << item.iconName << item.inSubmenu;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, FinderMenuItem &item)
{
    argument.beginStructure();
    // Reads the fields in the order operator<< writes them, so the two operators must change
    // together.
    argument >> item.name >> item.title >> item.action >> item.iconName >> item.inSubmenu;
    argument.endStructure();
    return argument;
}
