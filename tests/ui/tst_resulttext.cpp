#include "testlocale.h"
#include "ui/resulttext.h"

#include <QTest>

Q_DECLARE_METATYPE(BeamValues)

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
    QTest::addColumn<bool>("terms");
    QTest::addColumn<QString>("expected");

    const QString drawn = " The deflected shape of the beam over 10 m, positive deflection drawn below the axis; "
                          "the red line marks the largest.";
    // The true peak, not the marked sample's 3851.85 mm: 10 + 0.005 x - 6.5e-7 x^2 is level
    // at x = 0.005 / 1.3e-6.
    QTest::newRow("defaults") << BeamValues{10, 0.005, -5, -0.008, 1.0e4} << "en_US" << false
                              << "Largest deflection 19.62 mm at 3846.15 mm from node i." + drawn;
    // The slope along u = x / L is 180 u^2 - 50 u - 50, level at u = (50 + sqrt 38500) / 360;
    // the marked sample is at -6839.51 mm.
    QTest::newRow("negative length") << BeamValues{10, 0.005, -5, -0.008, -1.0e4} << "en_US" << false
        << "Largest deflection -16.7 mm at -6839.28 mm from node i. The deflected shape of the beam over -10 m, "
           "positive deflection drawn below the axis; the red line marks the largest.";
    QTest::newRow("two places") << BeamValues{10, -0.002, 10, 0.002, 1.0e4} << "en_US" << false
                                << "Largest deflection 10 mm at 0 mm and at 10000 mm from node i." + drawn;
    QTest::newRow("comma locale, short beam") << BeamValues{0, 0, -0.5, 0, 2500} << "de_DE" << false
        << "Largest deflection -0,5 mm at 2500 mm from node i. The deflected shape of the beam over 2,5 m, "
           "positive deflection drawn below the axis; the red line marks the largest.";
    QTest::newRow("with the terms") << BeamValues{10, 0.005, -5, -0.008, 1.0e4} << "en_US" << true
        << "Largest deflection 19.62 mm at 3846.15 mm from node i." + drawn
               + " Beneath it, dashed, the four terms it is the sum of: node i translation in orange, node i "
                 "rotation in sky blue, node j translation in bluish green and node j rotation in reddish purple.";
}

void TestResultText::description()
{
    QFETCH(BeamValues, beam);
    QFETCH(QString, locale);
    QFETCH(bool, terms);
    QFETCH(QString, expected);

    Canvas canvas(Size{406, 231});
    const auto plot = std::get<plot::DrawnPlot>(
        plot::drawDeflection(canvas, beam, localeNamed(locale), plot::PlotOptions{terms}));
    QCOMPARE(qstr(canvasDescription(plot)), expected);
    QCOMPARE(qstr(readoutSentence("x = 0 mm\ndeflection = 10 mm")), QStringLiteral("x = 0 mm; deflection = 10 mm"));
}

QTEST_GUILESS_MAIN(TestResultText)
#include "tst_resulttext.moc"
