#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

// The folder panel shared by the browser's actions.
class NSPanels
{
public:
    // Shows an open panel modal to the window (folders and files may be chosen,
    // several when allowed, with the message and the prompt "OK"). The block
    // runs with the chosen URLs when the user confirms; cancel does nothing.
    static void openNSOpenPanelAtWindow(QWidget *window, const QString &message,
                                        bool allowsMultipleSelection,
                                        std::function<void(const QList<QUrl> &)> returnBlock);
};
