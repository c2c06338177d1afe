#pragma once

#include "numberlocale.h"

#include <optional>
#include <string>
#include <string_view>

// Text to a 64-bit float, the way a user of the window expects: blanks around the
// number are ignored, the decimal separator may be the locale's or a point, the minus
// sign may be a hyphen or the typographic minus (U+2212), and an exponent is allowed.
// Group separators, hexadecimal forms and words such as "inf" or "nan" are not numbers.
// A number beyond the double range comes back as an infinity so that the caller can say
// it is too large; one too small for it, as zero.
[[nodiscard]] std::optional<double> textToDouble(std::string_view text, const NumberLocale &locale = {});

// An ASCII number as C writes it ("-12.5e-3"), read exactly and whole: none where the text
// holds anything else or the number is beyond the double range. For readers of many
// numbers that try this before textToDouble().
[[nodiscard]] std::optional<double> plainDecimal(std::string_view ascii);

// Whether the text can only be meant as thousands groups, where the locale groups with
// a point or a comma that is not its decimal separator ("1.000", "12.500", "1.000.000"
// in German; "1,000" in English), so that reading it as a decimal number would give
// another number than the one meant, or none.
[[nodiscard]] bool readsAsThousands(std::string_view text, const NumberLocale &locale = {});

// How a text writes a number in thousands groups: one to three digits not starting with
// 0, groups of exactly three after a separator, perhaps a fraction after a decimal
// separator, no exponent. The separators are the locale's own, or those of English
// ("1,000.5") or German ("1.000,5"), which a number pasted from elsewhere may carry.
struct ThousandsGrouping
{
    std::string separator;
    std::string decimalPoint;
    int groups = 0;
    bool fraction = false;
};
[[nodiscard]] std::optional<ThousandsGrouping> thousandsGrouping(std::string_view text,
                                                                 const NumberLocale &locale = {});

// The text with blanks around it removed: ASCII white space and the Unicode spaces a
// pasted number may carry.
[[nodiscard]] std::string_view trimmedText(std::string_view text);
