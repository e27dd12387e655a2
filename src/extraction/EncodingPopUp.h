#pragma once

#include <QComboBox>
#include <QFont>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// A pop-up of the character encodings offered for file names. Every item's
// tag (the item data under TagRole) is its encoding number; in the list that
// matches a name, each item also shows the name decoded with it (the sample).
class EncodingPopUp : public QComboBox
{
    Q_OBJECT
public:
    enum Roles { TagRole = Qt::UserRole, NameRole, SampleRole };

    struct Encoding {
        QString Name;
        quint32 Encoding = 0;
    };
    // Decodes the name in question with an encoding number; nothing when it
    // does not decode.
    using SampleSource = std::function<std::optional<QString>(quint32)>;

    explicit EncodingPopUp(QWidget *parent = nullptr);

    static QList<Encoding> encodings();
    static qreal maximumEncodingNameWidthWithAttributes(const QFont &font);

    void buildEncodingList();
    void buildEncodingListWithAutoDetect();
    void buildEncodingListWithDefaultEncoding();
    void buildEncodingListMatchingArchiveString(const SampleSource &name);

    // True when a text holds an unpaired UTF-16 surrogate.
    static bool hasMalformedSurrogates(const QString &text);

    quint32 tagOfItem(int index) const;
    quint32 selectedTag() const { return currentIndex() < 0 ? 0 : tagOfItem(currentIndex()); }
    int indexOfItemWithTag(quint32 tag) const;
    // Selects the item with that tag; false (and no selection) when none has it.
    bool selectItemWithTag(quint32 tag);

    // Where the sample column starts, in the pop-up's own font.
    int sampleColumn() const { return m_sampleColumn; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void appendEncoding(const Encoding &entry, const std::optional<QString> &sample);

    int m_sampleColumn = 0;
};
