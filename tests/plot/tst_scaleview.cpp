#include "plot/deflectionplot.h"
#include "plot/scaleview.h"
#include "plot/layoutcheck.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <vector>

Q_DECLARE_METATYPE(BeamValues)

class TestScaleView : public QObject
{
    Q_OBJECT

private slots:
    void niceSteps_data();
    void niceSteps();
    void curveMapSeesStrokesBetweenSamples();
    void textsStayInsideAndApart_data();
    void textsStayInsideAndApart();
    void textsStayInsideAndApartForAnyBeam();
    void legendKeepsClearOfThePinnedLabel();
    void scaleViewStatesWhatTheCurveAssumes_data();
    void scaleViewStatesWhatTheCurveAssumes();
};

void TestScaleView::niceSteps_data()
{
    QTest::addColumn<double>("least");
    QTest::addColumn<double>("step");
    QTest::newRow("one") << 1.0 << 1.0;
    QTest::newRow("just over one") << 1.01 << 2.0;
    QTest::newRow("two") << 2.0 << 2.0;
    QTest::newRow("over two") << 2.1 << 5.0;
    QTest::newRow("over five") << 7.0 << 10.0;
    QTest::newRow("a tenth and a bit") << 0.13 << 0.2;
    QTest::newRow("thousandths") << 0.0042 << 0.005;
    QTest::newRow("thousands") << 3100.0 << 5000.0;
}

void TestScaleView::niceSteps()
{
    QFETCH(double, least);
    QFETCH(double, step);
    QCOMPARE(plot::niceStep(least), step);
}

void TestScaleView::curveMapSeesStrokesBetweenSamples()
{
    // A steep stroke crosses a box between its two ends, though neither end is inside.
    plot::CurveMap curves(100);
    curves.addStroke(PointF{10, 0}, PointF{11, 90});
    QVERIFY(curves.crosses(plot::PixelBox{5, 40, 10, 10}));
    QVERIFY(!curves.crosses(plot::PixelBox{12, 40, 10, 10}));
    QVERIFY(!curves.crosses(plot::PixelBox{5, 91, 10, 5}));
    // Beyond the canvas's columns nothing is known, and nothing is in the way.
    curves.addStroke(PointF{-50, 5}, PointF{-40, 5});
    QVERIFY(!curves.crosses(plot::PixelBox{-60, 0, 10, 10}));

    // A path as wide as it is stroked, marked once a column from its lowest to its highest
    // point there, so that a box in a valley of a wide curve is not taken for clear.
    plot::CurveMap wide(100);
    wide.addPath({PointF{40, 20}, PointF{50, 80}, PointF{60, 20}}, 3);
    QVERIFY(wide.crosses(plot::PixelBox{37.5, 14, 1, 5}));
    QVERIFY(!wide.crosses(plot::PixelBox{30, 10, 6, 60}));
    QVERIFY(!wide.crosses(plot::PixelBox{45, 84, 10, 5}));
    QVERIFY(wide.crosses(plot::PixelBox{48, 82, 4, 5}));
}

void TestScaleView::textsStayInsideAndApart_data()
{
    QTest::addColumn<BeamValues>("beam");
    QTest::addColumn<bool>("shapeFunctions");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("width");
    const BeamValues defaults{0, 0.005, 0, -0.008, 10000};
    QTest::newRow("defaults") << defaults << false << 1.0 << 406;
    QTest::newRow("defaults, terms") << defaults << true << 1.0 << 406;
    QTest::newRow("defaults, terms, larger on a screen twice the size") << defaults << true << 2.0 << 812;
    QTest::newRow("defaults, larger at the window's size") << defaults << false << 2.0 << 406;
    QTest::newRow("cantilever") << BeamValues{0, 0, 12, 0.006, 3000} << false << 1.0 << 406;
    QTest::newRow("negative length, terms") << BeamValues{5, -0.002, -3, 0.001, -4000} << true << 1.0 << 406;
    QTest::newRow("a long beam, tiny deflection") << BeamValues{0, 1e-6, 0, -1e-6, 250000} << false << 1.0 << 406;
    QTest::newRow("flat") << BeamValues{0, 0, 0, 0, 10000} << false << 1.0 << 406;
    // Shape functions on, a 4 m beam: its numbers still reach 4 m.
    QTest::newRow("4 m with the terms") << BeamValues{0, 0.004, 6, -0.002, 4000} << true << 1.0 << 406;
}

