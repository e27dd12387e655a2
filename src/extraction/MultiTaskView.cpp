#include "extraction/MultiTaskView.h"

#include "extraction/TaskListView.h"

#include <QResizeEvent>

MultiTaskView::MultiTaskView(QWidget *parent) : TaskView(parent)
{
    resize(0, 0);
}

void MultiTaskView::setDisplayedView(QWidget *view)
{
    // The other state views stay children, hidden, to be shown again later.
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (child != view)
            child->hide();
    const int viewHeight = view->height();
    if (height() == 0)
        resize(view->width(), viewHeight);
    view->setParent(this);
    view->setGeometry(0, 0, width(), viewHeight);
    view->show();
    m_displayed = view;
    if (TaskListView *list = taskListView())
        list->setHeight(float(viewHeight), this);
    else
        resize(width(), viewHeight);
    // Hidden widgets get their resize events only when shown: size it now.
    view->setGeometry(0, 0, width(), viewHeight);
}

void MultiTaskView::resizeEvent(QResizeEvent *event)
{
    TaskView::resizeEvent(event);
    if (m_displayed)
        m_displayed->resize(width(), m_displayed->height());
}
