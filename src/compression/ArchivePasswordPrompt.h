#pragma once

#include <QString>

class QWidget;

// The password question of the browser (listing and selective extraction): a window-modal alert on
// the browser window (the one named "PreviewWindow", else the active window) with a masked one-line
// field, OK and Cancel. Waits for the answer.
class ArchivePasswordPrompt
{
public:
    struct Answer {
        QString password;
        bool cancelled = false;
    };
    // fileName: the archive's file name shown in the message.
    static Answer ask(const QString &fileName, QWidget *parent = nullptr);
    // The window the question is modal to when no parent is given.
    static QWidget *browserWindow();
};
