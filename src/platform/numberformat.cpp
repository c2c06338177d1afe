#include "numberformat.h"

QString Format(double value, const QString &pattern, const QLocale &locale)
{
    const qsizetype point = pattern.indexOf(u'.');
    const int decimals = point < 0 ? 0 : int(pattern.size() - point - 1);

    // QString::number rounds the exact binary value to the nearest decimal, so the
    // result does not depend on the C library's locale.
    QString digits = QString::number(value, 'f', decimals);
    const bool negative = digits.startsWith(u'-');
    if (negative)
        digits.remove(0, 1);

    QString integerPart = digits;
    QString fraction;
    if (const qsizetype dot = digits.indexOf(u'.'); dot >= 0) {
        integerPart = digits.left(dot);
        fraction = digits.mid(dot + 1);
    }
    while (fraction.endsWith(u'0'))
        fraction.chop(1);

    if (integerPart == u"0")
        integerPart.clear();
    if (integerPart.isEmpty() && fraction.isEmpty())
        return u'0' + locale.decimalPoint();

    return (negative ? locale.negativeSign() : QString()) + integerPart + locale.decimalPoint()
           + fraction;
}
