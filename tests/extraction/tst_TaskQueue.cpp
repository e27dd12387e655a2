/*
 * Tests TaskQueue from outside: tasks bound to a target object are queued and started one at a
 * time from the event loop. The head task stays current until finishCurrentTask or
 * stallCurrentTask is called. The finish action fires synchronously when the last task is
 * finished. Recorder is the target; it logs each call so the tests can check order and timing
 * after each processEvents turn. Each test builds its own queue and recorder on the stack, so no
 * state carries between tests.
 */
#include "extraction/TaskQueue.h"

#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace
{

// Records what ran, in order, and can finish its queue from inside a task.
class Recorder : public QObject
{
public:
    QStringList log;
    TaskQueue *queue = nullptr;

    void step(QString name) { log << name; }
    // Logs before and after finishing, so a test can see that finishing from inside a task does
    // not start the next task before this one returns.
    void stepAndFinish(QString name)
    {
        log << name;
        queue->finishCurrentTask();
        log << name + QStringLiteral(" returns");
    }
    // Takes a shared_ptr so a test can watch, through a weak_ptr, how long the queue holds on to
    // the bound argument.
    void keep(std::shared_ptr<QString> value) { log << *value; }
};

} // namespace

class TaskQueueTest : public QObject
{
    Q_OBJECT
private slots:
    void twoTasksRunOneAfterTheOther()
    {
        TaskQueue queue;
        Recorder r;
        int finished = 0;
        queue.setFinishAction([&](TaskQueue *q) {
            QCOMPARE(q, &queue);
            ++finished;
            r.log << QStringLiteral("finish");
        });
        queue.taskWithTarget (&r)(&Recorder::step, QStringLiteral("a"));
        queue.taskWithTarget (&r)(&Recorder::step, QStringLiteral("b"));
        // Adding never starts a task inside the call, and never calls the finish action.
        QVERIFY(r.log.isEmpty());
        QVERIFY(queue.isRunning());
        QCOMPARE(finished, 0);

        // One event-loop turn starts only the head task.
        QCoreApplication::processEvents();
        QCOMPARE(r.log, QStringList{QStringLiteral("a")});
        // The head stays until somebody finishes it.
        QCoreApplication::processEvents();
        QCOMPARE(r.log, QStringList{QStringLiteral("a")});

        // Finishing schedules the next task on the event loop instead of running it inside the
        // call, so the log is unchanged until the next processEvents.
        queue.finishCurrentTask();
        QCOMPARE(r.log, QStringList{QStringLiteral("a")});
        QCoreApplication::processEvents();
        QCOMPARE(r.log, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));

        // Finishing the last task calls the finish action synchronously.
        queue.finishCurrentTask();
        QCOMPARE(finished, 1);
        QCOMPARE(r.log.last(), QStringLiteral("finish"));
        QVERIFY(queue.isEmpty());
        QVERIFY(!queue.isRunning());
    }

    void finishingAnIdleQueueDoesNothing()
    {
        TaskQueue queue;
        int finished = 0;
        queue.setFinishAction([&](TaskQueue *) { ++finished; });
        queue.finishCurrentTask();
        // Neither call has a current task to act on, so neither may fire the finish action or
        // change the queue's state.
        queue.stallCurrentTask();
        QCOMPARE(finished, 0);
        QVERIFY(queue.isEmpty());
        QVERIFY(!queue.isStalled());
    }

    void taskFinishingItselfSchedulesTheNextLater()
    {
        TaskQueue queue;
        Recorder r;
        r.queue = &queue;
        queue.taskWithTarget (&r)(&Recorder::stepAndFinish, QStringLiteral("a"));
        queue.taskWithTarget (&r)(&Recorder::step, QStringLiteral("b"));
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCOMPARE(r.log.mid(0, 2), (QStringList{QStringLiteral("a"), QStringLiteral("a returns")}));
        // b is scheduled only after a returns, so QTRY_COMPARE spins the event loop until it has
        // run.
        QTRY_COMPARE(r.log.size(), 3);
        QCOMPARE(r.log.last(), QStringLiteral("b"));
    }

    void argumentsOutliveTheSender()
    {
        TaskQueue queue;
        Recorder r;
        std::weak_ptr<QString> watch;
        {
            auto value = std::make_shared<QString>(QStringLiteral("kept"));
            watch = value;
            queue.taskWithTarget (&r)(&Recorder::keep, value);
        }
        // The queue must hold its own reference to the argument after the caller's copy has gone
        // out of scope.
        QVERIFY(!watch.expired());
        QTRY_COMPARE(r.log, QStringList{QStringLiteral("kept")});
        queue.finishCurrentTask();
        // Released once the task has run and been removed.
        QVERIFY(watch.expired());
    }

    void stalledTaskRunsAgainFromItsStart()
    {
        TaskQueue queue;
        Recorder r;
        queue.taskWithTarget (&r)(&Recorder::step, QStringLiteral("a"));
        QTRY_COMPARE(r.log.size(), 1);
        // Stalling keeps the task at the head but stops it running, so the queue is neither
        // running nor empty.
        queue.stallCurrentTask();
        QVERIFY(queue.isStalled());
        QVERIFY(!queue.isRunning());
        QVERIFY(!queue.isEmpty());
        queue.finishCurrentTask(); // not running: ignored
        QVERIFY(queue.isStalled());
        // Adding a task restarts the stalled queue, and the stalled head runs again before b,
        // giving the log a, a.
        queue.taskWithTarget (&r)(&Recorder::step, QStringLiteral("b"));
        QVERIFY(queue.isRunning());
        QTRY_COMPARE(r.log, (QStringList{QStringLiteral("a"), QStringLiteral("a")}));
        queue.finishCurrentTask();
        QTRY_COMPARE(r.log.last(), QStringLiteral("b"));
    }

    void queueWithoutFinishActionStaysQuiet()
    {
        TaskQueue queue;
        Recorder r;
        queue.taskWithTarget (&r)(&Recorder::step, QStringLiteral("a"));
        QTRY_COMPARE(r.log.size(), 1);
        queue.finishCurrentTask();
        QVERIFY(queue.isEmpty());
        // No finish action is set, and restart on the emptied queue must not rerun the finished
        // task, so the log stays at one entry.
        queue.restart();
        QCoreApplication::processEvents();
        QCOMPARE(r.log.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TaskQueueTest)
#include "tst_TaskQueue.moc"
