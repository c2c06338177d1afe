#include "unitshapes.h"

#include "model/deflection.h"
#include "platform/numberformat.h"
#include "shapeterms.h"

#include <algorithm>
#include <cmath>

namespace plot {
namespace {

// Each end value one on an element one long: its four terms are the unit shape functions.
constexpr BeamValues UnitEnds{1, 1, 1, 1, 1};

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

void UnitShapes::draw(Canvas &canvas) const
{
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
        // Stretching ξ to x leaves the heights of a Bezier segment's control points as they are.
        const std::array<double, 4> heights = bezierHeights(unitElements[k]);
        canvas.bezier({{0, heights[0]}, {span / 3, heights[1]}, {2 * span / 3, heights[2]}, {span, heights[3]}},
                      ShapeTerms[k].color, ShapeTerms[k].dash);
    }
    canvas.DrawWidth = AxisWidth;
    canvas.Line(0, 0, span, 0, AxisColor);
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
