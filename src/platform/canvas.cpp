#include "canvas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

// Far outside any canvas, yet safe to convert to int.
constexpr double PixelLimit = 1.0e7;

int pixelIndex(double v)
{
    if (!(v > -PixelLimit)) // also NaN
        return int(-PixelLimit);
    return int(std::floor(std::min(v, PixelLimit)));
}

QPoint snap(QPointF p)
{
    return QPoint(pixelIndex(p.x()), pixelIndex(p.y()));
}

QFont defaultFont()
{
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(8.25);
    return f;
}

} // namespace

Canvas::Canvas(QSize size, qreal devicePixelRatio) : font(defaultFont())
{
    resize(size, devicePixelRatio);
}

Canvas::Canvas(QPaintDevice &device, QSize size)
    : font(defaultFont()), logicalSize(size.expandedTo(QSize(0, 0))), target(&device)
{
}

Canvas::~Canvas() = default;

void Canvas::resize(QSize size, qreal devicePixelRatio)
{
    Q_ASSERT(!target);
    endPainting();
    logicalSize = size.expandedTo(QSize(0, 0));
    const QSize device = (QSizeF(logicalSize) * devicePixelRatio).toSize();
    picture = QImage(device.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    picture.setDevicePixelRatio(devicePixelRatio);
    picture.fill(BackColor);
}

void Canvas::Cls()
{
    if (target) {
        painter().fillRect(QRect(QPoint(0, 0), logicalSize), QColor(BackColor));
        return;
    }
    endPainting();
    picture.fill(BackColor);
}

float Canvas::ScaleWidth() const
{
    return ScaleMode == PixelScaleMode ? float(logicalSize.width()) : float(scaleWidth);
}

float Canvas::ScaleHeight() const
{
    return ScaleMode == PixelScaleMode ? float(logicalSize.height()) : float(scaleHeight);
}

void Canvas::Scale(double x1, double y1, double x2, double y2)
{
    ScaleMode = UserScaleMode;
    scaleLeft = x1;
    scaleTop = y1;
    scaleWidth = x2 - x1;
    scaleHeight = y2 - y1;
}

QPointF Canvas::toPixel(float x, float y) const
{
    if (ScaleMode == PixelScaleMode)
        return QPointF(x, y);
    return QPointF((x - scaleLeft) / scaleWidth * logicalSize.width(),
                   (y - scaleTop) / scaleHeight * logicalSize.height());
}

QPointF Canvas::fromPixel(QPointF pixel) const
{
    if (ScaleMode == PixelScaleMode)
        return pixel;
    return QPointF(scaleLeft + pixel.x() / logicalSize.width() * scaleWidth,
                   scaleTop + pixel.y() / logicalSize.height() * scaleHeight);
}

void Canvas::PSet(float x, float y)
{
    const QPoint p = snap(toPixel(x, y));
    const int w = std::max(DrawWidth, 1);
    painter().fillRect(QRect(p.x() - (w - 1) / 2, p.y() - (w - 1) / 2, w, w), QColor(ForeColor));
    CurrentX = x;
    CurrentY = y;
}

void Canvas::Line(float x, float y, QRgb color)
{
    Line(CurrentX, CurrentY, x, y, color);
}

void Canvas::Line(float x1, float y1, float x2, float y2, QRgb color)
{
    QPainter &p = painter();
    p.setPen(pen(color));
    const QPoint a = snap(toPixel(x1, y1));
    const QPoint b = snap(toPixel(x2, y2));
    if (target) {
        // On the image an aliased stroke through a pixel's corner covers that pixel; a
        // vector stroke covers the same pixel when it runs through the pixel's middle.
        const QPointF middle(0.5, 0.5);
        if (a == b)
            p.drawPoint(QPointF(a) + middle);
        else
            p.drawLine(QPointF(a) + middle, QPointF(b) + middle);
    } else if (a == b) {
        p.drawPoint(a);
    } else {
        p.drawLine(a, b);
    }
    CurrentX = x2;
    CurrentY = y2;
}

void Canvas::Print(const QString &text)
{
    QPainter &p = painter();
    p.setPen(pen(ForeColor));
    p.setFont(font);
    const QPoint topLeft = snap(toPixel(CurrentX, CurrentY));
    p.drawText(QPointF(topLeft) + QPointF(0, QFontMetricsF(font, &device()).ascent()), text);
}

QSizeF Canvas::textSize(const QString &text) const
{
    const QFontMetricsF metrics(font, &device());
    return QSizeF(metrics.horizontalAdvance(text), metrics.height());
}

const QImage &Canvas::image()
{
    endPainting();
    return picture;
}

QPaintDevice &Canvas::device()
{
    return target ? *target : static_cast<QPaintDevice &>(picture);
}

const QPaintDevice &Canvas::device() const
{
    return target ? *target : static_cast<const QPaintDevice &>(picture);
}

QPainter &Canvas::painter()
{
    if (!activePainter)
        activePainter = std::make_unique<QPainter>(&device());
    return *activePainter;
}

void Canvas::endPainting()
{
    activePainter.reset();
}

QPen Canvas::pen(QRgb color) const
{
    QPen p{QColor(color)};
    p.setWidth(std::max(DrawWidth, 1));
    p.setCapStyle(Qt::SquareCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}
