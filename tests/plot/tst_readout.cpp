#include "defaultbeam.h"
#include "plot/readout.h"
#include "plot/shapeterms.h"
#include "plot/unitshapes.h"
#include "testlocale.h"

#include <QTest>

#include <cmath>

Q_DECLARE_METATYPE(BeamValues)

namespace {

// The inside of the canvas in the laid-out window at 96 dpi: 406 columns show
// -0.1 Span … 1.1 Span, so the beam runs from column 33 to column 372.
const QSize DesignInner(406, 231);


plot::DrawnPlot drawn(const BeamValues &beam, const NumberLocale &locale = {}, const plot::PlotOptions &options = {})
{
    Canvas canvas(Size{DesignInner.width(), DesignInner.height()});
    return std::get<plot::DrawnPlot>(plot::drawDeflection(canvas, beam, locale, options));
}

} // namespace

class TestReadout : public QObject
{
    Q_OBJECT

private slots:
    void readout_data();
    void readout();
    void everyColumnOnTheBeamReadsItsOwnSample();
    void readoutOfASampleAndItsTerms_data();
    void readoutOfASampleAndItsTerms();
    void readoutAtAnAbscissa_data();
    void readoutAtAnAbscissa();
    void samplesAreReadInTheColumnsTheyAreDrawnIn_data();
    void samplesAreReadInTheColumnsTheyAreDrawnIn();
    void unitShapeFunctionsAreReadAtEveryColumn();
    void unitShapeFunctionsReadInTheLocale();
    void differenceFromThePinnedCurve_data();
    void differenceFromThePinnedCurve();
};

void TestReadout::readout_data()
{
    QTest::addColumn<BeamValues>("beam");
    QTest::addColumn<double>("column");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");

    // The red line of the defaults stands in column 164 (sample 156). Their slope is
    // 0.005 - 1.3e-6 x, their curvature -1.3e-6 everywhere.
    QTest::newRow("defaults at the marker")
        << Defaults << 164.5 << "en_US"
        << "x = 3851.85 mm\ndeflection = 19.62 mm\nrotation = -0.00741 mrad\ncurvature = -1.3 /km\nexact 19.62 mm @ 3846.15 mm";
    QTest::newRow("near the marker, German")
        << Defaults << 160.0 << "de_DE"
        << "x = 3753,09 mm\ndeflection = 19,61 mm\nrotation = 0,121 mrad\ncurvature = -1,3 /km\nexact 19,62 mm @ 3846,15 mm";
    QTest::newRow("away from the marker")
        << Defaults << 100.2 << "en_US" << "x = 1975.31 mm\ndeflection = 17.34 mm\nrotation = 2.43 mrad\ncurvature = -1.3 /km";
    QTest::newRow("node i") << Defaults << 33.0 << "en_US"
                            << "x = 0 mm\ndeflection = 10 mm\nrotation = 5 mrad\ncurvature = -1.3 /km";
    QTest::newRow("cantilever tip at x = Span")
        << BeamValues{0, 0, 20, 0.003, 1.0e4} << 372.9 << "en_US"
        << "x = 10000 mm\ndeflection = 20 mm\nrotation = 3 mrad\ncurvature = 0 /km\nexact 20 mm @ 10000 mm";
    QTest::newRow("negative length, reversed axis")
        << BeamValues{0, 0, 20, -0.003, -1.0e4} << 372.9 << "en_US"
        << "x = -10000 mm\ndeflection = 20 mm\nrotation = -3 mrad\ncurvature = 0 /km\nexact 20 mm @ -10000 mm";
    QTest::newRow("all zero") << BeamValues{0, 0, 0, 0, 1.0e4} << 34.0 << "en_US"
                              << "x = 24.69 mm\ndeflection = 0 mm\nrotation = 0 mrad\ncurvature = 0 /km\nexact 0 mm @ 0 mm";
    QTest::newRow("left margin") << Defaults << 32.9 << "en_US" << "";
    QTest::newRow("right margin") << Defaults << 373.0 << "en_US" << "";
    QTest::newRow("left of the canvas") << Defaults << -3.0 << "en_US" << "";
}

