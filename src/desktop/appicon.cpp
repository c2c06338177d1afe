/*
 * Paints the program's icon into a transparent square image of any asked size, from a drawing laid
 * out in 64 units; the icon engine hands Qt that image for both painting and pixmaps, so each size
 * is drawn only when asked for.
 */
#include "appicon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace {

// The sizes a window system or a launcher usually asks for.
const QList<QSize> StandardSizes{{16, 16}, {24, 24}, {32, 32}, {48, 48},
                                 {64, 64}, {128, 128}, {256, 256}};

class AppIconEngine : public QIconEngine
{
public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        // A rectangle that is not square gets the square of its shorter side at its top-left
        // corner.
        const int side = std::min(rect.width(), rect.height());
        painter->drawImage(QRect(rect.topLeft(), QSize(side, side)), appIconImage(side));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        return QPixmap::fromImage(appIconImage(std::min(size.width(), size.height())));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return StandardSizes; }

    QIconEngine *clone() const override { return new AppIconEngine; }
};

} // namespace

QImage appIconImage(int size)
{
    // Clamped so a zero or negative size still gives a one-pixel image.
    size = std::max(size, 1);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);

    p.setPen(QPen(QColor(90, 90, 90), 2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(3, 3, 58, 58), 8, 8);

    // The same kind of curve the program draws: 10 + 0.005 x - 6.5e-7 x^2 over 10 m.
    QPainterPath curve;
    for (int i = 0; i <= 40; ++i) {
        // x runs 0 to 10000 in 40 steps, laid on 10 to 54 units; at i = 0, d = 10 and the point
        // sits at y = 38.
        const double x = 10000.0 * i / 40;
        const double d = 10 + 0.005 * x - 6.5e-7 * x * x;
        const QPointF at(10 + 44.0 * i / 40, 24 + d * 1.4);
        i == 0 ? curve.moveTo(at) : curve.lineTo(at);
    }
    // The curve's slope, 0.005 - 1.3e-6 x, is zero near x = 3846, 0.385 of the span, where d =
    // 19.6: the red line joins the axis to that extreme.
    const double peakX = 10 + 44.0 * 0.385;
    p.setPen(QPen(QColor(255, 0, 0), 2.5));
    p.drawLine(QPointF(peakX, 24), QPointF(peakX, 24 + 19.6 * 1.4));
    p.setPen(QPen(QColor(0, 0, 255), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 24), QPointF(54, 24));
    return image;
}

QIcon appIcon()
{
    return QIcon(new AppIconEngine);
}
