#pragma once

#include "deflectionplot.h"

#include <optional>
#include <string>

namespace plot {

// Within this many pixel columns of a red marker, a readout adds the exact extreme.
inline constexpr double MarkerReach = 5;

// What the pointer reads off a drawn plot at a pixel column of the canvas (logical
// pixels from the inner area's left edge): the sample drawn in that column, its
// deflection, the rotation and the curvature there, the four terms where the plot shows
// them, near a red marker the exact extreme of the cubic, and with a pinned curve the
// difference from it, written plainly in their units (see unitformat.h) with the plot's
// decimal separator; where the unit shape functions are drawn, ξ and their four values.
// Empty in the margins, where no sample is drawn. Constant time.
std::string readoutText(const DrawnPlot &plot, double column);

// The sample drawn in a pixel column, or nothing in the margins.
std::optional<int> sampleAtColumn(const DrawnPlot &plot, double column);

// The pixel column a sample is drawn in.
double columnOfSample(const DrawnPlot &plot, int sample);

// The pixel column the canvas draws an abscissa in: the canvas's own conversion of the
// single-precision coordinate a drawing takes, snapped as the faces snap it.
double columnOfAbscissa(const DrawnPlot &plot, double x);

// The readout of one sample, as the pointer reads it there: what the keyboard's walk
// along the curve shows. Lines are separated by newlines.
std::string readoutForSample(const DrawnPlot &plot, int sample);

// The same lines at any abscissa, the exact extreme among them where x is drawn within a
// few columns of a red marker.
std::string readoutForAbscissa(const DrawnPlot &plot, double x);

} // namespace plot