void TestReadout::readout()
{
    QFETCH(BeamValues, beam);
    QFETCH(double, column);
    QFETCH(QString, locale);
    QFETCH(QString, expected);

    QCOMPARE(qstr(plot::readoutText(drawn(beam, localeNamed(locale)), column)), expected);
}

void TestReadout::everyColumnOnTheBeamReadsItsOwnSample()
{
    // Walking across the beam, the abscissa read never goes back and no column between
    // the ends is without a readout.
    const plot::DrawnPlot plot = drawn(Defaults);
    double previous = -1;
    for (int column = 33; column <= 372; ++column) {
        const QString text = qstr(plot::readoutText(plot, column + 0.5));
        QVERIFY2(!text.isEmpty(), qPrintable(QString::number(column)));
        const double x = text.section(u' ', 2, 2).toDouble();
        QVERIFY(x > previous);
        previous = x;
    }
    QCOMPARE(previous, 10000.0);
}

void TestReadout::readoutOfASampleAndItsTerms_data()
{
    QTest::addColumn<BeamValues>("beam");
    QTest::addColumn<double>("column");
    QTest::addColumn<int>("sample");
    QTest::addColumn<QString>("expected");

    // Worked out from the shape functions at x = Span * sample / 405. The middle of
    // column c lies at x = (c + 0.5) / 406 * 1.2 Span - 0.1 Span, and sample k is drawn
    // in column floor((x_k + 0.1 Span) / (1.2 Span) * 406).
    QTest::newRow("node i") << Defaults << 33.5 << 0
        << "x = 0 mm\ndeflection = 10 mm\nrotation = 5 mrad\ncurvature = -1.3 /km\n"
           "node i translation = 10 mm\nnode i rotation = 0 mm\nnode j translation = 0 mm\n"
           "node j rotation = 0 mm";
    QTest::newRow("the marker") << Defaults << 164.5 << 156
        << "x = 3851.85 mm\ndeflection = 19.62 mm\nrotation = -0.00741 mrad\ncurvature = -1.3 /km\n"
           "node i translation = 6.69 mm\nnode i rotation = 7.28 mm\nnode j translation = -1.65 mm\n"
           "node j rotation = 7.3 mm\nexact 19.62 mm @ 3846.15 mm";
    QTest::newRow("away from the marker") << Defaults << 300.5 << 319
        << "x = 7876.54 mm\ndeflection = 9.06 mm\nrotation = -5.24 mrad\ncurvature = -1.3 /km\n"
           "node i translation = 1.16 mm\nnode i rotation = 1.78 mm\nnode j translation = -4.42 mm\n"
           "node j rotation = 10.54 mm";
    QTest::newRow("node j") << Defaults << 372.5 << 405
        << "x = 10000 mm\ndeflection = -5 mm\nrotation = -8 mrad\ncurvature = -1.3 /km\n"
           "node i translation = 0 mm\nnode i rotation = 0 mm\nnode j translation = -5 mm\n"
           "node j rotation = 0 mm";
    QTest::newRow("cantilever tip, marked at node j") << BeamValues{0, 0, 20, 0.003, 1.0e4} << 372.5 << 405
        << "x = 10000 mm\ndeflection = 20 mm\nrotation = 3 mrad\ncurvature = 0 /km\n"
           "node i translation = 0 mm\nnode i rotation = 0 mm\nnode j translation = 20 mm\n"
           "node j rotation = 0 mm\nexact 20 mm @ 10000 mm";
}

