#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// Text to a 64-bit float, the way a user of the window expects: blanks around the
// number are ignored, the decimal separator may be the locale's or a point, and an
// exponent is allowed. Group separators, hexadecimal forms and words such as "inf"
// or "nan" are not numbers. A number beyond the double range comes back as an
// infinity so that the caller can say it is too large.
std::optional<double> textToDouble(const QString &text, const QLocale &locale = QLocale());
