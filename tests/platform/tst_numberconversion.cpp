/*
 * Tests the text-to-number readers across several locales. textToDouble must accept plain decimal
 * forms in every locale and the comma decimal only where the locale uses it. It must refuse text
 * with extra characters, grouping or special values, and return signed infinity or signed zero
 * when the value leaves the double range. readsAsThousands and thousandsGrouping recognise text
 * written with thousands separators, which textToDouble itself refuses. Doubles are compared by
 * their bits, so signed zeros and subnormals must match exactly.
 */
#include "platform/numberconversion.h"
#include "testlocale.h"

#include <QTest>

#include <bit>
#include <cmath>

namespace {

// Doubles compared as what they are: the same bits, so that the sign of a zero and the
// last digit of a subnormal count.
quint64 bits(double v)
{
    // bit_cast copies the representation, so -0.0 and 0.0 give different patterns even though ==
    // calls them equal.
    return std::bit_cast<quint64>(v);
}

} // namespace

class TestNumberConversion : public QObject
{
    Q_OBJECT

private slots:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
    void tooLargeComesBackInfinite();
    void thousandsGroups_data();
    void thousandsGroups();
    void groupingOfAText_data();
    void groupingOfAText();
};

void TestNumberConversion::accepted_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    // Each of these rows runs under every locale, the C locale included: the point decimal, signs,
    // exponents and blanks read the same whatever the locale's own separator.
    for (const char *name : {"en_US", "de_DE", "fr_FR", "C"}) {
        const QString n = QString::fromLatin1(name);
        QTest::addRow("%s point decimal", qPrintable(n)) << n << "0.005" << 0.005;
        QTest::addRow("%s negative point decimal", qPrintable(n)) << n << "-0.008" << -0.008;
        QTest::addRow("%s integer", qPrintable(n)) << n << "10" << 10.0;
        QTest::addRow("%s blanks around", qPrintable(n)) << n << "  \t-5 " << -5.0;
        QTest::addRow("%s exponent", qPrintable(n)) << n << "2.5E-3" << 0.0025;
        QTest::addRow("%s plus signs", qPrintable(n)) << n << "+1e+2" << 100.0;
        QTest::addRow("%s no integer digits", qPrintable(n)) << n << ".5" << 0.5;
        QTest::addRow("%s no fraction digits", qPrintable(n)) << n << "7." << 7.0;
        QTest::addRow("%s underflow reads as zero", qPrintable(n)) << n << "1e-400" << 0.0;
        // The 20 zeros after the point put this at 1e-321, a subnormal, even though the written
        // exponent alone is only -300.
        QTest::addRow("%s many digits below the point", qPrintable(n)) << n << "0.000000000000000000001e-300" << 1e-321;
        QTest::addRow("%s negative zero", qPrintable(n)) << n << "-0" << -0.0;
        QTest::addRow("%s negative underflow is negative zero", qPrintable(n)) << n << "-1e-400" << -0.0;
        QTest::addRow("%s typographic minus", qPrintable(n)) << n << "\u22123" << -3.0;
        QTest::addRow("%s typographic minus in the exponent", qPrintable(n)) << n << "2e\u22123" << 0.002;
        QTest::addRow("%s no-break spaces around", qPrintable(n)) << n << "\u00a07\u202f" << 7.0;
        QTest::addRow("%s largest subnormal", qPrintable(n)) << n << "2.2250738585072009e-308" << 2.2250738585072009e-308;
        // 9007199254740993 is 2^53 + 1, exactly halfway between the neighbouring doubles 2^53 and
        // 2^53 + 2; the tie goes to 2^53, whose last mantissa bit is even.
        QTest::addRow("%s halfway rounds to even", qPrintable(n)) << n << "9007199254740993" << 9007199254740992.0;
        QTest::addRow("%s smallest subnormal", qPrintable(n)) << n << "5e-324" << 5e-324;
        QTest::addRow("%s largest double", qPrintable(n)) << n << "1.7976931348623157e308" << 1.7976931348623157e308;
        // A zero mantissa stays zero however large its exponent, even one far beyond a 32-bit int.
        QTest::addRow("%s huge exponent of zero", qPrintable(n)) << n << "0e999999999999" << 0.0;
    }
    // Only locales whose decimal is a comma take it; the C locale refuses the same text further
    // down.
    QTest::newRow("de_DE comma decimal") << "de_DE" << "0,005" << 0.005;
    QTest::newRow("fr_FR comma decimal") << "fr_FR" << "-2,5" << -2.5;
}

