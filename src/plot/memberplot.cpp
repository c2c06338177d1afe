#include "memberplot.h"

#include "deflectionplot.h"
#include "platform/numberformat.h"
#include "readout.h"
#include "scaleview.h"
#include "unitformat.h"
#include "viewrules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plot {
namespace {

constexpr int NodeSize = 5;
constexpr int HingeHoleSize = 3;
constexpr int InflectionSize = 7;

// A loaded element's Bezier segments stay within this share of the view's height of the
// true shape: half the millionth a vector drawing is held to, for the rounding on top.
constexpr double BezierShare = 0.5e-6;
// However heavy the load against the view, an element gets no more segments than this.
constexpr int MostSegments = 4096;
constexpr int MetreDecimals = 3;
// The scale view's label, as the element's: a tiny deflection reads as itself, not 0.
constexpr int ScaleLabelDigits = 4;

struct Curve
{
    std::vector<PointF> points;
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    bool finite = true; // a NaN slips through min and max

    void add(double x, double d)
    {
        points.push_back(PointF{x, d});
        low = std::min(low, d);
        high = std::max(high, d);
        finite = finite && std::isfinite(d);
    }
};

// Whether an element's cubic can be evaluated at all: the powers of a length far below
// a millimetre vanish, and the cubic gives no number.
bool spanUsable(const MemberElement &element)
{
    return std::isfinite(2 / std::pow(element.beam.Span, 3));
}

bool allFinite(const std::vector<PointF> &points)
{
    return std::all_of(points.begin(), points.end(),
                       [](const PointF &p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

// The deflection at each sample's abscissa, walking the elements along with the samples.
std::vector<double> samplesOf(const Member &member, const DrawnMember &drawn)
{
    const std::vector<MemberElement> &elements = member.elements();
    std::vector<double> samples(std::size_t(drawn.lastSample) + 1);
    std::size_t e = 0;
    ElementShape shape = elements.front().shape();
    for (int i = 0; i <= drawn.lastSample; ++i) {
        const double x = drawn.abscissa(i);
        if (e + 1 < elements.size() && x >= elements[e + 1].start) {
            while (e + 1 < elements.size() && x >= elements[e + 1].start)
                ++e;
            shape = elements[e].shape();
        }
        samples[std::size_t(i)] = shape.deflection(x - elements[e].start);
    }
    return samples;
}

Curve sampledCurve(const std::vector<double> &samples, const DrawnMember &drawn)
{
    Curve curve;
    curve.points.reserve(samples.size());
    for (int i = 0; i <= drawn.lastSample; ++i)
        curve.add(drawn.abscissa(i), samples[std::size_t(i)]);
    return curve;
}

// Each interval between two samples drawn as the least and the largest deflection in it:
// at its ends, at the nodes and at the elements' own extremes inside it.
Curve columnCurve(const Member &member, const std::vector<double> &samples, const DrawnMember &drawn)
{
    const std::size_t count = std::size_t(drawn.lastSample);
    struct Column
    {
        double low, lowX, high, highX;
    };
    std::vector<Column> columns(count);
    for (std::size_t c = 0; c < count; ++c) {
        const double a = samples[c], b = samples[c + 1];
        const double xa = drawn.abscissa(int(c)), xb = drawn.abscissa(int(c + 1));
        columns[c] = a <= b ? Column{a, xa, b, xb} : Column{b, xb, a, xa};
    }
    const auto consider = [&](double x, double d) {
        const double at = std::floor((x - drawn.first) / drawn.length * drawn.intervals);
        Column &column = columns[std::size_t(std::clamp(at, 0.0, double(count) - 1))];
        if (d < column.low)
            column = Column{d, x, column.high, column.highX};
        if (d > column.high)
            column = Column{column.low, column.lowX, d, x};
    };
    for (const MemberElement &element : member.elements()) {
        const ElementShape shape = element.shape();
        consider(element.start, shape.deflection(0));
        for (const double u : shape.stationaryPoints())
            consider(element.start + u, shape.deflection(u));
    }
    const MemberElement &last = member.elements().back();
    consider(last.end(), last.shape().deflection(last.beam.Span));

    Curve curve;
    curve.points.reserve(3 * count + 1);
    for (std::size_t c = 0; c < count; ++c) {
        curve.add(drawn.abscissa(int(c)), samples[c]);
        const double middle = (drawn.abscissa(int(c)) + drawn.abscissa(int(c + 1))) / 2;
        const Column &column = columns[c];
        if (column.lowX <= column.highX) {
            curve.add(middle, column.low);
            curve.add(middle, column.high);
        } else {
            curve.add(middle, column.high);
            curve.add(middle, column.low);
        }
    }
    curve.add(drawn.abscissa(int(count)), samples[count]);
    return curve;
}

// Cubic segments of a loaded element, each the cubic with the shape's value and slope at
// its ends: exact for the element's cubic, off the load's quartic by at most
// bubble h⁴ / 16 on a segment h long.
int segmentsOf(const MemberElement &element, double tolerance)
{
    if (!element.loaded())
        return 1;
    const double perLength = std::pow(std::abs(element.bubble()) / (16 * tolerance), 0.25);
    const double wanted = std::ceil(element.beam.Span * perLength);
    return std::isfinite(wanted) ? int(std::clamp(wanted, 1.0, double(MostSegments))) : MostSegments;
}

// One mark per pixel column: where nodes or inflection points crowd, one stands for all
// in its column.
template<typename Draw>
void markOncePerColumn(Canvas &canvas, double x, double y, double &lastColumn, const Draw &draw)
{
    const double column = std::floor(canvas.mapping().pointPixel({x, y}).x);
    if (column == lastColumn)
        return;
    lastColumn = column;
    draw();
}

void drawNodes(Canvas &canvas, const Member &member)
{
    double lastColumn = -std::numeric_limits<double>::infinity();
    for (const MemberNode &node : member.nodes()) {
        markOncePerColumn(canvas, node.x, node.translation, lastColumn, [&] {
            canvas.ForeColor = NodeColor;
            canvas.DrawWidth = NodeSize;
            canvas.dot({node.x, node.translation});
            if (node.hinge) {
                canvas.ForeColor = Canvas::BackColor;
                canvas.DrawWidth = HingeHoleSize;
                canvas.dot({node.x, node.translation});
            }
        });
    }
}

void drawInflections(Canvas &canvas, const Member &member, const std::vector<double> &inflections)
{
    double lastColumn = -std::numeric_limits<double>::infinity();
    canvas.ForeColor = InflectionColor;
    canvas.DrawWidth = InflectionSize;
    for (const double x : inflections) {
        const double d = member.valuesAt(x)->deflection;
        markOncePerColumn(canvas, x, d, lastColumn, [&] { canvas.dot({x, d}); });
    }
}

// The strokes and marks of the member, on a canvas scaled for its view.
void drawMemberStrokes(Canvas &canvas, const Member &member, const DrawnMember &drawn, const Curve &curve,
                       const std::vector<PointF> &exact)
{
    // Points relative to the first node keep a pixel's digits wherever the member lies.
    canvas.setOrigin(PointF{member.first(), 0});
    canvas.DrawWidth = 1;
    canvas.ForeColor = CurveColor;
    canvas.ScreenOnly = true;
    canvas.polyline(curve.points, CurveColor, Dash::Solid);
    canvas.ScreenOnly = false;
    canvas.bezier(exact, CurveColor, Dash::Solid);

    canvas.DrawWidth = AxisWidth;
    canvas.line({member.first(), 0}, {member.last(), 0}, AxisColor);
    const MemberExtreme &largest = drawn.largest;
    canvas.DrawWidth = 1;
    canvas.line({largest.x, 0}, {largest.x, largest.deflection}, MarkerColor);

    // The nodes last, over everything else, and each inflection point larger than a node:
    // at a node both marks show, and a hinge's hollow stays open.
    drawInflections(canvas, member, drawn.inflections);
    drawNodes(canvas, member);
}

// What the layout places the member's texts around: the axis from the first node to the
// last, the nodes numbered from 1 where asked for, the red line at the largest deflection.
// Of nodes within a pixel column of the last one kept, none could be named beside it: a
// million nodes hand the layout no more than the canvas has columns.
LayoutFrame memberFrame(const Member &member, const DrawnMember &drawn, const NumberLocale &locale, bool named)
{
    LayoutFrame frame;
    frame.start = member.first();
    frame.end = member.last();
    const std::vector<MemberNode> &nodes = member.nodes();
    const double column = drawn.length / std::max(1, drawn.canvasSize.width);
    for (std::size_t k = 0; named && k < nodes.size(); ++k)
        if (frame.nodes.empty() || nodes[k].x - frame.nodes.back().at.x >= column)
            frame.nodes.push_back({std::to_string(k + 1), PointF{nodes[k].x, nodes[k].translation}});
    frame.marker = PointF{drawn.largest.x, drawn.largest.deflection};
    frame.labelOffset = drawn.length * LabelOffset;
    frame.designLabel = drawn.label;
    frame.scaleLabel = memberScaleLabelText(drawn.largest, locale);
    frame.locale = locale;
    return frame;
}

} // namespace

std::string memberLabelText(const MemberExtreme &extreme, const NumberLocale &locale)
{
    return LabelPrefix + millimetresText(extreme.deflection, locale) + " mm @ "
           + formatDecimal(extreme.x / MillimetresPerMetre, MetreDecimals, locale) + " m";
}

std::string memberScaleLabelText(const MemberExtreme &extreme, const NumberLocale &locale)
{
    // x as the result line and the design's label write it, so that one place reads one way.
    return LabelPrefix + formatAtLeastSignificant(extreme.deflection, ScaleLabelDigits, locale) + " mm @ "
           + formatDecimal(extreme.x / MillimetresPerMetre, MetreDecimals, locale) + " m";
}

double DrawnMember::left() const
{
    return first - HorizontalMargin * length;
}

double DrawnMember::right() const
{
    return first + (1 + HorizontalMargin) * length;
}

std::vector<PointF> memberBezier(const Member &member, double tolerance)
{
    const std::vector<MemberElement> &elements = member.elements();
    std::vector<int> segments(elements.size());
    std::size_t count = 0;
    for (std::size_t k = 0; k < elements.size(); ++k)
        count += std::size_t(segments[k] = segmentsOf(elements[k], tolerance));
    if (const std::size_t extra = count - elements.size(); extra > MostExtraBezierSegments) {
        const double share = double(MostExtraBezierSegments) / double(extra);
        count = 0;
        for (int &s : segments)
            count += std::size_t(s = 1 + int(std::floor((s - 1) * share)));
    }
    std::vector<PointF> points;
    points.reserve(3 * count + 1);
    points.push_back(PointF{member.first(), elements.front().beam.Def_i});
    for (std::size_t k = 0; k < elements.size(); ++k) {
        const MemberElement &element = elements[k];
        const ElementShape shape = element.shape();
        const double span = element.beam.Span;
        for (int n = 0; n < segments[k]; ++n) {
            const double a = double(n) / segments[k];
            const double b = double(n + 1) / segments[k];
            const std::array<double, 4> heights = shape.bezierHeights(a, b);
            points.push_back(PointF{element.start + span * (2 * a + b) / 3, heights[1]});
            points.push_back(PointF{element.start + span * (a + 2 * b) / 3, heights[2]});
            points.push_back(PointF{n + 1 == segments[k] ? element.end() : element.start + span * b, heights[3]});
        }
    }
    return points;
}

std::variant<DrawnMember, PlotError> drawMember(Canvas &canvas, const Member &member, const NumberLocale &locale,
                                                const MemberOptions &options)
{
    canvas.ScaleMode = Canvas::PixelScaleMode;
    const double intervals = canvas.ScaleWidth() - 1;
    if (!(intervals >= 1))
        return PlotError{PlotError::CanvasTooSmall, std::nullopt};

    DrawnMember drawn;
    drawn.options = options;
    drawn.canvasSize = canvas.size();
    drawn.first = member.first();
    drawn.length = member.length();
    drawn.intervals = intervals;
    drawn.lastSample = int(std::nearbyint(intervals));
    // More elements than columns, or one narrower than a column, may hide a node or an
    // extreme between two samples.
    const double columnWidth = drawn.length / intervals;
    const std::vector<MemberElement> &elements = member.elements();
    drawn.columns = elements.size() > std::size_t(drawn.lastSample)
                    || std::any_of(elements.begin(), elements.end(),
                                   [&](const MemberElement &e) { return e.beam.Span < columnWidth; });
    if (std::max(std::abs(drawn.left()), std::abs(drawn.right())) > LargestCoordinate)
        return PlotError{PlotError::TooLarge, BeamField::Span};
    const auto tooShort = std::find_if_not(elements.begin(), elements.end(), spanUsable);
    if (tooShort != elements.end())
        return PlotError{PlotError::TooSmall, BeamField::Span, std::size_t(tooShort - elements.begin())};
    if (drawn.length < SmallestExtent)
        return PlotError{PlotError::TooSmall, BeamField::Span};

    const std::vector<double> samples = samplesOf(member, drawn);
    const Curve curve = drawn.columns ? columnCurve(member, samples, drawn) : sampledCurve(samples, drawn);
    drawn.largest = member.largestDeflection();
    if (!curve.finite || !std::isfinite(curve.low) || !std::isfinite(curve.high)
        || !std::isfinite(drawn.largest.deflection))
        return PlotError{PlotError::Overflow, std::nullopt};

    double low = curve.low;
    double high = curve.high;
    showBothSides(low, high);
    double top = VerticalStretch * low;
    double bottom = VerticalStretch * high;
    // The exact extreme, which may lie between samples, stays in sight.
    top = std::min(top, drawn.largest.deflection);
    bottom = std::max(bottom, drawn.largest.deflection);
    if (std::max(std::abs(top), std::abs(bottom)) > LargestCoordinate)
        return PlotError{PlotError::TooLarge, std::nullopt};
    if (bottom - top < SmallestExtent)
        return PlotError{PlotError::TooSmall, std::nullopt};
    drawn.inflections = member.inflectionPoints();
    // The exact curve is for files: a canvas that is only shown goes without it, which
    // for a long member is most of the drawing's work.
    std::vector<PointF> exact;
    if (canvas.keepsVectors())
        exact = memberBezier(member, BezierShare * (bottom - top));
    if (!allFinite(exact))
        return PlotError{PlotError::Overflow, std::nullopt};

    drawn.label = memberLabelText(drawn.largest, locale);
    // Laid out with the scale or without, unlike the element's design picture, whose curve
    // fills the height: the view keeps room at its edges for the node marks, and the label,
    // with its units, stands clear of the strokes. Without the scale there are no ticks and
    // no side scale.
    PictureTexts texts;
    texts.label = options.scale ? PictureTexts::Label::Scale : PictureTexts::Label::Design;
    if (options.scale) {
        texts.side = PictureTexts::Side::Deflection;
        texts.beamScale = true;
    }
    // A zoom that is no size draws at the design's.
    canvas.Zoom = options.zoom > 0 && std::isfinite(options.zoom) ? options.zoom : 1;
    const LayoutFrame frame = memberFrame(member, drawn, locale, options.scale);
    drawn.label = drawLaidOut(canvas, frame, drawn.left(), drawn.right(), VerticalView{top, bottom}, false, false,
                              texts, [&] { drawMemberStrokes(canvas, member, drawn, curve, exact); });
    drawn.mapping = canvas.mapping();
    canvas.Zoom = 1;
    return drawn;
}

} // namespace plot

namespace plot {

std::optional<double> memberAbscissaAtColumn(const DrawnMember &drawn, double column)
{
    if (drawn.canvasSize.width <= 0 || drawn.length <= 0)
        return std::nullopt;
    const double pixel = std::floor(column);
    const double start = snappedPixel(drawn.mapping.pointPixel({drawn.first, 0}).x);
    const double end = snappedPixel(drawn.mapping.pointPixel({drawn.first + drawn.length, 0}).x);
    if (pixel < std::min(start, end) || pixel > std::max(start, end))
        return std::nullopt;
    const double x = drawn.mapping.fromPixel(PointF{pixel + 0.5, 0}).x;
    return std::clamp(x, drawn.first, drawn.first + drawn.length);
}

std::string memberReadoutText(const DrawnMember &drawn, const Member &member, double column,
                              const NumberLocale &locale)
{
    const std::optional<double> x = memberAbscissaAtColumn(drawn, column);
    return x ? memberReadoutAt(drawn, member, *x, locale) : std::string();
}

double memberColumnOfAbscissa(const DrawnMember &drawn, double x)
{
    return snappedPixel(drawn.mapping.pointPixel({x, 0}).x);
}

std::string memberReadoutAt(const DrawnMember &drawn, const Member &member, double x, const NumberLocale &locale)
{
    const std::optional<MemberPoint> point = member.valuesAt(x);
    if (!point)
        return {};
    // Each value to the digits the table's allow, in the units the view's every text uses.
    const MemberUncertainty within = *member.uncertaintyAt(x);
    const BeamValues &beam = member.elements()[point->element].beam;
    auto rotation = [&](double radians, double uncertainty) {
        return milliradiansText(beam, roundedToUncertainty(radians, uncertainty), locale) + " mrad";
    };
    std::string text = "x = " + metresText(point->x, locale) + " m\ndeflection = "
                       + millimetresText(roundedToUncertainty(point->deflection, within.deflection), locale) + " mm\n";
    if (point->rotationBefore)
        text += "rotation left of hinge = " + rotation(*point->rotationBefore, within.rotationBefore)
                + "\nrotation right of hinge = " + rotation(point->rotation, within.rotation);
    else
        text += "rotation = " + rotation(point->rotation, within.rotation);
    text += "\ncurvature = " + perKilometreText(beam, roundedToUncertainty(point->curvature, within.curvature), locale)
            + " /km\nelement " + std::to_string(point->element + 1);
    // Near the red line, the largest deflection as the member's shape has it, between
    // samples or not.
    if (std::abs(memberColumnOfAbscissa(drawn, x) - memberColumnOfAbscissa(drawn, drawn.largest.x)) <= MarkerReach) {
        const double largest =
            roundedToUncertainty(drawn.largest.deflection, member.uncertaintyAt(drawn.largest.x)->deflection);
        text += "\nexact " + millimetresText(largest, locale) + " mm @ " + metresText(drawn.largest.x, locale) + " m";
    }
    return text;
}

} // namespace plot
