/*
 * Draws a gray hint over an empty plain-text editor. The base class paints the text first; then,
 * only while the document holds nothing, the shared hint is drawn into the viewport where the
 * first line would begin. Focus changes ask the viewport to repaint before the base class handles
 * them.
 */
#include "TextViewWithPlaceHolder.h"

#include <QPainter>

TextViewWithPlaceHolder::TextViewWithPlaceHolder(QWidget *parent) : QPlainTextEdit(parent)
{
    // Tab moves focus to the next control instead of inserting a tab character into the password
    // list.
    setTabChangesFocus(true);
}

const QString &TextViewWithPlaceHolder::placeholderText()
{
    static const QString text = tr("One password per line");
    return text;
}

QColor TextViewWithPlaceHolder::placeholderColor()
{
    return QColor(Qt::gray);
}

void TextViewWithPlaceHolder::paintEvent(QPaintEvent *event)
{
    QPlainTextEdit::paintEvent(event);
    if (!document()->isEmpty())
        return;
    // Drawn at the top left corner, where the first line of text begins.
    QPainter painter(viewport());
    painter.setPen(placeholderColor());
    painter.setFont(font());
    const int top = int(document()->documentMargin());
    // The 5-pixel inset on the left, also taken off the width, keeps the hint clear of the frame
    // edge; the rectangle is one font line tall.
    painter.drawText(QRect(5, top, viewport()->width() - 5, fontMetrics().height()),
                     Qt::AlignLeft | Qt::AlignTop, placeholderText());
}

void TextViewWithPlaceHolder::focusInEvent(QFocusEvent *event)
{
    viewport()->update();
    QPlainTextEdit::focusInEvent(event);
}

void TextViewWithPlaceHolder::focusOutEvent(QFocusEvent *event)
{
    viewport()->update();
    QPlainTextEdit::focusOutEvent(event);
}
