#include "defaultbeam.h"
#include "plot/readout.h"
#include "plot/shapeterms.h"
#include "testlocale.h"

#include <QTest>

Q_DECLARE_METATYPE(BeamValues)

namespace {

// The inside of the canvas in the laid-out window at 96 dpi: 406 columns show
// -0.1 Span … 1.1 Span, so the beam runs from column 33 to column 372.
const QSize DesignInner(406, 231);


plot::DrawnPlot drawn(const BeamValues &beam, const NumberLocale &locale = {})
{
    Canvas canvas(Size{DesignInner.width(), DesignInner.height()});
    return std::get<plot::DrawnPlot>(plot::drawDeflection(canvas, beam, locale));
}

} // namespace

class TestReadout : public QObject
{
    Q_OBJECT

private slots:
    void readout_data();
    void readout();
    void everyColumnOnTheBeamReadsItsOwnSample();
    void readoutOfASampleAndItsTerms();
};

void TestReadout::readout_data()
{
    QTest::addColumn<BeamValues>("beam");
    QTest::addColumn<double>("column");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");

    // The red line of the defaults stands in column 164 (sample 156).
    QTest::newRow("defaults at the marker")
        << Defaults << 164.5 << "en_US"
        << "x = 3851.85 mm\ndeflection = 19.62 mm\nrotation = -.01 mrad\ncurvature = -1.3 /km\nexact 19.62 @ 3846.15";
    QTest::newRow("near the marker, German")
        << Defaults << 160.0 << "de_DE"
        << "x = 3753,09 mm\ndeflection = 19,61 mm\nrotation = ,12 mrad\ncurvature = -1,3 /km\nexact 19,62 @ 3846,15";
    QTest::newRow("away from the marker")
        << Defaults << 100.2 << "en_US" << "x = 1975.31 mm\ndeflection = 17.34 mm\nrotation = 2.43 mrad\ncurvature = -1.3 /km";
    QTest::newRow("node i") << Defaults << 33.0 << "en_US"
                            << "x = 0. mm\ndeflection = 10. mm\nrotation = 5. mrad\ncurvature = -1.3 /km";
    QTest::newRow("cantilever tip at x = Span")
        << BeamValues{0, 0, 20, 0.003, 1.0e4} << 372.9 << "en_US"
        << "x = 10000. mm\ndeflection = 20. mm\nrotation = 3. mrad\ncurvature = 0. /km\nexact 20. @ 10000.";
    QTest::newRow("negative length, reversed axis")
        << BeamValues{0, 0, 20, -0.003, -1.0e4} << 372.9 << "en_US"
        << "x = -10000. mm\ndeflection = 20. mm\nrotation = -3. mrad\ncurvature = 0. /km\nexact 20. @ -10000.";
    QTest::newRow("all zero") << BeamValues{0, 0, 0, 0, 1.0e4} << 34.0 << "en_US"
                              << "x = 24.69 mm\ndeflection = 0. mm\nrotation = 0. mrad\ncurvature = 0. /km\nexact 0. @ 0.";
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

void TestReadout::readoutOfASampleAndItsTerms()
{
    Canvas canvas(Size{DesignInner.width(), DesignInner.height()});
    const auto plot = std::get<plot::DrawnPlot>(
        plot::drawDeflection(canvas, BeamValues{0, 0, 20, 0.003, 1.0e4}, {}, plot::PlotOptions{true}));
    // A sample is drawn in its column, and the pointer there reads that sample or its
    // neighbour (there are more samples than columns), as the keyboard's walk reads it.
    for (int sample : {0, 1, 200, plot.lastSample}) {
        const double column = plot::columnOfSample(plot, sample) + 0.5;
        const std::optional<int> pointed = plot::sampleAtColumn(plot, column);
        QVERIFY(pointed && std::abs(*pointed - sample) <= 1);
        QCOMPARE(qstr(plot::readoutText(plot, column)), qstr(plot::readoutForSample(plot, *pointed)));
    }
    QVERIFY(!plot::sampleAtColumn(plot, 10));
    QCOMPARE(qstr(plot::readoutForSample(plot, plot.lastSample)),
             QStringLiteral("x = 10000. mm\ndeflection = 20. mm\nrotation = 3. mrad\ncurvature = 0. /km\n"
                            "node i translation = 0. mm\nnode i rotation = 0. mm\nnode j translation = 20. mm\n"
                            "node j rotation = 0. mm\nexact 20. @ 10000."));
    QCOMPARE(qstr(plot::readoutForSample(plot, 999)), qstr(plot::readoutForSample(plot, plot.lastSample)));
}

QTEST_MAIN(TestReadout)
#include "tst_readout.moc"
