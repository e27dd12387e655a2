#pragma once

#include <QUrl>
#include <QWidget>

class PreviewView;
class MyOutlineView;

// The separate preview window that a double-click opens: one PreviewView
// whose title is the file URL. Key presses go to the browser's tree, so the
// arrow keys move the selection while the panel has focus.
class QuickLookPanel : public QWidget
{
    Q_OBJECT
public:
    explicit QuickLookPanel(MyOutlineView *outlineView, QWidget *parent = nullptr);

    // reloadData: shows the item again (numberOfPreviewItems is always 1).
    void reloadData(const QUrl &itemUrl);
    QUrl previewItem() const;
    PreviewView *view() const { return m_view; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    MyOutlineView *m_outlineView;
    PreviewView *m_view;
};
