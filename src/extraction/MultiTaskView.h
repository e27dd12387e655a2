#pragma once

#include "extraction/TaskView.h"

#include <QPointer>

// A row that shows one of several prepared views at a time and takes on
// that view's height.
class MultiTaskView : public TaskView
{
    Q_OBJECT
public:
    explicit MultiTaskView(QWidget *parent = nullptr);
    void setDisplayedView(QWidget *view);
    QWidget *displayedView() const { return m_displayed; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QWidget> m_displayed;
};
