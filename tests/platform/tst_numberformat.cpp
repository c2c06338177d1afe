/*
 * Tests the number writers: Format with a label pattern, the significant-digit and plain forms, a
 * form with at least a given number of significant digits, the shortest form that reads back, and
 * a locale form for round trips. Table rows pin exact texts for rounding ties, carries into the
 * next power of ten, signed zeros and locale separators. Two randomised loops then check the
 * output against reading. They test formatShortest against std::from_chars and the length
 * std::to_chars writes, and formatRoundTrip against textToDouble under a point and a comma locale.
 */
#include "platform/numberconversion.h"
#include "platform/numberformat.h"
#include "testlocale.h"

#include <QTest>

#include <charconv>
#include <cstring>
#include <random>

class TestNumberFormat : public QObject
{
    Q_OBJECT

private slots:
    void labelPattern_data();
    void labelPattern();
    void significantAndPlain_data();
    void significantAndPlain();
    void atLeastSignificant_data();
    void atLeastSignificant();
    void shortest_data();
    void shortest();
    void shortestReadsBackAsTheSameDouble();
    void roundTrip_data();
    void roundTrip();
    void roundTripReadsBackInTheLocale();
};

void TestNumberFormat::labelPattern_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // The pattern keeps at most two decimals and drops trailing zeros. It always writes the
    // decimal separator but writes no zero before it when the integer part is zero: 19.6153 gives
    // 19.62, 10 gives 10. and 0.5 gives .5.
    QTest::newRow("rounds up") << "en_US" << 19.6153 << "19.62";
    QTest::newRow("three integer digits") << "en_US" << 384.618 << "384.62";
    QTest::newRow("whole number keeps separator") << "en_US" << 10.0 << "10.";
    QTest::newRow("no leading zero") << "en_US" << 0.5 << ".5";
    QTest::newRow("negative fraction") << "en_US" << -0.5 << "-.5";
    QTest::newRow("trailing zero dropped") << "en_US" << 2.50 << "2.5";
    QTest::newRow("negative") << "en_US" << -5.0 << "-5.";
    QTest::newRow("rounds to whole") << "en_US" << 3.999 << "4.";
    // Integer digits are never cut to the pattern's two #s: 12345678.9 keeps all eight.
    QTest::newRow("all integer digits") << "en_US" << 12345678.9 << "12345678.9";
    QTest::newRow("zero") << "en_US" << 0.0 << "0.";
    // A value that rounds to zero loses its sign and prints as 0., keeping the zero.
    QTest::newRow("rounds to zero") << "en_US" << 0.004 << "0.";
    QTest::newRow("negative rounds to zero") << "en_US" << -0.004 << "0.";
    QTest::newRow("negative zero") << "en_US" << -0.0 << "0.";
    QTest::newRow("de_DE separator") << "de_DE" << 19.6153 << "19,62";
    QTest::newRow("de_DE whole") << "de_DE" << 10.0 << "10,";
    QTest::newRow("fr_FR fraction only") << "fr_FR" << 0.25 << ",25";
    QTest::newRow("fr_FR zero") << "fr_FR" << 0.001 << "0,";
    // An exact half rounds away from zero; a value just below one rounds down.
    QTest::newRow("exact half up") << "en_US" << 0.125 << ".13";
    QTest::newRow("exact half, negative") << "en_US" << -2.375 << "-2.38";
    // 0.015 is stored a little below 0.015, so it rounds down to .01, unlike 0.125, which is exact
    // and rounds up.
    QTest::newRow("just below a half") << "en_US" << 0.015 << ".01";
    // 9.995 is likewise stored below its half and gives 9.99; the next row's value lies just above
    // 99.995 and carries all the way to 100.
    QTest::newRow("carry into the integer") << "en_US" << 9.995 << "9.99";
    QTest::newRow("carry, exact") << "en_US" << 99.995000000000004547 << "100.";
    // 1e22 is an exact double and prints in full, without an exponent.
    QTest::newRow("huge") << "en_US" << 1e22 << "10000000000000000000000.";
}

void TestNumberFormat::labelPattern()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, expected);

    QCOMPARE(qstr(Format(value, "##.##", localeNamed(locale))), expected);
}

void TestNumberFormat::significantAndPlain_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("significant");
    QTest::addColumn<QString>("plain");

    // formatSignificant runs under de_DE with six significant digits and switches to an exponent
    // for 1.5e7; formatPlain keeps at most two decimals with a point and drops trailing zeros.
    QTest::newRow("whole") << 10.0 << "10" << "10";
    QTest::newRow("fraction") << 2.5 << "2,5" << "2.5";
    QTest::newRow("many digits") << 3851.851851 << "3851,85" << "3851.85";
    // -0.004 keeps its sign at six significant digits but rounds to a bare 0 in the plain form.
    QTest::newRow("rounds to zero") << -0.004 << "-0,004" << "0";
    QTest::newRow("large") << 1.5e7 << "1,5e+07" << "15000000";
}

