#pragma once

#include "numberlocale.h"

#include <string>
#include <string_view>

// Pattern formatting of a number with digit placeholders, as used for the plot's
// label: "##.##" shows every digit of the integer part, no leading zero, at most two
// fraction digits without trailing zeros, and always the locale's decimal separator
// (10 reads "10.", 0.5 reads ".5"). A value that rounds to zero reads "0." so the
// label never shows a bare separator. Halves round away from zero. Only '#'
// placeholders and one '.' are known.
[[nodiscard]] std::string Format(double value, std::string_view pattern, const NumberLocale &locale = {});

// The value with at most `decimals` fraction digits, halves away from zero, as a sentence
// writes it: trailing zeros and a bare separator dropped, a leading zero kept ("19.62",
// "10", "0.5"), with the locale's decimal separator.
[[nodiscard]] std::string formatDecimal(double value, int decimals, const NumberLocale &locale = {});

// The value in fixed notation with every integer digit and as many fraction digits as
// show at least `digits` significant ones, halves away from zero, then trailing zeros and
// a bare separator dropped, with the locale's decimal separator and no grouping
// ("12.3", "0.000123", "1235" for three digits). A value that rounds to zero reads "0",
// never "-0".
[[nodiscard]] std::string formatAtLeastSignificant(double value, int digits, const NumberLocale &locale = {});

// The shortest text that reads back as the same double, with a point and no grouping, in
// fixed or exponent form whichever is shorter ("0.1", "3846.153846153846", "1e-07"):
// for files that keep every bit. Negative zero reads "0"; infinities and NaN, which no
// file here holds, read "inf", "-inf" and "nan".
[[nodiscard]] std::string formatShortest(double value);

// The value with at most `digits` significant digits, in the shortest of fixed or
// exponent form, with the locale's decimal separator and no grouping ("10", "2.5").
[[nodiscard]] std::string formatSignificant(double value, int digits, const NumberLocale &locale = {});

// The value with at most `decimals` fraction digits, halves away from zero, trailing
// zeros dropped, and always a point: for files, not for people.
[[nodiscard]] std::string formatPlain(double value, int decimals);

// The shortest digits that read back as the same double, always in fixed notation with
// the locale's decimal separator and no grouping ("12.5", "-0.0000001", "1230000"): a
// field's text for a value it must read back exactly. Zero of either sign reads "0".
[[nodiscard]] std::string formatRoundTrip(double value, const NumberLocale &locale = {});
