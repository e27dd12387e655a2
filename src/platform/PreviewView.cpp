/*
 * Picks one of four stacked pages for a local file. setPreviewItem resets the previous state, then
 * tries an image read, then a text sniff of the first textPreviewLimit bytes, and falls back to an
 * icon page. m_kind records the page shown; resizeEvent rescales only while it is Image, and
 * shownText() answers only while it is Text. The icon page's button emits openRequested and then
 * opens the URL through Workspace.
 */
#include "PreviewView.h"

#include "Workspace.h"

#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace
{
// The values are stack indices and must follow the order in which the constructor adds the pages.
enum Page { BlankPage, ImagePage, TextPage, GenericPage };

// Succeeds only when this Qt build knows the encoding and the whole input decodes without error;
// out is left untouched on failure.
bool decodesStrictly(const char *encoding, const QByteArray &data, QString *out)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return false;
    QString text = decoder.decode(data);
    if (decoder.hasError())
        return false;
    *out = text;
    return true;
}
} // namespace

PreviewView::PreviewView(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack);

    // Page 0 is an empty widget shown when there is nothing to preview.
    m_stack->addWidget(new QWidget(m_stack));

    m_imageLabel = new QLabel(m_stack);
    m_imageLabel->setAlignment(Qt::AlignCenter);
    m_imageLabel->setMinimumSize(1, 1);
    // Ignored size policy keeps a large pixmap from dictating the view's size, so the label can
    // shrink and rescaleImage() fits the pixmap to it.
    m_imageLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_stack->addWidget(m_imageLabel);

    m_text = new QPlainTextEdit(m_stack);
    m_text->setReadOnly(true);
    m_text->setFont(QFont(QStringLiteral("monospace")));
    m_stack->addWidget(m_text);

    auto *generic = new QWidget(m_stack);
    auto *genericLayout = new QVBoxLayout(generic);
    genericLayout->addStretch();
    m_icon = new QLabel(generic);
    m_icon->setAlignment(Qt::AlignCenter);
    m_name = new QLabel(generic);
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setWordWrap(true);
    QFont bold = m_name->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    m_name->setFont(bold);
    m_details = new QLabel(generic);
    m_details->setAlignment(Qt::AlignCenter);
    m_details->setWordWrap(true);
    m_openButton = new QPushButton(tr("Open"), generic);
    genericLayout->addWidget(m_icon);
    genericLayout->addWidget(m_name);
    genericLayout->addWidget(m_details);
    genericLayout->addWidget(m_openButton, 0, Qt::AlignHCenter);
    genericLayout->addStretch();
    m_stack->addWidget(generic);

    connect(m_openButton, &QPushButton::clicked, this, [this] {
        emit openRequested(m_itemUrl);
        Workspace::openUrl(m_itemUrl);
    });
}

void PreviewView::setPreviewItem(const QUrl &itemUrl)
{
    // Every field from the previous item is cleared first, so no early return below leaves stale
    // image or text behind.
    m_itemUrl = itemUrl;
    m_pixmap = QPixmap();
    m_encoding.clear();
    m_text->clear();
    const QString path = itemUrl.isLocalFile() ? itemUrl.toLocalFile() : QString();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        m_kind = Kind::Nothing;
        m_stack->setCurrentIndex(BlankPage);
        return;
    }

    QImageReader reader(path);
    // Applies the image's orientation metadata so photos appear upright.
    reader.setAutoTransform(true);
    if (reader.canRead()) {
        QImage image = reader.read();
        if (!image.isNull()) {
            m_pixmap = QPixmap::fromImage(image);
            showImage();
            return;
        }
    }

    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        // At most textPreviewLimit bytes are read, which bounds both the sniff and the shown text.
        const QByteArray head = file.read(textPreviewLimit);
        if (looksLikeText(head)) {
            showText(head);
            return;
        }
    }
    // Reached for unreadable files and for data that fails the text test.
    showGeneric();
}

QString PreviewView::shownText() const
{
    return m_kind == Kind::Text ? m_text->toPlainText() : QString();
}

void PreviewView::showImage()
{
    m_kind = Kind::Image;
    m_stack->setCurrentIndex(ImagePage);
    rescaleImage();
}

