#include "canvaspainter.h"

#include "ui/windowdesign.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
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

// Rows of the picture in logical pixels, from `top` down to `bottom`.
struct Rows
{
    double top;
    double bottom;
};

// How far beyond its points a stroke or a dot may paint at ratio 1 (see reach()).
double strokeReach(const DrawOp &op)
{
    return 2 * strokeWidth(op) + 2;
}

// The rows an operation may paint in at ratio 1. A stroke or a dot stays within its
// points' rows widened by twice its width, which covers square caps and miter joins at
// Qt's default limit, and a pixel more for rounding; a line of text within its line and
// its glyphs' ink, widened by an eighth of a line and two pixels.
Rows reach(const DrawOp &op, const QFont &font)
{
    const double pad = strokeReach(op);
    Rows rows{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    auto widen = [&](PointF p) {
        rows.top = std::min(rows.top, clampedPixel(p.y) - pad);
        rows.bottom = std::max(rows.bottom, clampedPixel(p.y) + pad);
    };
    switch (op.kind) {
    case DrawOp::Dot:
        widen(op.from);
        break;
    case DrawOp::Line:
        widen(op.from);
        widen(op.to);
        break;
    case DrawOp::Polyline:
        std::for_each(op.points.begin(), op.points.end(), widen);
        break;
    case DrawOp::Text: {
        // The glyphs' own rows below the line's top, with room for their antialiased edges.
        const QFontMetricsF metrics(zoomedFont(font, op.zoom), const_cast<QImage *>(&measuringImage()));
        const QRectF ink = metrics.tightBoundingRect(QString::fromStdString(op.text));
        const double room = metrics.height() / 8 + 2;
        const double baseline = snappedPixel(op.from.y) + metrics.ascent();
        rows = Rows{std::min(baseline + ink.top(), snappedPixel(op.from.y)) - room,
                    baseline + std::max(ink.bottom(), metrics.descent()) + room};
        break;
    }
    case DrawOp::Fill:
    case DrawOp::Bezier:
        rows = Rows{-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
        break;
    }
    return rows;
}

// How tall a straight piece of a stroke is where Qt may draw it otherwise when it crosses
// an image's edge: a slanted one is drawn from its ends as clipped there; one along an
// axis only differs in the rows at the edge, which the stroke's width covers.
double slantedHeight(const DrawOp &op, PointF a, PointF b)
{
    const PointF from = screenPoint(op, a, 1);
    const PointF to = screenPoint(op, b, 1);
    return from.x == to.x || from.y == to.y ? 0 : std::abs(to.y - from.y);
}

// The points of a polyline as the screen's image paints them.
QPolygonF paintedPoints(const DrawOp &op, const Placement &place)
{
    QPolygonF polygon;
    for (const PointF &p : op.points)
        polygon << (place.fine ? place.devicePoint(op, p) : QPointF(snapped(p)));
    return polygon;
}

// Qt dashes a stroke along its whole length from its start, but skips the dashes of a
// piece wholly outside the image in a way that may lose their places, and starts a
// hairline's dashes afresh where it enters the image: a dashed stroke painted on a band's
// image is not the whole image's. So a band paints it as the outline of its dashes, as Qt
// works it out and fills it for the whole image. That holds where the whole image has
// every dash in place: a stroke wider than a pixel, lying on the canvas, with dashes long
// enough for Qt to draw them (it draws a line for far too many in the picture's extent).
bool dashedAsOutline(const DrawOp &op, Size canvas)
{
    if (op.kind != DrawOp::Polyline || op.dash == Dash::Solid || strokeWidth(op) <= 1 || op.points.size() < 2)
        return false;
    constexpr double MostDashes = 1000;
    const std::vector<double> &pattern = dashPattern(op.dash);
    const double patternLength = std::accumulate(pattern.begin(), pattern.end(), 0.0) * strokeWidth(op);
    if (std::max(canvas.width, canvas.height) > MostDashes * patternLength)
        return false;
    const QRectF inside(0, 0, canvas.width, canvas.height);
    const QPolygonF points = paintedPoints(op, Placement(Snap::ToPixels, 1, op));
    return std::all_of(points.begin(), points.end(), [&](const QPointF &p) {
        return p.x() >= inside.left() && p.x() <= inside.right() && p.y() >= inside.top() && p.y() <= inside.bottom();
    });
}

// What a band needs to know of an operation: the rows it may paint in, and how far beyond
// the band's rows its image must reach for the operation to come out there as on the
// whole picture: a number of rows, or all the operation's rows.
struct BandReach
{
    Rows rows;
    bool painted;
    bool whole;
    double margin;
};

BandReach bandReachOf(const DrawOp &op, const QFont &font, Size canvas)
{
    BandReach band{reach(op, font), paintedOnScreen(op), false, 0};
    if (!band.painted)
        return band;
    double piece = 0;
    switch (op.kind) {
    case DrawOp::Line:
    case DrawOp::Polyline:
        // Dashes run on from where a stroke enters the image, so a dashed stroke is
        // painted whole unless a band paints its outline.
        if (op.dash != Dash::Solid && !dashedAsOutline(op, canvas)) {
            band.whole = true;
            return band;
        }
        if (op.kind == DrawOp::Line)
            piece = slantedHeight(op, op.from, op.to);
        for (std::size_t n = 1; n < op.points.size(); ++n)
            piece = std::max(piece, slantedHeight(op, op.points[n - 1], op.points[n]));
        break;
    case DrawOp::Text:
        // Large text is filled as the glyphs' outlines, whose pieces are slanted too.
        piece = band.rows.bottom - band.rows.top;
        break;
    case DrawOp::Fill:
    case DrawOp::Dot:
    case DrawOp::Bezier:
        break;
    }
    band.margin = piece + 2 * strokeWidth(op) + 4;
    return band;
}

int marginOver(std::span<const BandReach> reaches, int from, int to, int height)
{
    double margin = 0;
    for (const BandReach &band : reaches) {
        if (!band.painted || band.rows.bottom < from || band.rows.top > to)
            continue;
        margin = band.whole ? std::max({margin, from - band.rows.top, band.rows.bottom - to})
                            : std::max(margin, band.margin);
    }
    return int(std::ceil(std::min(margin, double(std::max(height, 1)))));
}

// The outline of a dashed stroke that a band paints as its outline: each dash's outline
// and the rows it spans.
struct DashOutline
{
    struct Piece
    {
        QPainterPath outline;
        double top;
        double bottom;
    };
    std::vector<Piece> dashes;

    explicit DashOutline(const QPainterPath &stroke)
    {
        for (int n = 0; n < stroke.elementCount(); ++n) {
            const QPainterPath::Element e = stroke.elementAt(n);
            if (e.isMoveTo() || dashes.empty())
                dashes.push_back(Piece{QPainterPath(), e.y, e.y});
            Piece &dash = dashes.back();
            auto spans = [&](const QPainterPath::Element &point) {
                dash.top = std::min(dash.top, point.y);
                dash.bottom = std::max(dash.bottom, point.y);
            };
            spans(e);
            if (e.isMoveTo()) {
                dash.outline.moveTo(e);
            } else if (e.isLineTo()) {
                dash.outline.lineTo(e);
            } else if (n + 2 < stroke.elementCount()) {
                // Round joins and caps only; the canvas mitres.
                const QPainterPath::Element second = stroke.elementAt(n + 1);
                const QPainterPath::Element end = stroke.elementAt(n + 2);
                spans(second);
                spans(end);
                dash.outline.cubicTo(e, second, end);
                n += 2;
            }
        }
    }

    // The outlines of the dashes that reach the rows, as one path: a dash that does not
    // adds nothing to them.
    QPainterPath reaching(Rows rows) const
    {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        for (const Piece &dash : dashes) {
            if (dash.bottom >= rows.top - 1 && dash.top <= rows.bottom + 1)
                path.addPath(dash.outline);
        }
        return path;
    }
};

// The outlines a band paints in place of operations, by their place in the list; none for
// the others.
using DashOutlines = std::vector<std::optional<DashOutline>>;

// Painting a band's rows, what reaches them: `reaches` and `outlines` go with `ops`.
struct BandPaint
{
    Rows rows;
    std::span<const BandReach> reaches;
    const DashOutlines *outlines;
};

void paintOperations(QPainter &painter, std::span<const DrawOp> ops, QSize size, Snap snap, const QFont &font,
                     double ratio = 1, std::optional<BandPaint> band = std::nullopt)
{
    const std::optional<Rows> rows = band ? std::optional(band->rows) : std::nullopt;
    const DashOutlines *outlines = band ? band->outlines : nullptr;
    const double ascent = QFontMetricsF(font, painter.device()).ascent();
    for (std::size_t n = 0; n < ops.size(); ++n) {
        const DrawOp &op = ops[n];
        if (snap == Snap::ToPixels ? !paintedOnScreen(op) : !paintedInVectors(op))
            continue;
        if (band) {
            const Rows reached = band->reaches[n].rows;
            if (reached.bottom < rows->top || reached.top > rows->bottom)
                continue;
        }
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
            if (outlines && (*outlines)[n])
                painter.fillPath((*outlines)[n]->reaching(*rows), QColor(op.color));
            else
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

// The operations that follow the clear that begins the drawing list, and its colour.
std::span<const DrawOp> afterClear(const Canvas &canvas, Rgb &clear)
{
    std::span<const DrawOp> ops = canvas.operations();
    const bool cleared = !ops.empty() && ops.front().kind == DrawOp::Fill;
    clear = cleared ? ops.front().color : Canvas::BackColor;
    return cleared ? ops.subspan(1) : ops;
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

void paintCanvasPieces(QPainter &painter, const Canvas &canvas, std::span<const DrawingPiece> pieces, Snap snap,
                       const QFont &font)
{
    const QSize size(canvas.size().width, canvas.size().height);
    const std::vector<DrawOp> &ops = canvas.operations();
    for (const DrawingPiece &piece : pieces) {
        const DrawOp &op = ops[piece.op];
        if (piece.first == 0 && piece.last + 1 >= op.points.size()) {
            paintOperations(painter, std::span(ops).subspan(piece.op, 1), size, snap, font);
            continue;
        }
        const DrawOp part{.kind = op.kind,
                          .color = op.color,
                          .width = op.width,
                          .from = op.from,
                          .to = op.to,
                          .dash = op.dash,
                          .points = std::vector<PointF>(op.points.begin() + std::ptrdiff_t(piece.first),
                                                        op.points.begin() + std::ptrdiff_t(piece.last) + 1),
                          .rendering = op.rendering,
                          .zoom = op.zoom};
        paintOperations(painter, std::span(&part, 1), size, snap, font);
    }
}

QImage canvasImage(const Canvas &canvas, qreal devicePixelRatio)
{
    const QSizeF logical(canvas.size().width, canvas.size().height);
    QImage image((logical * devicePixelRatio).toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    // A clear fills the image itself, to the last device pixel whatever the ratio.
    Rgb clear = 0;
    const std::span<const DrawOp> ops = afterClear(canvas, clear);
    image.fill(clear);
    QPainter painter(&image);
    paintOperations(painter, ops, logical.toSize(), Snap::ToPixels, canvasFont(), devicePixelRatio);
    return image;
}

int bandMargin(const Canvas &canvas, int from, int to)
{
    const QFont font = canvasFont();
    std::vector<BandReach> reaches;
    reaches.reserve(canvas.operations().size());
    for (const DrawOp &op : canvas.operations())
        reaches.push_back(bandReachOf(op, font, canvas.size()));
    return marginOver(reaches, from, to, canvas.size().height);
}

struct CanvasRowPainter::Bands
{
    std::vector<BandReach> reaches; // of every operation, the clear too
    DashOutlines outlines;          // of the operations after the clear
};

CanvasRowPainter::CanvasRowPainter(const Canvas &canvas) : canvas(canvas), bands(std::make_unique<Bands>())
{
    const QFont font = canvasFont();
    bands->reaches.reserve(canvas.operations().size());
    for (const DrawOp &op : canvas.operations())
        bands->reaches.push_back(bandReachOf(op, font, canvas.size()));
    Rgb clear = 0;
    const std::span<const DrawOp> ops = afterClear(canvas, clear);
    DashOutlines &found = bands->outlines;
    for (std::size_t n = 0; n < ops.size(); ++n) {
        const DrawOp &op = ops[n];
        if (!paintedOnScreen(op) || !dashedAsOutline(op, canvas.size()))
            continue;
        QPainterPath stroke;
        stroke.addPolygon(paintedPoints(op, Placement(Snap::ToPixels, 1, op)));
        found.resize(ops.size());
        found[n].emplace(QPainterPathStroker(pen(op)).createStroke(stroke));
    }
}

int CanvasRowPainter::margin(int from, int to) const
{
    return marginOver(bands->reaches, from, to, canvas.size().height);
}

CanvasRowPainter::~CanvasRowPainter() = default;

void CanvasRowPainter::paint(QImage &image, int top, int from, int to) const
{
    Rgb clear = 0;
    const std::span<const DrawOp> ops = afterClear(canvas, clear);
    QPainter painter(&image);
    painter.translate(0, -top);
    const QRect rows(0, from, image.width(), to - from);
    painter.fillRect(rows, QColor::fromRgb(clear));
    // Only what may reach the rows is painted: the curve is thousands of short strokes.
    const std::span<const BandReach> reaches = std::span(bands->reaches).last(ops.size());
    paintOperations(painter, ops, QSize(canvas.size().width, canvas.size().height), Snap::ToPixels, canvasFont(), 1,
                    BandPaint{Rows{double(from), double(to)}, reaches,
                              bands->outlines.empty() ? nullptr : &bands->outlines});
}

void paintCanvasRows(QImage &image, const Canvas &canvas, int top, int from, int to)
{
    CanvasRowPainter(canvas).paint(image, top, from, to);
}

SvgFont svgFont(const QFont &font)
{
    SvgFont svg;
    svg.families = font.families().join(QStringLiteral(", ")).toStdString() + ", sans-serif";
    svg.pixelSize = font.pointSizeF() * PixelsPerPoint;
    svg.ascent = QtTextMetrics(font).ascent();
    return svg;
}
