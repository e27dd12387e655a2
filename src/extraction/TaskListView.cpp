/*
 * Lays rows out top to bottom with a one-pixel gap between neighbours and paints alternating
 * backgrounds and gap lines. Adding, removing or resizing a row through setHeight reruns the
 * layout, which calls the resize action when the total height changes.
 */
#include "extraction/TaskListView.h"

#include "extraction/TaskView.h"

#include <QPainter>
#include <QResizeEvent>

TaskListView::TaskListView(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TaskListView::addTaskView(TaskView *view)
{
    // A null or already listed row is ignored, so no row appears twice.
    if (!view || m_rows.contains(view))
        return;
    view->setParent(this);
    m_rows.append(view);
    view->show();
    _layoutSubviews();
}

void TaskListView::removeTaskView(TaskView *view)
{
    if (m_rows.removeOne(view)) {
        view->hide();
        view->setParent(nullptr);
    }
    _layoutSubviews();
}

bool TaskListView::containsTaskView(const TaskView *view) const
{
    for (const TaskView *row : m_rows)
        if (row == view)
            return true;
    return false;
}

void TaskListView::setHeight(float height, TaskView *view)
{
    view->resize(view->width(), int(height));
    _layoutSubviews();
}

QSize TaskListView::preferredSize() const
{
    return QSize(width(), int(m_totalheight));
}

QSize TaskListView::sizeHint() const
{
    return QSize(width(), int(std::max(0.0f, m_totalheight)));
}

void TaskListView::_layoutSubviews()
{
    const float old = m_totalheight;
    float total = 0;
    for (const TaskView *row : m_rows)
        total += row->height() + 1;
    // N rows have N-1 gaps: rows of 20 and 30 give 52 less 1, so 51. An empty list gives 0, which
    // differs from the starting -1 and so is still reported.
    if (total != 0)
        total -= 1;
    m_totalheight = total;
    // Top-down coordinates: the first row added starts at the top edge.
    int y = 0;
    for (TaskView *row : m_rows) {
        row->setGeometry(0, y, width(), row->height());
        y += row->height() + 1;
    }
    updateGeometry();
    update();
    if (m_totalheight != old && m_resizeaction)
        m_resizeaction(this);
}

void TaskListView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (TaskView *row : m_rows)
        row->resize(width(), row->height());
}

QColor TaskListView::rowColor(int position) const
{
    return palette().color(position % 2 == 0 ? QPalette::Window : QPalette::Base);
}

QColor TaskListView::separatorColor() const
{
    return palette().color(QPalette::Midlight).darker(115);
}

void TaskListView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (int i = 0; i < m_rows.size(); ++i) {
        const QRect frame = m_rows[i]->geometry();
        painter.fillRect(frame, rowColor(i));
        // Each gap line fills the pixel row just above its row; for the first row that lies at y =
        // -1, outside the widget.
        painter.fillRect(QRect(frame.x(), frame.y() - 1, frame.width(), 1), separatorColor());
    }
}
