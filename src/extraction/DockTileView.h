#pragma once

#include "extraction/DockTileInterface.h"

#include <QImage>
#include <QObject>
#include <QRectF>
#include <functional>
#include <memory>

class LauncherEntry;

// The application's icon with the job count and the running extraction's
// progress bar. Each redisplay renders the icon image, makes it the
// application's window icon and sends count and progress to the launcher.
class DockTileView : public QObject, public DockTileInterface
{
    Q_OBJECT
public:
    using Clock = std::function<double()>;

    // icon: the application's icon; tileSize: the drawn tile in points;
    // launcher: where count and progress go (none: nowhere).
    explicit DockTileView(const QImage &icon = QImage(), QSize tileSize = QSize(128, 128),
                          std::shared_ptr<LauncherEntry> launcher = {}, Clock clock = {},
                          QObject *parent = nullptr);
    ~DockTileView() override;

    void setCount(int count);
    int count() const { return m_count; }
    void setProgress(double fraction) override; // any thread
    void hideProgress() override;

    double progress() const { return m_progress; }
    QString badgeLabel() const { return m_count ? QString::number(m_count) : QString(); }
    int redisplayCount() const { return m_redisplays; }
    QImage image() const { return m_image; }
    // Whether redisplays set the application's window icon (off in tests).
    void setUpdatesWindowIcon(bool on) { m_updatesWindowIcon = on; }

    // Geometry in top-down coordinates of the tile: the bar lies 16 points
    // above the bottom edge and is 16 points high.
    QRectF bounds() const { return QRectF(QPointF(0, 0), m_size); }
    QRectF progressBarOuterFrame() const;
    QRectF progressBarFrameForFraction(double fraction) const;
    void drawRect(QPainter &painter) const;

private:
    void throttledUpdate(double fraction);
    void redisplay();

    QImage m_icon;
    QSize m_size;
    std::shared_ptr<LauncherEntry> m_launcher;
    Clock m_clock;
    double m_progress = -1;
    double m_lastupdate = 0;
    double m_lastwidth = -1;
    int m_count = 0;
    int m_redisplays = 0;
    bool m_updatesWindowIcon = true;
    QImage m_image;
};
