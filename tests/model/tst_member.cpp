#include "memberfixture.h"
#include "model/member.h"

#include <QTest>

#include <cmath>

Q_DECLARE_METATYPE(BeamValues)

using Places = std::vector<double>;
Q_DECLARE_METATYPE(Places)

// A member of elements end to end: hand-worked members, the element window's cubic for a
// member of one element, and values along it.
class TestMember : public QObject
{
    Q_OBJECT

private slots:
    void handWorked_data();
    void handWorked();
    void inflectionsOnlyWhereTheDigitsTellATurn_data();
    void inflectionsOnlyWhereTheDigitsTellATurn();
    void rotationsOfTheOppositeSignAreTold_data();
    void rotationsOfTheOppositeSignAreTold();
    void aStraightReadingIsAPerfectFit();
    void proppedCantileverFollowsItsClosedForm();
    void oneElementIsTheElementWindowsCubic_data();
    void oneElementIsTheElementWindowsCubic();
    void aContinuousBeamUnderAUniformLoad();
    void valuesAtNodesHingesAndOutside();
    void manyElementsKeepTheirOwnExtremes();
};

namespace {

// A propped cantilever under a uniform load: the prop at x = 0, fixed at x = L. Its
// rotation at the prop is w L³ / (48 EI); the fixed end neither moves nor turns.
constexpr double Length = 5;     // m
constexpr double Load = 20;      // kN/m
constexpr double Stiffness = 1e4; // kN·m²

std::string proppedCantilever()
{
    const double rotation = Load * std::pow(Length, 3) / (48 * Stiffness);
    return "0 0 " + number(rotation) + " " + number(Load) + " " + number(Stiffness) + "\n" + number(Length) + " 0 0";
}

// v(x) = w / (48 EI) (L³ x − 3 L x³ + 2 x⁴), in mm for x in m, and its derivatives.
double proppedDeflection(double x)
{
    return 1000 * Load / (48 * Stiffness) * (std::pow(Length, 3) * x - 3 * Length * std::pow(x, 3) + 2 * std::pow(x, 4));
}

double proppedRotation(double x)
{
    return Load / (48 * Stiffness) * (std::pow(Length, 3) - 9 * Length * x * x + 8 * std::pow(x, 3));
}

double proppedCurvature(double x) // per mm
{
    return Load / (48 * Stiffness) * (-18 * Length * x + 24 * x * x) / 1000;
}

bool close(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}

// QCOMPARE takes doubles as equal within a relative 1e-12; these must be the same bits.
#define COMPARE_EXACTLY(actual, expected)                                                          \
    QVERIFY2((actual) == (expected), qPrintable(QString("%1 is not %2")                            \
                                                    .arg(double(actual), 0, 'g', 17)               \
                                                    .arg(double(expected), 0, 'g', 17)))

} // namespace

void TestMember::handWorked_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<double>("deflection"); // mm
    QTest::addColumn<double>("at");         // m from the first node
    QTest::addColumn<int>("element");       // from 0
    QTest::addColumn<Places>("inflections"); // m

    // The largest deflection is at x = L (1 + sqrt 33) / 16 = 0.4215 L, the moment
    // 3 w L x / 8 − w x² / 2 changes sign at 3 L / 4.
    const double peak = Length * (1 + std::sqrt(33.0)) / 16;
    QTest::newRow("propped cantilever, uniform load")
        << QString::fromStdString(proppedCantilever()) << proppedDeflection(peak) << peak << 0 << Places{3.75};

    // Three spans of 6 m on four supports, 100 kN at the middle of the middle span, EI
    // 50000 kN·m² (P L³ / EI = 432 mm): by the stiffness method the rotations at the
    // supports are ∓ P L² / 80 EI and ± P L² / 40 EI, the load point sags 11 P L³ / 960 EI;
    // the moment in the middle span, −3 P L / 40 at the supports and 7 P L / 40 under the
    // load, changes sign 0.15 L from each support.
    QTest::newRow("three equal spans, point load")
        << "0 0 -0.0009\n6 0 0.0018\n9 4.95 0\n12 0 -0.0018\n18 0 0.0009" << 4.95 << 9.0 << 2 << Places{6.9, 11.1};

    // A cantilever of 3 m fixed at x = 0, a hinge at its tip, a link to a support at 7 m;
    // 10 kN at the hinge, EI 20000 kN·m²: the tip sags P a³ / 3 EI = 4.5 mm and turns by
    // P a² / 2 EI; the link is straight. No inflection: the hinge is no turn of the shape.
    QTest::newRow("hinge") << "x (m); translation (mm); rotation (rad)\n0;0;0\n3;4.5;0.00225\n3;4.5;-0.001125\n"
                              "7;0;-0.001125"
                           << 4.5 << 3.0 << 1 << Places{};
}