void TestNumberFormat::significantAndPlain()
{
    QFETCH(double, value);
    QFETCH(QString, significant);
    QFETCH(QString, plain);

    QCOMPARE(qstr(formatSignificant(value, 6, localeNamed("de_DE"))), significant);
    QCOMPARE(qstr(formatPlain(value, 2)), plain);
}

void TestNumberFormat::atLeastSignificant_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("expected");

    // formatAtLeastSignificant gives the asked number of significant digits but never drops
    // integer digits: 1234.567 with 3 gives 1235.
    QTest::newRow("two integer digits") << "en_US" << 12.3456 << 3 << "12.3";
    QTest::newRow("trailing zero dropped") << "en_US" << 4.5 << 3 << "4.5";
    QTest::newRow("leading zeros are not significant") << "en_US" << 0.01 << 3 << "0.01";
    QTest::newRow("whole, no separator") << "en_US" << 2.0 << 3 << "2";
    QTest::newRow("small") << "en_US" << 0.000123456 << 3 << "0.000123";
    QTest::newRow("small, negative") << "en_US" << -0.000123456 << 3 << "-0.000123";
    QTest::newRow("every integer digit, more than asked") << "en_US" << 1234.567 << 3 << "1235";
    QTest::newRow("never an exponent") << "en_US" << 1.5e22 << 3 << "15000000000000000000000";
    QTest::newRow("19.615 is a little less") << "en_US" << 19.615 << 3 << "19.6";
    // Halves away from zero, on the double's exact value.
    QTest::newRow("exact half up") << "en_US" << 0.125 << 2 << "0.13";
    QTest::newRow("exact half, negative") << "en_US" << -2.375 << 3 << "-2.38";
    QTest::newRow("exact half to a whole") << "en_US" << 2.5 << 1 << "3";
    QTest::newRow("just below a half") << "en_US" << 0.015 << 1 << "0.01";
    // Rounding up to the next power of ten needs one decimal fewer.
    QTest::newRow("carry to a power of ten") << "en_US" << 9.996 << 3 << "10";
    // 0.0009996 at three digits rounds to 0.00100; the carry moves the leading digit up a place,
    // and with trailing zeros dropped 0.001 remains.
    QTest::newRow("carry, small") << "en_US" << 0.0009996 << 3 << "0.001";
    QTest::newRow("zero") << "en_US" << 0.0 << 3 << "0";
    // Negative zero prints without a sign.
    QTest::newRow("negative zero") << "en_US" << -0.0 << 3 << "0";
    QTest::newRow("comma locale") << "de_DE" << 0.01 << 3 << "0,01";
    // Six digits with four integer digits leave two decimals, and even de_DE puts no group
    // separators into the integer part.
    QTest::newRow("comma locale, no grouping") << "de_DE" << -1234.567 << 6 << "-1234,57";
}

void TestNumberFormat::atLeastSignificant()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(int, digits);
    QFETCH(QString, expected);

    QCOMPARE(qstr(formatAtLeastSignificant(value, digits, localeNamed(locale))), expected);
}

void TestNumberFormat::shortest_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // formatShortest writes the fewest digits that read back as the same double, in fixed or
    // exponent form, whichever is shorter.
    QTest::newRow("tenth") << 0.1 << "0.1";
    QTest::newRow("sum of tenths") << 0.1 + 0.2 << "0.30000000000000004";
    QTest::newRow("third") << 1.0 / 3 << "0.3333333333333333";
    QTest::newRow("negative") << -2.5 << "-2.5";
    QTest::newRow("whole") << 100.0 << "100";
    // 0.001 and 1e-03 are both five characters long; on a tie the fixed form wins.
    QTest::newRow("fixed on a tie") << 0.001 << "0.001";
    // 0.0001 takes six characters against five for 1e-04, so the exponent form is used; the
    // exponent is written with at least two digits.
    QTest::newRow("exponent when shorter") << 0.0001 << "1e-04";
    QTest::newRow("small") << 1.5e-7 << "1.5e-07";
    QTest::newRow("large") << 1e22 << "1e+22";
    // Here the fixed form takes 18 characters against 22 for 1.2345678901234568e+17.
    QTest::newRow("large, fixed is shorter") << 123456789012345680.0 << "123456789012345680";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("smallest") << 5e-324 << "5e-324";
    QTest::newRow("largest") << 1.7976931348623157e308 << "1.7976931348623157e+308";
}

