#pragma once

#include <QPixmap>
#include <QUrl>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

// Shows one file by path: images Qt can read, text (encoding guessed from the
// first megabyte) and, for everything else, a large icon with the file's name,
// kind and size plus an "Open" button that hands it to the default application.
// The browser uses one inside its preview pane and one in a separate panel.
class PreviewView : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { Nothing, Image, Text, Generic };

    explicit PreviewView(QWidget *parent = nullptr);

    // The item shown; an empty or non-file URL clears the view.
    void setPreviewItem(const QUrl &itemUrl);
    QUrl previewItem() const { return m_itemUrl; }
    Kind kind() const { return m_kind; }
    // The text shown for a text file (for the panel's title and for tests).
    QString shownText() const;
    QString shownEncoding() const { return m_encoding; }

    // Decodes the start of a file: byte order marks, strict UTF-8, then the
    // legacy encodings most archives from other systems carry. Returns the
    // text and sets encodingName.
    static QString decodeText(const QByteArray &data, QString *encodingName = nullptr);
    // True when the bytes look like text rather than binary data.
    static bool looksLikeText(const QByteArray &data);

    static constexpr qint64 textPreviewLimit = 1024 * 1024;

signals:
    // The user asked to open the shown file with its default application.
    void openRequested(const QUrl &itemUrl);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showImage();
    void showText(const QByteArray &data);
    void showGeneric();
    void rescaleImage();

    QUrl m_itemUrl;
    Kind m_kind = Kind::Nothing;
    QString m_encoding;
    QPixmap m_pixmap;
    QStackedWidget *m_stack;
    QLabel *m_imageLabel;
    QPlainTextEdit *m_text;
    QLabel *m_icon;
    QLabel *m_name;
    QLabel *m_details;
    QPushButton *m_openButton;
};
