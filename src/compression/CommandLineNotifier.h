#pragma once

#include <QObject>

// The application's one notifier of the runners' ends: both 7-Zip runners
// emit ExecuteCommandLineFinished once per finished request (and the
// selective extraction runner when its password question is cancelled);
// the browser reacts to every one.
class CommandLineNotifier : public QObject
{
    Q_OBJECT
public:
    static CommandLineNotifier &instance();

    void postExecuteCommandLineFinished() { emit ExecuteCommandLineFinished(); }

signals:
    void ExecuteCommandLineFinished();

private:
    CommandLineNotifier() = default;
};
