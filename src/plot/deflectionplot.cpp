#include "deflectionplot.h"

#include "model/deflection.h"
#include "pinnedcurve.h"
#include "pixelpen.h"
#include "platform/numberformat.h"
#include "scaleview.h"
#include "shapeterms.h"
#include "unitshapes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace plot {
namespace {

// Starting values of the search for the extremes, beyond any deflection of interest.
constexpr double YMinStart = 1.0e101;
constexpr double YMaxStart = -1.0e101;

// The view runs from -0.1 Span to 1.1 Span and from 1.1 YMin to 1.1 YMax.
constexpr double HorizontalMargin = 0.1;
constexpr double VerticalStretch = 1.1;
// With no deflection of one sign, the view still shows a tenth of the other side.
constexpr double OppositeSideShare = 0.1;
// Half the height of the view when every sample is zero.
constexpr double FlatHalfHeight = 1.0;
// The label starts this fraction of the span beyond the red line.
constexpr double LabelOffset = 1.0 / 20;

// Canvas coordinates are single-precision: keep every coordinate well inside the float
// range and every extent well above the smallest normal float.
constexpr double LargestCoordinate = 1.0e30;
constexpr double SmallestExtent = 1.0e-30;

// The field that most likely made a redraw fail: the length when its own powers are
// out of range, otherwise the end value that contributes most to the deflection.
BeamField dominantField(const BeamValues &beam)
{
    const double span = std::abs(beam.Span);
    const bool spanUsable = span >= SmallestExtent && span * (1 + HorizontalMargin) <= LargestCoordinate
                            && std::isfinite(2 / std::pow(span, 3));
    if (!spanUsable)
        return BeamField::Span;

    const std::array<std::pair<double, BeamField>, 4> contributions{{
        {std::abs(beam.Def_i), BeamField::Def_i},
        {std::abs(beam.Rot_i) * span, BeamField::Rot_i},
        {std::abs(beam.Def_j), BeamField::Def_j},
        {std::abs(beam.Rot_j) * span, BeamField::Rot_j},
    }};
    return std::max_element(contributions.begin(), contributions.end(),
                            [](const auto &a, const auto &b) { return a.first < b.first; })
        ->second;
}

// Moves the label's top-left corner (the canvas pen) so that the whole text lies inside
// the canvas: first to the other side of the red line at the same distance, then, if
// that does not fit either, just inside the edge. A label that fits is not moved.
void keepLabelInside(Canvas &canvas, const std::string &label, float lineX)
{
    const SizeF textSize = canvas.textSize(label);
    const int textWidth = int(std::ceil(textSize.width));
    const int textHeight = int(std::ceil(textSize.height));
    const int width = canvas.size().width;
    const int height = canvas.size().height;

    const PointF at = canvas.toPixel(canvas.CurrentX, canvas.CurrentY);
    const double line = canvas.toPixel(lineX, 0).x;
    auto fits = [&](double left) { return left >= 0 && std::floor(left) + textWidth <= width; };

    double left = at.x;
    if (!fits(left)) {
        const double offset = at.x - line;
        left = offset >= 0 ? line - offset - textWidth : line - offset;
        if (!fits(left))
            left = std::clamp(std::floor(left), 0.0, double(std::max(0, width - textWidth)));
    }
    double top = at.y;
    if (top < 0 || std::floor(top) + textHeight > height)
        top = std::clamp(std::floor(top), 0.0, double(std::max(0, height - textHeight)));

    if (left != at.x || top != at.y)
        penToPixel(canvas, left, top);
}

// The curve of a cubic element for vector drawings: one Bezier segment, exactly the
// cubic, drawn in place of its samples there.
void drawExactCurve(Canvas &canvas, const BeamValues &element, Rgb color, Dash dash)
{
    const std::array<double, 4> heights = bezierHeights(element);
    const double span = element.Span;
    canvas.bezier({{0, heights[0]}, {span / 3, heights[1]}, {2 * span / 3, heights[2]}, {span, heights[3]}},
                  color, dash);
}

std::string markExtreme(Canvas &canvas, const NumberLocale &locale, double span, double maxDef, double x,
                        double d, bool labelled)
{
    // The marker and its label are drawn amid the curve's samples but belong to every
    // picture.
    canvas.ScreenOnly = false;
    canvas.Line(x, 0, x, d, MarkerColor);
    if (!labelled) {
        canvas.ScreenOnly = true;
        return {};
    }
    canvas.CurrentX = x + span * LabelOffset;
    canvas.CurrentY = d / 2;
    canvas.ForeColor = TextColor;
    std::string label = labelText(maxDef, x, locale);
    keepLabelInside(canvas, label, x);
    canvas.Print(label);
    canvas.CurrentX = x;
    canvas.CurrentY = d;
    canvas.ScreenOnly = true;
    return label;
}

// The legend of the four terms, or of the unit shape functions: a stroke of each beside
// its name, in the corner of the canvas where it hides the fewest points of the curves,
// or with `middleToo` at the middle of the bottom edge, where the unit shape functions
// leave room.
constexpr double LegendMargin = 4;
constexpr double LegendSwatch = 20;
constexpr double LegendGap = 4;

using Terms = std::array<double, 4>;

PixelBox drawLegend(Canvas &canvas, const std::vector<PointF> &curvePixels, const std::array<std::string, 4> &names,
                    double leftInset, const std::vector<PixelBox> &avoid = {}, bool middleToo = false)
{
    const double zoom = canvas.Zoom;
    const double margin = LegendMargin * zoom;
    const double swatch = LegendSwatch * zoom;
    const double gap = LegendGap * zoom;
    const double rowHeight = std::ceil(canvas.textSize("M").height);
    double textWidth = 0;
    for (const std::string &name : names)
        textWidth = std::max(textWidth, std::ceil(canvas.textSize(name).width));
    const double width = swatch + gap + textWidth + 2 * margin;
    const double height = ShapeTerms.size() * rowHeight + 2 * margin;
    const double canvasWidth = canvas.size().width;
    const double canvasHeight = canvas.size().height;

    // On a canvas too small for it the legend starts at the top left and runs over.
    const double right = std::max(leftInset, canvasWidth - width);
    const double bottom = std::max(0.0, canvasHeight - height);
    std::vector<PointF> corners{{right, 0}, {leftInset, 0}, {right, bottom}, {leftInset, bottom}};
    if (middleToo)
        corners.push_back({std::floor((leftInset + right) / 2), bottom});
    PointF best = corners.front();
    long fewest = -1;
    for (const PointF &corner : corners) {
        long hidden = std::count_if(curvePixels.begin(), curvePixels.end(), [&](const PointF &p) {
            return p.x >= corner.x && p.x <= corner.x + width && p.y >= corner.y && p.y <= corner.y + height;
        });
        // A text already drawn there (the pinned curve's label) counts as every point.
        const PixelBox box{corner.x, corner.y, width, height};
        if (std::any_of(avoid.begin(), avoid.end(), [&](const PixelBox &b) { return b.overlaps(box); }))
            hidden += long(curvePixels.size()) + 1;
        if (fewest < 0 || hidden < fewest) {
            fewest = hidden;
            best = corner;
        }
    }

    auto user = [&](double x, double y) { return canvas.fromPixel(PointF{x, y}); };
    canvas.DrawWidth = 1;
    canvas.ForeColor = TextColor;
    double rowTop = best.y + margin;
    for (std::size_t k = 0; k < ShapeTerms.size(); ++k) {
        const double middle = std::floor(rowTop + rowHeight / 2) + 0.5;
        const double left = best.x + margin;
        canvas.polyline({user(left, middle), user(left + swatch, middle)}, ShapeTerms[k].color,
                        ShapeTerms[k].dash);
        penToPixel(canvas, left + swatch + gap, rowTop);
        canvas.Print(names[k]);
        rowTop += rowHeight;
    }
    return PixelBox{best.x, best.y, width, height};
}

// The four terms as thin curves beneath the design's drawing, and their legend. The
// terms' pixels go to `curves` and the legend's place to `taken`, where asked for.
void drawTerms(Canvas &canvas, const DrawnPlot &drawn, const std::vector<Terms> &terms, CurveMap *curves,
               std::vector<PixelBox> &taken)
{
    std::vector<PointF> pixels;
    const std::array<BeamValues, 4> elements = termElements(drawn.beam);
    for (std::size_t k = 0; k < ShapeTerms.size(); ++k) {
        std::vector<PointF> points;
        points.reserve(terms.size());
        for (int i = 0; i <= drawn.lastSample; ++i)
            points.push_back(PointF{drawn.abscissa(i), terms[i][k]});
        canvas.DrawWidth = 1;
        canvas.ScreenOnly = true;
        canvas.polyline(points, ShapeTerms[k].color, ShapeTerms[k].dash);
        canvas.ScreenOnly = false;
        // Where the canvas put them, for placing the legend.
        const std::vector<PointF> &drawnPoints = canvas.operations().back().points;
        if (curves)
            curves->addPath(drawnPoints);
        pixels.insert(pixels.end(), drawnPoints.begin(), drawnPoints.end());
        drawExactCurve(canvas, elements[k], ShapeTerms[k].color, ShapeTerms[k].dash);
    }
    // The curve itself, for placing the legend: its terms' sum is near enough.
    for (int i = 0; i <= drawn.lastSample; ++i) {
        const Terms &t = terms[i];
        pixels.push_back(canvas.toPixel(float(drawn.abscissa(i)), float(((t[0] + t[1]) + t[2]) + t[3])));
    }
    std::array<std::string, 4> names;
    for (std::size_t k = 0; k < ShapeTerms.size(); ++k)
        names[k] = termName(ShapeTerms[k], drawn.beam);
    taken.push_back(drawLegend(canvas, pixels, names, curves ? deflectionScaleWidth(canvas, drawn.locale) : 0, taken));
}

// The pinned curve's label, drawn from operation `first` on, for the legend and the scale
// view's texts to keep clear of, and its strokes for the scale view's.
void keepClearOfPinned(const Canvas &canvas, std::size_t first, CurveMap *curves, std::vector<PixelBox> &taken)
{
    const std::vector<DrawOp> &ops = canvas.operations();
    for (std::size_t k = first; k < ops.size(); ++k) {
        const DrawOp &op = ops[k];
        if (curves && op.kind == DrawOp::Polyline && paintedOnScreen(op))
            curves->addPath(op.points);
        if (op.kind == DrawOp::Text) {
            const SizeF size = canvas.textSize(op.text);
            taken.push_back(PixelBox{std::floor(op.from.x), std::floor(op.from.y), std::ceil(size.width),
                                     std::ceil(size.height)});
        }
    }
}

} // namespace

