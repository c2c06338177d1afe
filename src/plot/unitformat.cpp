#include "unitformat.h"

#include "model/deflection.h"
#include "platform/numberformat.h"

#include <cmath>

namespace plot {
namespace {

constexpr int MillimetreDecimals = 2;
constexpr int SlopeDigits = 3;
constexpr int LengthDigits = 6;

double withoutNoise(double value, double noise)
{
    return std::abs(value) <= noise ? 0 : value;
}

} // namespace

std::string millimetresText(double millimetres, const NumberLocale &locale)
{
    return formatDecimal(millimetres, MillimetreDecimals, locale);
}

std::string milliradiansText(const BeamValues &beam, double radians, const NumberLocale &locale)
{
    const double value = withoutNoise(radians, roundingNoise(beam).rotation);
    return formatAtLeastSignificant(value * MilliradiansPerRadian, SlopeDigits, locale);
}

std::string perKilometreText(const BeamValues &beam, double perMillimetre, const NumberLocale &locale)
{
    const double value = withoutNoise(perMillimetre, roundingNoise(beam).curvature);
    return formatAtLeastSignificant(value * MillimetresPerKilometre, SlopeDigits, locale);
}

std::string metresText(double millimetres, const NumberLocale &locale)
{
    return formatAtLeastSignificant(millimetres / MillimetresPerMetre, LengthDigits, locale);
}

} // namespace plot
