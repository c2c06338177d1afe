#include "defaultbeam.h"
#include "model/deflection.h"
#include "testlocale.h"
#include "ui/valuetexts.h"

#include <QTest>

#include <charconv>
#include <cmath>
#include <cstring>

Q_DECLARE_METATYPE(BeamValues)

namespace {

// Bit patterns, so that a comparison of doubles is exact.
quint64 bits(double value)
{
    quint64 pattern;
    std::memcpy(&pattern, &value, sizeof pattern);
    return pattern;
}

const BeamValues Cantilever{0, 0, 12, 0.006, 3000};
// v = -20 u (1 - u) mm with u = x / 5 m: level at the middle, curvature 40 / L^2 throughout.
const BeamValues OppositeRotations{0, -0.004, 0, 0.004, 5000};

} // namespace

class TestValueTexts : public QObject
{
    Q_OBJECT

private slots:
    void readAbscissa_data();
    void readAbscissa();
    void valuesAtText_data();
    void valuesAtText();
    void differenceFromPinned();
};

void TestValueTexts::readAbscissa_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("span");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("x");           // NaN where refused
    QTest::addColumn<QString>("refusal");

    const double none = std::nan("");
    // A length typed as 3.7 m is no whole number of millimetres as a double; its end is read
    // as the length to the bit whichever way it is typed.
    const double odd = std::get<double>(readField(BeamField::Span, "3.7"));

    QTest::newRow("metres") << "1.5" << 1.0e4 << "en_US" << 1500.0 << "";
    QTest::newRow("millimetres") << "1500mm" << 1.0e4 << "en_US" << 1500.0 << "";
    QTest::newRow("millimetres, blank, capitals") << "1500 MM" << 1.0e4 << "en_US" << 1500.0 << "";
    QTest::newRow("metres named") << " 1.5 m " << 1.0e4 << "en_US" << 1500.0 << "";
    QTest::newRow("metres named, capital") << "1.5M" << 1.0e4 << "en_US" << 1500.0 << "";
    QTest::newRow("per cent") << "15%" << 1.0e4 << "en_US" << 1500.0 << "";
    QTest::newRow("per cent, blank") << "15 %" << 1.0e4 << "en_US" << 1500.0 << "";
    QTest::newRow("node i") << "0" << 1.0e4 << "en_US" << 0.0 << "";
    QTest::newRow("minus zero is node i") << "-0 mm" << 1.0e4 << "en_US" << 0.0 << "";
    QTest::newRow("node j") << "10" << 1.0e4 << "en_US" << 1.0e4 << "";
    QTest::newRow("node j, odd length") << "3.7" << odd << "en_US" << odd << "";
    QTest::newRow("node j, odd length, per cent") << "100%" << odd << "en_US" << odd << "";
    QTest::newRow("comma locale") << "1,5" << 1.0e4 << "de_DE" << 1500.0 << "";
    QTest::newRow("comma locale, point") << "1.5 m" << 1.0e4 << "de_DE" << 1500.0 << "";
    QTest::newRow("negative length") << "-2.5" << -1.0e4 << "en_US" << -2500.0 << "";
    QTest::newRow("negative length, per cent") << "25%" << -1.0e4 << "en_US" << -2500.0 << "";
    QTest::newRow("negative length, node j") << "-10000 mm" << -1.0e4 << "en_US" << -1.0e4 << "";

    const QString entry = "enter a distance from node i in metres, or with mm, m or %.";
    QTest::newRow("empty") << "" << 1.0e4 << "en_US" << none << "x from node i: the field is empty; " + entry;
    QTest::newRow("blanks") << "  " << 1.0e4 << "en_US" << none << "x from node i: the field is empty; " + entry;
    QTest::newRow("junk") << "abc" << 1.0e4 << "en_US" << none << R"(x from node i: "abc" is not a number.)";
    QTest::newRow("a unit alone") << "mm" << 1.0e4 << "en_US" << none << R"(x from node i: "mm" is not a number.)";
    QTest::newRow("another unit") << "5 cm" << 1.0e4 << "en_US" << none
                                  << R"(x from node i: "5 cm" is not a number; )" + entry;
    QTest::newRow("decimal comma") << " 1,5 " << 1.0e4 << "en_US" << none
        << R"(x from node i: " 1,5 " is not a number; the decimal separator here is ".": write "1.5".)";
    QTest::newRow("decimal comma, unit kept") << "1,5 mm" << 1.0e4 << "en_US" << none
        << R"(x from node i: "1,5 mm" is not a number; the decimal separator here is ".": write "1.5 mm".)";
    QTest::newRow("thousands, unit kept") << "1.000mm" << 1.0e4 << "de_DE" << none
        << R"(x from node i: "1.000mm" is ambiguous; write "1,000mm" for the decimal number or "1000mm" for the whole number.)";
    QTest::newRow("beyond node j") << "12 m" << 1.0e4 << "en_US" << none
        << R"(x from node i: "12 m" is outside the beam, which runs from 0 to 10 m.)";
    QTest::newRow("before node i") << "-1 mm" << 1.0e4 << "en_US" << none
        << R"(x from node i: "-1 mm" is outside the beam, which runs from 0 to 10 m.)";
    QTest::newRow("beyond, per cent") << "100.5%" << 1.0e4 << "en_US" << none
        << R"(x from node i: "100.5%" is outside the beam, which runs from 0 to 10 m.)";
    QTest::newRow("negative length, positive x") << "2.5" << -1.0e4 << "en_US" << none
        << R"(x from node i: "2.5" is outside the beam, which runs from 0 to -10 m.)";
    QTest::newRow("comma locale, beyond") << "3" << 2500.0 << "de_DE" << none
        << R"(x from node i: "3" is outside the beam, which runs from 0 to 2,5 m.)";
    QTest::newRow("too large for a double") << "1e400" << 1.0e4 << "en_US" << none
        << R"(x from node i: "1e400" is outside the beam, which runs from 0 to 10 m.)";
}

