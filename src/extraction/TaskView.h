#pragma once

#include <QWidget>

class TaskListView;

// A row of the task list.
class TaskView : public QWidget
{
    Q_OBJECT
public:
    explicit TaskView(QWidget *parent = nullptr);
    // The list the row sits in, or nothing.
    TaskListView *taskListView() const;
};
