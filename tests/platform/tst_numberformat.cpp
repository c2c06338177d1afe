#include "platform/numberformat.h"

#include <QTest>

class TestNumberFormat : public QObject
{
    Q_OBJECT

private slots:
    void labelPattern_data();
    void labelPattern();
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
}

void TestNumberFormat::labelPattern()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, expected);

    QCOMPARE(Format(value, "##.##", QLocale(locale)), expected);
}

QTEST_GUILESS_MAIN(TestNumberFormat)
#include "tst_numberformat.moc"
