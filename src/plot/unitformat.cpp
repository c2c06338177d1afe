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

} // namespace

double roundedToUncertainty(double value, double uncertainty)
{
    if (!(uncertainty > 0) || !std::isfinite(uncertainty) || !std::isfinite(value))
        return value;
    if (std::abs(value) <= uncertainty)
        return 0;
    // The place whose unit is at most twice the uncertainty, and more than a fifth of it: a
    // typed number's digits stay as typed, and a value beyond its uncertainty never rounds
    // to 0.
    const int place = int(std::floor(std::log10(2 * uncertainty)));
    if (std::abs(place) > ExactPowersOfTen)
        return value;
    // Multiplied and divided by an exact power of ten, so that the result is the double
    // nearest to its decimal text, which the formats then write without a trail of digits.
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