void TestNumberFormat::shortest()
{
    QFETCH(double, value);
    QFETCH(QString, expected);

    QCOMPARE(qstr(formatShortest(value)), expected);
}

void TestNumberFormat::shortestReadsBackAsTheSameDouble()
{
    // Every bit pattern alike, and numbers with few decimals, which have short forms: each
    // reads back bit for bit and is no longer than the shortest form the library writes.
    std::mt19937_64 random(20240611);
    // Even rounds take any 64-bit pattern as a double, skipping infinities, NaNs and zeros; odd
    // rounds take an integer from -1000000 to 1000000 divided by a power of ten from 1 to 10^11.
    for (int k = 0; k < 200000; ++k) {
        double value;
        if (k % 2 == 0) {
            const std::uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
            if (!std::isfinite(value) || value == 0)
                continue;
        } else {
            value = double(std::int64_t(random() % 2000001) - 1000000) / std::pow(10.0, double(random() % 12));
            if (value == 0)
                continue;
        }
        const std::string text = formatShortest(value);
        double back = 0;
        // from_chars must consume the whole text and give back identical bits; to_chars without a
        // precision writes the library's shortest round-trip form, which the text must not exceed
        // in length.
        const auto read = std::from_chars(text.data(), text.data() + text.size(), back);
        char library[64];
        const char *end = std::to_chars(library, library + sizeof library, value).ptr;
        if (read.ec != std::errc() || read.ptr != text.data() + text.size()
            || std::memcmp(&back, &value, sizeof value) != 0 || text.size() > std::size_t(end - library))
            QFAIL(qPrintable(QString("%1 reads \"%2\"").arg(value, 0, 'g', 17).arg(qstr(text))));
    }
}

void TestNumberFormat::roundTrip_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");

    QTest::newRow("tenth") << 0.1 << "en_US" << "0.1";
    QTest::newRow("comma") << -12.5 << "de_DE" << "-12,5";
    // formatRoundTrip keeps every digit the shortest form needs but never uses an exponent:
    // 1.23e22 is spelled out in full and -1.5e-7 is written with its leading zeros.
    QTest::newRow("every digit") << 0.1 + 0.2 << "de_DE" << "0,30000000000000004";
    QTest::newRow("small, no exponent") << -1.5e-7 << "en_US" << "-0.00000015";
    QTest::newRow("large, no exponent") << 1.23e22 << "en_US" << "12300000000000000000000";
    QTest::newRow("whole, no separator") << 100.0 << "de_DE" << "100";
    QTest::newRow("digits on both sides") << 3846.153846153846 << "en_US" << "3846.153846153846";
    // Negative zero gives 0 without a sign.
    QTest::newRow("negative zero") << -0.0 << "en_US" << "0";
}

void TestNumberFormat::roundTrip()
{
    QFETCH(double, value);
    QFETCH(QString, locale);
    QFETCH(QString, expected);

    QCOMPARE(qstr(formatRoundTrip(value, localeNamed(locale))), expected);
}

void TestNumberFormat::roundTripReadsBackInTheLocale()
{
    // Bit patterns of every size and numbers with few decimals: each text is plain digits
    // and reads back bit for bit as the fields read, with a point and with a comma.
    std::mt19937_64 random(20240612);
    // The same mix of values runs under a point locale and a comma locale.
    for (const char *name : {"en_US", "de_DE"}) {
        const NumberLocale locale = localeNamed(name);
        for (int k = 0; k < 20000; ++k) {
            double value;
            if (k % 2 == 0) {
                const std::uint64_t bits = random();
                std::memcpy(&value, &bits, sizeof value);
                if (!std::isfinite(value) || value == 0)
                    continue;
            } else {
                // Unlike the shortest-form loop, zeros from this branch are not skipped, so 0 must
                // round-trip too.
                value = double(std::int64_t(random() % 2000001) - 1000000) / std::pow(10.0, double(random() % 12));
            }
            const std::string text = formatRoundTrip(value, locale);
            const std::optional<double> back = textToDouble(text, locale);
            // Each text must read back through textToDouble in the same locale to an equal value,
            // using only digits, a minus and the locale's decimal separator, so no exponent or
            // grouping can appear.
            if (!back || *back != value || text.find_first_not_of("-0123456789" + locale.decimalPoint) != std::string::npos)
                QFAIL(qPrintable(QString("%1 reads \"%2\"").arg(value, 0, 'g', 17).arg(qstr(text))));
        }
    }
}

QTEST_GUILESS_MAIN(TestNumberFormat)
#include "tst_numberformat.moc"
