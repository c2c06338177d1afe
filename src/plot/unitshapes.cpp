#include "unitshapes.h"

#include "model/deflection.h"
#include "pixelpen.h"
#include "platform/numberformat.h"
#include "shapeterms.h"

#include <algorithm>
#include <cmath>

namespace plot {
namespace {

// Each end value one on an element one long: its four terms are the unit shape functions.
constexpr BeamValues UnitEnds{1, 1, 1, 1, 1};

// The ends are marked by a tick this long above the axis (pixels at a zoom of one), and
// their ξ written just above it.
constexpr double TickGap = 1;

// ξ and the functions' values are written with this many decimals at most.
constexpr int UnitDecimals = 4;

} // namespace

UnitShapes::UnitShapes(const DrawnPlot &drawn) : span(drawn.beam.Span)
{
    abscissas.reserve(drawn.lastSample + 1);
    samples.reserve(drawn.lastSample + 1);
    for (int i = 0; i <= drawn.lastSample; ++i) {
        abscissas.push_back(drawn.abscissa(i));
        samples.push_back(valuesAt(abscissas.back() / span));
        const auto [least, most] = std::minmax_element(samples.back().begin(), samples.back().end());
        low = std::min(low, *least);
        high = std::max(high, *most);
    }
}

std::array<double, 4> UnitShapes::valuesAt(double xi)
{
    return deflectionTerms(UnitEnds, xi);
}

std::array<std::string, 4> UnitShapes::names()
{
    std::array<std::string, 4> names;
    for (std::size_t k = 0; k < ShapeTerms.size(); ++k)
        names[k] = ShapeTerms[k].unitName;
    return names;
}

std::vector<PointF> UnitShapes::draw(Canvas &canvas) const
{
    std::vector<PointF> pixels;
    const std::array<BeamValues, 4> unitElements = termElements(UnitEnds);
    canvas.DrawWidth = 1;
    for (std::size_t k = 0; k < ShapeTerms.size(); ++k) {
        std::vector<PointF> points;
        points.reserve(samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i)
            points.push_back(PointF{abscissas[i], samples[i][k]});
        canvas.ScreenOnly = true;
        canvas.polyline(points, ShapeTerms[k].color, ShapeTerms[k].dash);
        canvas.ScreenOnly = false;
        const std::vector<PointF> &drawnPoints = canvas.operations().back().points;
        pixels.insert(pixels.end(), drawnPoints.begin(), drawnPoints.end());
        // Stretching ξ to x leaves the heights of a Bezier segment's control points as they are.
        const std::array<double, 4> heights = bezierHeights(unitElements[k]);
        canvas.bezier({{0, heights[0]}, {span / 3, heights[1]}, {2 * span / 3, heights[2]}, {span, heights[3]}},
                      ShapeTerms[k].color, ShapeTerms[k].dash);
    }
    canvas.DrawWidth = AxisWidth;
    canvas.Line(0, 0, span, 0, AxisColor);
    markEnd(canvas, 0, "0");
    markEnd(canvas, span, "1");
    return pixels;
}

// A tick up from the axis at x, and the end's ξ centred above it, inside the canvas.
void UnitShapes::markEnd(Canvas &canvas, double x, const char *text) const
{
    const PointF foot = canvas.toPixel(float(x), 0);
    const double tick = TickLength * canvas.Zoom;
    canvas.DrawWidth = 1;
    canvas.Line(float(x), 0, float(x), float(canvas.fromPixel(PointF{foot.x, foot.y - tick}).y), AxisColor);

    const SizeF size = canvas.textSize(text);
    const Size area = canvas.size();
    const double left = std::clamp(std::floor(foot.x - size.width / 2), 0.0, std::max(0.0, area.width - size.width));
    const double top = std::clamp(std::floor(foot.y - tick - TickGap * canvas.Zoom - size.height), 0.0,
                                  std::max(0.0, area.height - size.height));
    penToPixel(canvas, left, top);
    canvas.ForeColor = TextColor;
    canvas.Print(text);
}

std::string unitShapesReadout(const DrawnPlot &plot, double x)
{
    const double xi = x / plot.beam.Span;
    const std::array<double, 4> values = UnitShapes::valuesAt(xi);
    std::string text = "\u03be = " + formatDecimal(xi, UnitDecimals, plot.locale);
    for (std::size_t k = 0; k < values.size(); ++k)
        text += std::string("\n") + ShapeTerms[k].unitName + " = "
                + formatDecimal(values[k], UnitDecimals, plot.locale);
    return text;
}

} // namespace plot
