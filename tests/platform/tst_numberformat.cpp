#include "platform/numberformat.h"
#include "testlocale.h"

#include <QTest>

class TestNumberFormat : public QObject
{
    Q_OBJECT

private slots:
    void labelPattern_data();
    void labelPattern();
    void significantAndPlain_data();
    void significantAndPlain();
};

void TestNumberFormat::labelPattern_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("rounds up") << "en_US" << 19.6153 << "19.62";
    QTest::newRow("three integer digits") << "en_US" << 384.618 << "384.62";
    QTest::newRow("whole number keeps separator") << "en_US" << 10.0 << "10.";
    QTest::newRow("no leading zero") << "en_US" << 0.5 << ".5";
    QTest::newRow("negative fraction") << "en_US" << -0.5 << "-.5";
    QTest::newRow("trailing zero dropped") << "en_US" << 2.50 << "2.5";
    QTest::newRow("negative") << "en_US" << -5.0 << "-5.";
    QTest::newRow("rounds to whole") << "en_US" << 3.999 << "4.";
    QTest::newRow("all integer digits") << "en_US" << 12345678.9 << "12345678.9";
    QTest::newRow("zero") << "en_US" << 0.0 << "0.";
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
    QTest::newRow("just below a half") << "en_US" << 0.015 << ".01";
    QTest::newRow("carry into the integer") << "en_US" << 9.995 << "9.99";
    QTest::newRow("carry, exact") << "en_US" << 99.995000000000004547 << "100.";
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

    QTest::newRow("whole") << 10.0 << "10" << "10";
    QTest::newRow("fraction") << 2.5 << "2,5" << "2.5";
    QTest::newRow("many digits") << 3851.851851 << "3851,85" << "3851.85";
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

QTEST_GUILESS_MAIN(TestNumberFormat)
#include "tst_numberformat.moc"
