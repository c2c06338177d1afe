#include "resulttext.h"

#include "platform/numberformat.h"

namespace {

// The length is typed in metres and held in millimetres.
constexpr double MillimetresPerMetre = 1000;
constexpr int LengthDigits = 6;

} // namespace

std::string canvasDescription(const plot::DrawnPlot &plot)
{
    return plot.label + ". The deflected shape of the beam over "
           + formatSignificant(plot.beam.Span / MillimetresPerMetre, LengthDigits, plot.locale)
           + " m, positive deflection drawn below the axis; the red line marks the largest.";
}
