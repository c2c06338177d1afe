#pragma once

#include <QLocale>
#include <QString>

// Pattern formatting of a number with digit placeholders, as used for the plot's
// label: "##.##" shows every digit of the integer part, no leading zero, at most two
// fraction digits without trailing zeros, and always the locale's decimal separator
// (10 reads "10.", 0.5 reads ".5"). A value that rounds to zero reads "0." so the
// label never shows a bare separator. Only '#' placeholders and one '.' are known.
QString Format(double value, const QString &pattern, const QLocale &locale = QLocale());
