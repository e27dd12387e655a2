#pragma once

#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>

template <class T> class TaskTrampoline;

// A strictly serial queue of recorded calls. The head task stays at the head
// until somebody declares it finished, so a task may start asynchronous work
// (a dialog, a worker thread) and return while the queue waits for it.
// Main thread only.
class TaskQueue : public QObject
{
    Q_OBJECT
public:
    // A recorded call; it owns copies of its arguments.
    using Invocation = std::function<void()>;
    using FinishAction = std::function<void(TaskQueue *)>;

    explicit TaskQueue(QObject *parent = nullptr);
    ~TaskQueue() override;

    // The finish action is called with this queue every time it becomes idle
    // through finishCurrentTask.
    void setFinishAction(FinishAction action);

    template <class T> TaskTrampoline<T> taskWithTarget(T *target);

    // The target only keeps the task alive for as long as the target exists:
    // a task whose target was destroyed is skipped when it comes up.
    void newTaskWithTarget(QObject *target, Invocation invocation);
    void finishCurrentTask();
    void stallCurrentTask();
    void restart();

    bool isRunning() const { return m_running; }
    bool isStalled() const { return m_stalled; }
    bool isEmpty() const { return !m_running && !m_stalled; }
    int count() const { return int(m_tasks.size()); }

private:
    struct Task {
        QPointer<QObject> target;
        Invocation invocation;
    };
    void startTask();

    std::deque<Task> m_tasks;
    bool m_running = false;
    bool m_stalled = false;
    FinishAction m_finishAction;
    // Bumped whenever the head task changes, so that a start scheduled for a
    // task that has since been finished or stalled does not run it twice.
    quint64 m_generation = 0;
};

// Records a member-function call on its target with copies of the arguments
// and queues it instead of performing it. Shared pointers among the arguments
// keep their objects alive until the task has run and been removed.
template <class T> class TaskTrampoline
{
public:
    TaskTrampoline(T *target, TaskQueue *queue) : m_actual(target), m_parent(queue) {}

    template <class... Params, class... Args>
    void operator()(void (T::*method)(Params...), Args &&...args) const
    {
        static_assert(sizeof...(Params) == sizeof...(Args), "argument count");
        T *target = m_actual;
        auto stored = std::make_tuple(std::decay_t<Args>(std::forward<Args>(args))...);
        m_parent->newTaskWithTarget(target, [target, method, stored]() mutable {
            std::apply([&](auto &...a) { (target->*method)(a...); }, stored);
        });
    }

private:
    T *m_actual;
    TaskQueue *m_parent;
};

template <class T> TaskTrampoline<T> TaskQueue::taskWithTarget(T *target)
{
    return TaskTrampoline<T>(target, this);
}
