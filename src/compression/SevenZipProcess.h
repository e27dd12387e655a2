#pragma once

#include "compression/SevenZipArguments.h"

#include <QObject>
#include <QPointer>
#include <QProcess>

// Starts the 7-Zip program as a child process (no shell) and hands its
// standard output and standard error on, chunk by chunk, as they arrive on
// the main thread; announces the end of each run once. Shared by every
// runner. Tracks one process at a time: starting a new one forgets the
// previous one, whose output and end are then no longer passed on.
class SevenZipProcess : public QObject
{
    Q_OBJECT
public:
    explicit SevenZipProcess(QString program, QObject *parent = nullptr);
    ~SevenZipProcess() override;

    QString program() const { return m_program; }
    // Starts the command; writes its standard input and closes it. A program
    // that cannot be started ends at once (finished() follows, queued).
    void start(const SevenZipCommand &command);
    // Terminates the running process and forgets it: no further output is
    // passed on, but finished() still follows for it.
    void stop();
    // The `archiveTask` of the runners: a process is tracked.
    bool isRunning() const { return m_process != nullptr; }
    // Process id of the running child, for tests; 0 when none.
    qint64 processId() const;

signals:
    void standardOutputChunk(const QByteArray &chunk);
    void standardErrorChunk(const QByteArray &chunk);
    // The tracked process ended (normally, crashed, killed or never started).
    void finished(int exitCode, bool startFailed);

private:
    void handleEnd(QProcess *process, int exitCode, bool startFailed);

    QString m_program;
    QPointer<QProcess> m_process;
};
