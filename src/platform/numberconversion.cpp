/*
 * Reads numbers as people type or paste them. It trims ASCII and Unicode spaces, accepts the
 * typographic minus, a point or the locale's decimal separator and an exponent, and rewrites what
 * it took into plain ASCII for fast_float to convert. Results out of range become infinity or
 * zero, as the decimal order of the number decides. A separate path recognises thousands grouping:
 * the locale's own separators first, then comma with point, then point with comma. Scanner is the
 * shared cursor: each successful take() advances past the match, and the sign and digit readers
 * append to its ascii spelling.
 */
#include "numberconversion.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace {

// The typographic minus, which text pasted from documents carries.
constexpr std::string_view MinusSign = "\u2212";

// Spaces that may stand around a number: ASCII white space and Unicode's other spaces.
constexpr std::array<std::string_view, 19> Spaces{
    " ",      "\t",     "\n",     "\v",     "\f",     "\r",     "\u0085", "\u00a0", "\u1680", "\u2000",
    "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006", "\u2007", "\u2008", "\u2009",
};
constexpr std::array<std::string_view, 7> MoreSpaces{"\u200a", "\u2028", "\u2029", "\u202f",
                                                     "\u205f", "\u3000", "\ufeff"};

template <typename Match>
bool anySpace(Match match)
{
    // The spaces are split over two arrays; a match in either counts.
    return std::any_of(Spaces.begin(), Spaces.end(), match)
           || std::any_of(MoreSpaces.begin(), MoreSpaces.end(), match);
}

// Reads the spelling the scanner below produces ("-12.5e-3", digits only otherwise).
// fast_float is exact and locale-independent; where it reports a result out of range,
// the decimal order of the number says which way.
double parseCNumber(const std::string &ascii)
{
    double value = 0;
    const auto [stop, error] = fast_float::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // Any other outcome, success included, returns the value as fast_float produced it.
    if (error != std::errc::result_out_of_range)
        return value;

    const bool negative = ascii.starts_with('-');
    const std::size_t exponentAt = ascii.find('e');
    const std::string_view mantissa = std::string_view(ascii).substr(0, exponentAt);
    // Position of the first significant digit relative to the decimal point.
    const std::size_t pointAt = mantissa.find('.');
    const long long point = pointAt == std::string_view::npos ? (long long)mantissa.size() : (long long)pointAt;
    long long first = 0;
    while (first < (long long)mantissa.size() && (mantissa[first] < '1' || mantissa[first] > '9'))
        ++first;
    // The number of digits before the point, counted from the first significant one. "123.4" gives
    // 3; "0.005" gives 1 - 4 + 1 = -2.
    long long order = first < point ? point - first : point - first + 1;
    if (exponentAt != std::string::npos) {
        // Saturates: any exponent beyond this is out of range either way.
        const std::string_view digits = std::string_view(ascii).substr(exponentAt + 1);
        long long exponent = 0;
        for (char ch : digits) {
            if (ch >= '0' && ch <= '9')
                exponent = std::min(exponent * 10 + (ch - '0'), 1'000'000'000LL);
        }
        // The scanner writes only '-' for a sign and drops '+', so only '-' needs checking.
        order += digits.starts_with('-') ? -exponent : exponent;
    }
    // "1e400" has order 401 and gives infinity; "-2e-400" has order -399 and gives -0.0.
    const double magnitude = order > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -magnitude : magnitude;
}

class Scanner
{
public:
    explicit Scanner(std::string_view text) : text(text) {}

    bool take(std::string_view token)
    {
        // Without the empty-token check, an empty locale separator would match everywhere without
        // advancing.
        if (token.empty() || !text.substr(pos).starts_with(token))
            return false;
        pos += token.size();
        return true;
    }

    void takeSign()
    {
        if (take("-") || take(MinusSign))
            ascii += '-';
        else
            take("+");
    }

    std::size_t takeDigits()
    {
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
            ascii += text[pos++];
        return pos - start;
    }

    bool atEnd() const { return pos == text.size(); }

    std::string ascii;

private:
    std::string_view text;
    std::size_t pos = 0;
};

// Reads the text as thousands groups written with the given separators.
std::optional<ThousandsGrouping> groupedWith(std::string_view text, std::string_view separator,
                                             std::string_view decimalPoint)
{
    Scanner scan(trimmedText(text));
    scan.takeSign();
    const std::size_t sign = scan.ascii.size();
    const std::size_t leading = scan.takeDigits();
    // The first group must have 1 to 3 digits and must not start with 0, so "012,345" is refused.
    if (leading < 1 || leading > 3 || scan.ascii[sign] == '0')
        return std::nullopt;
    ThousandsGrouping grouping{std::string(separator), std::string(decimalPoint)};
    while (scan.take(separator)) {
        // Each later group must have exactly 3 digits: "1,23" and "1,2345" are both refused.
        if (scan.takeDigits() != 3)
            return std::nullopt;
        ++grouping.groups;
    }
    if (scan.take(decimalPoint)) {
        if (scan.takeDigits() == 0)
            return std::nullopt;
        grouping.fraction = true;
    }
    // At least one separator is required, so a bare "123" is not a grouping.
    if (grouping.groups == 0 || !scan.atEnd())
        return std::nullopt;
    return grouping;
}

} // namespace

