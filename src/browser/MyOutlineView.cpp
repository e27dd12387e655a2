#include "MyOutlineView.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QMouseEvent>

MyOutlineView::MyOutlineView(QWidget *parent) : QTreeView(parent)
{
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    // Hovering during a drag must never open a folder or nested archive.
    setAutoExpandDelay(-1);
}

void MyOutlineView::startDrag(Qt::DropActions)
{
    const QModelIndexList indexes = selectedIndexes();
    if (indexes.isEmpty())
        return;
    QMimeData *data = model()->mimeData(indexes);
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    // Other applications may only copy what comes out of the archive.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

void MyOutlineView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit leftMousePressed();
    QTreeView::mousePressEvent(event);
}

void MyOutlineView::dragMoveEvent(QDragMoveEvent *event)
{
    QTreeView::dragMoveEvent(event);
    // Files from outside are copied into the archive, never moved.
    if (event->isAccepted())
        event->setDropAction(Qt::CopyAction);
}
