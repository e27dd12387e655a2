#include "extraction/TaskQueue.h"

#include <QTimer>

TaskQueue::TaskQueue(QObject *parent) : QObject(parent) {}

TaskQueue::~TaskQueue() = default;

void TaskQueue::setFinishAction(FinishAction action)
{
    m_finishAction = std::move(action);
}

void TaskQueue::newTaskWithTarget(QObject *target, Invocation invocation)
{
    m_tasks.push_back(Task{target, std::move(invocation)});
    restart();
}

void TaskQueue::restart()
{
    if (m_running)
        return;
    if (m_tasks.empty()) {
        if (m_finishAction)
            m_finishAction(this);
        return;
    }
    m_running = true;
    m_stalled = false;
    // Never inside the call that queued the task: the caller may still be
    // setting things up that the task relies on.
    const quint64 generation = ++m_generation;
    QTimer::singleShot(0, this, [this, generation] {
        if (generation == m_generation)
            startTask();
    });
}

void TaskQueue::startTask()
{
    if (!m_running || m_tasks.empty())
        return;
    Task &head = m_tasks.front();
    if (!head.target) {
        // Its receiver is gone: nothing can ever finish this task.
        finishCurrentTask();
        return;
    }
    // A copy, so that a task that finishes itself (and so pops the head)
    // does not destroy the callable it is running in.
    Invocation invocation = head.invocation;
    invocation();
}

void TaskQueue::finishCurrentTask()
{
    if (!m_running)
        return;
    m_tasks.pop_front();
    m_running = false;
    ++m_generation;
    restart();
}

void TaskQueue::stallCurrentTask()
{
    if (!m_running)
        return;
    m_running = false;
    m_stalled = true;
    ++m_generation;
}
