#pragma once

#include "model/beamvalues.h"
#include "platform/numberlocale.h"

#include <string>

namespace plot {

// How every text but the label writes the curve's values, numbers only, without units:
// millimetres with two decimals at most; rotations in milliradians and curvatures per
// kilometre, which are small per radian and per millimetre, with at least three
// significant digits, a leftover of rounding where the true value is zero as 0 (see
// roundingNoise); lengths along the beam in metres with at least six.
inline constexpr double MilliradiansPerRadian = 1000;
inline constexpr double MillimetresPerKilometre = 1.0e6;
inline constexpr double MillimetresPerMetre = 1000;

// The value rounded to the decimal place its uncertainty allows, the coarsest whose unit
// is at most twice the uncertainty (a digit typed is known to half a unit of it: "0.0166667"
// keeps its seven decimals), and 0 where it lies within its uncertainty of zero; both in
// one unit. An uncertainty of 0 leaves the value as it is.
double roundedToUncertainty(double value, double uncertainty);

std::string millimetresText(double millimetres, const NumberLocale &locale);
std::string milliradiansText(const BeamValues &beam, double radians, const NumberLocale &locale);
std::string perKilometreText(const BeamValues &beam, double perMillimetre, const NumberLocale &locale);
std::string metresText(double millimetres, const NumberLocale &locale);

} // namespace plot