void TestMember::handWorked()
{
    QFETCH(QString, table);
    QFETCH(double, deflection);
    QFETCH(double, at);
    QFETCH(int, element);
    QFETCH(Places, inflections);

    const Member m = member(table.toStdString());
    const MemberExtreme largest = m.largestDeflection();
    QVERIFY2(close(largest.deflection, deflection, 1e-12 * std::abs(deflection)),
             qPrintable(QString::number(largest.deflection, 'g', 17)));
    QVERIFY2(close((largest.x - m.first()) / 1000, at, 1e-9), qPrintable(QString::number(largest.x, 'g', 17)));
    QCOMPARE(largest.element, std::size_t(element));

    const std::vector<double> found = m.inflectionPoints();
    QCOMPARE(found.size(), inflections.size());
    for (std::size_t k = 0; k < found.size(); ++k)
        QVERIFY2(close(found[k] / 1000, inflections[k], 1e-9), qPrintable(QString::number(found[k], 'g', 17)));
}

void TestMember::inflectionsOnlyWhereTheDigitsTellATurn_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<Places>("inflections"); // m
    QTest::addColumn<double>("tolerance");   // m

    // Curvature 300 (1 − s) / L² then −300 s / L²: it passes through zero at the node.
    QTest::newRow("through zero at a node") << "0 0 -0.02\n5 0 0.01\n10 0 -0.02" << Places{5} << 0.0;
    QTest::newRow("one element, the same turn") << "0 0 -0.02\n10 0 -0.02" << Places{5} << 1e-12;
    // −1/60 and 1/120 rounded: the zero moves a hair either way of the node, once.
    QTest::newRow("rounded, near a node") << "0 0 -0.0166667\n5 0 0.00833333\n10 0 -0.0166667" << Places{5}
                                          << 0.0;
    // Spans of 5, 6 and 5 m under a uniform load: by the three-moment equation the inner
    // supports take −60.89 kN·m, so the moment is zero 3.782 m from either end and 1.294 m
    // inside each inner support; the simply supported ends are no turn.
    QTest::newRow("three loaded spans") << "0 0 0.00267113 20 20000\n5 0 -0.000133929 20 20000\n"
                                           "11 0 0.000133929 20 20000\n16 0 -0.00267113"
                                        << Places{3.7821, 6.2939, 9.7061, 12.2179} << 1e-3;
    // A cantilever's curvature falls to zero at its free end, where rounding tips it over.
    QTest::newRow("free end") << "0 0 0\n3 4.5 0.00225" << Places{} << 0.0;
}

void TestMember::inflectionsOnlyWhereTheDigitsTellATurn()
{
    QFETCH(QString, table);
    QFETCH(Places, inflections);
    QFETCH(double, tolerance);
    const std::vector<double> found = member(table.toStdString()).inflectionPoints();
    QCOMPARE(found.size(), inflections.size());
    for (std::size_t k = 0; k < found.size(); ++k)
        QVERIFY2(close(found[k] / 1000, inflections[k], tolerance), qPrintable(QString::number(found[k], 'g', 17)));
}

void TestMember::rotationsOfTheOppositeSignAreTold_data()
{
    QTest::addColumn<QString>("table"); // as an analysis gives it, rotations in the sense of the translations
    QTest::addColumn<bool>("telling");  // whether its rotations negated are told apart

    QTest::newRow("three loaded spans") << "0 0 0.00267113 20 20000\n5 0 -0.000133929 20 20000\n"
                                           "11 0 0.000133929 20 20000\n16 0 -0.00267113"
                                        << true;
    QTest::newRow("three spans, point load") << "0 0 -0.0009\n6 0 0.0018\n9 4.95 0\n12 0 -0.0018\n18 0 0.0009"
                                             << true;
    // No inner node: the tip's rotation turns with the chord, or against it.
    QTest::newRow("cantilever") << "0 0 0\n3 4.5 0.00225" << true;
    QTest::newRow("hinge") << "0;0;0\n3;4.5;0.00225\n3;4.5;-0.001125\n7;0;-0.001125" << true;
    // A load may turn both ends against the chord: a propped end settling 1 mm under w L³ / 48 EI.
    QTest::newRow("settling prop") << "0 0 0 -10 100000\n10 -1 0.00193" << false;
    // A propped cantilever's one loaded element has no chord to turn with: nothing to tell.
    QTest::newRow("propped cantilever") << QString::fromStdString(proppedCantilever()) << false;
}

