#include "canvaspainter.h"

#include "ui/windowdesign.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <span>

namespace {

// A point is 1/72 inch; the canvas is laid out at 96 pixels to the inch.
constexpr double PixelsPerPoint = 96.0 / 72.0;

QPoint snapped(PointF p)
{
    return QPoint(int(snappedPixel(p.x)), int(snappedPixel(p.y)));
}

QPointF unsnapped(PointF p)
{
    return QPointF(clampedPixel(p.x), clampedPixel(p.y));
}

QPen pen(const DrawOp &op)
{
    QPen p{QColor(op.color)};
    p.setWidthF(strokeWidth(op));
    p.setCapStyle(Qt::SquareCap);
    p.setJoinStyle(Qt::MiterJoin);
    if (op.dash != Dash::Solid) {
        const std::vector<double> &pattern = dashPattern(op.dash);
        p.setDashPattern(QList<qreal>(pattern.begin(), pattern.end()));
        p.setCapStyle(Qt::FlatCap);
    }
    return p;
}

// The canvas's font at an operation's zoom.
QFont zoomedFont(const QFont &font, double zoom)
{
    QFont zoomed = font;
    if (zoom != 1)
        zoomed.setPointSizeF(font.pointSizeF() * zoom);
    return zoomed;
}

// A square dot of the stroke's width on the pixel a point snapped to, as a pen that does
// not move draws it.
QRectF snappedDot(QPoint p, double width)
{
    const double before = std::floor((width - 1) / 2);
    return QRectF(p.x() - before, p.y() - before, width, width);
}

// Text for the screen image is measured on an image: any image has the same logical
// resolution, whatever its pixel ratio.
const QImage &measuringImage()
{
    static const QImage image(1, 1, QImage::Format_RGB32);
    return image;
}

// Where an operation's points land: in logical pixels (the screen, as ever), at their true
// positions resolved by the device's pixels (the screen's sampled curves at a ratio above
// 1, see screenPoint()), or at their true positions in a vector drawing.
struct Placement
{
    Snap snap;
    double ratio;
    bool fine;

    Placement(Snap snap, double ratio, const DrawOp &op)
        : snap(snap), ratio(ratio), fine(snap == Snap::ToPixels && drawnAtDeviceResolution(op, ratio))
    {
    }

