/*
 * Builds a tool window holding one PreviewView that fills it without margins. reloadData retitles
 * the window with the item's URL and passes the URL to the view. Keys other than Escape go to the
 * outline view, so the selection can move while the panel has focus.
 */
#include "QuickLookPanel.h"

#include "MyOutlineView.h"
#include "platform/PreviewView.h"

#include <QKeyEvent>
#include <QVBoxLayout>

QuickLookPanel::QuickLookPanel(MyOutlineView *outlineView, QWidget *parent)
    : QWidget(parent, Qt::Tool), m_outlineView(outlineView), m_view(new PreviewView(this))
{
    setObjectName(QStringLiteral("QuickLookPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    resize(640, 520);
}

void QuickLookPanel::reloadData(const QUrl &itemUrl)
{
    setWindowTitle(itemUrl.toString());
    m_view->setPreviewItem(itemUrl);
}

QUrl QuickLookPanel::previewItem() const
{
    return m_view->previewItem();
}

void QuickLookPanel::keyPressEvent(QKeyEvent *event)
{
    // Escape is checked before forwarding, so the outline view never receives it.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Without an outline view, the key falls through to QWidget's default handling.
    if (m_outlineView) {
        m_outlineView->handleForwardedKey(event);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
