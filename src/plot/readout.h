#pragma once

#include "deflectionplot.h"

#include <QLocale>
#include <QString>

namespace plot {

// What the pointer reads off a drawn plot at a pixel column of the canvas (logical
// pixels from the inner area's left edge): the sample drawn in that column, its
// deflection and the rotation there, and near a red marker the exact extreme of the
// cubic. Empty in the margins, where no sample is drawn. Constant time.
QString readoutText(const DrawnPlot &plot, double column, const QLocale &locale = QLocale());

} // namespace plot
