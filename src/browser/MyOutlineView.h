#pragma once

#include <QTreeView>

// The browser's tree. Drags to other applications only copy; drops are
// judged by the window controller through the model. Key presses can be
// forwarded from the Quick Look panel so arrow keys move the selection.
class MyOutlineView : public QTreeView
{
    Q_OBJECT
public:
    explicit MyOutlineView(QWidget *parent = nullptr);

    // Passes a key press that arrived elsewhere (the Quick Look panel).
    void handleForwardedKey(QKeyEvent *event) { keyPressEvent(event); }

signals:
    // A left button press: clears the drop-refused mark.
    void leftMousePressed();

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void mousePressEvent(QMouseEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
};
