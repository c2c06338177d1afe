#include "platform/numberconversion.h"

#include <QTest>

#include <cmath>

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
};

void TestNumberConversion::accepted_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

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
        QTest::addRow("%s many digits below the point", qPrintable(n)) << n << "0.000000000000000000001e-300" << 0.0;
        QTest::addRow("%s smallest subnormal", qPrintable(n)) << n << "5e-324" << 5e-324;
        QTest::addRow("%s largest double", qPrintable(n)) << n << "1.7976931348623157e308" << 1.7976931348623157e308;
        QTest::addRow("%s huge exponent of zero", qPrintable(n)) << n << "0e999999999999" << 0.0;
    }
    QTest::newRow("de_DE comma decimal") << "de_DE" << "0,005" << 0.005;
    QTest::newRow("fr_FR comma decimal") << "fr_FR" << "-2,5" << -2.5;
}

void TestNumberConversion::accepted()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(double, expected);

    const std::optional<double> value = textToDouble(text, QLocale(locale));
    QVERIFY(value);
    QCOMPARE(*value, expected);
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
    QTest::newRow("group separator en") << "en_US" << "1,000.5";
    QTest::newRow("group separator de") << "de_DE" << "1.000,5";
    QTest::newRow("two separators") << "de_DE" << "1,5,0";
    QTest::newRow("comma in C locale") << "C" << "0,005";
    QTest::newRow("sign only") << "en_US" << "-";
    QTest::newRow("separator only") << "en_US" << ".";
    QTest::newRow("exponent without digits") << "en_US" << "1e";
    QTest::newRow("exponent without mantissa") << "en_US" << "e5";
    QTest::newRow("nan") << "en_US" << "nan";
    QTest::newRow("inf") << "en_US" << "inf";
    QTest::newRow("hexadecimal") << "en_US" << "0x10";
    QTest::newRow("control character") << "en_US" << QString("1\x01" "2");
    QTest::newRow("double sign") << "en_US" << "--1";
}

void TestNumberConversion::refused()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);

    QVERIFY(!textToDouble(text, QLocale(locale)));
}

void TestNumberConversion::tooLargeComesBackInfinite()
{
    const std::optional<double> huge = textToDouble("-1e400", QLocale::c());
    QVERIFY(huge);
    QVERIFY(std::isinf(*huge) && *huge < 0);

    const std::optional<double> long_ = textToDouble(QString(100000, u'9'), QLocale::c());
    QVERIFY(long_);
    QVERIFY(std::isinf(*long_));

    // Large by its digits, not its exponent; and by an exponent past any integer type.
    const std::optional<double> digits = textToDouble(QString(400, u'7') + ".5e-90", QLocale::c());
    QVERIFY(digits && std::isinf(*digits));
    const std::optional<double> exponent = textToDouble("-1e99999999999999999999", QLocale::c());
    QVERIFY(exponent && std::isinf(*exponent) && *exponent < 0);
    const std::optional<double> tiny = textToDouble("-1e-99999999999999999999", QLocale::c());
    QVERIFY(tiny && *tiny == 0 && std::signbit(*tiny));
}

void TestNumberConversion::thousandsGroups_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("grouped");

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
    QTest::newRow("point is the decimal in en_US") << "en_US" << "1.000" << false;
    QTest::newRow("fr_FR groups with a space") << "fr_FR" << "1.000" << false;
}

void TestNumberConversion::thousandsGroups()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, grouped);

    QCOMPARE(readsAsThousands(text, QLocale(locale)), grouped);
}

QTEST_GUILESS_MAIN(TestNumberConversion)
#include "tst_numberconversion.moc"
