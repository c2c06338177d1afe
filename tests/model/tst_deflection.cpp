#include "defaultbeam.h"
#include "model/deflection.h"

#include <QTest>

#include <cmath>
#include <cstdint>
#include <random>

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

// Uniform in [low, high), from the generator's bits alone: the same on every library.
double uniform(std::mt19937_64 &random, double low, double high)
{
    return low + (high - low) * (double(random() >> 11) * 0x1p-53);
}

// The slope at x and the size of the monomials it is the sum of, from the shape
// functions' derivatives, worked in extended precision independently of the model: the
// rounding of any evaluation of the slope is relative to that size.
struct SlopeCheck
{
    long double slope;
    long double size;
};

SlopeCheck slopeByShapeFunctions(const BeamValues &beam, double x)
{
    const long double L = beam.Span;
    const long double u = x / L;
    // Each end value times the monomials of its shape function's derivative.
    const long double monomials[4][3] = {{0, -6 * beam.Def_i / L, 6 * beam.Def_i / L},
                                         {beam.Rot_i, -4 * beam.Rot_i, 3 * beam.Rot_i},
                                         {0, 6 * beam.Def_j / L, -6 * beam.Def_j / L},
                                         {0, -2 * beam.Rot_j, 3 * beam.Rot_j}};
    SlopeCheck check{0, 0};
    for (const auto &m : monomials) {
        for (int power = 0; power < 3; ++power) {
            const long double term = m[power] * std::pow(u, (long double)power);
            check.slope += term;
            check.size += std::abs(term);
        }
    }
    return check;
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
    void shapeTerms_data();
    void shapeTerms();
    void termsAddUpToTheCurve();
    void curvatureIsLinear();
    void valuesAt_data();
    void valuesAt();
    void stationaryAndInflectionPoints_data();
    void stationaryAndInflectionPoints();
    void nothingLiesBeyondTheEndsAndStationaryPoints();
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


void TestDeflection::shapeTerms_data()
{
    QTest::addColumn<BeamValues>("beam");
    QTest::addColumn<double>("x");
    QTest::addColumn<QList<double>>("terms");

    // Each end value times its shape function at x = xi L.
    QTest::newRow("defaults at a quarter") << Defaults << 2500.0 << QList<double>{8.4375, 7.03125, -0.78125, 3.75};
    QTest::newRow("cantilever at the middle") << BeamValues{0, 0, 20, 0.003, 1.0e4} << 5000.0
                                              << QList<double>{0, 0, 10, -3.75};
    QTest::newRow("pure rotation at the middle") << BeamValues{0, 0.005, 0, 0, 1.0e4} << 5000.0
                                                 << QList<double>{0, 6.25, 0, 0};
    QTest::newRow("at node j, only its translation") << Defaults << 1.0e4 << QList<double>{0, 0, -5, 0};
    QTest::newRow("negative length") << BeamValues{1, 0.001, 0, 0, -2000} << -1000.0
                                     << QList<double>{0.5, -0.25, 0, 0};
}

void TestDeflection::shapeTerms()
{
    QFETCH(BeamValues, beam);
    QFETCH(double, x);
    QFETCH(QList<double>, terms);

    const std::array<double, 4> got = deflectionTerms(beam, x);
    for (int k = 0; k < 4; ++k)
        QVERIFY2(close(got[k], terms[k], 1e-12), qPrintable(QString("term %1: %2").arg(k).arg(got[k], 0, 'g', 17)));
}

void TestDeflection::termsAddUpToTheCurve()
{
    // Each term is the deflection function on the element with one end value, so their
    // sum is the curve but for rounding, never bit for bit in general: every evaluation
    // rounds its cubic, quadratic and linear parts, which may be far larger than the
    // value they add up to (1 - 3 + 2 = 0 for node i's shape at node j). So the promise is:
    // within a few units in the last place of the size of those parts, at every sample the
    // plot draws.
    const QList<BeamValues> beams{Defaults, {0, 0, 20, 0.003, 1.0e4}, {0, 0.005, 0, 0, 1.0e4},
                                  {10, -0.002, 10, 0.002, 1.0e4}, {-3, 0.04, 7.5, -0.01, 2500},
                                  {1e6, -3, 2e6, 7, -9.0e5}, {1e-9, 1e-12, -2e-9, 3e-13, 37}};
    double worst = 0;
    for (const BeamValues &beam : beams) {
        for (int i = 0; i <= 405; ++i) {
            const double x = (beam.Span * i) / 405;
            const std::array<double, 4> t = deflectionTerms(beam, x);
            const double sum = ((t[0] + t[1]) + t[2]) + t[3];
            const double f = FunctionEval1(beam, x);
            const double xi = std::abs(x / beam.Span);
            const double L = std::abs(beam.Span);
            const double parts = std::abs(beam.Def_i) * (1 + 3 * xi * xi + 2 * xi * xi * xi)
                                 + std::abs(beam.Rot_i) * L * (xi + 2 * xi * xi + xi * xi * xi)
                                 + std::abs(beam.Def_j) * (3 * xi * xi + 2 * xi * xi * xi)
                                 + std::abs(beam.Rot_j) * L * (xi * xi + xi * xi * xi);
            const double ulp = std::nextafter(parts, HUGE_VAL) - parts;
            worst = std::max(worst, std::abs(sum - f) / ulp);
        }
    }
    QVERIFY2(worst <= 4, qPrintable(QString("%1 units in the last place").arg(worst)));
}

void TestDeflection::curvatureIsLinear()
{
    // The bending moment of an element without load between its nodes varies linearly.
    const BeamValues beam{-3, 0.04, 7.5, -0.01, 2500};
    const double k0 = curvatureAt(beam, 0);
    const double k1 = curvatureAt(beam, 2500);
    for (double x : {300.0, 1250.0, 2100.0})
        QVERIFY(close(curvatureAt(beam, x), k0 + (k1 - k0) * x / 2500, 1e-12));
    // The defaults are a parabola: the same curvature everywhere, twice its x^2 term.
    QVERIFY(close(curvatureAt(Defaults, 0), -1.3e-6, 1e-12));
    QVERIFY(close(curvatureAt(Defaults, 7777), -1.3e-6, 1e-12));
}

void TestDeflection::valuesAt_data()
{
    QTest::addColumn<BeamValues>("beam");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("deflection");
    QTest::addColumn<double>("rotation");
    QTest::addColumn<double>("curvature");
    QTest::addColumn<QList<double>>("terms");

    // A 3 m cantilever with a load at its tip: v = P x^2 (3L - x) / 6EI, so the tip
    // rotation is 1.5 times the tip deflection over L, v(L/2) = 5/16 of the tip's and the
    // curvature there is half the root's, 3 v(L) / L^2 / 2. Node j's terms at the middle:
    // 12 * (3/4 - 2/8) and 0.006 * 3000 * (1/8 - 1/4).
    QTest::newRow("cantilever at the middle") << BeamValues{0, 0, 12, 0.006, 3000} << 1500.0 << 3.75 << 0.0045
                                              << 2.0e-6 << QList<double>{0, 0, 6, -2.25};
    // Opposite end rotations of 4 mrad over 5 m: a parabola sagging 0.004 * 5000 / 4 at
    // the middle, level there, with the curvature 0.008 / 5000 all along.
    QTest::newRow("equal and opposite rotations") << BeamValues{0, -0.004, 0, 0.004, 5000} << 2500.0 << -5.0
                                                  << 0.0 << 1.6e-6 << QList<double>{0, -2.5, 0, -2.5};
    // The defaults peak at u = 5/13, where the shape functions are 1472, 320 L, 725 and
    // -200 L over 2197.
    QTest::newRow("defaults at their peak")
        << Defaults << 50000.0 / 13 << 255.0 / 13 << 0.0 << -1.3e-6
        << QList<double>{14720.0 / 2197, 16000.0 / 2197, -3625.0 / 2197, 16000.0 / 2197};
}

void TestDeflection::valuesAt()
{
    QFETCH(BeamValues, beam);
    QFETCH(double, x);
    QFETCH(double, deflection);
    QFETCH(double, rotation);
    QFETCH(double, curvature);
    QFETCH(QList<double>, terms);

    const PointValues values = ::valuesAt(beam, x);
    QCOMPARE(values.x, x);
    QVERIFY2(close(values.deflection, deflection, 1e-12), qPrintable(QString::number(values.deflection, 'g', 17)));
    QVERIFY2(std::abs(values.rotation - rotation) <= 1e-15, qPrintable(QString::number(values.rotation, 'g', 17)));
    QVERIFY2(std::abs(values.curvature - curvature) <= 1e-18,
             qPrintable(QString::number(values.curvature, 'g', 17)));
    for (int k = 0; k < 4; ++k)
        QVERIFY2(close(values.terms[k], terms[k], 1e-12), qPrintable(QString::number(values.terms[k], 'g', 17)));
}

void TestDeflection::stationaryAndInflectionPoints_data()
{
    QTest::addColumn<BeamValues>("beam");
    QTest::addColumn<QList<double>>("stationary");
    QTest::addColumn<double>("inflection"); // NaN for none

    const double none = std::nan("");
    // 10 + 0.005 x - 6.5e-7 x^2: level where 0.005 = 1.3e-6 x; its curvature never changes sign.
    QTest::newRow("defaults") << Defaults << QList<double>{0.005 / 1.3e-6} << none;
    QTest::newRow("negative length, mirrored")
        << BeamValues{10, -0.005, -5, 0.008, -1.0e4} << QList<double>{-0.005 / 1.3e-6} << none;
    QTest::newRow("equal and opposite rotations") << BeamValues{0, -0.004, 0, 0.004, 5000} << QList<double>{2500}
                                                  << none;
    // dv/du = 900 u^2 - 800 u + 100 with u = x / L: level at u = (8 -+ sqrt 28) / 18, and
    // 1800 u - 800 changes sign at u = 4/9.
    QTest::newRow("s-shape, both inside")
        << BeamValues{0, 0.01, 0, 0.02, 1.0e4}
        << QList<double>{1.0e4 * (8 - std::sqrt(28.0)) / 18, 1.0e4 * (8 + std::sqrt(28.0)) / 18} << 1.0e4 * 4 / 9;
    QTest::newRow("s-shape, negative length")
        << BeamValues{0, -0.01, 0, -0.02, -1.0e4}
        << QList<double>{-1.0e4 * (8 - std::sqrt(28.0)) / 18, -1.0e4 * (8 + std::sqrt(28.0)) / 18} << -1.0e4 * 4 / 9;
    // dv/du = -30 u^2 + 60 u: level at node i, and the curvature vanishes at node j only.
    QTest::newRow("cantilever tip, ends only") << BeamValues{0, 0, 20, 0.003, 1.0e4} << QList<double>{} << none;
    QTest::newRow("constant slope") << BeamValues{0, 0.001, 10, 0.001, 1.0e4} << QList<double>{} << none;
    QTest::newRow("rigid translation, level everywhere") << BeamValues{7.5, 0, 7.5, 0, 3000} << QList<double>{}
                                                         << none;
    QTest::newRow("all zero") << BeamValues{0, 0, 0, 0, 1.0e4} << QList<double>{} << none;
    // The slope touches zero at mid-span without changing sign: a level inflection, no
    // extreme, whatever the rounding of the decimal texts makes of the double root.
    QTest::newRow("level inflection") << BeamValues{-1, 0.0012, 1, 0.0012, 5000} << QList<double>{} << 2500.0;
    QTest::newRow("level inflection, other decimals") << BeamValues{-1, 0.002, 1, 0.002, 3000} << QList<double>{}
                                                      << 1500.0;
    QTest::newRow("level inflection, thirds") << BeamValues{-1, 1.0 / 3000, 1, 1.0 / 3000, 9000} << QList<double>{}
                                              << 4500.0;
}

void TestDeflection::stationaryAndInflectionPoints()
{
    QFETCH(BeamValues, beam);
    QFETCH(QList<double>, stationary);
    QFETCH(double, inflection);

    const std::vector<double> got = stationaryPoints(beam);
    QCOMPARE(got.size(), std::size_t(stationary.size()));
    for (std::size_t k = 0; k < got.size(); ++k)
        QVERIFY2(close(got[k], stationary[k], 1e-12), qPrintable(QString::number(got[k], 'g', 17)));
    const std::optional<double> point = inflectionPoint(beam);
    QCOMPARE(point.has_value(), !std::isnan(inflection));
    if (point)
        QVERIFY2(close(*point, inflection, 1e-12), qPrintable(QString::number(*point, 'g', 17)));
}

void TestDeflection::nothingLiesBeyondTheEndsAndStationaryPoints()
{
    // On a dense scan of many beams, no sample is larger than the largest of the ends and
    // the stationary points found, but for rounding, and the slope at each of those is
    // zero but for rounding. Among them beams whose slope is nearly linear (the defaults
    // with node i nudged by a few units in the last place leave a quadratic coefficient
    // about 1e-17 of the others), nearly a double root, constant, and zero.
    QList<BeamValues> beams{Defaults, {0, 0.01, 0, 0.02, 1.0e4}, {0, 0.001, 10, 0.001, 1.0e4},
                            {0, 0.0003, 1, 0.0003, 1.0e4}, {0, 0, 0, 0, 1.0e4}, {1e6, -3, 2e6, 7, -9.0e5}};
    double nudged = Defaults.Def_i;
    for (int k = 0; k < 4; ++k) {
        nudged = std::nextafter(nudged, HUGE_VAL);
        beams.append({nudged, Defaults.Rot_i, Defaults.Def_j, Defaults.Rot_j, Defaults.Span * 100});
    }
    std::mt19937_64 random(1729);
    for (int k = 0; k < 40; ++k) {
        const double span = uniform(random, 100, 2.0e4) * (k % 3 == 0 ? -1 : 1);
        const double rotation = uniform(random, 0, 1) < 0.5 ? 1e-4 : 1e-1;
        beams.append({uniform(random, -100, 100), uniform(random, -rotation, rotation), uniform(random, -100, 100),
                      uniform(random, -rotation, rotation), span});
    }

    constexpr int Scan = 100000;
    for (const BeamValues &beam : beams) {
        const QByteArray which = QString("beam %1 %2 %3 %4 %5")
                                     .arg(beam.Def_i, 0, 'g', 17).arg(beam.Rot_i, 0, 'g', 17)
                                     .arg(beam.Def_j, 0, 'g', 17).arg(beam.Rot_j, 0, 'g', 17)
                                     .arg(beam.Span, 0, 'g', 17).toUtf8();
        double largest = std::max(std::abs(FunctionEval1(beam, 0)), std::abs(FunctionEval1(beam, beam.Span)));
        for (const double x : stationaryPoints(beam)) {
            largest = std::max(largest, std::abs(FunctionEval1(beam, x)));
            const SlopeCheck check = slopeByShapeFunctions(beam, x);
            QVERIFY2(std::abs(check.slope) <= 1e-14L * check.size, which.constData());
        }
        double scanned = 0;
        for (int i = 0; i <= Scan; ++i)
            scanned = std::max(scanned, std::abs(FunctionEval1(beam, (beam.Span * i) / Scan)));
        QVERIFY2(scanned <= largest * (1 + 8 * 0x1p-52), which.constData());
    }
}

QTEST_GUILESS_MAIN(TestDeflection)
#include "tst_deflection.moc"