void TestReadout::readoutOfASampleAndItsTerms()
{
    // The pointer in a column reads the sample drawn there, with the four terms when they
    // are shown, as the keyboard's walk reads that sample; a sample beyond node j reads
    // node j.
    QFETCH(BeamValues, beam);
    QFETCH(double, column);
    QFETCH(int, sample);
    QFETCH(QString, expected);

    Canvas canvas(Size{DesignInner.width(), DesignInner.height()});
    const auto plot = std::get<plot::DrawnPlot>(plot::drawDeflection(canvas, beam, {}, plot::PlotOptions{true}));
    QCOMPARE(plot::sampleAtColumn(plot, column), std::optional<int>(sample));
    QCOMPARE(plot::columnOfSample(plot, sample), std::floor(column));
    QCOMPARE(qstr(plot::readoutText(plot, column)), expected);
    QCOMPARE(qstr(plot::readoutForSample(plot, sample)), expected);
    QCOMPARE(qstr(plot::readoutForAbscissa(plot, plot.abscissa(sample))), expected);
    if (sample == plot.lastSample)
        QCOMPARE(qstr(plot::readoutForSample(plot, 999)), expected);
    QVERIFY(!plot::sampleAtColumn(plot, 10));
}

void TestReadout::readoutAtAnAbscissa_data()
{
    QTest::addColumn<BeamValues>("beam");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("column");
    QTest::addColumn<QString>("expected");

    // Between samples, drawn in column floor((x + 0.1 L) / (1.2 L) * 406). At the
    // defaults' true peak, x = 0.005 / 1.3e-6, the slope is zero but for rounding, which
    // is not shown; a little before it, 7e-8 keeps its digit.
    QTest::newRow("the defaults' peak") << Defaults << 50000.0 / 13 << 163.0
        << "x = 3846.15 mm\ndeflection = 19.62 mm\nrotation = 0 mrad\ncurvature = -1.3 /km\n"
           "exact 19.62 mm @ 3846.15 mm";
    QTest::newRow("a small slope") << Defaults << 3846.1 << 163.0
        << "x = 3846.1 mm\ndeflection = 19.62 mm\nrotation = 0.00007 mrad\ncurvature = -1.3 /km\n"
           "exact 19.62 mm @ 3846.15 mm";
    // The middle of a 3 m cantilever loaded at its tip, away from the marker at node j: the
    // deflection is 5/16 of the tip's, the slope 3/4 of it, the curvature half the root's,
    // 3 * 12 / 3000^2 / 2 per mm. Its column is 203 exactly in decimals; the canvas's
    // single-precision conversion puts it a hair short, in 202.
    QTest::newRow("cantilever's middle") << BeamValues{0, 0, 12, 0.006, 3000} << 1500.0 << 202.0
        << "x = 1500 mm\ndeflection = 3.75 mm\nrotation = 4.5 mrad\ncurvature = 2 /km";
}

void TestReadout::readoutAtAnAbscissa()
{
    QFETCH(BeamValues, beam);
    QFETCH(double, x);
    QFETCH(double, column);
    QFETCH(QString, expected);

    const plot::DrawnPlot plot = drawn(beam);
    QCOMPARE(plot::columnOfAbscissa(plot, x), column);
    QCOMPARE(qstr(plot::readoutForAbscissa(plot, x)), expected);
}

void TestReadout::samplesAreReadInTheColumnsTheyAreDrawnIn_data()
{
    QTest::addColumn<BeamValues>("beam");

    QTest::newRow("defaults") << Defaults;
    QTest::newRow("cantilever tip, marked at node j") << BeamValues{0, 0, 20, 0.003, 1.0e4};
    QTest::newRow("negative length") << BeamValues{10, 0.005, -5, -0.008, -1.0e4};
    QTest::newRow("two peaks") << BeamValues{0, -0.002, 10, 0.002, 1.0e4};
    QTest::newRow("short odd length") << BeamValues{1, 0.3, -2, 0.7, 3.7};
    // Neither length is a float: node j's marker lies a column off where the readout
    // works in double precision.
    QTest::newRow("marked at node j, length no float") << BeamValues{-2, -0.0056, -17, -0.0006, 806.74};
    QTest::newRow("rising to node j, length no float") << BeamValues{-4, 0.0034, 17, 0.0069, 49.096};
}

