/*
 * Builds and draws the encoding pop-up, a combo box whose items carry an encoding number under
 * TagRole and the bare name under NameRole. In the list built to match a name, items also carry
 * the decoded name under SampleRole. SampleDelegate in the open list and paintEvent on the closed
 * box then draw those items as two columns: the name, then the sample in a smaller font starting
 * at m_sampleColumn. Each build method first clears the items and resets m_sampleColumn, so a
 * build replaces the previous contents rather than adding to them.
 */
#include "extraction/EncodingPopUp.h"

#include "extraction/EncodingTable.h"

#include <QAbstractItemView>
#include <QCollator>
#include <QFontMetricsF>
#include <QPainter>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>

namespace
{

// The arrow drawn before each sample, in the open list and in the closed box alike.
const QChar sampleArrow(0x27A4);

// Scales a font to 11/13 of its point size, never below 6 points: 13 pt gives 11 pt, 6.5 pt gives
// 5.5 and so 6. A font set in pixels reports a point size of -1, which also ends at 6.
QFont smallFont(const QFont &font)
{
    QFont small = font;
    small.setPointSizeF(std::max(6.0, font.pointSizeF() * 11.0 / 13.0));
    return small;
}

// Draws "name<tab>➤ sample" with the sample part in the small font, the tab
// stop at the widest name plus 10 points.
class SampleDelegate : public QStyledItemDelegate
{
public:
    // The pop-up is the delegate's parent, so m_popUp lives as long as the delegate does.
    SampleDelegate(EncodingPopUp *popUp) : QStyledItemDelegate(popUp), m_popUp(popUp) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const QVariant sample = index.data(EncodingPopUp::SampleRole);
        // Items without a sample, such as the plain lists, "Default encoding" and "Detect
        // automatically", keep the standard drawing.
        if (!sample.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // The style draws only the background and selection; clearing the text keeps the
        // tab-joined item text from being drawn under the two columns.
        opt.text.clear();
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        painter->save();
        painter->setPen(opt.palette.color(
            opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        // Both columns start 4 points inside the row; the sample column is then offset by
        // sampleColumn() from that inset.
        const QRect area = opt.rect.adjusted(4, 0, -4, 0);
        painter->setFont(opt.font);
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(EncodingPopUp::NameRole).toString());
        painter->setFont(smallFont(opt.font));
        painter->drawText(area.adjusted(m_popUp->sampleColumn(), 0, 0, 0),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          QString(sampleArrow) + QLatin1Char(' ') + sample.toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QVariant sample = index.data(EncodingPopUp::SampleRole);
        if (sample.isValid()) {
            const QFontMetrics small(smallFont(option.font));
            // Width is sampleColumn() plus 16 plus the small-font width of the arrow and sample;
            // the height stays the one the base class measured from the item text.
            size.setWidth(m_popUp->sampleColumn() + 16 +
                          small.horizontalAdvance(QString(sampleArrow) + QLatin1Char(' ') +
                                                  sample.toString()));
        }
        return size;
    }

private:
    EncodingPopUp *m_popUp;
};

} // namespace

EncodingPopUp::EncodingPopUp(QWidget *parent) : QComboBox(parent)
{
    setItemDelegate(new SampleDelegate(this));
    // Together with the minimum length of 20 characters, this keeps the closed box from sizing
    // itself to the long tab-joined sample texts.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(20);
}

// The list is rebuilt on each call: it asks for the available numbers, translates their names and
// sorts them again.
QList<EncodingPopUp::Encoding> EncodingPopUp::encodings()
{
    QList<Encoding> list;
    for (quint32 number : EncodingTable::availableEncodings()) {
        const QString name = EncodingTable::localizedName(number);
        // Numbers with no display name, and UTF-16, are left out.
        if (name.isEmpty() || number == EncodingTable::Unicode)
            continue;
        list.append(Encoding{name, number});
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digit runs compare by value, so "Latin 2" sorts before "Latin 10"; a stable sort keeps table
    // order among names that compare equal.
    collator.setNumericMode(true);
    std::stable_sort(list.begin(), list.end(), [&](const Encoding &a, const Encoding &b) {
        return collator.compare(a.Name, b.Name) < 0;
    });
    return list;
}

// Measured in the font passed in; buildEncodingListMatchingArchiveString passes the pop-up's own
// font so the column matches what paint draws.
qreal EncodingPopUp::maximumEncodingNameWidthWithAttributes(const QFont &font)
{
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (const Encoding &entry : encodings())
        widest = std::max(widest, metrics.horizontalAdvance(entry.Name));
    return widest;
}

void EncodingPopUp::appendEncoding(const Encoding &entry, const std::optional<QString> &sample)
{
    if (sample) {
        // The title as a text, with the tab the column layout stands for.
        addItem(QStringLiteral("%1\t%2 %3").arg(entry.Name, sampleArrow, *sample));
        // count() - 1 is the item just added, so all three roles land on it.
        setItemData(count() - 1, *sample, SampleRole);
    } else {
        addItem(entry.Name);
    }
    setItemData(count() - 1, entry.Name, NameRole);
    setItemData(count() - 1, entry.Encoding, TagRole);
}

void EncodingPopUp::buildEncodingList()
{
    clear();
    m_sampleColumn = 0;
    for (const Encoding &entry : encodings())
        appendEncoding(entry, std::nullopt);
}

void EncodingPopUp::buildEncodingListWithAutoDetect()
{
    buildEncodingList();
    // The separator is inserted at the end, after the encodings and before the auto-detect item.
    insertSeparator(count());
    addItem(tr("Detect automatically"));
    // Tag 0 is the same value selectedTag() returns when nothing is selected.
    setItemData(count() - 1, 0u, TagRole);
}

void EncodingPopUp::buildEncodingListWithDefaultEncoding()
{
    buildEncodingList();
    // After these two insertions every encoding item sits two places further down.
    insertItem(0, tr("Default encoding"));
    setItemData(0, 0u, TagRole);
    insertSeparator(1);
}

void EncodingPopUp::buildEncodingListMatchingArchiveString(const SampleSource &name)
{
    clear();
    m_sampleColumn = 0;
    if (name)
        m_sampleColumn = int(std::ceil(maximumEncodingNameWidthWithAttributes(font()))) + 10;
    for (const Encoding &entry : encodings()) {
        if (!name) {
            appendEncoding(entry, std::nullopt);
            continue;
        }
        const std::optional<QString> sample = name(entry.Encoding);
        // Encodings that cannot decode the name, or that yield a lone surrogate, get no item at
        // all, so this list can be shorter than the plain one.
        if (!sample || hasMalformedSurrogates(*sample))
            continue;
        appendEncoding(entry, sample);
    }
    if (name)
        view()->setMinimumWidth(m_sampleColumn + 200);
}

bool EncodingPopUp::hasMalformedSurrogates(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return true;
            ++i;
        } else if (c.isLowSurrogate()) {
            return true;
        }
    }
    return false;
}

quint32 EncodingPopUp::tagOfItem(int index) const
{
    return itemData(index, TagRole).toUInt();
}

int EncodingPopUp::indexOfItemWithTag(quint32 tag) const
{
    for (int i = 0; i < count(); ++i) {
        // Separators carry no tag, and an invalid variant converts to 0, so the validity check
        // keeps a search for tag 0 from matching a separator.
        const QVariant data = itemData(i, TagRole);
        if (data.isValid() && data.toUInt() == tag)
            return i;
    }
    return -1;
}

bool EncodingPopUp::selectItemWithTag(quint32 tag)
{
    const int index = indexOfItemWithTag(tag);
    // An index of -1 clears the selection when no item has the tag.
    setCurrentIndex(index);
    return index >= 0;
}

void EncodingPopUp::paintEvent(QPaintEvent *event)
{
    const QVariant sample = currentIndex() >= 0 ? itemData(currentIndex(), SampleRole) : QVariant();
    if (!sample.isValid()) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // The frame and arrow are drawn with an empty text; the name and sample are drawn over them in
    // two columns, as in the open list.
    opt.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    const QRect area =
        style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(area.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     itemData(currentIndex(), NameRole).toString());
    painter.setFont(smallFont(font()));
    painter.drawText(area.adjusted(2 + m_sampleColumn, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QString(sampleArrow) + QLatin1Char(' ') + sample.toString());
}
