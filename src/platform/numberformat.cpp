#include "numberformat.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Enough fraction digits beyond the ones kept to tell an exact half from a value near
// it: a double at or above half a unit of the last kept place differs from that half
// by at least its own spacing, which shows within this many further digits.
constexpr int GuardDigits = 25;

// The C library writes the decimal separator of the process's locale, which a face
// may have set; whatever it wrote there becomes a point.
std::string withPoint(const char *written)
{
    std::string text(written);
    for (char &c : text) {
        if (c != '-' && c != '+' && c != 'e' && (c < '0' || c > '9'))
            c = '.';
    }
    // A multi-byte separator leaves continuation bytes behind, now points too.
    while (text.find("..") != std::string::npos)
        text.erase(text.find(".."), 1);
    return text;
}

// The value's digits rounded to `decimals` fraction digits, halves away from zero: sign,
// integer digits, and the fraction digits, as ASCII.
struct Digits
{
    bool negative = false;
    std::string integer;
    std::string fraction;
};

Digits roundedDigits(double value, int decimals)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals + GuardDigits, value);
    const std::string text = withPoint(buffer);

    Digits digits;
    digits.negative = text.starts_with('-');
    const std::size_t begin = digits.negative ? 1 : 0;
    const std::size_t point = text.find('.');
    std::string kept = text.substr(begin, point - begin) + text.substr(point + 1, decimals);
    const bool roundUp = text[point + 1 + decimals] >= '5';
    if (roundUp) {
        std::size_t k = kept.size();
        while (k > 0 && kept[k - 1] == '9')
            kept[--k] = '0';
        if (k == 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[k - 1];
    }
    digits.integer = kept.substr(0, kept.size() - decimals);
    digits.fraction = kept.substr(kept.size() - decimals);
    return digits;
}

} // namespace

std::string Format(double value, std::string_view pattern, const NumberLocale &locale)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
    const std::size_t point = pattern.find('.');
    const int decimals = point == std::string_view::npos ? 0 : int(pattern.size() - point - 1);

    Digits digits = roundedDigits(value, decimals);
    while (digits.fraction.ends_with('0'))
        digits.fraction.pop_back();
    if (digits.integer == "0")
        digits.integer.clear();
    if (digits.integer.empty() && digits.fraction.empty())
        return "0" + locale.decimalPoint;

    return (digits.negative ? "-" : "") + digits.integer + locale.decimalPoint + digits.fraction;
}

std::string formatSignificant(double value, int digits, const NumberLocale &locale)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    std::string text = withPoint(buffer);
    if (const std::size_t point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, locale.decimalPoint);
    return text;
}

std::string formatDecimal(double value, int decimals, const NumberLocale &locale)
{
    std::string text = formatPlain(value, decimals);
    if (const std::size_t point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, locale.decimalPoint);
    return text;
}

std::string formatPlain(double value, int decimals)
{
    if (!std::isfinite(value))
        return "0";
    Digits digits = roundedDigits(value, decimals);
    while (digits.fraction.ends_with('0'))
        digits.fraction.pop_back();
    const bool zero = digits.integer.find_first_not_of('0') == std::string::npos && digits.fraction.empty();
    std::string text = digits.negative && !zero ? "-" : "";
    text += digits.integer;
    if (!digits.fraction.empty())
        text += '.' + digits.fraction;
    return text;
}
