#include "plot/deflectionplot.h"
#include "plot/scaleview.h"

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
}

namespace {

struct Placed
{
    plot::PixelBox box;
    std::string text;
};

// The texts of a drawing where the faces put them: in the pixel their corner falls in.
std::vector<Placed> placedTexts(const Canvas &canvas)
{
    std::vector<Placed> texts;
    for (const DrawOp &op : canvas.operations()) {
        if (op.kind != DrawOp::Text)
            continue;
        const SizeF size = canvas.textSize(op.text); // the canvas's zoom is back to 1 after drawing
        texts.push_back({plot::PixelBox{std::floor(op.from.x), std::floor(op.from.y), std::ceil(size.width * op.zoom),
                                        std::ceil(size.height * op.zoom)},
                         op.text});
    }
    return texts;
}

bool isNumber(const std::string &text, double *value = nullptr)
{
    bool ok = false;
    const double v = QString::fromStdString(text).chopped(text.ends_with(" m") ? 2 : 0).toDouble(&ok);
    if (value)
        *value = v;
    return ok;
}

// What is wrong with a laid-out picture, if anything: texts overlapping each other,
// crossed by a stroke or outside the canvas; node squares or handles cut at the edge;
// the numbers along the beam not on one side of the axis, not starting at 0 or not
// reaching the beam's end.
QStringList layoutFaults(const Canvas &canvas, const plot::DrawnPlot &drawn)
{
    QStringList faults;
    const Size size = canvas.size();
    const std::vector<Placed> texts = placedTexts(canvas);
    plot::CurveMap strokes(size.width);
    std::vector<plot::PixelBox> marks;
    auto insideCanvas = [&](double left, double top, double right, double bottom) {
        return left >= 0 && top >= 0 && right <= size.width && bottom <= size.height;
    };
    for (const DrawOp &op : canvas.operations()) {
        if (op.kind == DrawOp::Line) {
            strokes.addStroke(op.from, op.to);
        } else if (op.kind == DrawOp::Polyline && paintedOnScreen(op)) {
            strokes.addPath(op.points);
            // A handle: a closed black ring, wholly inside with its stroke.
            if (op.color == plot::AxisColor && op.points.size() > 2 && op.points.front() == op.points.back()) {
                const double half = strokeWidth(op) / 2;
                for (const PointF &p : op.points)
                    if (!insideCanvas(p.x - half, p.y - half, p.x + half, p.y + half))
                        faults << QStringLiteral("handle cut at %1,%2").arg(p.x).arg(p.y);
            }
        } else if (op.kind == DrawOp::Dot) {
            const double half = strokeWidth(op) / 2;
            marks.push_back(plot::PixelBox{op.from.x - half, op.from.y - half, 2 * half, 2 * half});
            if (op.width > 1 && !insideCanvas(op.from.x - half, op.from.y - half, op.from.x + half, op.from.y + half))
                faults << QStringLiteral("node square cut at %1,%2").arg(op.from.x).arg(op.from.y);
        }
    }
    for (std::size_t a = 0; a < texts.size(); ++a) {
        const auto &[box, text] = texts[a];
        const QString name = QString::fromStdString(text);
        if (!insideCanvas(box.left, box.top, box.right(), box.bottom()))
            faults << QStringLiteral("\"%1\" outside at %2,%3").arg(name).arg(box.left).arg(box.top);
        if (strokes.crosses(box))
            faults << QStringLiteral("\"%1\" crossed by a stroke at %2,%3").arg(name).arg(box.left).arg(box.top);
        for (const plot::PixelBox &mark : marks)
            if (mark.overlaps(box))
                faults << QStringLiteral("\"%1\" over a mark").arg(name);
        for (std::size_t b = a + 1; b < texts.size(); ++b)
            if (box.overlaps(texts[b].box))
                faults << QStringLiteral("\"%1\" over \"%2\"").arg(name, QString::fromStdString(texts[b].text));
    }

    if (drawn.options.scale && !drawn.options.unitShapeFunctions) {
        // The numbers along the beam: right of the side scale, next to the axis.
        const PointF nodeI = drawn.mapping.exactPixel(0, 0);
        const double lineHeight = canvas.textSize("0").height * drawn.options.zoom;
        // The deflection scale's line: a black vertical stroke left of node i.
        double scaleLine = 0;
        for (const DrawOp &op : canvas.operations())
            if (op.kind == DrawOp::Line && op.color == plot::AxisColor && std::abs(op.from.x - op.to.x) < 0.01
                && op.from.x < nodeI.x - 1)
                scaleLine = std::max(scaleLine, op.from.x);
        std::vector<Placed> row;
        for (const Placed &t : texts) {
            const double middle = t.box.top + t.box.height / 2;
            if (isNumber(t.text) && t.box.left > scaleLine
                && std::abs(middle - nodeI.y) < lineHeight + 6 * drawn.options.zoom)
                row.push_back(t);
        }
        std::sort(row.begin(), row.end(), [](const Placed &a, const Placed &b) { return a.box.left < b.box.left; });
        double end = 0;
        if (row.size() < 2 || row.front().text != "0" || !row.back().text.ends_with(" m")
            || !isNumber(row.back().text, &end))
            faults << QStringLiteral("beam numbers do not run from 0 to the end: %1").arg(row.size());
        else if (std::abs(end - drawn.beam.Span / 1000) > 1.0e-3 * std::abs(drawn.beam.Span / 1000))
            faults << QStringLiteral("beam numbers end at %1").arg(end);
        const bool below = !row.empty() && row.front().box.top > nodeI.y;
        for (const Placed &t : row)
            if ((t.box.top > nodeI.y) != below || (!below && t.box.bottom() > nodeI.y))
                faults << QStringLiteral("beam number \"%1\" on the other side").arg(QString::fromStdString(t.text));
    }
    // The label, where the canvas is wide enough for it.
    if (!drawn.options.unitShapeFunctions) {
        const int marked = drawn.markedSamples.empty() ? 0 : drawn.markedSamples.front();
        const std::string label = drawn.options.scale ? plot::scaleLabelText(drawn, drawn.locale)
                                                      : plot::labelText(drawn.maxDef, drawn.abscissa(marked));
        const bool fits = canvas.textSize(label).width * drawn.options.zoom < size.width / 1.2;
        const bool printed = std::any_of(texts.begin(), texts.end(), [&](const Placed &t) { return t.text == label; });
        if (printed ? drawn.label != label : fits)
            faults << QStringLiteral("no label \"%1\"").arg(QString::fromStdString(label));
    }
    return faults;
}

} // namespace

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
    const QStringList faults = layoutFaults(canvas, drawn);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));

    QStringList texts;
    for (const Placed &t : placedTexts(canvas))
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
                for (const QString &fault : layoutFaults(canvas, std::get<plot::DrawnPlot>(result)))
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

QTEST_APPLESS_MAIN(TestScaleView)
#include "tst_scaleview.moc"
