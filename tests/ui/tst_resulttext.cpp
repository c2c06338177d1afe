/*
 * Checks the sentence canvasDescription builds from a drawn deflection plot, so a screen reader
 * gets the same numbers, units and colours the canvas shows. Each row draws a beam on a 406 by 231
 * canvas under a named locale and plot options, then compares the whole description. The slot also
 * checks readoutSentence once for every row.
 */
#include "testlocale.h"
#include "ui/resulttext.h"

#include <QTest>

Q_DECLARE_METATYPE(BeamValues)
Q_DECLARE_METATYPE(plot::PlotOptions)

// What a screen reader reads for the canvas: the result as a sentence with units.
class TestResultText : public QObject
{
    Q_OBJECT

private slots:
    void description_data();
    void description();
};

void TestResultText::description_data()
{
    QTest::addColumn<BeamValues>("beam");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<plot::PlotOptions>("options");
    QTest::addColumn<QString>("expected");

    // Shared tail for rows on the 10 m beam with no pinned curve and no terms.
    const QString drawn = " The deflected shape of the beam over 10 m, positive deflection drawn below the axis; "
                          "the red line marks the largest.";
    // The true peak, not the marked sample's 3851.85 mm: 10 + 0.005 x - 6.5e-7 x^2 is level
    // at x = 0.005 / 1.3e-6.
    QTest::newRow("defaults") << BeamValues{10, 0.005, -5, -0.008, 1.0e4} << "en_US" << plot::PlotOptions{}
                              << "Largest deflection 19.62 mm at 3846.15 mm from node i." + drawn;
    // The slope along u = x / L is 180 u^2 - 50 u - 50, level at u = (50 + sqrt 38500) / 360;
    // the marked sample is at -6839.51 mm.
    QTest::newRow("negative length") << BeamValues{10, 0.005, -5, -0.008, -1.0e4} << "en_US" << plot::PlotOptions{}
        << "Largest deflection -16.7 mm at -6839.28 mm from node i. The deflected shape of the beam over -10 m, "
           "positive deflection drawn below the axis; the red line marks the largest.";
    // Both nodes hold 10 mm and the curve dips between them, so the tie is reported with both
    // places.
    QTest::newRow("two places") << BeamValues{10, -0.002, 10, 0.002, 1.0e4} << "en_US" << plot::PlotOptions{}
                                << "Largest deflection 10 mm at 0 mm and at 10000 mm from node i." + drawn;
    // The largest keeps its sign: -0.5 mm at node j outweighs 0 at node i. de_DE writes both the
    // value and the 2,5 m length with a decimal comma.
    QTest::newRow("comma locale, short beam") << BeamValues{0, 0, -0.5, 0, 2500} << "de_DE" << plot::PlotOptions{}
        << "Largest deflection -0,5 mm at 2500 mm from node i. The deflected shape of the beam over 2,5 m, "
           "positive deflection drawn below the axis; the red line marks the largest.";
    // PlotOptions{true} sets the first option, which adds the sentence on the four dashed terms.
    QTest::newRow("with the terms") << BeamValues{10, 0.005, -5, -0.008, 1.0e4} << "en_US" << plot::PlotOptions{true}
        << "Largest deflection 19.62 mm at 3846.15 mm from node i." + drawn
               + " Beneath it, dashed, the four terms it is the sum of: node i translation in orange, node i "
                 "rotation in sky blue, node j translation in bluish green and node j rotation in reddish purple.";
    // Only the node i rotation is nonzero, so three terms are tagged "(zero)". Its curve 0.005 x
    // (1 - u)^2 peaks at u = 1/3, 3333.33 mm, where it is 0.005 × 3333.33 × 4/9 = 7.41 mm.
    QTest::newRow("with terms that are zero") << BeamValues{0, 0.005, 0, 0, 1.0e4} << "en_US" << plot::PlotOptions{true}
        << "Largest deflection 7.41 mm at 3333.33 mm from node i." + drawn
               + " Beneath it, dashed, the four terms it is the sum of: node i translation (zero) in orange, node i "
                 "rotation in sky blue, node j translation (zero) in bluish green and node j rotation (zero) in "
                 "reddish purple.";
    // The pinned curve's own largest deflection, from the cubic: 20 at node j.
    QTest::newRow("with a pinned curve") << BeamValues{10, 0.005, -5, -0.008, 1.0e4} << "de_DE"
        << plot::PlotOptions{.pinned = BeamValues{0, 0, 20, 0.003, 5.0e3}}
        << "Largest deflection 19,62 mm at 3846,15 mm from node i. The deflected shape of the beam over 10 m, "
           "positive deflection drawn below the axis; the red line marks the largest. In grey beneath, the pinned "
           "curve to compare with: largest deflection 20 mm at 5000 mm from node i, over 5 m.";
    // In shape-function mode the description is replaced entirely, and the pinned curve is not
    // mentioned.
    QTest::newRow("unit shape functions") << BeamValues{10, 0.005, -5, -0.008, 1.0e4} << "en_US"
        << plot::PlotOptions{.unitShapeFunctions = true, .pinned = BeamValues{0, 0, 20, 0.003, 5.0e3}}
        << "The four shape functions of the beam element along \u03be = x / L, from 0 at node i to 1 at node j, "
           "positive values drawn below the axis, dashed: N1 in orange, N2/L in sky blue, N3 in bluish green and "
           "N4/L in reddish purple.";
}

void TestResultText::description()
{
    QFETCH(BeamValues, beam);
    QFETCH(QString, locale);
    QFETCH(plot::PlotOptions, options);
    QFETCH(QString, expected);

    // std::get throws std::bad_variant_access if drawDeflection returns anything but a DrawnPlot.
    Canvas canvas(Size{406, 231});
    const auto plot = std::get<plot::DrawnPlot>(
        plot::drawDeflection(canvas, beam, localeNamed(locale), options));
    QCOMPARE(qstr(canvasDescription(plot)), expected);
    // readoutSentence joins the readout's lines into one line, separated by "; ".
    QCOMPARE(qstr(readoutSentence("x = 0 mm\ndeflection = 10 mm")), QStringLiteral("x = 0 mm; deflection = 10 mm"));
}

// A GUI-less main is enough because the canvas here is the app's own Canvas, not a widget.
QTEST_GUILESS_MAIN(TestResultText)
#include "tst_resulttext.moc"