std::string labelText(double maxDef, double x, const NumberLocale &locale)
{
    return LabelPrefix + Format(maxDef, LabelPattern, locale) + " @ " + Format(x, LabelPattern, locale);
}

double DrawnPlot::left() const
{
    return -HorizontalMargin * beam.Span;
}

double DrawnPlot::right() const
{
    return (1 + HorizontalMargin) * beam.Span;
}

std::variant<DrawnPlot, PlotError> drawDeflection(Canvas &canvas, const BeamValues &beam,
                                                  const NumberLocale &locale, const PlotOptions &options)
{
    const double Span = beam.Span;

    canvas.ScaleMode = Canvas::PixelScaleMode;
    const double Intervals = canvas.ScaleWidth() - 1;
    if (!(Intervals >= 1))
        return PlotError{PlotError::CanvasTooSmall, std::nullopt};
    const int N = int(std::nearbyint(Intervals));
    DrawnPlot drawn{beam, canvas.size(), Intervals, N, 0, {}, {}, locale, options, {}};

    // The length is checked first: out of range, its own powers overflow or vanish in
    // the deflection function, which would blame the deflection instead.
    const double XLeft = drawn.left();
    const double XRight = drawn.right();
    if (std::abs(XRight) > LargestCoordinate)
        return PlotError{PlotError::TooLarge, BeamField::Span};
    if (std::abs(Span) < SmallestExtent)
        return PlotError{PlotError::TooSmall, BeamField::Span};

    double YMin = YMinStart;
    double YMax = YMaxStart;
    // Kept for drawing: a drag draws many times a second.
    std::vector<double> samples(std::size_t(N) + 1);
    for (int i = 0; i <= N; ++i) {
        const double d = FunctionEval1(beam, drawn.abscissa(i));
        samples[std::size_t(i)] = d;
        if (!std::isfinite(d))
            return PlotError{PlotError::Overflow, dominantField(beam)};
        YMax = std::max(YMax, d);
        YMin = std::min(YMin, d);
    }
    // The extreme comes from the samples themselves, before the view is adjusted below.
    // Of two extremes of equal size, the negative one is marked.
    const double MaxDef = YMax > -YMin ? YMax : YMin;
    drawn.maxDef = MaxDef;

    std::vector<Terms> terms;
    double termMin = YMinStart;
    double termMax = YMaxStart;
    if (options.shapeFunctions) {
        terms.reserve(N + 1);
        for (int i = 0; i <= N; ++i) {
            terms.push_back(deflectionTerms(beam, drawn.abscissa(i)));
            for (const double t : terms.back()) {
                if (!std::isfinite(t))
                    return PlotError{PlotError::Overflow, dominantField(beam)};
                termMin = std::min(termMin, t);
                termMax = std::max(termMax, t);
            }
        }
    }

    std::optional<PinnedCurve> pinned;
    if (options.pinned && !options.unitShapeFunctions)
        pinned.emplace(*options.pinned, drawn);
    // What a held view must keep in sight: the curves drawn.
    double drawnLow = std::min(YMin, termMin);
    double drawnHigh = std::max(YMax, termMax);
    if (pinned) {
        drawnLow = std::min(drawnLow, pinned->lowest());
        drawnHigh = std::max(drawnHigh, pinned->highest());
    }

    if (YMin >= 0)
        YMin = -OppositeSideShare * YMax;
    if (YMax <= 0)
        YMax = -OppositeSideShare * YMin;
    if (YMin == YMax) {
        YMin = -FlatHalfHeight;
        YMax = FlatHalfHeight;
    }
    // Every curve on show stays inside the view.
    if (options.shapeFunctions) {
        YMin = std::min(YMin, termMin);
        YMax = std::max(YMax, termMax);
    }
    if (pinned) {
        YMin = std::min(YMin, pinned->lowest());
        YMax = std::max(YMax, pinned->highest());
    }

    VerticalView view{VerticalStretch * YMin, VerticalStretch * YMax};
    if (options.heldView)
        view = holdView(*options.heldView, view, drawnLow, drawnHigh);
    const double top = view.top;
    const double bottom = view.bottom;
    if (std::max(std::abs(top), std::abs(bottom)) > LargestCoordinate)
        return PlotError{PlotError::TooLarge, dominantField(beam)};
    if (bottom - top < SmallestExtent)
        return PlotError{PlotError::TooSmall, dominantField(beam)};

    canvas.Zoom = options.zoom;
    // The functions themselves need no more than the length; the checks above keep them
    // to values the other pictures can draw too.
    if (options.unitShapeFunctions) {
        const UnitShapes unit(drawn);
        canvas.Cls();
        canvas.Scale(XLeft, VerticalStretch * unit.lowest(), XRight, VerticalStretch * unit.highest());
        drawn.mapping = canvas.mapping();
        drawLegend(canvas, unit.draw(canvas), UnitShapes::names(), 0, {}, true);
        canvas.Zoom = 1;
        return drawn;
    }

    canvas.Cls();
    canvas.Scale(XLeft, top, XRight, bottom);
    drawn.mapping = canvas.mapping();
    // Where the curves run, for the scale view's texts to keep clear of them.
    std::optional<CurveMap> curves;
    if (options.scale)
        curves.emplace(canvas.size().width);
    std::vector<PixelBox> taken;
    if (pinned) {
        const std::size_t before = canvas.operations().size();
        pinned->draw(canvas);
        keepClearOfPinned(canvas, before, curves ? &*curves : nullptr, taken);
    }
    if (options.shapeFunctions)
        drawTerms(canvas, drawn, terms, curves ? &*curves : nullptr, taken);
    canvas.ForeColor = CurveColor;
    canvas.DrawWidth = 1;
    canvas.ScreenOnly = true;
    canvas.PSet(0, FunctionEval1(beam, 0));

    // A run of samples at the extreme (a plateau) is marked once, at its first sample.
    bool onExtreme = false;
    std::vector<PointF> curvePixels;
    for (int i = 0; i <= N; ++i) {
        const double x = drawn.abscissa(i);
        const double d = samples[std::size_t(i)];
        canvas.Line(x, d, CurveColor);
        if (curves)
            curvePixels.push_back(canvas.toPixel(float(x), float(d)));
        const bool atExtreme = d == MaxDef;
        if (atExtreme && !onExtreme) {
            std::string label = markExtreme(canvas, locale, Span, MaxDef, x, d, !options.scale);
            if (drawn.markedSamples.empty())
                drawn.label = std::move(label);
            drawn.markedSamples.push_back(i);
        }
        onExtreme = atExtreme;
    }
    canvas.ScreenOnly = false;
    drawExactCurve(canvas, beam, CurveColor, Dash::Solid);

    canvas.DrawWidth = AxisWidth;
    canvas.Line(0, 0, Span, 0, AxisColor);
    if (options.handles)
        drawHandles(canvas, beam);
    if (curves) {
        curves->addPath(curvePixels);
        drawn.label = drawScaleView(canvas, drawn, *curves, taken);
    }
    canvas.Zoom = 1;
    return drawn;
}

} // namespace plot
