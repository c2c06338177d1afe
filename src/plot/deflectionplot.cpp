#include "deflectionplot.h"

#include "model/deflection.h"
#include "pinnedcurve.h"
#include "pixelpen.h"
#include "platform/numberformat.h"
#include "scaleview.h"
#include "shapeterms.h"
#include "unitformat.h"
#include "unitshapes.h"
#include "viewrules.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace plot {
namespace {

// Starting values of the search for the extremes, beyond any deflection of interest.
constexpr double YMinStart = 1.0e101;
constexpr double YMaxStart = -1.0e101;

// How far a handle's disc or ring reaches from its middle, in pixels at a zoom of one,
// and a pixel to spare.
constexpr double HandleReach = 6;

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

using Terms = std::array<double, 4>;

// The legend's names of the current curve and the pinned one, with their largest
// deflections: "now, largest 19.62 mm".
inline constexpr char NowName[] = "now";

std::string curveLegendName(const char *name, double largest, const NumberLocale &locale)
{
    return std::string(name) + ", largest " + millimetresText(largest, locale) + " mm";
}

// The four terms as thin curves beneath the design's drawing.
void drawTerms(Canvas &canvas, const DrawnPlot &drawn, const std::vector<Terms> &terms)
{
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
        drawExactCurve(canvas, elements[k], ShapeTerms[k].color, ShapeTerms[k].dash);
    }
}

// The curve sampled for the screen with its extremes marked, then exactly for vector
// drawings. The design's label goes with the marker unless the layout places it.
void drawCurve(Canvas &canvas, DrawnPlot &drawn, const std::vector<double> &samples, bool labelled)
{
    const BeamValues &beam = drawn.beam;
    canvas.ForeColor = CurveColor;
    canvas.DrawWidth = 1;
    canvas.ScreenOnly = true;
    canvas.PSet(0, FunctionEval1(beam, 0));

    // A run of samples at the extreme (a plateau) is marked once, at its first sample.
    bool onExtreme = false;
    drawn.markedSamples.clear();
    for (int i = 0; i <= drawn.lastSample; ++i) {
        const double x = drawn.abscissa(i);
        const double d = samples[std::size_t(i)];
        canvas.Line(x, d, CurveColor);
        const bool atExtreme = d == drawn.maxDef;
        if (atExtreme && !onExtreme) {
            std::string label = markExtreme(canvas, drawn.locale, beam.Span, drawn.maxDef, x, d, labelled);
            if (drawn.markedSamples.empty())
                drawn.label = std::move(label);
            drawn.markedSamples.push_back(i);
        }
        onExtreme = atExtreme;
    }
    canvas.ScreenOnly = false;
    drawExactCurve(canvas, beam, CurveColor, Dash::Solid);
}

