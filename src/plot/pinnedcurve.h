#pragma once

#include "deflectionplot.h"

#include <optional>
#include <string>
#include <vector>

namespace plot {

constexpr Rgb PinnedColor = rgb(128, 128, 128);
inline constexpr char PinnedLabel[] = "pinned";

// A curve kept to compare the one on show with: drawn beneath it, thin, solid and grey,
// with a small label beside its end. It lies over its own length on the plot's scale, from
// node i as the plot's curve does, as far as the view reaches; a longer element runs off
// the canvas there, and only what is drawn sets the view's height. Sampled as the plot's
// curve is, one sample to a column, and exact for vector drawings.
class PinnedCurve
{
public:
    PinnedCurve(const BeamValues &pinned, const DrawnPlot &drawn);

    // The extremes of the samples, for the view. They are finite: the element was drawn
    // over its whole length before it was pinned.
    double lowest() const { return low; }
    double highest() const { return high; }

    // The end of the part drawn, in user coordinates: the label's place is beside it.
    PointF lastPoint() const { return samples.back(); }
    // The deflection of largest magnitude over the part drawn, the negative of two equal.
    double largest() const { return high > -low ? high : low; }

    // The curve; the picture's layout places its label (see scaleview.h).
    void draw(Canvas &canvas) const;

private:

    BeamValues beam;
    double end; // the abscissa the curve is drawn to: its length, or the view's edge
    std::vector<PointF> samples;
    double low = 0;
    double high = 0;
};

// The pinned deflection's difference from the plot's at x, as the readout adds it, or
// nothing where no curve is pinned or the pinned element does not reach.
std::optional<double> pinnedDifference(const DrawnPlot &plot, double x);

// The readout's line for it ("Δ = now − pinned = 2.5 mm"), or empty.
std::string pinnedDifferenceLine(const DrawnPlot &plot, double x);

} // namespace plot