void TestScaleView::textsStayInsideAndApart()
{
    QFETCH(BeamValues, beam);
    QFETCH(bool, shapeFunctions);
    QFETCH(double, zoom);
    QFETCH(int, width);
    const Size size{width, width * 231 / 406};
    Canvas canvas(size);
    plot::PlotOptions options;
    options.scale = true;
    options.shapeFunctions = shapeFunctions;
    options.zoom = zoom;
    const auto drawn = std::get<plot::DrawnPlot>(plot::drawDeflection(canvas, beam, {}, options));
    const QStringList faults = layoutcheck::layoutFaults(canvas, drawn);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));

    QStringList texts;
    for (const layoutcheck::Placed &t : layoutcheck::placedTexts(canvas))
        texts << QString::fromStdString(t.text);
    for (const QString name : {"mm", "+"})
        QVERIFY2(texts.contains(name), qPrintable(texts.join(" | ")));
    // The label and the beam's end carry metres.
    QCOMPARE(texts.filter(QRegularExpression(" m$")).size(), 2);
}

void TestScaleView::textsStayInsideAndApartForAnyBeam()
{
    // A seeded sweep of beams (sagging, hogging, S-shaped, curves on one side of the axis,
    // tiny and huge values, negative lengths) over every combination of options, at the
    // design's size, saved twice and three times as large, full screen on a 1920 x 1080
    // screen and on a phone held upright, each with and without larger text: no picture
    // has a fault of its layout.
    std::mt19937_64 random(20261214);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_real_distribution<double> decade(0, 1);
    struct Screen
    {
        Size size;
        double scale;
    };
    const std::vector<Screen> screens{
        {{406, 231}, 1}, {{812, 462}, 2}, {{1218, 693}, 3}, {{1920, 1080}, 1}, {{360, 740}, 1}};
    QStringList faults;
    std::optional<BeamValues> previous;
    constexpr int Beams = 16;
    for (int n = 0; n < Beams; ++n) {
        const double span = std::pow(10.0, 2 + 4 * decade(random)) * (n % 5 == 4 ? -1 : 1);
        const double size = n % 7 == 3 ? 1e-6 : n % 7 == 5 ? 1e6 : 20;
        BeamValues beam{size * unit(random), size * unit(random) / std::abs(span) * 3, size * unit(random),
                        size * unit(random) / std::abs(span) * 3, span};
        if (n % 4 == 1) // the curve on one side of the axis: a cantilever's
            beam = BeamValues{0, 0, std::abs(beam.Def_j) + size, 1.5 * (std::abs(beam.Def_j) + size) / span, span};
        if (n % 6 == 2)
            beam.Def_i = beam.Rot_i = 0;
        for (int flags = 0; flags < 64; ++flags) {
            plot::PlotOptions options;
            options.shapeFunctions = flags & 1;
            options.scale = flags & 2;
            options.handles = flags & 4;
            options.unitShapeFunctions = flags & 8;
            if (flags & 16) {
                if (!previous)
                    continue;
                options.pinned = previous;
            }
            const bool larger = flags & 32;
            // The unit shape functions show nothing else: one of their combinations is enough.
            if (options.unitShapeFunctions && (flags & 23) != 0)
                continue;
            for (const Screen &screen : screens) {
                options.zoom = (larger ? 2 : 1) * screen.scale;
                if (options == plot::PlotOptions{})
                    continue; // the design's picture, kept as it is
                Canvas canvas(screen.size);
                const auto result = plot::drawDeflection(canvas, beam, {}, options);
                if (!std::holds_alternative<plot::DrawnPlot>(result)) {
                    faults << QStringLiteral("beam %1 refused").arg(n);
                    continue;
                }
                for (const QString &fault : layoutcheck::layoutFaults(canvas, std::get<plot::DrawnPlot>(result)))
                    faults << QStringLiteral("beam %1 {%2 %3 %4 %5 %6}, options %7, %8 x %9 zoom %10: %11")
                                  .arg(n)
                                  .arg(beam.Def_i)
                                  .arg(beam.Rot_i)
                                  .arg(beam.Def_j)
                                  .arg(beam.Rot_j)
                                  .arg(beam.Span)
                                  .arg(flags)
                                  .arg(screen.size.width)
                                  .arg(screen.size.height)
                                  .arg(options.zoom)
                                  .arg(fault);
            }
        }
        previous = beam;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(QString::number(faults.size()) + " faults, the first: "
                                          + QStringList(faults.mid(0, 12)).join("\n")));
}

