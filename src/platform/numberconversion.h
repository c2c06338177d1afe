#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// Text to a 64-bit float, the way a user of the window expects: blanks around the
// number are ignored, the decimal separator may be the locale's or a point, and an
// exponent is allowed. Group separators, hexadecimal forms and words such as "inf"
// or "nan" are not numbers. A number beyond the double range comes back as an
// infinity so that the caller can say it is too large; one too small for it, as zero.
[[nodiscard]] std::optional<double> textToDouble(const QString &text, const QLocale &locale = QLocale());

// Whether the text can only be meant as thousands groups where the locale groups with
// a point ("1.000", "12.500", "1.000.000" in German), so that reading the point as a
// decimal point would silently give another number.
bool readsAsThousands(const QString &text, const QLocale &locale = QLocale());
