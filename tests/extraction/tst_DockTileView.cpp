/*
 * Checks a dock tile that draws an application icon with a progress bar and a count badge. It
 * covers the bar geometry for a fraction, throttled redisplay, clamping and the drawn colours, the
 * badge label, and the launcher "Update" signal on the D-Bus session bus. Each tile reads the time
 * from a lambda returning m_now, so tests move the clock by adding to m_now instead of waiting.
 * Progress reports are applied through the event loop, which report() runs after each setProgress.
 */
#include "extraction/DockTileView.h"
#include "platform/LauncherEntry.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QPainter>
#include <QtTest>

// Keeps the properties of Update signals for the test tile's URI only, so signals from other
// programs on the bus are ignored.
class LauncherListener : public QObject
{
    Q_OBJECT
public:
    QList<QVariantMap> updates;
public slots:
    void onUpdate(const QString &uri, const QVariantMap &properties)
    {
        if (uri == QLatin1String("application://org.test.Tile.desktop"))
            updates << properties;
    }
};

class DockTileViewTest : public QObject
{
    Q_OBJECT
    double m_now = 1000;

    // The icon is a 64 by 64 solid (200, 0, 0) square drawn on a 128 by 128 tile, and the pixel
    // checks below rely on both.
    std::unique_ptr<DockTileView> newTile(std::shared_ptr<LauncherEntry> launcher = {})
    {
        QImage icon(64, 64, QImage::Format_ARGB32);
        icon.fill(QColor(200, 0, 0));
        auto tile = std::make_unique<DockTileView>(icon, QSize(128, 128), launcher,
                                                   [this] { return m_now; });
        tile->setUpdatesWindowIcon(false);
        return tile;
    }

    // Runs the queued update of a report.
    void report(DockTileView &tile, double fraction)
    {
        tile.setProgress(fraction);
        QCoreApplication::processEvents();
    }

private slots:
    // Every test starts the clock at 1000, so the throttle never sees a time left over from an
    // earlier test.
    void init() { m_now = 1000; }

    // The bar area is the bottom 16 pixels of the 128-pixel tile, inset by one pixel, so a full
    // bar is 126 wide. Widths are the fraction times 126, rounded to the nearest half pixel: 0.5
    // gives 63, and 0.001 gives 0.126, which rounds to 0.
    void geometry_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<double>("width");
        QTest::newRow("half") << 0.5 << 63.0;
        QTest::newRow("tiny") << 0.001 << 0.0;
        QTest::newRow("full") << 1.0 << 126.0;
        QTest::newRow("half point") << 0.3 << 38.0; // 37.8 rounds to 38.0
        QTest::newRow("to a half") << 0.1 << 12.5;  // 12.6 rounds to 12.5
    }
    void geometry()
    {
        QFETCH(double, fraction);
        QFETCH(double, width);
        auto tile = newTile();
        QCOMPARE(tile->progressBarOuterFrame(), QRectF(0, 96, 128, 16));
        const QRectF bar = tile->progressBarFrameForFraction(fraction);
        QCOMPARE(bar.width(), width);
        QCOMPARE(bar.topLeft(), QPointF(1, 97));
        QCOMPARE(bar.height(), 14.0);
    }

    // A report is shown only when enough time has passed and its width differs from the last width
    // shown. 0.2 and 0.2001 give 25.2 and about 25.21, which both round to 25.0, so the second is
    // dropped even a second later, although 0.4 came between them unseen. hideProgress and
    // setCount each redisplay at once, which takes the count from 2 to 4.
    void throttle()
    {
        auto tile = newTile();
        report(*tile, 0.2);
        QCOMPARE(tile->redisplayCount(), 1);
        m_now += 0.01; // too soon: stored, not shown
        report(*tile, 0.4);
        QCOMPARE(tile->redisplayCount(), 1);
        QCOMPARE(tile->progress(), 0.4);
        m_now += 1; // same width as last shown: not shown, however late
        report(*tile, 0.2001);
        QCOMPARE(tile->redisplayCount(), 1);
        m_now += 1;
        report(*tile, 0.6);
        QCOMPARE(tile->redisplayCount(), 2);
        // Hiding and counting redisplay at once, without the throttle.
        tile->hideProgress();
        tile->setCount(3);
        QCOMPARE(tile->redisplayCount(), 4);
        QCOMPARE(tile->progress(), -1.0);
    }

    // Reports outside 0 to 1 are clamped: 1.7 draws a full bar and -0.3 an empty one. The clock
    // moves first so the throttle lets the second report through.
    void clampingAndDrawing()
    {
        auto tile = newTile();
        report(*tile, 1.7);
        QCOMPARE(tile->progress(), 1.0);
        QImage full = tile->image();
        // Filled bar: the gradient's top colour near the top of the bar.
        const QColor top = full.pixelColor(64, 98);
        QVERIFY2(qAbs(top.redF() - 0.25) < 0.06 && qAbs(top.blueF() - 0.85) < 0.06,
                 qPrintable(top.name()));
        const QColor bottom = full.pixelColor(64, 109);
        QVERIFY2(qAbs(bottom.blueF() - 0.64) < 0.06, qPrintable(bottom.name()));
        // The icon is drawn everywhere else.
        QCOMPARE(full.pixelColor(64, 20), QColor(200, 0, 0));

        m_now += 1;
        report(*tile, -0.3);
        QCOMPARE(tile->progress(), 0.0);
        const QImage empty = tile->image();
        // Only the white track over the icon: red mixed with white at 0.66.
        const QColor track = empty.pixelColor(64, 104);
        QVERIFY2(track.green() > 150 && track.red() > 230, qPrintable(track.name()));

        // Hiding the bar leaves the icon's own colour where the track was.
        tile->hideProgress();
        QCOMPARE(tile->image().pixelColor(64, 104), QColor(200, 0, 0));
    }

    void badge()
    {
        auto tile = newTile();
        tile->setCount(12);
        QCOMPARE(tile->badgeLabel(), QStringLiteral("12"));
        // A count of zero gives an empty label.
        tile->setCount(0);
        QVERIFY(tile->badgeLabel().isEmpty());
    }

    void launcherSignal()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        // Skips without a session bus. The listener subscribes to Update from any sender at the
        // LauncherEntry object path.
        if (!bus.isConnected())
            QSKIP("no session bus (run through scripts/test)");
        LauncherListener listener;
        QVERIFY(bus.connect(QString(), LauncherEntry::objectPath(),
                            "com.canonical.Unity.LauncherEntry", "Update", &listener,
                            SLOT(onUpdate(QString, QVariantMap))));
        auto tile = newTile(std::make_shared<LauncherEntry>("org.test.Tile"));
        // setCount and the report each send one signal over the bus, in that order, so
        // QTRY_COMPARE waits for both. The first carries the count with the bar hidden, and the
        // second carries the progress with the bar shown.
        tile->setCount(2);
        report(*tile, 0.5);
        QTRY_COMPARE(listener.updates.size(), 2);
        QCOMPARE(listener.updates[0].value("count").toLongLong(), 2);
        QCOMPARE(listener.updates[0].value("count-visible").toBool(), true);
        QCOMPARE(listener.updates[0].value("progress-visible").toBool(), false);
        QCOMPARE(listener.updates[1].value("progress").toDouble(), 0.5);
        QCOMPARE(listener.updates[1].value("progress-visible").toBool(), true);
    }
};

QTEST_MAIN(DockTileViewTest)
#include "tst_DockTileView.moc"
