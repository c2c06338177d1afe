#include "numberformat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifndef __cpp_lib_to_chars
#include <fast_float/fast_float.h>
#endif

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

std::string nonFiniteText(double value)
{
    return std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
}

// More significant digits than a double has to show.
constexpr int MostSignificantDigits = 40;

// The shortest digits that read back as the value, in exponent form with a point
// ("3.846153846153846e+03"), written into `buffer`; returns its end. Where the library
// has no floating to_chars (emscripten's libc++), the fewest digits printf rounds to that
// read back: a value whose shortest form has at most 15 digits shows exactly those once
// rounded to 15, since a double lies nearer to them than half a unit of the 15th digit.
char *shortestScientific(double value, char (&buffer)[64])
{
#ifdef __cpp_lib_to_chars
    return std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
#else
    std::string text;
    for (int decimals = 14; decimals <= 16; ++decimals) {
        std::snprintf(buffer, sizeof buffer, "%.*e", decimals, value);
        text = withPoint(buffer);
        double back = 0;
        fast_float::from_chars(text.data(), text.data() + text.size(), back);
        if (back == value)
            break;
    }
    return std::copy(text.begin(), text.end(), buffer);
#endif
}

// The digits of "d.ddde+XX" without trailing zeros, and the power of ten of the first.
struct ShortestDigits
{
    bool negative = false;
    char digits[32];
    int count = 0;
    int exponent = 0;
};

ShortestDigits shortestDigits(const char *begin, const char *end)
{
    ShortestDigits d;
    d.negative = *begin == '-';
    const char *at = begin + (d.negative ? 1 : 0);
    for (; at < end && *at != 'e'; ++at) {
        if (*at >= '0' && *at <= '9' && d.count < int(sizeof d.digits))
            d.digits[d.count++] = *at;
    }
    while (d.count > 1 && d.digits[d.count - 1] == '0')
        --d.count;
    const bool negativePower = at + 1 < end && at[1] == '-';
    int power = 0;
    for (const char *p = at + 2; p < end; ++p)
        power = power * 10 + (*p - '0');
    d.exponent = negativePower ? -power : power;
    return d;
}

// "d.ddde+XX" laid out in fixed or exponent form, whichever is shorter (fixed on a tie),
// trailing zeros of the digits dropped, the exponent with at least two digits. Files
// hold thousands of these, so nothing is allocated but the result.
std::string shorterLayout(const char *begin, const char *end)
{
    const ShortestDigits d = shortestDigits(begin, end);
    const char *digits = d.digits;
    const int count = d.count;
    const int exponent = d.exponent;
    const bool negativePower = exponent < 0;
    const int power = negativePower ? -exponent : exponent;

    const int powerDigits = power >= 100 ? 3 : 2;
    const int exponentLength = count + (count > 1 ? 1 : 0) + 2 + powerDigits;
    const int fixedLength = exponent >= count - 1 ? exponent + 1 : exponent >= 0 ? count + 1 : count + 1 - exponent;

    char out[64];
    char *o = out;
    if (d.negative)
        *o++ = '-';
    if (fixedLength <= exponentLength) {
        if (exponent >= count - 1) {
            o = std::copy(digits, digits + count, o);
            o = std::fill_n(o, exponent - (count - 1), '0');
        } else if (exponent >= 0) {
            o = std::copy(digits, digits + exponent + 1, o);
            *o++ = '.';
            o = std::copy(digits + exponent + 1, digits + count, o);
        } else {
            *o++ = '0';
            *o++ = '.';
            o = std::fill_n(o, -exponent - 1, '0');
            o = std::copy(digits, digits + count, o);
        }
    } else {
        *o++ = digits[0];
        if (count > 1) {
            *o++ = '.';
            o = std::copy(digits + 1, digits + count, o);
        }
        *o++ = 'e';
        *o++ = negativePower ? '-' : '+';
        if (powerDigits == 3)
            *o++ = char('0' + power / 100);
        *o++ = char('0' + power / 10 % 10);
        *o++ = char('0' + power % 10);
    }
    return std::string(out, o);
}

} // namespace

std::string Format(double value, std::string_view pattern, const NumberLocale &locale)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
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

std::string formatAtLeastSignificant(double value, int digits, const NumberLocale &locale)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    if (value == 0)
        return "0";
    digits = std::clamp(digits, 1, MostSignificantDigits);
    // The power of ten of the leading digit once the value is rounded to that many
    // digits: 9.996 is 10.0 to three, which needs one decimal, not two.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
    const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
    return formatDecimal(value, std::max(0, digits - 1 - exponent), locale);
}

std::string formatShortest(double value)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    if (value == 0)
        return "0";
    char buffer[64];
    return shorterLayout(buffer, shortestScientific(value, buffer));
}

std::string formatRoundTrip(double value, const NumberLocale &locale)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    if (value == 0)
        return "0";
    char buffer[64];
    const ShortestDigits d = shortestDigits(buffer, shortestScientific(value, buffer));
    const std::string_view digits(d.digits, std::size_t(d.count));
    std::string text = d.negative ? "-" : "";
    if (d.exponent >= d.count - 1) {
        text += digits;
        text.append(std::size_t(d.exponent - (d.count - 1)), '0');
    } else if (d.exponent >= 0) {
        text += digits.substr(0, std::size_t(d.exponent) + 1);
        text += locale.decimalPoint;
        text += digits.substr(std::size_t(d.exponent) + 1);
    } else {
        text += '0';
        text += locale.decimalPoint;
        text.append(std::size_t(-d.exponent - 1), '0');
        text += digits;
    }
    return text;
}