void TestReadout::samplesAreReadInTheColumnsTheyAreDrawnIn()
{
    // At every canvas width, each sample of the blue curve and each red marker stands in
    // the pixel column the readout gives for its sample, and the pointer in the middle of
    // a marker's column reads the marked sample.
    QFETCH(BeamValues, beam);
    for (int width = 100; width <= 1300; ++width) {
        Canvas canvas(Size{width, DesignInner.height()});
        const auto plot = std::get<plot::DrawnPlot>(plot::drawDeflection(canvas, beam));
        std::vector<double> curve;
        std::vector<double> markers;
        for (const DrawOp &op : canvas.operations()) {
            if (op.kind == DrawOp::Line && op.color == plot::CurveColor)
                curve.push_back(std::floor(op.to.x));
            else if (op.kind == DrawOp::Line && op.color == plot::MarkerColor)
                markers.push_back(std::floor(op.from.x));
        }
        QCOMPARE(int(curve.size()), plot.lastSample + 1);
        QCOMPARE(markers.size(), plot.markedSamples.size());
        const auto where = [&](int sample) { return QString("width %1, sample %2").arg(width).arg(sample).toUtf8(); };
        for (int sample = 0; sample <= plot.lastSample; ++sample) {
            if (plot::columnOfSample(plot, sample) != curve[sample])
                QFAIL(where(sample).constData());
        }
        for (std::size_t k = 0; k < markers.size(); ++k) {
            const int sample = plot.markedSamples[k];
            QVERIFY2(plot::columnOfSample(plot, sample) == markers[k], where(sample).constData());
            const std::string text = plot::readoutText(plot, markers[k] + 0.5);
            QVERIFY2(!text.empty() && text == plot::readoutForSample(plot, sample), where(sample).constData());
        }
    }
}

void TestReadout::unitShapeFunctionsAreReadAtEveryColumn()
{
    // ξ and the four functions, as their textbook formulas give them at the sample's ξ to
    // the four decimals shown; nothing of the deflection, as the curve is not drawn.
    const plot::DrawnPlot plot = drawn(Defaults, {}, {.unitShapeFunctions = true});
    const int first = int(std::ceil(plot.mapping.exactPixel(0, 0).x));
    const int last = int(std::floor(plot.mapping.exactPixel(Defaults.Span, 0).x)) - 1;
    QVERIFY(last - first > 200);
    for (int column = first; column <= last; ++column) {
        const QString text = qstr(plot::readoutText(plot, column + 0.5));
        const QStringList lines = text.split(u'\n');
        const QStringList names{"\u03be", "N1", "N2/L", "N3", "N4/L"};
        QCOMPARE(lines.size(), names.size());
        std::array<double, 5> read{};
        for (int k = 0; k < names.size(); ++k) {
            QVERIFY2(lines[k].startsWith(names[k] + " = "), qPrintable(text));
            bool ok = false;
            read[k] = lines[k].section(u' ', 2).toDouble(&ok);
            QVERIFY(ok);
        }
        const double xi = plot.abscissa(*plot::sampleAtColumn(plot, column + 0.5)) / Defaults.Span;
        const std::array<double, 5> expected{xi, 1 - 3 * xi * xi + 2 * xi * xi * xi, xi - 2 * xi * xi + xi * xi * xi,
                                             3 * xi * xi - 2 * xi * xi * xi, -xi * xi + xi * xi * xi};
        for (int k = 0; k < names.size(); ++k)
            QVERIFY2(std::abs(read[k] - expected[k]) <= 0.5e-4, qPrintable(QString("%1: %2").arg(column).arg(text)));
    }
    QCOMPARE(qstr(plot::readoutForSample(plot, 0)), QStringLiteral("\u03be = 0\nN1 = 1\nN2/L = 0\nN3 = 0\nN4/L = 0"));
    QCOMPARE(qstr(plot::readoutForSample(plot, plot.lastSample)),
             QStringLiteral("\u03be = 1\nN1 = 0\nN2/L = 0\nN3 = 1\nN4/L = 0"));
}