void TestNumberConversion::accepted()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(double, expected);

    const std::optional<double> value = textToDouble(str(text), localeNamed(locale));
    QVERIFY(value);
    // Compared as bits, so the negative-zero rows fail if the sign is lost.
    QCOMPARE(bits(*value), bits(expected));
}

void TestNumberConversion::refused_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "en_US" << "";
    QTest::newRow("blanks only") << "en_US" << "   ";
    QTest::newRow("word") << "en_US" << "abc";
    QTest::newRow("trailing garbage") << "en_US" << "10m";
    QTest::newRow("inner blank") << "en_US" << "1 000";
    // Grouped numbers are refused here in either convention; such text is judged separately by
    // readsAsThousands and thousandsGrouping.
    QTest::newRow("group separator en") << "en_US" << "1,000.5";
    QTest::newRow("group separator de") << "de_DE" << "1.000,5";
    QTest::newRow("two separators") << "de_DE" << "1,5,0";
    QTest::newRow("comma in C locale") << "C" << "0,005";
    QTest::newRow("sign only") << "en_US" << "-";
    QTest::newRow("separator only") << "en_US" << ".";
    QTest::newRow("exponent without digits") << "en_US" << "1e";
    QTest::newRow("exponent without mantissa") << "en_US" << "e5";
    // nan, inf and hexadecimal are refused, although C's strtod reads all three.
    QTest::newRow("nan") << "en_US" << "nan";
    QTest::newRow("inf") << "en_US" << "inf";
    QTest::newRow("hexadecimal") << "en_US" << "0x10";
    QTest::newRow("control character") << "en_US" << QString("1\x01" "2");
    QTest::newRow("double sign") << "en_US" << "--1";
    // Only one sign is allowed, whether it is the ASCII minus or the typographic one.
    QTest::newRow("minus and typographic minus") << "en_US" << "-\u22121";
    QTest::newRow("unit after the number") << "en_US" << "5 mm";
    QTest::newRow("invalid UTF-8") << "en_US" << QString::fromLatin1("1\xff");
}

void TestNumberConversion::refused()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);

    QVERIFY(!textToDouble(str(text), localeNamed(locale)));
}

void TestNumberConversion::tooLargeComesBackInfinite()
{
    // HUGE_VAL is positive infinity on IEEE doubles.
    const double infinity = HUGE_VAL;
    // Called without a locale, so these texts use only forms that every locale accepts.
    QCOMPARE(bits(textToDouble("-1e400").value()), bits(-infinity));
    QCOMPARE(bits(textToDouble(std::string(100000, '9')).value()), bits(infinity));

    // Large by its digits, not its exponent; and by an exponent past any integer type.
    QCOMPARE(bits(textToDouble(std::string(400, '7') + ".5e-90").value()), bits(infinity));
    // The exponent has 20 digits, more than a 64-bit integer holds, yet the sign of the result
    // still comes from the mantissa.
    QCOMPARE(bits(textToDouble("-1e99999999999999999999").value()), bits(-infinity));
    // The same exponent made negative underflows to zero and keeps the minus.
    QCOMPARE(bits(textToDouble("-1e-99999999999999999999").value()), bits(-0.0));
}