std::string_view trimmedText(std::string_view text)
{
    bool trimmed = true;
    // Each pass removes one space from one end, prefix first; the loop stops once a pass removes
    // nothing.
    while (trimmed && !text.empty()) {
        trimmed = anySpace([&](std::string_view space) {
            if (text.starts_with(space)) {
                text.remove_prefix(space.size());
                return true;
            }
            if (text.ends_with(space)) {
                text.remove_suffix(space.size());
                return true;
            }
            return false;
        });
    }
    return text;
}

std::optional<double> plainDecimal(std::string_view ascii)
{
    double value = 0;
    const auto [stop, error] = fast_float::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // Any error, or any text left unread, gives nothing; a result out of range is refused here
    // rather than saturated.
    if (error != std::errc{} || stop != ascii.data() + ascii.size())
        return std::nullopt;
    return value;
}

std::optional<double> textToDouble(std::string_view text, const NumberLocale &locale)
{
    Scanner scan(trimmedText(text));

    scan.takeSign();
    std::size_t mantissaDigits = scan.takeDigits();
    // A point is always accepted, and so is the locale's separator: with ',' both "1,5" and "1.5"
    // read as 1.5.
    if (scan.take(".") || scan.take(locale.decimalPoint)) {
        scan.ascii += '.';
        mantissaDigits += scan.takeDigits();
    }
    // ".5" and "5." are accepted, but a lone "." is not.
    if (mantissaDigits == 0)
        return std::nullopt;
    if (scan.take("e") || scan.take("E")) {
        scan.ascii += 'e';
        scan.takeSign();
        // An exponent needs digits, so "1e" and "1e-" are refused.
        if (scan.takeDigits() == 0)
            return std::nullopt;
    }
    if (!scan.atEnd())
        return std::nullopt;
    return parseCNumber(scan.ascii);
}

bool readsAsThousands(std::string_view text, const NumberLocale &locale)
{
    const std::string &group = locale.groupSeparator;
    // Only point or comma grouping counts, and only without a fraction: in a locale grouping with
    // '.' and using ',' as the decimal separator, "1.234" is true and "1.234,5" is false.
    if ((group != "." && group != ",") || group == locale.decimalPoint)
        return false;
    const std::optional<ThousandsGrouping> grouping = groupedWith(text, group, locale.decimalPoint);
    return grouping && !grouping->fraction;
}

std::optional<ThousandsGrouping> thousandsGrouping(std::string_view text, const NumberLocale &locale)
{
    if (!locale.groupSeparator.empty() && locale.groupSeparator != locale.decimalPoint) {
        if (auto own = groupedWith(text, locale.groupSeparator, locale.decimalPoint))
            return own;
    }
    if (auto english = groupedWith(text, ",", "."))
        return english;
    // "1.234" in an English locale fails the first two readings (the point is taken as decimal,
    // leaving no groups) and succeeds here with one group.
    return groupedWith(text, ".", ",");
}
