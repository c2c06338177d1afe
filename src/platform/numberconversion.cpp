#include "numberconversion.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Reads the spelling the scanner below produces ("-12.5e-3", digits only otherwise).
// from_chars is locale-independent, unlike strtod under the user's LC_NUMERIC; where
// it reports a result out of range, the decimal order of the number says which way.
double parseCNumber(const QByteArray &ascii)
{
    const char *begin = ascii.constData();
    const char *end = begin + ascii.size();
    double value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc::result_out_of_range)
        return value;

    const bool negative = ascii.startsWith('-');
    const qsizetype exponentAt = ascii.indexOf('e');
    const QByteArray mantissa = ascii.left(exponentAt < 0 ? ascii.size() : exponentAt);
    // Position of the first significant digit relative to the decimal point.
    const qsizetype point = mantissa.contains('.') ? mantissa.indexOf('.') : mantissa.size();
    qsizetype first = 0;
    while (first < mantissa.size() && (mantissa[first] < '1' || mantissa[first] > '9'))
        ++first;
    long long order = first < point ? point - first : point - first + 1;
    if (exponentAt >= 0) {
        // Saturates: any exponent beyond this is out of range either way.
        const QByteArray digits = ascii.mid(exponentAt + 1);
        const bool exponentNegative = digits.startsWith('-');
        long long exponent = 0;
        for (char ch : digits) {
            if (ch >= '0' && ch <= '9')
                exponent = std::min(exponent * 10 + (ch - '0'), 1'000'000'000LL);
        }
        order += exponentNegative ? -exponent : exponent;
    }
    const double magnitude = order > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -magnitude : magnitude;
}

class Scanner
{
public:
    explicit Scanner(QStringView text) : text(text) {}

    bool take(QStringView token)
    {
        if (token.isEmpty() || !text.mid(pos).startsWith(token))
            return false;
        pos += token.size();
        return true;
    }

    void takeSign(const QLocale &locale)
    {
        if (take(u"-") || take(locale.negativeSign()))
            ascii += '-';
        else if (!take(u"+"))
            take(locale.positiveSign());
    }

    qsizetype takeDigits()
    {
        const qsizetype start = pos;
        while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9')
            ascii += char(text[pos++].unicode());
        return pos - start;
    }

    bool atEnd() const { return pos == text.size(); }

    QByteArray ascii;

private:
    QStringView text;
    qsizetype pos = 0;
};

} // namespace

std::optional<double> textToDouble(const QString &text, const QLocale &locale)
{
    const QString trimmed = text.trimmed();
    Scanner scan(trimmed);

    scan.takeSign(locale);
    qsizetype mantissaDigits = scan.takeDigits();
    if (scan.take(u".") || scan.take(locale.decimalPoint())) {
        scan.ascii += '.';
        mantissaDigits += scan.takeDigits();
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (scan.take(u"e") || scan.take(u"E")) {
        scan.ascii += 'e';
        scan.takeSign(locale);
        if (scan.takeDigits() == 0)
            return std::nullopt;
    }
    if (!scan.atEnd())
        return std::nullopt;
    return parseCNumber(scan.ascii);
}

bool readsAsThousands(const QString &text, const QLocale &locale)
{
    if (locale.groupSeparator() != u".")
        return false;
    // One to three digits not starting with 0, then groups of exactly three.
    static const QRegularExpression grouped(QStringLiteral(R"(^[+-]?[1-9][0-9]{0,2}(\.[0-9]{3})+$)"));
    QString plain = text.trimmed();
    plain.replace(locale.negativeSign(), QStringLiteral("-"));
    return grouped.match(plain).hasMatch();
}