void TestNumberConversion::thousandsGroups_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("grouped");

    // Under de_DE the point is the group separator. A text reads as thousands only when each later
    // group has exactly three digits, the first group has one to three digits and is not a lone
    // zero, and no exponent or comma decimal follows.
    QTest::newRow("one") << "de_DE" << "1.000" << true;
    QTest::newRow("twelve thousand five hundred") << "de_DE" << "12.500" << true;
    QTest::newRow("a million") << "de_DE" << "1.000.000" << true;
    QTest::newRow("signed, blanks around") << "de_DE" << " -100.000 " << true;
    QTest::newRow("leading zero") << "de_DE" << "0.005" << false;
    QTest::newRow("one decimal") << "de_DE" << "2.5" << false;
    QTest::newRow("comma decimal") << "de_DE" << "2,5" << false;
    QTest::newRow("four digits in the group") << "de_DE" << "1.0000" << false;
    QTest::newRow("four leading digits") << "de_DE" << "1000.000" << false;
    QTest::newRow("exponent") << "de_DE" << "1.000e3" << false;
    // A typographic minus counts as a sign here, just as it does when reading.
    QTest::newRow("typographic minus") << "de_DE" << "\u22122.000" << true;
    QTest::newRow("point is the decimal in en_US") << "en_US" << "1.000" << false;
    QTest::newRow("comma groups in en_US") << "en_US" << "1,000" << true;
    QTest::newRow("comma groups, several") << "en_US" << "12,345,678" << true;
    QTest::newRow("comma decimal, not groups") << "en_US" << "1,5" << false;
    // fr_FR groups with a space, so a point there does not read as thousands.
    QTest::newRow("fr_FR groups with a space") << "fr_FR" << "1.000" << false;
}

void TestNumberConversion::thousandsGroups()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, grouped);

    QCOMPARE(readsAsThousands(str(text), localeNamed(locale)), grouped);
}

void TestNumberConversion::groupingOfAText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("grouping"); // separator, decimal separator, groups, fraction; or empty

    // The grouping found may follow a convention other than the locale's, since English and German
    // forms are recognised under either locale; groups counts the separators, so 1.000.000 gives
    // 2.
    QTest::newRow("own groups with a fraction") << "en_US" << "1,000.5" << ", . 1 fraction";
    QTest::newRow("own groups, German") << "de_DE" << " -1.000.000,25 " << ". , 2 fraction";
    QTest::newRow("apostrophe") << "de_CH" << "12\u2019345" << "\u2019 . 1 whole";
    QTest::newRow("narrow space") << "fr_FR" << "1\u202f000,5" << "\u202f , 1 fraction";
    QTest::newRow("English where the group is an apostrophe") << "de_CH" << "1,000" << ", . 1 whole";
    QTest::newRow("English under German") << "de_DE" << "1,000.5" << ", . 1 fraction";
    QTest::newRow("German under English") << "en_US" << "1.000.000" << ". , 2 whole";
    QTest::newRow("no groups") << "en_US" << "1000.5" << "";
    // A single point with one digit after it is a decimal, not a group.
    QTest::newRow("decimal only") << "de_CH" << "1.5" << "";
    QTest::newRow("leading zero") << "en_US" << "0,500" << "";
    QTest::newRow("group of two") << "en_US" << "1,00" << "";
    QTest::newRow("four leading digits") << "de_DE" << "1000.000" << "";
    // A decimal separator with nothing after it, an exponent, or separators in no consistent order
    // all give no grouping.
    QTest::newRow("separator without a fraction") << "de_DE" << "1.000," << "";
    QTest::newRow("exponent") << "en_US" << "1,000.5e3" << "";
    QTest::newRow("mixed separators") << "en_US" << "1,000.000,5" << "";
}

void TestNumberConversion::groupingOfAText()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QString, grouping);

    const std::optional<ThousandsGrouping> found = thousandsGrouping(str(text), localeNamed(locale));
    // A missing grouping becomes an empty QString, which matches the rows that expect none.
    const QString read = found ? QString("%1 %2 %3 %4")
                                     .arg(qstr(found->separator), qstr(found->decimalPoint))
                                     .arg(found->groups)
                                     .arg(found->fraction ? "fraction" : "whole")
                               : QString();
    QCOMPARE(read, grouping);
}

QTEST_GUILESS_MAIN(TestNumberConversion)
#include "tst_numberconversion.moc"
