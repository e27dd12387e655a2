#pragma once

#include <QList>
#include <QSize>
#include <QWidget>
#include <functional>

class TaskView;

// A vertical stack of rows, first added at the top, one-point gaps between
// them, that reports every change of its total height.
class TaskListView : public QWidget
{
    Q_OBJECT
public:
    using ResizeAction = std::function<void(TaskListView *)>;

    explicit TaskListView(QWidget *parent = nullptr);

    void addTaskView(TaskView *view);
    void removeTaskView(TaskView *view);
    bool containsTaskView(const TaskView *view) const;
    void setHeight(float height, TaskView *view);
    void setResizeAction(ResizeAction action) { m_resizeaction = std::move(action); }
    QSize preferredSize() const;
    float totalHeight() const { return m_totalheight; }
    const QList<TaskView *> &taskViews() const { return m_rows; }

    // The colours of a row's background by its position, and of the gaps.
    QColor rowColor(int position) const;
    QColor separatorColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _layoutSubviews();

    float m_totalheight = -1;
    ResizeAction m_resizeaction;
    QList<TaskView *> m_rows;
};