void TestValueTexts::readAbscissa()
{
    QFETCH(QString, text);
    QFETCH(double, span);
    QFETCH(QString, locale);
    QFETCH(double, x);
    QFETCH(QString, refusal);

    const auto read = ::readAbscissa(str(text), span, localeNamed(locale));
    if (std::isnan(x)) {
        QVERIFY(std::holds_alternative<std::string>(read));
        QCOMPARE(qstr(std::get<std::string>(read)), refusal);
    } else {
        QVERIFY(std::holds_alternative<double>(read));
        QCOMPARE(bits(std::get<double>(read)), bits(x));
    }
}

void TestValueTexts::valuesAtText_data()
{
    QTest::addColumn<BeamValues>("beam");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");

    // A 3 m cantilever loaded at its tip: v = P x^2 (3L - x) / 6EI, so that at the middle
    // the deflection is 5/16 of the tip's 12 mm, the slope 3/4 of the tip's 6 mrad, the
    // curvature half the root's 3 * 12 / 3000^2 per mm; node j's shape functions there
    // are 1/2 and -L/8.
    QTest::newRow("cantilever's middle") << Cantilever << "1.5" << "en_US"
        << "At x = 1.5 m: deflection 3.75 mm, rotation 4.5 mrad, curvature 2 /km; node i translation 0 mm, "
           "node i rotation 0 mm, node j translation 6 mm, node j rotation -2.25 mm.";
    QTest::newRow("cantilever's middle, German") << Cantilever << "50 %" << "de_DE"
        << "At x = 1,5 m: deflection 3,75 mm, rotation 4,5 mrad, curvature 2 /km; node i translation 0 mm, "
           "node i rotation 0 mm, node j translation 6 mm, node j rotation -2,25 mm.";
    // Node i rotation's shape function at the middle is L/8, node j's -L/8: each gives
    // -0.004 * 5000 / 8.
    QTest::newRow("opposite rotations' middle") << OppositeRotations << "2500 mm" << "en_US"
        << "At x = 2.5 m: deflection -5 mm, rotation 0 mrad, curvature 1.6 /km; node i translation 0 mm, "
           "node i rotation -2.5 mm, node j translation 0 mm, node j rotation -2.5 mm.";
    // 10 + 0.005 x - 6.5e-7 x^2 short of its top, 0.005 / 1.3e-6 = 3846.153… mm: the
    // slope 0.005 - 1.3e-6 * 3846.15 keeps its one digit.
    QTest::newRow("defaults' peak, few digits") << Defaults << "3.84615" << "en_US"
        << "At x = 3.84615 m: deflection 19.62 mm, rotation 0.000005 mrad, curvature -1.3 /km; node i translation "
           "6.7 mm, node i rotation 7.28 mm, node j translation -1.65 mm, node j rotation 7.28 mm.";
}

void TestValueTexts::valuesAtText()
{
    QFETCH(BeamValues, beam);
    QFETCH(QString, entry);
    QFETCH(QString, locale);
    QFETCH(QString, expected);

    const NumberLocale numbers = localeNamed(locale);
    const auto x = ::readAbscissa(str(entry), beam.Span, numbers);
    QVERIFY(std::holds_alternative<double>(x));
    QCOMPARE(qstr(::valuesAtText(beam, std::get<double>(x), numbers)), expected);
}

void TestValueTexts::differenceFromPinned()
{
    // Δ while a curve is pinned: the cantilever's 3.75 mm at 1.5 m less the opposite
    // rotations' -20 u (1 - u) = -4.2 mm there; beyond the pinned element's 5 m, no Δ.
    const auto x = ::readAbscissa("1.5", Cantilever.Span);
    QCOMPARE(qstr(::valuesAtText(Cantilever, std::get<double>(x), localeNamed("de_DE"), OppositeRotations)),
             QString::fromUtf8("At x = 1,5 m: deflection 3,75 mm, rotation 4,5 mrad, curvature 2 /km; node i translation "
                               "0 mm, node i rotation 0 mm, node j translation 6 mm, node j rotation -2,25 mm; "
                               "\u0394 deflection (now \u2212 pinned) 7,95 mm."));
    QVERIFY(qstr(::valuesAtText(OppositeRotations, 4000, {}, Cantilever))
                .endsWith(QStringLiteral("; the pinned curve does not reach this x.")));
}

QTEST_GUILESS_MAIN(TestValueTexts)
#include "tst_valuetexts.moc"
