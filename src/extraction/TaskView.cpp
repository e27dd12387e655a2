/*
 * Lets a row find the TaskListView it sits in, null otherwise.
 */
#include "extraction/TaskView.h"

#include "extraction/TaskListView.h"

TaskView::TaskView(QWidget *parent) : QWidget(parent) {}

TaskListView *TaskView::taskListView() const
{
    return qobject_cast<TaskListView *>(parentWidget());
}
