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

// Beyond this power of ten a double is not one exactly: no rounding there.
constexpr int ExactPowersOfTen = 22;
// A tenth above half a unit of a digit, a typed number's uncertainty with the margin
// rounding adds to it, still keeps that digit: the tolerance in decimal places.
constexpr double PlaceTolerance = 0.04;

} // namespace

double roundedToUncertainty(double value, double uncertainty)
{
    if (!(uncertainty > 0) || !std::isfinite(uncertainty) || !std::isfinite(value))
        return value;
    if (std::abs(value) <= uncertainty)
        return 0;
    // Multiplied and divided by an exact power of ten, so that the result is the double
    // nearest to its decimal text, which the formats then write without a trail of digits.
    // The place whose unit is at least twice the uncertainty, so that the value written is
    // known to half a unit of its last digit, as a number typed is; a typed number's own
    // uncertainty, a hair above half its last digit through rounding, keeps that digit.
    const int place = int(std::ceil(std::log10(2 * uncertainty) - PlaceTolerance));
    if (std::abs(place) > ExactPowersOfTen)
        return value;
    const double unit = std::pow(10.0, std::abs(place));
    return place < 0 ? std::round(value * unit) / unit : std::round(value / unit) * unit;
}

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