// Whether a picture is laid out (see scaleview.h): every option but the drag's held view
// brings texts or marks the design's picture does not have, or changes their size.
bool laidOut(const PlotOptions &options)
{
    return options.shapeFunctions || options.unitShapeFunctions || options.scale || options.zoom != 1
           || options.handles || options.pinned;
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

namespace {

// Both entries draw here. Where only the design's picture is drawn, as in the page's
// first module, the options are constants and most of the other pictures' code is left out.
std::variant<DrawnPlot, PlotError> drawWith(Canvas &canvas, const BeamValues &beam, const NumberLocale &locale,
                                            const PlotOptions &options)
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

    showBothSides(YMin, YMax);
    // Every curve on show stays inside the view.
    if (options.shapeFunctions) {
        YMin = std::min(YMin, termMin);
        YMax = std::max(YMax, termMax);
    }
    if (pinned) {
        YMin = std::min(YMin, pinned->lowest());
        YMax = std::max(YMax, pinned->highest());
    }
    // The handles too: a rotation's ring may stand beyond the curves. A view held for a
    // drag grows before a handle's disc or ring would reach its edge.
    if (options.handles && !options.unitShapeFunctions) {
        const double reach = options.heldView ? HandleReach * options.zoom
                                                    * std::abs(options.heldView->bottom - options.heldView->top)
                                                    / std::max(1, canvas.size().height)
                                              : 0;
        for (const Handle &handle : handlesOf(beam)) {
            YMin = std::min(YMin, handle.at.y);
            YMax = std::max(YMax, handle.at.y);
            drawnLow = std::min(drawnLow, handle.at.y - reach);
            drawnHigh = std::max(drawnHigh, handle.at.y + reach);
        }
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
    if (!laidOut(options)) {
        canvas.Cls();
        canvas.Scale(XLeft, top, XRight, bottom);
        drawn.mapping = canvas.mapping();
        drawCurve(canvas, drawn, samples, true);
        canvas.DrawWidth = AxisWidth;
        canvas.Line(0, 0, Span, 0, AxisColor);
        canvas.Zoom = 1;
        return drawn;
    }

    PictureTexts texts;
    // The functions themselves need no more than the length; the checks above keep them
    // to values the other pictures can draw too. Positive upward: the view runs from the
    // largest value at the top to the smallest at the bottom.
    if (options.unitShapeFunctions) {
        const UnitShapes unit(drawn);
        texts.side = PictureTexts::Side::UnitValues;
        texts.unitEnds = true;
        for (std::size_t k = 0; k < ShapeTerms.size(); ++k)
            texts.legend.push_back({ShapeTerms[k].color, ShapeTerms[k].dash, ShapeTerms[k].unitName});
        const VerticalView content{VerticalStretch * std::max(unit.highest(), 1.0),
                                   VerticalStretch * std::min(unit.lowest(), 0.0)};
        drawLaidOut(canvas, elementFrame(drawn, 0), drawn.left(), drawn.right(), content, false, false, texts, [&] {
            drawn.mapping = canvas.mapping();
            unit.draw(canvas);
        });
        canvas.Zoom = 1;
        return drawn;
    }

    texts.label = options.scale ? PictureTexts::Label::Scale : PictureTexts::Label::Design;
    if (options.scale) {
        texts.side = PictureTexts::Side::Deflection;
        texts.beamScale = true;
    }
    if (pinned) {
        texts.pinnedEnd = pinned->lastPoint();
        texts.legend.push_back({CurveColor, Dash::Solid, curveLegendName(NowName, MaxDef, locale)});
        texts.legend.push_back({PinnedColor, Dash::Solid, curveLegendName(PinnedLabel, pinned->largest(), locale)});
    }
    if (options.shapeFunctions)
        for (const ShapeTerm &term : ShapeTerms)
            texts.legend.push_back({term.color, term.dash, termName(term, beam)});
    if (options.scale)
        texts.note = {AssumptionLine, LoadedSpanLine};

    // Text and lines larger, nothing else: the design's view, a saved copy of the
    // design's picture as large as asked for, its label placed clear of the strokes.
    const bool designView = options == PlotOptions{.zoom = options.zoom};
    // The first sample at the extreme, which drawCurve() marks first.
    const int marked = int(std::find(samples.begin(), samples.end(), MaxDef) - samples.begin());
    const LayoutFrame frame = elementFrame(drawn, marked);
    drawn.label = drawLaidOut(canvas, frame, XLeft, XRight, view, options.heldView.has_value(), designView, texts, [&] {
        drawn.mapping = canvas.mapping();
        if (pinned)
            pinned->draw(canvas);
        if (options.shapeFunctions)
            drawTerms(canvas, drawn, terms);
        drawCurve(canvas, drawn, samples, false);
        canvas.DrawWidth = AxisWidth;
        canvas.Line(0, 0, Span, 0, AxisColor);
        if (options.handles)
            drawHandles(canvas, beam);
    });
    canvas.Zoom = 1;
    return drawn;
}

constexpr PlotOptions NoOptions{};

} // namespace

std::variant<DrawnPlot, PlotError> drawDeflection(Canvas &canvas, const BeamValues &beam,
                                                  const NumberLocale &locale, const PlotOptions &options)
{
    return drawWith(canvas, beam, locale, options);
}

std::variant<DrawnPlot, PlotError> drawDesignDeflection(Canvas &canvas, const BeamValues &beam,
                                                        const NumberLocale &locale)
{
    return drawWith(canvas, beam, locale, NoOptions);
}

} // namespace plot