void TestMember::rotationsOfTheOppositeSignAreTold()
{
    QFETCH(QString, table);
    QFETCH(bool, telling);
    const Member written = member(table.toStdString());
    QVERIFY(!written.rotationsLookOpposite());
    const Member negated = written.withRotationsNegated();
    QCOMPARE(negated.rotationsLookOpposite(), telling);
    QCOMPARE(negated.withRotationsNegated().largestDeflection().deflection, written.largestDeflection().deflection);
}

void TestMember::aStraightReadingIsAPerfectFit()
{
    // Negated, the curvature is zero on both sides of the node: nothing jumps at all.
    QVERIFY(member("0 0 -0.003\n1 1 0\n2 2 -0.003").rotationsLookOpposite());
}

void TestMember::proppedCantileverFollowsItsClosedForm()
{
    const Member m = member(proppedCantilever());
    QCOMPARE(m.elements().size(), std::size_t(1));
    const double largest = m.largestDeflection().deflection;
    for (int k = 0; k <= 20; ++k) {
        const double x = Length * k / 20;
        const MemberPoint p = *m.valuesAt(x * 1000);
        QVERIFY2(close(p.deflection, proppedDeflection(x), 1e-12 * largest), qPrintable(QString::number(x)));
        QVERIFY2(close(p.rotation, proppedRotation(x), 1e-14), qPrintable(QString::number(x)));
        QVERIFY2(close(p.curvature, proppedCurvature(x), 1e-16), qPrintable(QString::number(x)));
    }
    // The handbook's w L⁴ / (185 EI) at 0.4215 L, to their rounding.
    const MemberExtreme extreme = m.largestDeflection();
    const double handbook = 1000 * Load * std::pow(Length, 4) / (185 * Stiffness);
    QVERIFY2(std::abs(extreme.deflection / handbook - 1) < 0.003, qPrintable(QString::number(extreme.deflection)));
    QVERIFY(std::abs(extreme.x / (1000 * Length) - 0.4215) < 0.0001);
}

void TestMember::oneElementIsTheElementWindowsCubic_data()
{
    QTest::addColumn<BeamValues>("beam");
    QTest::newRow("defaults") << BeamValues{10, 0.005, -5, -0.008, 1.0e4};
    QTest::newRow("short, steep") << BeamValues{0.1, 0.3, 0, -0.25, 1.5};
    QTest::newRow("long, flat") << BeamValues{1, 1e-5, -2, 2e-5, 4.0e5};
}

void TestMember::oneElementIsTheElementWindowsCubic()
{
    QFETCH(BeamValues, beam);
    const Member m = member("0 " + number(beam.Def_i) + " " + number(beam.Rot_i) + "\n" + number(beam.Span / 1000)
                            + " " + number(beam.Def_j) + " " + number(beam.Rot_j));
    QCOMPARE(m.elements().size(), std::size_t(1));
    QVERIFY(m.elements().front().beam == beam);

    // The abscissas the element window samples at, bit for bit the same values.
    constexpr double Intervals = 405;
    for (int i = 0; i <= 405; ++i) {
        const double x = (beam.Span * i) / Intervals;
        const MemberPoint p = *m.valuesAt(x);
        COMPARE_EXACTLY(p.deflection, FunctionEval1(beam, x));
        COMPARE_EXACTLY(p.rotation, rotationAt(beam, x));
        COMPARE_EXACTLY(p.curvature, curvatureAt(beam, x));
        QCOMPARE(p.element, std::size_t(0));
    }
    const Extreme exact = exactExtreme(beam);
    const MemberExtreme largest = m.largestDeflection();
    QVERIFY2(exact.x > 0 && exact.x < beam.Span, "the cases have their extreme inside");
    COMPARE_EXACTLY(largest.x, exact.x);
    COMPARE_EXACTLY(largest.deflection, exact.deflection);
    const std::optional<double> inflection = inflectionPoint(beam);
    QCOMPARE(m.inflectionPoints(), inflection ? Places{*inflection} : Places{});
}

