/*
 * Renders the tile image as the icon with an optional progress bar, and pushes every rendered
 * image to the window icon and the launcher entry. setProgress may be called from any thread and
 * queues throttledUpdate onto the object's thread. That call always records the fraction but
 * redraws only when at least 0.05 s have passed and the drawn bar width would change. A negative
 * m_progress means the bar is hidden; the clock defaults to wall-clock seconds.
 */
#include "extraction/DockTileView.h"

#include "platform/LauncherEntry.h"

#include <QApplication>
#include <QDateTime>
#include <QIcon>
#include <QLinearGradient>
#include <QMetaObject>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

DockTileView::DockTileView(const QImage &icon, QSize tileSize,
                           std::shared_ptr<LauncherEntry> launcher, Clock clock, QObject *parent)
    : QObject(parent), m_icon(icon), m_size(tileSize), m_launcher(std::move(launcher)),
      m_clock(clock ? std::move(clock)
                    : Clock([] { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }))
{
}

DockTileView::~DockTileView() = default;

QRectF DockTileView::progressBarOuterFrame() const
{
    const QRectF b = bounds();
    // 16 above the bottom edge, 16 high (the platform counts y upwards).
    return QRectF(b.x(), b.bottom() - 16 - 16, b.width(), 16);
}

QRectF DockTileView::progressBarFrameForFraction(double fraction) const
{
    QRectF frame = progressBarOuterFrame().adjusted(1, 1, -1, -1);
    // The bar is inset by 1 on each side and its width rounded to a half unit. Example: inner
    // width 126 and fraction 0.3 give 75.6, rounded to 76, then halved to 38.
    frame.setWidth(std::round(2 * fraction * frame.width()) / 2);
    return frame;
}

void DockTileView::setCount(int count)
{
    m_count = count;
    redisplay();
}

void DockTileView::setProgress(double fraction)
{
    QMetaObject::invokeMethod(
        this, [this, fraction] { throttledUpdate(fraction); }, Qt::QueuedConnection);
}

void DockTileView::hideProgress()
{
    m_progress = -1;
    redisplay();
}

void DockTileView::throttledUpdate(double fraction)
{
    // The fraction is stored even when the redraw is skipped, so a later redisplay, such as one
    // from setCount, shows the latest value.
    m_progress = std::clamp(fraction, 0.0, 1.0);
    const double now = m_clock();
    if (now - m_lastupdate < 0.05)
        return;
    const double width = progressBarFrameForFraction(m_progress).width();
    // The timestamp is not updated on a skip, so the next width change draws at once.
    if (width == m_lastwidth)
        return;
    redisplay();
    m_lastupdate = now;
    m_lastwidth = width;
}

void DockTileView::drawRect(QPainter &painter) const
{
    // Source mode copies the icon's alpha as well, replacing rather than blending over the cleared
    // image.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (!m_icon.isNull())
        painter.drawImage(bounds(), m_icon, QRectF(m_icon.rect()));
    else
        painter.fillRect(bounds(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (m_progress < 0)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QPainterPath track;
    track.addRoundedRect(progressBarOuterFrame(), 7, 7);
    painter.fillPath(track, QColor::fromRgbF(1, 1, 1, 0.66));

    const QRectF bar = progressBarFrameForFraction(m_progress);
    // At zero width only the empty track is drawn.
    if (bar.width() == 0)
        return;
    QLinearGradient gradient(bar.topLeft(), bar.bottomLeft());
    gradient.setColorAt(0, QColor::fromRgbF(0.25, 0.57, 0.85));
    gradient.setColorAt(0.49, QColor::fromRgbF(0.20, 0.47, 0.74));
    gradient.setColorAt(0.51, QColor::fromRgbF(0.17, 0.42, 0.68));
    gradient.setColorAt(1, QColor::fromRgbF(0.17, 0.39, 0.64));
    QPainterPath filled;
    filled.addRoundedRect(bar, 7, 7);
    painter.fillPath(filled, gradient);
}

void DockTileView::redisplay()
{
    ++m_redisplays;
    QImage image(m_size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        drawRect(painter);
    }
    m_image = image;
    // The window icon is set only when a QApplication, not merely a QCoreApplication, exists.
    if (m_updatesWindowIcon && qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(image)));
    if (m_launcher)
        m_launcher->update(m_count, m_count != 0, std::max(0.0, m_progress), m_progress >= 0);
}