void TestScaleView::legendKeepsClearOfThePinnedLabel()
{
    // The legend takes another corner than the one the pinned curve's label is in.
    for (const bool scale : {false, true}) {
        plot::PlotOptions options;
        options.shapeFunctions = true;
        options.scale = scale;
        options.pinned = BeamValues{0, 0, 20, 0.003, 10000};
        Canvas canvas(Size{406, 231});
        QVERIFY(std::holds_alternative<plot::DrawnPlot>(
            plot::drawDeflection(canvas, BeamValues{0, 0.005, 0, -0.008, 10000}, {}, options)));
        std::vector<plot::PixelBox> legend;
        std::optional<plot::PixelBox> pinned;
        for (const DrawOp &op : canvas.operations()) {
            if (op.kind != DrawOp::Text)
                continue;
            const SizeF size = canvas.textSize(op.text);
            const plot::PixelBox box{std::floor(op.from.x), std::floor(op.from.y), size.width, size.height};
            if (op.text == "pinned")
                pinned = box;
            else if (op.text.starts_with("node "))
                legend.push_back(box);
        }
        QVERIFY(pinned);
        QCOMPARE(legend.size(), std::size_t(4));
        for (const plot::PixelBox &row : legend)
            QVERIFY(!row.overlaps(*pinned));
    }
}

void TestScaleView::scaleViewStatesWhatTheCurveAssumes_data()
{
    QTest::addColumn<bool>("scale");
    QTest::addColumn<bool>("shapeFunctions");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<bool>("stated");
    QTest::newRow("every option off") << false << false << 406 << 231 << 1.0 << false;
    QTest::newRow("shape functions alone") << false << true << 406 << 231 << 1.0 << false;
    QTest::newRow("larger text alone") << false << false << 406 << 231 << 2.0 << false;
    QTest::newRow("scale") << true << false << 406 << 231 << 1.0 << true;
    QTest::newRow("scale and shape functions") << true << true << 406 << 231 << 1.0 << true;
    QTest::newRow("scale, full screen, larger") << true << false << 1920 << 1080 << 2.0 << true;
    QTest::newRow("scale, a phone held upright") << true << false << 360 << 740 << 1.0 << true;
}

void TestScaleView::scaleViewStatesWhatTheCurveAssumes()
{
    // With the scale on, the picture says the curve is the shape from the end values with
    // no load between the nodes, and where to look for a loaded span.
    QFETCH(bool, scale);
    QFETCH(bool, shapeFunctions);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, zoom);
    QFETCH(bool, stated);
    plot::PlotOptions options;
    options.scale = scale;
    options.shapeFunctions = shapeFunctions;
    options.zoom = zoom;
    Canvas canvas(Size{width, height});
    const auto drawn = plot::drawDeflection(canvas, BeamValues{0, 0.005, 0, -0.008, 10000}, {}, options);
    QVERIFY(std::holds_alternative<plot::DrawnPlot>(drawn));
    QStringList texts;
    for (const layoutcheck::Placed &t : layoutcheck::placedTexts(canvas))
        texts << QString::fromStdString(t.text);
    for (const char *line : {plot::AssumptionLine, plot::LoadedSpanLine})
        QVERIFY2(texts.contains(QString::fromUtf8(line)) == stated, qPrintable(texts.join(" | ")));
    QVERIFY(QString::fromUtf8(plot::LoadedSpanLine).contains(QString::fromUtf8("Whole member\u2026")));
    if (options == plot::PlotOptions{})
        return; // the design's picture, not laid out
    const QStringList faults = layoutcheck::layoutFaults(canvas, std::get<plot::DrawnPlot>(drawn));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
}

QTEST_APPLESS_MAIN(TestScaleView)
#include "tst_scaleview.moc"