void TestMember::aContinuousBeamUnderAUniformLoad()
{
    // Spans of 5, 6 and 5 m on four supports, 20 kN/m on all, EI 17537 kN·m²: the nodal
    // rotations from the stiffness method with the loads' fixed-end forces. The cubics
    // alone sag 2.31 mm at 1.709 m in the first span and rise 0.229 mm in the middle of
    // the second; with the loads the spans sag 3.99 mm at 2.125 m and 3.62 mm.
    const Member m = member("x (m)\ttranslation (mm)\trotation (rad)\tw (kN/m)\tEI (kN·m²)\n"
                            "0\t0\t0.0030462803813433915\t20\t17537\n"
                            "5\t0\t-0.0001527382921007826\t20\t17537\n"
                            "11\t0\t0.00015273829210078255\t20\t17537\n"
                            "16\t0\t-0.003046280381343391");
    QCOMPARE(m.elements().size(), std::size_t(3));
    const MemberElement &first = m.elements().front();
    const std::vector<double> peaks = first.shape().stationaryPoints();
    QCOMPARE(peaks.size(), std::size_t(1));
    QVERIFY2(close(peaks.front(), 2125.4, 0.1), qPrintable(QString::number(peaks.front())));
    QVERIFY(close(first.shape().deflection(peaks.front()), 3.9932, 1e-4));
    const double cubicPeak = exactExtreme(first.beam).x;
    QVERIFY(close(cubicPeak, 1709, 0.5));
    QVERIFY(close(FunctionEval1(first.beam, cubicPeak), 2.3141, 1e-4));

    QVERIFY(close(m.valuesAt(8000)->deflection, 3.6199, 1e-4));
    QVERIFY(close(FunctionEval1(m.elements()[1].beam, 3000), -0.2291, 1e-4));
    // The spans mirror each other: either first span's peak or the last's is the largest.
    const MemberExtreme largest = m.largestDeflection();
    QVERIFY(close(largest.deflection, 3.9932, 1e-4));
    QVERIFY(close(largest.x, 2125.4, 0.1) || close(largest.x, 16000 - 2125.4, 0.1));
}

void TestMember::valuesAtNodesHingesAndOutside()
{
    const Member m = member("0 0 0\n3 4.5 0.00225\n3 4.5 -0.001125\n7 0 -0.001125");
    QCOMPARE(m.elements().size(), std::size_t(2));
    QCOMPARE(m.nodes().size(), std::size_t(3));
    QVERIFY(m.nodes()[1].hinge && !m.nodes()[0].hinge && !m.nodes()[2].hinge);
    // At the hinge the element that starts there: its own rotation.
    const MemberPoint hinge = *m.valuesAt(3000);
    QCOMPARE(hinge.element, std::size_t(1));
    COMPARE_EXACTLY(hinge.rotation, -0.001125);
    COMPARE_EXACTLY(hinge.deflection, 4.5);
    // Left of it, the element's that ends there; each known to its digits typed.
    COMPARE_EXACTLY(*hinge.rotationBefore, 0.00225);
    QVERIFY(!m.valuesAt(2999.999)->rotationBefore && !m.valuesAt(0)->rotationBefore);
    const MemberUncertainty within = *m.uncertaintyAt(3000);
    QVERIFY(close(within.rotation, 5e-7, 1e-12) && close(within.rotationBefore, 5e-6, 1e-12));
    QVERIFY(close(within.deflection, 0.05, 1e-10) && !within.exact);
    QVERIFY(!m.uncertaintyAt(7000.001));
    QVERIFY(member("0 0 0\n3 6 0\n6 0 0").uncertaintyAt(1000)->exact);
    QCOMPARE(m.valuesAt(2999.999)->element, std::size_t(0));
    QCOMPARE(m.valuesAt(7000)->element, std::size_t(1));
    QCOMPARE(m.valuesAt(0)->element, std::size_t(0));
    QVERIFY(!m.valuesAt(-0.001));
    QVERIFY(!m.valuesAt(7000.001));
    QVERIFY(!m.valuesAt(std::nan("")));
}

void TestMember::manyElementsKeepTheirOwnExtremes()
{
    // Ten thousand elements of 1 mm, each with its own hump between level nodes: the
    // largest is the one whose load is the heaviest, in its middle.
    std::string table;
    for (int k = 0; k <= 10000; ++k) {
        table += number(k / 1000.0) + " 0 0";
        if (k < 10000)
            table += k == 6789 ? " 5e-3 1e-12" : " 1e-3 1e-12";
        table += '\n';
    }
    const Member m = member(table);
    QCOMPARE(m.elements().size(), std::size_t(10000));
    const MemberExtreme largest = m.largestDeflection();
    QCOMPARE(largest.element, std::size_t(6789));
    // w L⁴ / (384 EI), in mm for L = 1 mm: 5e-3 kN/m * 1e-12 m⁴ / 384e-12 kN·m² * 1000.
    QVERIFY2(close(largest.deflection, 5e-3 * 1e-12 / (384 * 1e-12) * 1000, 1e-15),
             qPrintable(QString::number(largest.deflection, 'g', 17)));
    QVERIFY(close(largest.x, 6789.5, 1e-6));
}

QTEST_APPLESS_MAIN(TestMember)
#include "tst_member.moc"
