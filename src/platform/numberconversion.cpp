#include "numberconversion.h"

#include <cstdlib>
#include <locale.h>

namespace {

// The application runs under the user's LC_NUMERIC, so plain strtod would expect the
// locale's separator; the normalised spelling is parsed under the C locale instead.
double parseCNumber(const QByteArray &ascii)
{
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    return strtod_l(ascii.constData(), nullptr, cLocale);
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