void PreviewView::rescaleImage()
{
    if (m_pixmap.isNull())
        return;
    const QSize area = m_imageLabel->size();
    // Images that already fit are shown at natural size and never enlarged; otherwise they are
    // scaled down keeping the aspect ratio. For example, 800x400 in a 400x300 label becomes
    // 400x200.
    if (m_pixmap.width() <= area.width() && m_pixmap.height() <= area.height())
        m_imageLabel->setPixmap(m_pixmap);
    else
        m_imageLabel->setPixmap(
            m_pixmap.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void PreviewView::showText(const QByteArray &data)
{
    m_kind = Kind::Text;
    m_text->setPlainText(decodeText(data, &m_encoding));
    m_stack->setCurrentIndex(TextPage);
}

void PreviewView::showGeneric()
{
    m_kind = Kind::Generic;
    // m_itemUrl is known to be a local file here, because setPreviewItem returns earlier for
    // anything else.
    const QFileInfo info(m_itemUrl.toLocalFile());
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    // Falls back from the type's icon to its generic icon, and then to a plain text icon.
    QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    if (icon.isNull())
        icon = QIcon::fromTheme(QStringLiteral("text-x-generic"));
    m_icon->setPixmap(icon.pixmap(128, 128));
    m_name->setText(info.fileName());
    // Uses SI units with one decimal, so 1500 bytes shows as "1.5 kB" in an English locale.
    m_details->setText(type.comment() + QLatin1Char('\n') +
                       QLocale().formattedDataSize(info.size(), 1, QLocale::DataSizeSIFormat));
    m_stack->setCurrentIndex(GenericPage);
}

void PreviewView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_kind == Kind::Image)
        rescaleImage();
}

bool PreviewView::looksLikeText(const QByteArray &data)
{
    // A file opening with one of these byte order marks counts as text without scanning.
    if (data.startsWith("\xEF\xBB\xBF") || data.startsWith("\xFF\xFE") ||
        data.startsWith("\xFE\xFF"))
        return true;
    // Binary formats almost always hold NUL bytes or many control characters
    // early on; text in any 8-bit or multi-byte encoding does not.
    qsizetype controls = 0;
    for (char c : data) {
        const auto u = static_cast<unsigned char>(c);
        if (u == 0)
            return false;
        // Line breaks, tab, form feed and 0x1b are not counted as controls.
        if (u < 0x20 && u != '\n' && u != '\r' && u != '\t' && u != '\f' && u != 0x1b)
            ++controls;
    }
    // At most one control byte per hundred bytes is allowed: 10 in 1000 bytes passes, 11 fails.
    // Empty data passes.
    return controls * 100 <= data.size();
}

QString PreviewView::decodeText(const QByteArray &data, QString *encodingName)
{
    QString name;
    QString text;
    // encodingForData detects a byte order mark; the decoder then decodes with that encoding.
    if (auto bom = QStringConverter::encodingForData(data)) {
        name = QString::fromLatin1(QStringConverter::nameForEncoding(*bom));
        QStringDecoder decoder(*bom);
        text = decoder.decode(data);
    } else {
        // The first megabyte may end inside a multi-byte character; ignore
        // a cut at the very end when testing.
        QByteArray probe = data;
        // Only a read that reached the limit can be cut, so only then are the last 4 bytes dropped
        // from the probe.
        if (data.size() >= textPreviewLimit)
            probe.chop(4);
        // Order matters: the first candidate that decodes the probe without error wins, so strict
        // UTF-8 is tried before the legacy multi-byte encodings.
        static const char *const candidates[] = {"UTF-8", "GB18030", "Shift_JIS", "Big5", "EUC-KR"};
        bool found = false;
        for (const char *candidate : candidates) {
            if (decodesStrictly(candidate, probe, &text)) {
                name = QString::fromLatin1(candidate);
                // After a chopped probe the full data is decoded again, tolerating a cut character
                // at its end.
                if (probe.size() != data.size())
                    text = QStringDecoder(candidate).decode(data);
                found = true;
                break;
            }
        }
        // When no candidate fits, windows-1252 is used, or Latin-1 if this Qt build lacks it.
        if (!found) {
            name = QStringLiteral("windows-1252");
            QStringDecoder decoder("windows-1252");
            text = decoder.isValid() ? decoder.decode(data) : QString::fromLatin1(data);
        }
    }
    if (encodingName)
        *encodingName = name;
    return text;
}
