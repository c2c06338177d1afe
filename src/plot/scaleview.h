#pragma once

#include "curvemap.h"
#include "deflectionplot.h"

#include <string>
#include <vector>

namespace plot {

// The scale view's label: the exact extreme with its units ("Max Def 19.62 mm @ 3.846 m").
std::string scaleLabelText(const DrawnPlot &plot, const NumberLocale &locale);

// The smallest step of 1, 2 or 5 times a power of ten that is at least `least` (> 0).
double niceStep(double least);

// How far from the left edge the deflection scale reaches, on a canvas already scaled
// for the plot: what else is drawn keeps to its right.
double deflectionScaleWidth(const Canvas &canvas, const NumberLocale &locale);

// The scale view on a drawn plot: ticks and numbers in metres along the beam, the nodes
// marked and named "i" and "j", a deflection scale in millimetres at the side with the
// sign convention, and the label of the extreme where it crosses no curve. `curves` holds
// the curves on show; `taken` what else must stay clear (a legend). Returns the label.
std::string drawScaleView(Canvas &canvas, const DrawnPlot &plot, const CurveMap &curves,
                          const std::vector<PixelBox> &taken);

} // namespace plot
