#pragma once

#include <QPlainTextEdit>

// A multi-line text view that shows "One password per line" in gray while
// it is empty.
class TextViewWithPlaceHolder : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TextViewWithPlaceHolder(QWidget *parent = nullptr);

    // The hint shared by every instance, made on first use.
    static const QString &placeholderText();
    static QColor placeholderColor();

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
