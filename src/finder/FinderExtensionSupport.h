#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Whether the file-manager extension is in place, and the help that tells
// the user how to put it there.
class FinderExtensionSupport
{
public:
    // File name of the GNOME Files module.
    static QString moduleFileName();
    // The folders GNOME Files loads its extension modules from.
    static QStringList nautilusExtensionDirectories();
    // True when the module lies in one of those folders.
    static bool isExtensionEnabled(const QStringList &directories = nautilusExtensionDirectories());

    // The application's name as the alert shows it: the last component of
    // the bundle identifier, "Vexna" followed by a space when more letters
    // follow the product word.
    static QString applicationNameForAlert(const QString &bundleId);
    static QString alertInformativeText(const QString &bundleId);
    // The steps that install and enable the module, as rich text.
    static QString helpText();

    // Shows the help (there is no system settings page for file-manager
    // extensions on Linux).
    static void openSystemPreferences(QWidget *parent = nullptr);
    // The modal alert with its one button, which then opens the help.
    static void showFinderExtensionAlert(QWidget *parent = nullptr);
};
