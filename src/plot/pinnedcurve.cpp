#include "pinnedcurve.h"

#include "model/deflection.h"
#include "unitformat.h"

#include <algorithm>
#include <cmath>

namespace plot {

PinnedCurve::PinnedCurve(const BeamValues &pinned, const DrawnPlot &drawn) : beam(pinned)
{
    // The view's edge on the side the pinned element runs to: the view always holds node i
    // and a margin on either side of it.
    const double reach = pinned.Span > 0 ? std::max(drawn.left(), drawn.right())
                                         : std::min(drawn.left(), drawn.right());
    end = std::abs(pinned.Span) <= std::abs(reach) ? pinned.Span : reach;
    const double step = std::abs(drawn.beam.Span) / drawn.intervals;
    const int intervals = std::max(1, int(std::ceil(std::abs(end) / step)));
    samples.reserve(intervals + 1);
    low = high = FunctionEval1(beam, 0);
    for (int k = 0; k <= intervals; ++k) {
        const double x = end * k / intervals;
        const double d = FunctionEval1(beam, x);
        samples.push_back(PointF{x, d});
        low = std::min(low, d);
        high = std::max(high, d);
    }
}

void PinnedCurve::draw(Canvas &canvas) const
{
    canvas.DrawWidth = 1;
    canvas.ScreenOnly = true;
    canvas.polyline(samples, PinnedColor, Dash::Solid);
    canvas.ScreenOnly = false;
    // Exact over the part drawn: an element from node i to the end with the curve's own
    // values and slopes there is the same cubic.
    const BeamValues shown =
        end == beam.Span ? beam
                         : BeamValues{beam.Def_i, beam.Rot_i, FunctionEval1(beam, end), rotationAt(beam, end), end};
    const std::array<double, 4> heights = bezierHeights(shown);
    canvas.bezier({{0, heights[0]}, {end / 3, heights[1]}, {2 * end / 3, heights[2]}, {end, heights[3]}}, PinnedColor,
                  Dash::Solid);
}

std::optional<double> pinnedDifference(const DrawnPlot &plot, double x)
{
    const std::optional<BeamValues> &pinned = plot.options.pinned;
    if (!pinned || plot.options.unitShapeFunctions)
        return std::nullopt;
    const bool onPinned = (pinned->Span > 0 ? x >= 0 && x <= pinned->Span : x <= 0 && x >= pinned->Span);
    if (!onPinned)
        return std::nullopt;
    return FunctionEval1(plot.beam, x) - FunctionEval1(*pinned, x);
}

std::string pinnedDifferenceLine(const DrawnPlot &plot, double x)
{
    const std::optional<double> difference = pinnedDifference(plot, x);
    if (!difference)
        return {};
    return "\u0394 = now \u2212 pinned = " + millimetresText(*difference, plot.locale) + " mm";
}

} // namespace plot
