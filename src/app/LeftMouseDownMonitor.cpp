#include "LeftMouseDownMonitor.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

LeftMouseDownMonitor::LeftMouseDownMonitor(std::function<void()> handler, QObject *parent)
    : QObject(parent), m_handler(std::move(handler))
{
}

LeftMouseDownMonitor::~LeftMouseDownMonitor()
{
    remove();
}

void LeftMouseDownMonitor::install()
{
    if (m_installed || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(this);
    m_installed = true;
}

void LeftMouseDownMonitor::remove()
{
    if (!m_installed)
        return;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_installed = false;
}

bool LeftMouseDownMonitor::eventFilter(QObject *watched, QEvent *event)
{
    // An application filter sees a press once for the window and again for
    // each widget it propagates to; only the press delivered to the window counts.
    if (event->type() == QEvent::MouseButtonPress && watched->isWindowType() &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_handler)
        m_handler();
    return false;
}
