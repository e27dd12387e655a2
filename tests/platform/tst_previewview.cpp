/*
 * Checks how PreviewView picks its display kind, the text it shows and how it decodes text.
 * showsByKind writes each row's file into the shared temporary folder, points a view at it through
 * setPreviewItem and reads back kind(), previewItem() and shownText(). decodesLegacyText calls the
 * static decodeText directly, with an out parameter for the detected encoding.
 * missingFileShowsNothing follows one view through a real file, a path that does not exist and an
 * empty URL.
 */
#include "platform/PreviewView.h"

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestPreviewView : public QObject
{
    Q_OBJECT
private slots:
    void showsByKind_data();
    void showsByKind();
    void decodesLegacyText_data();
    void decodesLegacyText();
    void missingFileShowsNothing();

private:
    // Shared by every row of every test; the rows use distinct file names, so their files do not
    // clash.
    QTemporaryDir m_dir;
};

void TestPreviewView::showsByKind_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("kind");

    QTest::newRow("plain text") << "notes.txt" << QByteArray("hello\nworld\n")
                                << int(PreviewView::Kind::Text);
    // The kind comes from the content, not from the name.
    QTest::newRow("text without extension")
        << "README" << QByteArray("read me\n") << int(PreviewView::Kind::Text);
    QTest::newRow("binary") << "blob.bin" << QByteArray("\x00\x01\x02\x03zz", 6)
                            << int(PreviewView::Kind::Generic);
    // An empty file counts as text, with empty shown text, not as binary.
    QTest::newRow("empty file") << "empty.dat" << QByteArray() << int(PreviewView::Kind::Text);
    // No bytes are given, because showsByKind draws the image itself.
    QTest::newRow("image") << "pic.png" << QByteArray() << int(PreviewView::Kind::Image);
}

void TestPreviewView::showsByKind()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(int, kind);
    const QString path = m_dir.filePath(name);
    if (name.endsWith(".png")) {
        // A 40 by 30 red image, saved in the PNG format that QImage picks from the .png suffix.
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    PreviewView view;
    view.resize(300, 300);
    view.setPreviewItem(QUrl::fromLocalFile(path));
    QCOMPARE(int(view.kind()), kind);
    QCOMPARE(view.previewItem(), QUrl::fromLocalFile(path));
    // Shown text is compared only for text rows, against the content read as UTF-8.
    if (kind == int(PreviewView::Kind::Text))
        QCOMPARE(view.shownText(), QString::fromUtf8(content));
}

void TestPreviewView::decodesLegacyText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoding");

    QTest::newRow("utf-8") << QByteArray("gr\xC3\xBC\xC3\x9F dich\n")
                           << QString::fromUtf8("grüß dich\n") << "UTF-8";
    QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBFok") << "ok"
                               << "UTF-8";
    QTest::newRow("utf-16le bom") << QByteArray("\xFF\xFEo\0k\0", 6) << "ok"
                                  << "UTF-16LE";
    // 中文 in GB 18030
    QTest::newRow("gb18030") << QByteArray("\xD6\xD0\xCE\xC4\n") << QString::fromUtf8("中文\n")
                             << "GB18030";
    // café in Windows-1252: not UTF-8 and no valid double-byte sequence
    QTest::newRow("latin") << QByteArray("caf\xE9 au lait\n") << QString::fromUtf8("café au lait\n")
                           << "windows-1252";
}

void TestPreviewView::decodesLegacyText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, encoding);
    QString found;
    // decodeText reports the encoding it chose through the pointer, which is compared by its exact
    // name.
    QCOMPARE(PreviewView::decodeText(bytes, &found), text);
    QCOMPARE(found, encoding);
}

void TestPreviewView::missingFileShowsNothing()
{
    PreviewView view;
    QFile file(m_dir.filePath("there.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    view.setPreviewItem(QUrl::fromLocalFile(file.fileName()));
    QCOMPARE(view.kind(), PreviewView::Kind::Text);
    // A path that was never created replaces the text preview with Nothing instead of keeping the
    // previous file's kind.
    view.setPreviewItem(QUrl::fromLocalFile(m_dir.filePath("gone.txt")));
    QCOMPARE(view.kind(), PreviewView::Kind::Nothing);
    // An empty URL also yields Nothing.
    view.setPreviewItem(QUrl());
    QCOMPARE(view.kind(), PreviewView::Kind::Nothing);
}

QTEST_MAIN(TestPreviewView)
#include "tst_previewview.moc"
