#include "defaultbeam.h"
#include "model/deflection.h"

#include <QTest>

#include <cmath>

Q_DECLARE_METATYPE(BeamValues)

namespace {


// Central difference: accurate to about 1e-10 for these cubics and steps.
double slope(const BeamValues &beam, double x)
{
    const double h = std::abs(beam.Span) * 1e-6;
    return (FunctionEval1(beam, x + h) - FunctionEval1(beam, x - h)) / (2 * h);
}

bool close(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance * std::max({1.0, std::abs(a), std::abs(b)});
}

} // namespace

class TestDeflection : public QObject
{
    Q_OBJECT

private slots:
    void defaultsAreAParabola();
    void endValuesAndSlopes_data();
    void endValuesAndSlopes();
    void rigidTranslationIsConstant();
    void exactExtreme_data();
    void exactExtreme();
};

void TestDeflection::defaultsAreAParabola()
{
    // a3 = 0 and a2 = -6.5e-7: the defaults give 10 + 0.005 x - 6.5e-7 x^2.
    for (double x = 0; x <= 1.0e4; x += 250)
        QVERIFY2(close(FunctionEval1(Defaults, x), 10 + 0.005 * x - 6.5e-7 * x * x, 1e-12),
                 qPrintable(QString::number(x)));

    // The third difference of a cubic is 6 a3 h^3; the second is 2 a2 h^2 + 6 a3 h^3.
    const double h = 1000;
    const double f0 = FunctionEval1(Defaults, 0), f1 = FunctionEval1(Defaults, h),
                 f2 = FunctionEval1(Defaults, 2 * h), f3 = FunctionEval1(Defaults, 3 * h);
    QVERIFY(std::abs(f3 - 3 * f2 + 3 * f1 - f0) < 1e-12);
    QVERIFY(close((f2 - 2 * f1 + f0) / (2 * h * h), -6.5e-7, 1e-9));

    const double peakX = 0.005 / (2 * 6.5e-7);
    QVERIFY(close(FunctionEval1(Defaults, peakX), 19.615384615384615, 1e-12));
}

void TestDeflection::endValuesAndSlopes_data()
{
    QTest::addColumn<BeamValues>("beam");
    QTest::newRow("defaults") << Defaults;
    QTest::newRow("cantilever tip") << BeamValues{0, 0, 20, 0.003, 1.0e4};
    QTest::newRow("short, steep") << BeamValues{-3, 0.2, 4, -0.1, 2.5};
    QTest::newRow("negative length") << BeamValues{10, 0.005, -5, -0.008, -1.0e4};
    QTest::newRow("large values") << BeamValues{1.0e6, -2.0, 3.0e5, 1.5, 5.0e5};
}

void TestDeflection::endValuesAndSlopes()
{
    QFETCH(BeamValues, beam);
    QVERIFY(close(FunctionEval1(beam, 0), beam.Def_i, 1e-12));
    QVERIFY(close(FunctionEval1(beam, beam.Span), beam.Def_j, 1e-9));
    QVERIFY(close(slope(beam, 0), beam.Rot_i, 1e-6));
    QVERIFY(close(slope(beam, beam.Span), beam.Rot_j, 1e-6));
    QCOMPARE(rotationAt(beam, 0), beam.Rot_i);
    QVERIFY(close(rotationAt(beam, beam.Span), beam.Rot_j, 1e-9));
    QVERIFY(close(rotationAt(beam, beam.Span / 3), slope(beam, beam.Span / 3), 1e-6));
}

void TestDeflection::rigidTranslationIsConstant()
{
    const BeamValues beam{7.5, 0, 7.5, 0, 3000};
    for (double x = 0; x <= 3000; x += 123.4)
        QCOMPARE(FunctionEval1(beam, x), 7.5);
}

void TestDeflection::exactExtreme_data()
{
    QTest::addColumn<BeamValues>("beam");
    QTest::addColumn<double>("near");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("deflection");

    // 10 + 0.005 x - 6.5e-7 x^2 peaks where 0.005 = 1.3e-6 x.
    QTest::newRow("defaults") << Defaults << 3851.85 << 0.005 / 1.3e-6 << 10 + 0.005 * 0.005 / 1.3e-6 / 2;
    QTest::newRow("cantilever tip at the end") << BeamValues{0, 0, 20, 0.003, 1.0e4} << 1.0e4 << 1.0e4 << 20.0;
    QTest::newRow("negative length") << BeamValues{10, -0.005, -5, 0.008, -1.0e4} << -3851.85
                                     << -0.005 / 1.3e-6 << 10 + 0.005 * 0.005 / 1.3e-6 / 2;
    QTest::newRow("all zero") << BeamValues{0, 0, 0, 0, 1.0e4} << 0.0 << 0.0 << 0.0;
    QTest::newRow("equal ends, nearer one") << BeamValues{10, -0.002, 10, 0.002, 1.0e4} << 9000.0
                                            << 1.0e4 << 10.0;
    QTest::newRow("negative of the same size wins") << BeamValues{5, 0, -5, 0, 1.0e4} << 0.0 << 1.0e4 << -5.0;
    // Both zeros of the slope inside: f = L u (1 - u) (0.01 - 0.03 u) with u = x / L, whose
    // slope vanishes where 0.09 u^2 - 0.08 u + 0.01 = 0; the lower lobe is the larger.
    const double u = (0.08 + std::sqrt(0.0028)) / 0.18;
    QTest::newRow("s-shape") << BeamValues{0, 0.01, 0, 0.02, 1.0e4} << 0.0 << 1.0e4 * u
                             << 1.0e4 * u * (1 - u) * (0.01 - 0.03 * u);
}

void TestDeflection::exactExtreme()
{
    QFETCH(BeamValues, beam);
    QFETCH(double, near);
    QFETCH(double, x);
    QFETCH(double, deflection);

    const Extreme e = ::exactExtreme(beam, near);
    QVERIFY2(close(e.x, x, 1e-9), qPrintable(QString::number(e.x, 'g', 17)));
    QVERIFY2(close(e.deflection, deflection, 1e-9), qPrintable(QString::number(e.deflection, 'g', 17)));
    // No sample of the curve lies beyond it.
    for (int i = 0; i <= 1000; ++i)
        QVERIFY(std::abs(FunctionEval1(beam, beam.Span * i / 1000)) <= std::abs(e.deflection) * (1 + 1e-12));
}

QTEST_GUILESS_MAIN(TestDeflection)
#include "tst_deflection.moc"
