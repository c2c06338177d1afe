#pragma once

#include "deflectionplot.h"

#include <string>

namespace plot {

// What the pointer reads off a drawn plot at a pixel column of the canvas (logical
// pixels from the inner area's left edge): the sample drawn in that column, its
// deflection and the rotation there, and near a red marker the exact extreme of the
// cubic, with the plot's decimal separator. Empty in the margins, where no sample is
// drawn. Constant time.
std::string readoutText(const DrawnPlot &plot, double column);

} // namespace plot