    QPointF devicePoint(const DrawOp &op, PointF p) const
    {
        const PointF at = screenPoint(op, p, ratio);
        return QPointF(at.x, at.y);
    }
};

void drawDot(QPainter &painter, const DrawOp &op, const Placement &place)
{
    const double w = strokeWidth(op);
    if (place.fine) {
        const QPointF p = place.devicePoint(op, op.from);
        painter.fillRect(QRectF(p.x() - w / 2, p.y() - w / 2, w, w), QColor(op.color));
    } else if (place.snap == Snap::ToPixels) {
        painter.fillRect(snappedDot(snapped(op.from), w), QColor(op.color));
    } else {
        const QPointF p = unsnapped(op.from);
        painter.fillRect(QRectF(p.x() - w / 2, p.y() - w / 2, w, w), QColor(op.color));
    }
}

void drawLine(QPainter &painter, const DrawOp &op, const Placement &place)
{
    painter.setPen(pen(op));
    if (place.fine) {
        const QPointF a = place.devicePoint(op, op.from);
        const QPointF b = place.devicePoint(op, op.to);
        if (a == b)
            painter.drawPoint(a);
        else
            painter.drawLine(a, b);
    } else if (place.snap == Snap::ToPixels) {
        const QPoint a = snapped(op.from);
        const QPoint b = snapped(op.to);
        if (a == b)
            painter.drawPoint(a);
        else
            painter.drawLine(a, b);
    } else {
        painter.drawLine(unsnapped(op.from), unsnapped(op.to));
    }
}

void drawPolyline(QPainter &painter, const DrawOp &op, const Placement &place)
{
    painter.setPen(pen(op));
    if (place.snap == Snap::ToPixels && !place.fine) {
        QPolygon polygon;
        for (const PointF &p : op.points)
            polygon << snapped(p);
        painter.drawPolyline(polygon);
        return;
    }
    QPolygonF polygon;
    for (const PointF &p : op.points)
        polygon << (place.fine ? place.devicePoint(op, p) : unsnapped(p));
    painter.drawPolyline(polygon);
}

void drawBezier(QPainter &painter, const DrawOp &op, const Placement &place)
{
    // Vector drawings only: the screen has the samples it stands for.
    if (place.snap == Snap::ToPixels || op.points.empty())
        return;
    QPainterPath path(unsnapped(op.points.front()));
    for (std::size_t n = 1; n + 2 < op.points.size(); n += 3)
        path.cubicTo(unsnapped(op.points[n]), unsnapped(op.points[n + 1]), unsnapped(op.points[n + 2]));
    painter.strokePath(path, pen(op));
}

void drawText(QPainter &painter, const DrawOp &op, const Placement &place, const QFont &font, double ascent)
{
    painter.setPen(pen(op));
    const QFont zoomed = zoomedFont(font, op.zoom);
    painter.setFont(zoomed);
    const double baseline = op.zoom == 1 ? ascent : QFontMetricsF(zoomed, painter.device()).ascent();
    const QPointF topLeft = place.snap == Snap::ToPixels ? QPointF(snapped(op.from)) : unsnapped(op.from);
    painter.drawText(topLeft + QPointF(0, baseline), QString::fromStdString(op.text));
}

void paintOperations(QPainter &painter, std::span<const DrawOp> ops, QSize size, Snap snap, const QFont &font,
                     double ratio = 1)
{
    const double ascent = QFontMetricsF(font, painter.device()).ascent();
    for (const DrawOp &op : ops) {
        if (snap == Snap::ToPixels ? !paintedOnScreen(op) : !paintedInVectors(op))
            continue;
        const Placement place(snap, ratio, op);
        switch (op.kind) {
        case DrawOp::Fill:
            painter.fillRect(QRect(QPoint(0, 0), size), QColor(op.color));
            break;
        case DrawOp::Dot:
            drawDot(painter, op, place);
            break;
        case DrawOp::Line:
            drawLine(painter, op, place);
            break;
        case DrawOp::Polyline:
            drawPolyline(painter, op, place);
            break;
        case DrawOp::Bezier:
            drawBezier(painter, op, place);
            break;
        case DrawOp::Text:
            drawText(painter, op, place, font, ascent);
            break;
        }
    }
}

} // namespace

QFont canvasFont()
{
    QFont f;
    QStringList families;
    for (const char *family : design::CanvasFontFamilies)
        families << QString::fromLatin1(family);
    f.setFamilies(families);
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(design::CanvasFontPixels * 72 / 96);
    return f;
}

QtTextMetrics::QtTextMetrics(const QFont &font)
    : metrics(font, const_cast<QImage *>(&measuringImage()))
{
}

double QtTextMetrics::width(std::string_view text) const
{
    return metrics.horizontalAdvance(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

double QtTextMetrics::height() const
{
    return metrics.height();
}

double QtTextMetrics::ascent() const
{
    return metrics.ascent();
}


void paintCanvas(QPainter &painter, const Canvas &canvas, Snap snap, const QFont &font)
{
    paintOperations(painter, canvas.operations(), QSize(canvas.size().width, canvas.size().height), snap, font);
}

QImage canvasImage(const Canvas &canvas, qreal devicePixelRatio)
{
    const QSizeF logical(canvas.size().width, canvas.size().height);
    QImage image((logical * devicePixelRatio).toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    // A clear fills the image itself, to the last device pixel whatever the ratio.
    std::span<const DrawOp> ops = canvas.operations();
    image.fill(!ops.empty() && ops.front().kind == DrawOp::Fill ? ops.front().color : Canvas::BackColor);
    if (!ops.empty() && ops.front().kind == DrawOp::Fill)
        ops = ops.subspan(1);
    QPainter painter(&image);
    paintOperations(painter, ops, logical.toSize(), Snap::ToPixels, canvasFont(), devicePixelRatio);
    return image;
}

SvgFont svgFont(const QFont &font)
{
    SvgFont svg;
    svg.families = font.families().join(QStringLiteral(", ")).toStdString() + ", sans-serif";
    svg.pixelSize = font.pointSizeF() * PixelsPerPoint;
    svg.ascent = QtTextMetrics(font).ascent();
    return svg;
}