void TestReadout::unitShapeFunctionsReadInTheLocale()
{
    // A third of the way along a negative length: 20/27, 4/27, 7/27 and -2/27.
    const plot::DrawnPlot plot =
        drawn(BeamValues{10, 0.005, -5, -0.008, -1.0e4}, localeNamed("de_DE"), {.unitShapeFunctions = true});
    QCOMPARE(qstr(plot::readoutForSample(plot, 135)),
             QStringLiteral("\u03be = 0,3333\nN1 = 0,7407\nN2/L = 0,1481\nN3 = 0,2593\nN4/L = -0,0741"));
}

void TestReadout::differenceFromThePinnedCurve_data()
{
    QTest::addColumn<BeamValues>("pinned");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("sample");
    QTest::addColumn<QString>("expected"); // the readout's lines after the plot's own

    const QString now = "\u0394 = now \u2212 pinned = ";
    QTest::newRow("level pinned, at the marker") << BeamValues{0, 0, 0, 0, 1.0e4} << "en_US" << 156
                                                 << "exact 19.62 mm @ 3846.15 mm\n" + now + "19.62 mm";
    QTest::newRow("the same curve") << Defaults << "en_US" << 300 << now + "0 mm";
    // Half as long, its rotations the same: the difference is 1.55e-6 x^2 - 1.2e-10 x^3,
    // at x = 10000 * 202 / 405 and at node i; beyond 5 m there is none.
    const BeamValues shorter{10, 0.005, -5, -0.008, 5.0e3};
    QTest::newRow("shorter, near its end") << shorter << "en_US" << 202 << now + "23.67 mm";
    QTest::newRow("shorter, German") << shorter << "de_DE" << 202 << now + "23,67 mm";
    QTest::newRow("shorter, at node i") << shorter << "en_US" << 0 << now + "0 mm";
    QTest::newRow("shorter, beyond its end") << shorter << "en_US" << 203 << "";
    QTest::newRow("the other way") << BeamValues{10, 0, 0, 0, -1.0e4} << "en_US" << 1 << "";
}

void TestReadout::differenceFromThePinnedCurve()
{
    QFETCH(BeamValues, pinned);
    QFETCH(QString, locale);
    QFETCH(int, sample);
    QFETCH(QString, expected);

    const NumberLocale numbers = localeNamed(locale);
    const plot::DrawnPlot plain = drawn(Defaults, numbers);
    const plot::DrawnPlot plot = drawn(Defaults, numbers, {.pinned = pinned});
    const QString own = qstr(plot::readoutForSample(plain, sample));
    const QString text = qstr(plot::readoutForSample(plot, sample));
    QVERIFY2(text.startsWith(own), qPrintable(text));
    // The marker's line, where there is one, comes before the difference.
    const QString added = text.mid(own.section(u'\n', 0, 3).size()).section(u'\n', 1);
    QCOMPARE(added, expected);
    // The pointer reads the same in the sample's column, where it is the sample read there.
    const double column = plot::columnOfSample(plot, sample) + 0.5;
    if (plot::sampleAtColumn(plot, column) == sample)
        QCOMPARE(qstr(plot::readoutText(plot, column)), text);
    // Shown in place of the curve, the unit shape functions have no pinned curve to differ from.
    const plot::DrawnPlot unit = drawn(Defaults, numbers, {.unitShapeFunctions = true, .pinned = pinned});
    QVERIFY(!qstr(plot::readoutForSample(unit, sample)).contains("pinned"));
}

QTEST_MAIN(TestReadout)
#include "tst_readout.moc"
