/*
 * Converts an abscissa in millimetres to metres text with six significant digits, unless that
 * would show places finer than a double holds of the span; then it rounds to the span's finest
 * place.
 */
#include "abscissatext.h"

#include "platform/numberformat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double MillimetresPerMetre = 1000;
constexpr int AbscissaDigits = 6;
constexpr int LengthHeldDigits = std::numeric_limits<double>::max_digits10;

// The fraction digits of a value with `digits` significant ones.
int decimalsFor(double value, int digits)
{
    if (value == 0 || !std::isfinite(value))
        return 0;
    // Digits past the decimal point: 12.5 with 6 significant digits has floor(log10 12.5) = 1, so
    // 6 - 1 - 1 = 4 places.
    return std::max(0, digits - 1 - int(std::floor(std::log10(std::abs(value)))));
}

} // namespace

std::string abscissaText(double millimetres, double spanMillimetres, const NumberLocale &locale)
{
    const double metres = millimetres / MillimetresPerMetre;
    const int finest = decimalsFor(spanMillimetres / MillimetresPerMetre, LengthHeldDigits);
    // The six digits stay within the span's finest place, so they are shown.
    if (decimalsFor(metres, AbscissaDigits) <= finest)
        return formatAtLeastSignificant(metres, AbscissaDigits, locale);
    const std::string text = formatDecimal(metres, finest, locale);
    // A value that rounds to zero reads "0", never "-0".
    return std::all_of(text.begin(), text.end(), [](char c) { return c == '-' || c == '0'; }) ? "0" : text;
}
