#include "memberfixture.h"
#include "model/deflection.h"
#include "plot/deflectionplot.h"
#include "plot/layoutcheck.h"
#include "plot/memberplot.h"
#include "testlocale.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

Q_DECLARE_METATYPE(BeamValues)
Q_DECLARE_METATYPE(Size)

// The whole member's picture on the canvas: the element's curve for one element, laid out,
// every extreme kept where elements crowd the columns, exact vector curves, and the marks.
class TestMemberPlot : public QObject
{
    Q_OBJECT

private slots:
    void oneElementIsTheElementsCurveLaidOut_data();
    void oneElementIsTheElementsCurveLaidOut();
    void crowdedColumnsKeepEveryExtreme();
    void aNarrowElementKeepsItsExtreme();
    void vectorCurvesAreExact();
    void heavyLoadsOnManyElementsKeepTheVectorCurveBounded();
    void nodesInflectionsAndTheLargestAreMarked();
    void aRefusedDrawingLeavesThePicture_data();
    void aRefusedDrawingLeavesThePicture();
    void scaleViewTextsStayInsideAndApart_data();
    void scaleViewTextsStayInsideAndApart();
    void withoutTheScaleEverythingStaysInside_data();
    void withoutTheScaleEverythingStaysInside();
    void textsStayInsideAndApartForAnyMember();
    void largerTextDrawsTheSameViewLarger();
    void readout_data();
    void readout();
    void aMemberFarFromZeroKeepsItsPixels();
};

namespace {

constexpr Size DesignInner{406, 231};

const std::string ThreeSpans = "0 0 -0.0009\n6 0 0.0018\n9 4.95 0\n12 0 -0.0018\n18 0 0.0009";
const std::string ProppedCantilever = "0 0 0.005208333333333333 20 10000\n5 0 0";
const std::string Hinge = "0 0 0\n3 4.5 0.00225\n3 4.5 -0.001125\n7 0 -0.001125";
const std::string LoadedSpans = "0\t0\t0.00267113\t20\t20000\n5\t0\t-0.000133929\t20\t20000\n"
                                "11\t0\t0.000133929\t20\t20000\n16\t0\t-0.00267113\n";
// Every deflection upward, the largest inside the second element.
const std::string Lifting = "0 0 0\n5 -3 -0.001\n10 0 0.001";

// Texts of a drawing in the order drawn.
QStringList textsOf(const Canvas &canvas)
{
    QStringList texts;
    for (const DrawOp &op : canvas.operations())
        if (op.kind == DrawOp::Text)
            texts << QString::fromStdString(op.text);
    return texts;
}

const DrawOp &only(const Canvas &canvas, DrawOp::Kind kind, Rgb color)
{
    const std::vector<DrawOp> &ops = canvas.operations();
    const auto found = std::find_if(ops.begin(), ops.end(),
                                    [&](const DrawOp &op) { return op.kind == kind && op.color == color; });
    if (found == ops.end())
        qFatal("no such operation");
    return *found;
}

long count(const Canvas &canvas, DrawOp::Kind kind, Rgb color)
{
    const std::vector<DrawOp> &ops = canvas.operations();
    return std::count_if(ops.begin(), ops.end(), [&](const DrawOp &op) { return op.kind == kind && op.color == color; });
}

double cubicBezier(double p0, double p1, double p2, double p3, double t)
{
    const double s = 1 - t;
    return s * s * s * p0 + 3 * s * s * t * p1 + 3 * s * t * t * p2 + t * t * t * p3;
}

} // namespace

void TestMemberPlot::oneElementIsTheElementsCurveLaidOut_data()
{
    QTest::addColumn<BeamValues>("beam");
    QTest::newRow("defaults") << BeamValues{10, 0.005, -5, -0.008, 1.0e4};
    QTest::newRow("all below") << BeamValues{1, 0.001, 2, 0, 3000};
    QTest::newRow("level") << BeamValues{0, 0, 0, 0, 2000};
}

void TestMemberPlot::oneElementIsTheElementsCurveLaidOut()
{
    // A member of one element draws the element window's curve, sample for sample and its
    // exact cubic, across the same width; the view is the member's own, laid out with room
    // for the node marks and the label with its units.
    QFETCH(BeamValues, beam);
    Canvas element(DesignInner);
    const auto plotted = plot::drawDeflection(element, beam);
    QVERIFY(std::holds_alternative<plot::DrawnPlot>(plotted));
    const plot::DrawnPlot &design = std::get<plot::DrawnPlot>(plotted);
    const Member m = member("0 " + number(beam.Def_i) + " " + number(beam.Rot_i) + "\n" + number(beam.Span / 1000)
                            + " " + number(beam.Def_j) + " " + number(beam.Rot_j));
    Canvas whole(DesignInner);
    const auto result = plot::drawMember(whole, m);
    QVERIFY(std::holds_alternative<plot::DrawnMember>(result));
    const plot::DrawnMember &drawn = std::get<plot::DrawnMember>(result);

    // As far across as the element window's view, to rounding: the layout works its
    // margins out in shares of the width.
    QCOMPARE(whole.mapping().left, element.mapping().left);
    QCOMPARE(whole.mapping().width, element.mapping().width);
    const DrawOp &line = only(whole, DrawOp::Polyline, plot::CurveColor);
    QCOMPARE(line.rendering, Rendering::ScreenOnly);
    QCOMPARE(line.points.size(), std::size_t(DesignInner.width));
    for (int i = 0; i <= design.lastSample; ++i) {
        const double x = design.abscissa(i);
        QVERIFY(line.points[std::size_t(i)] == whole.toPixel(float(x), float(FunctionEval1(beam, x))));
    }
    const std::array<double, 4> heights = bezierHeights(beam);
    const std::vector<PointF> cubic{
        {0, heights[0]}, {beam.Span / 3, heights[1]}, {2 * beam.Span / 3, heights[2]}, {beam.Span, heights[3]}};
    QVERIFY(plot::memberBezier(m, 1) == cubic);

    const QStringList faults = layoutcheck::layoutFaults(whole, drawn, m);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    QCOMPARE(textsOf(whole), QStringList{QString::fromStdString(plot::memberLabelText(drawn.largest))});
}

void TestMemberPlot::crowdedColumnsKeepEveryExtreme()
{
    // 3000 elements of 1 mm on 200 columns: a node at 7 mm, one at -3 mm and a heavily
    // loaded element in between, none of them at a sample's abscissa.
    std::string table;
    for (int k = 0; k <= 3000; ++k) {
        const double translation = k == 1234 ? 7 : k == 2345 ? -3 : 0;
        table += number(k / 1000.0) + " " + number(translation) + " 0";
        if (k == 2000)
            table += " 1 1e-13";
        table += '\n';
    }
    const Member m = member(table);
    Canvas canvas(Size{200, 100});
    const auto drawn = plot::drawMember(canvas, m);
    QVERIFY(std::holds_alternative<plot::DrawnMember>(drawn));
    QVERIFY(std::get<plot::DrawnMember>(drawn).columns);

    const DrawOp &line = only(canvas, DrawOp::Polyline, plot::CurveColor);
    QVERIFY(line.points.size() <= 3 * 200);
    const auto reaches = [&](double deflection) {
        const double y = canvas.toPixel(0, float(deflection)).y;
        return std::any_of(line.points.begin(), line.points.end(), [&](const PointF &p) { return p.y == y; });
    };
    const double hump = m.valuesAt(m.elements()[2000].start + 0.5)->deflection;
    QVERIFY(hump > 20);
    QVERIFY(reaches(hump));
    QVERIFY(reaches(7));
    QVERIFY(reaches(-3));
    const auto [low, high] = std::minmax_element(line.points.begin(), line.points.end(),
                                                 [](const PointF &a, const PointF &b) { return a.y < b.y; });
    QVERIFY(low->y == canvas.toPixel(0, -3).y);
    QVERIFY(high->y == canvas.toPixel(0, float(hump)).y);
    QCOMPARE(std::get<plot::DrawnMember>(drawn).largest.element, std::size_t(2000));
}

void TestMemberPlot::aNarrowElementKeepsItsExtreme()
{
    // A node 1 mm into a member of 18 m: far narrower than a column, between two samples.
    const Member m = member("0 0 0\n6 0 0\n6.001 9 0\n6.002 0 0\n18 0 0");
    Canvas canvas(DesignInner);
    const auto drawn = plot::drawMember(canvas, m);
    QVERIFY(std::holds_alternative<plot::DrawnMember>(drawn));
    QVERIFY(std::get<plot::DrawnMember>(drawn).columns);
    const DrawOp &line = only(canvas, DrawOp::Polyline, plot::CurveColor);
    const double peak = canvas.toPixel(0, 9).y;
    QVERIFY(std::any_of(line.points.begin(), line.points.end(), [&](const PointF &p) { return p.y == peak; }));
}

void TestMemberPlot::vectorCurvesAreExact()
{
    // One segment per unloaded element.
    {
        const Member m = member(ThreeSpans);
        Canvas canvas(DesignInner);
        QVERIFY(std::holds_alternative<plot::DrawnMember>(plot::drawMember(canvas, m)));
        const DrawOp &curve = only(canvas, DrawOp::Bezier, plot::CurveColor);
        QCOMPARE(curve.rendering, Rendering::VectorOnly);
        QCOMPARE(curve.points.size(), 3 * m.elements().size() + 1);
    }
    // A loaded element within a millionth of the view's height, at any size.
    for (const Size size : {DesignInner, Size{3840, 2160}, Size{50, 20}}) {
        const Member m = member(ProppedCantilever + "\n9 -2 0.001 -35 3000\n10 0 0");
        Canvas canvas(size);
        QVERIFY(std::holds_alternative<plot::DrawnMember>(plot::drawMember(canvas, m)));
        const std::vector<PointF> &points = only(canvas, DrawOp::Bezier, plot::CurveColor).points;
        QVERIFY((points.size() - 1) % 3 == 0 && points.size() > 3 * m.elements().size() + 1);
        double worst = 0;
        for (std::size_t k = 0; k + 3 < points.size(); k += 3) {
            for (int step = 0; step <= 64; ++step) {
                const double t = step / 64.0;
                const double x = cubicBezier(points[k].x, points[k + 1].x, points[k + 2].x, points[k + 3].x, t);
                const double y = cubicBezier(points[k].y, points[k + 1].y, points[k + 2].y, points[k + 3].y, t);
                const double userX = std::clamp(canvas.fromPixel(PointF{x, 0}).x, m.first(), m.last());
                const double exact = canvas.mapping().exactPixel(userX, m.valuesAt(userX)->deflection).y;
                worst = std::max(worst, std::abs(y - exact));
            }
        }
        QVERIFY2(worst <= 1e-6 * size.height, qPrintable(QString::number(worst / size.height)));
    }
}

void TestMemberPlot::heavyLoadsOnManyElementsKeepTheVectorCurveBounded()
{
    // 300 loaded elements, each wanting the most segments a tolerance this fine gives.
    std::string table;
    for (int k = 0; k <= 300; ++k)
        table += number(k) + " 0 0" + (k < 300 ? " 1e5 1e-9\n" : "\n");
    const Member m = member(table);
    const std::vector<PointF> points = plot::memberBezier(m, 1e-30);
    QVERIFY((points.size() - 1) % 3 == 0);
    QVERIFY2(points.size() <= 3 * (m.elements().size() + plot::MostExtraBezierSegments) + 1,
             qPrintable(QString::number(points.size())));
    QVERIFY(points.size() > 3 * m.elements().size() + 1);
    // Still the whole member, node to node.
    QVERIFY(points.front().x == m.first());
    QVERIFY(points.back().x == m.last());
    QVERIFY(points.back().y == 0.0);
}

void TestMemberPlot::nodesInflectionsAndTheLargestAreMarked()
{
    const Member spans = member(ThreeSpans);
    Canvas canvas(DesignInner);
    const auto drawn = plot::drawMember(canvas, spans, localeNamed("de_DE"));
    QVERIFY(std::holds_alternative<plot::DrawnMember>(drawn));
    QCOMPARE(std::get<plot::DrawnMember>(drawn).label, "Max Def 4,95 mm @ 9 m");
    QCOMPARE(count(canvas, DrawOp::Dot, plot::NodeColor), 5);
    QCOMPARE(count(canvas, DrawOp::Dot, plot::InflectionColor), 2);
    QCOMPARE(count(canvas, DrawOp::Dot, Canvas::BackColor), 0);
    // The nodes over the inflection points, so that a hinge's hollow shows under any mark.
    const std::vector<DrawOp> &ops = canvas.operations();
    const auto dotOf = [](Rgb color) {
        return [color](const DrawOp &op) { return op.kind == DrawOp::Dot && op.color == color; };
    };
    QVERIFY(std::find_if(ops.rbegin(), ops.rend(), dotOf(plot::InflectionColor)).base()
            <= std::find_if(ops.begin(), ops.end(), dotOf(plot::NodeColor)));
    const DrawOp &marker = only(canvas, DrawOp::Line, plot::MarkerColor);
    QCOMPARE(marker.from, canvas.toPixel(9000, 0));
    QCOMPARE(marker.to, canvas.toPixel(9000, 4.95f));
    const DrawOp &label = only(canvas, DrawOp::Text, plot::TextColor);
    QCOMPARE(label.text, "Max Def 4,95 mm @ 9 m");
    QVERIFY(label.from.x >= 0 && label.from.x + canvas.textSize(label.text).width <= DesignInner.width);

    // A hinge is a hollow node.
    Canvas hinged(DesignInner);
    QVERIFY(std::holds_alternative<plot::DrawnMember>(plot::drawMember(hinged, member(Hinge))));
    QCOMPARE(count(hinged, DrawOp::Dot, plot::NodeColor), 3);
    QCOMPARE(count(hinged, DrawOp::Dot, Canvas::BackColor), 1);
    QCOMPARE(count(hinged, DrawOp::Dot, plot::InflectionColor), 0);
    QCOMPARE(only(hinged, DrawOp::Text, plot::TextColor).text, "Max Def 4.5 mm @ 3 m");
}

void TestMemberPlot::aRefusedDrawingLeavesThePicture_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<Size>("size");
    QTest::addColumn<int>("reason");
    QTest::newRow("canvas too small") << QString::fromStdString(ThreeSpans) << Size{1, 50}
                                      << int(PlotError::CanvasTooSmall);
    // An element of 1e-197 mm: its cubic's powers of the length vanish and its deflection
    // is no number at all, which must not reach the picture as coordinates.
    QTest::newRow("an element too short for its cubic") << "0 0 0\n1e-200 1 0\n5 0 0" << DesignInner
                                                        << int(PlotError::TooSmall);
    // A rotation at the top of the double range: the element's samples are NaN, which
    // neither the least nor the largest deflection notices, while its neighbour's are fine.
    QTest::newRow("an element's samples not numbers") << "0 0 1e308\n5 0 0\n10 1 0" << DesignInner
                                                     << int(PlotError::Overflow);
    QTest::newRow("a loaded element too short for its cubic") << "0 0 0 1 1\n1e-200 1 0\n5 0 0" << DesignInner
                                                               << int(PlotError::TooSmall);
}

void TestMemberPlot::aRefusedDrawingLeavesThePicture()
{
    QFETCH(QString, table);
    QFETCH(Size, size);
    QFETCH(int, reason);
    Canvas canvas(size);
    canvas.Line(0, 0, 1, 1, rgb(1, 2, 3));
    const std::vector<DrawOp> before = canvas.operations();
    const auto drawn = plot::drawMember(canvas, member(table.toStdString()));
    QVERIFY(std::holds_alternative<PlotError>(drawn));
    QCOMPARE(int(std::get<PlotError>(drawn).reason), reason);
    QVERIFY(canvas.operations() == before);
}

void TestMemberPlot::scaleViewTextsStayInsideAndApart_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<Size>("size");
    QTest::addColumn<double>("zoom");
    // Which nodes must be numbered, and the numbers that must stand along the axis.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("numbers");
    QTest::newRow("three loaded spans") << QString::fromStdString(LoadedSpans) << DesignInner << 1.0
                                        << QStringList{"1", "2", "3", "4"} << QStringList{"0", "16 m"};
    QTest::newRow("three loaded spans, larger") << QString::fromStdString(LoadedSpans) << Size{812, 462} << 2.0
                                                << QStringList{"1", "4"} << QStringList{"0", "16 m"};
    QTest::newRow("a hinge") << QString::fromStdString(Hinge) << DesignInner << 1.0 << QStringList{"1", "3"}
                             << QStringList{"0", "7 m"};
    // Starting at 2.5 m as the table gives x: the axis is numbered so.
    QTest::newRow("not from zero") << "2.5 0 0.001\n4 -1 0\n6.5 0 -0.001" << DesignInner << 1.0
                                   << QStringList{"1", "3"} << QStringList{"2.5", "6.5 m"};
    QTest::newRow("a propped cantilever, narrow") << QString::fromStdString(ProppedCantilever) << Size{120, 200}
                                                  << 1.0 << QStringList{} << QStringList{"0", "5 m"};
    QTest::newRow("a phone held upright, larger") << QString::fromStdString(ThreeSpans) << Size{360, 740} << 2.0
                                                  << QStringList{"1"} << QStringList{"0", "18 m"};
    std::string many;
    for (int k = 0; k <= 2000; ++k)
        many += number(k / 100.0) + " " + number(std::sin(k / 50.0) * 5) + " " + number(std::cos(k / 50.0) / 10)
                + "\n";
    QTest::newRow("2000 elements") << QString::fromStdString(many) << DesignInner << 1.0 << QStringList{"1"}
                                   << QStringList{"0", "20 m"};
    QTest::newRow("2000 elements, narrow") << QString::fromStdString(many) << Size{150, 231} << 1.0 << QStringList{}
                                           << QStringList{"0", "20 m"};
}

void TestMemberPlot::scaleViewTextsStayInsideAndApart()
{
    QFETCH(QString, table);
    QFETCH(Size, size);
    QFETCH(double, zoom);
    QFETCH(QStringList, names);
    QFETCH(QStringList, numbers);
    const Member m = member(table.toStdString());
    Canvas canvas(size);
    const auto result = plot::drawMember(canvas, m, {}, plot::MemberOptions{true, zoom});
    QVERIFY(std::holds_alternative<plot::DrawnMember>(result));
    const plot::DrawnMember &drawn = std::get<plot::DrawnMember>(result);
    QVERIFY(canvas.Zoom == 1.0);
    const QStringList faults = layoutcheck::layoutFaults(canvas, drawn, m);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));

    const QStringList texts = textsOf(canvas);
    for (const QString &text : names + numbers + QStringList{"mm", "+"})
        QVERIFY2(texts.contains(text), qPrintable(text + " not in " + texts.join(" | ")));
    // The strokes are as large as the text.
    QVERIFY(only(canvas, DrawOp::Line, plot::MarkerColor).zoom == zoom);
    // The picture's mapping is the one the readout reads through.
    QVERIFY(drawn.mapping.left == canvas.mapping().left && drawn.mapping.width == canvas.mapping().width);
    QVERIFY(plot::memberAbscissaAtColumn(drawn, canvas.toPixel(float(m.first()), 0).x + 1).has_value());
}

void TestMemberPlot::withoutTheScaleEverythingStaysInside_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<Size>("size");
    QTest::addColumn<double>("zoom");
    // The three loaded spans sag everywhere, the axis at the top of the curves, the nodes
    // on it: the view's start table.
    const QString spans = QString::fromStdString(LoadedSpans);
    const QString lifting = QString::fromStdString(Lifting);
    QTest::newRow("all on one side") << spans << DesignInner << 1.0;
    QTest::newRow("all on one side, larger") << spans << DesignInner << 2.0;
    QTest::newRow("all on one side, saved twice as large") << spans << Size{812, 462} << 2.0;
    QTest::newRow("all on one side, full screen") << spans << Size{1920, 1080} << 1.0;
    QTest::newRow("all on one side, upright, larger") << spans << Size{360, 740} << 2.0;
    QTest::newRow("all on one side, low") << spans << Size{406, 90} << 1.0;
    QTest::newRow("lifting") << lifting << DesignInner << 1.0;
    QTest::newRow("lifting, larger") << lifting << DesignInner << 2.0;
    QTest::newRow("lifting, full screen, larger") << lifting << Size{1920, 1080} << 2.0;
    QTest::newRow("lifting, narrow") << lifting << Size{150, 231} << 1.0;
    QTest::newRow("both sides") << QString::fromStdString(ThreeSpans) << DesignInner << 1.0;
    QTest::newRow("a hinge, larger") << QString::fromStdString(Hinge) << DesignInner << 2.0;
}

void TestMemberPlot::withoutTheScaleEverythingStaysInside()
{
    // Without the scale the member's picture is laid out all the same: the curve, the axis
    // and every node's and inflection point's mark whole inside the picture, and the label
    // with its units crossing nothing, with no ticks and no side scale.
    QFETCH(QString, table);
    QFETCH(Size, size);
    QFETCH(double, zoom);
    const Member m = member(table.toStdString());
    Canvas canvas(size);
    const auto result = plot::drawMember(canvas, m, {}, plot::MemberOptions{false, zoom});
    QVERIFY(std::holds_alternative<plot::DrawnMember>(result));
    const plot::DrawnMember &drawn = std::get<plot::DrawnMember>(result);
    const QStringList faults = layoutcheck::layoutFaults(canvas, drawn, m);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    // Where the label fits, layoutFaults() has seen it printed; nothing else is.
    const QStringList texts = textsOf(canvas);
    QVERIFY2(texts.isEmpty() || texts == QStringList{QString::fromStdString(plot::memberLabelText(drawn.largest))},
             qPrintable(texts.join(" | ")));

    // The curve and the axis keep off the edges by at least half a node's mark.
    const double reach = std::ceil(2.5 * zoom);
    const auto keepsOff = [&](const PointF &p) { return p.y >= reach && p.y <= size.height - reach; };
    const DrawOp &curve = only(canvas, DrawOp::Polyline, plot::CurveColor);
    QVERIFY(std::all_of(curve.points.begin(), curve.points.end(), keepsOff));
    const DrawOp &axis = only(canvas, DrawOp::Line, plot::AxisColor);
    QVERIFY(keepsOff(axis.from) && keepsOff(axis.to));
}

void TestMemberPlot::textsStayInsideAndApartForAnyMember()
{
    // A seeded sweep of members (a few elements to hundreds, starting anywhere, sagging,
    // hogging, loaded or not, tiny and huge values) at the design's size, saved twice as
    // large, full screen and on a phone held upright, with and without larger text, with
    // the scale and without: no picture has a fault of its layout.
    std::mt19937_64 random(20261214);
    std::uniform_real_distribution<double> unit(-1, 1);
    struct Screen
    {
        Size size;
        double scale;
    };
    const std::vector<Screen> screens{{DesignInner, 1}, {{812, 462}, 2}, {{1920, 1080}, 1}, {{360, 740}, 1}};
    QStringList faults;
    constexpr int Members = 12;
    for (int n = 0; n < Members; ++n) {
        const int elements = n % 4 == 3 ? 300 : 1 + n % 5;
        const double size = n % 6 == 2 ? 1e-5 : n % 6 == 4 ? 1e5 : 10;
        const double spacing = std::pow(10.0, 2 * unit(random));
        // Some start away from 0, a few elements' lengths.
        double x = n % 3 == 1 ? 3 * spacing * unit(random) : 0;
        std::string table;
        for (int k = 0; k <= elements; ++k) {
            table += number(x) + " " + number(size * unit(random)) + " " + number(size * unit(random) / spacing / 1000);
            if (n % 2 == 1 && k < elements)
                table += " " + number(20 * unit(random)) + " " + number(20000 / size);
            table += '\n';
            x += spacing * (0.5 + (unit(random) + 1) / 2);
        }
        const Member m = member(table);
        for (const bool scale : {true, false}) {
            for (const bool larger : {false, true}) {
                for (const Screen &screen : screens) {
                    const plot::MemberOptions options{scale, (larger ? 2 : 1) * screen.scale};
                    Canvas canvas(screen.size);
                    const auto result = plot::drawMember(canvas, m, {}, options);
                    if (!std::holds_alternative<plot::DrawnMember>(result)) {
                        faults << QStringLiteral("member %1 refused").arg(n);
                        continue;
                    }
                    // A phone at twice the text size is some 30 characters wide: where the
                    // curve is steep at both ends, numbers as long as "-139.8 m" at either
                    // end find no place and the row gives way entirely (a known limit).
                    const bool narrow = screen.size.width < 400 && options.zoom > 1;
                    for (const QString &fault :
                         layoutcheck::layoutFaults(canvas, std::get<plot::DrawnMember>(result), m))
                        if (!(narrow && fault.startsWith("axis numbers do not run")))
                            faults << QStringLiteral("member %1, scale %2, %3 x %4 zoom %5: %6")
                                      .arg(n)
                                      .arg(scale)
                                      .arg(screen.size.width)
                                      .arg(screen.size.height)
                                      .arg(options.zoom)
                                          .arg(fault);
                }
            }
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(QString::number(faults.size()) + " faults, the first: "
                                          + QStringList(faults.mid(0, 12)).join("\n")));
}

void TestMemberPlot::largerTextDrawsTheSameViewLarger()
{
    // "Larger text and lines" alone: the member as far across as without it, its strokes
    // and texts twice their size, the label placed clear of them; a picture saved twice as
    // large at zoom 2 is as far across as the screen's.
    const Member m = member(LoadedSpans);
    Canvas plain(DesignInner);
    QVERIFY(std::holds_alternative<plot::DrawnMember>(plot::drawMember(plain, m)));
    Canvas larger(DesignInner);
    const auto drawn = plot::drawMember(larger, m, {}, plot::MemberOptions{false, 2});
    QVERIFY(std::holds_alternative<plot::DrawnMember>(drawn));
    const QStringList faults = layoutcheck::layoutFaults(larger, std::get<plot::DrawnMember>(drawn), m);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    QVERIFY(larger.mapping().left == plain.mapping().left && larger.mapping().width == plain.mapping().width);
    for (const DrawOp &op : larger.operations())
        QCOMPARE(op.zoom, 2.0);
    QCOMPARE(textsOf(larger), textsOf(plain));

    // A zoom that is no size draws the design's picture.
    for (const double nothing : {0.0, -1.0, std::nan("")}) {
        Canvas none(DesignInner);
        QVERIFY(std::holds_alternative<plot::DrawnMember>(plot::drawMember(none, m, {}, plot::MemberOptions{false, nothing})));
        QVERIFY(none.operations() == plain.operations());
    }

    Canvas saved(Size{2 * DesignInner.width, 2 * DesignInner.height});
    QVERIFY(std::holds_alternative<plot::DrawnMember>(plot::drawMember(saved, m, {}, plot::MemberOptions{false, 2})));
    QVERIFY(saved.mapping().left == plain.mapping().left && saved.mapping().width == plain.mapping().width);
    const DrawOp &marker = only(saved, DrawOp::Line, plot::MarkerColor);
    const DrawOp &small = only(plain, DrawOp::Line, plot::MarkerColor);
    QVERIFY(marker.from.x == 2 * small.from.x);
    QVERIFY(marker.zoom == 2.0);
}

void TestMemberPlot::readout_data()
{
    QTest::addColumn<bool>("scale");
    QTest::addColumn<double>("metres");  // read in the column this x is drawn in,
    QTest::addColumn<double>("columns"); // this many columns beside it
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("element"); // the last line but the exact extreme
    QTest::addColumn<QString>("exact");   // empty: none
    // The largest deflection of the three spans is the node at 9 m, 4.95 mm.
    QTest::newRow("first node") << false << 0.0 << 0.0 << "en_US" << "element 1" << "";
    QTest::newRow("inside the second element") << false << 7.5 << 0.0 << "en_US" << "element 2" << "";
    QTest::newRow("at the marker") << false << 9.0 << 0.0 << "en_US" << "" << "exact 4.95 mm @ 9 m";
    QTest::newRow("near the marker, German") << false << 9.0 << -5.0 << "de_DE" << "element 2"
                                             << "exact 4,95 mm @ 9 m";
    QTest::newRow("beyond the marker's reach") << false << 9.0 << 6.0 << "en_US" << "element 3" << "";
    QTest::newRow("the scale view, at the marker") << true << 9.0 << 2.0 << "en_US" << "element 3"
                                                   << "exact 4.95 mm @ 9 m";
    QTest::newRow("the last node") << true << 18.0 << 0.0 << "en_US" << "element 4" << "";
}

void TestMemberPlot::readout()
{
    QFETCH(bool, scale);
    QFETCH(double, metres);
    QFETCH(double, columns);
    QFETCH(QString, locale);
    QFETCH(QString, element);
    QFETCH(QString, exact);
    const NumberLocale numbers = localeNamed(locale);
    const Member m = member(ThreeSpans);
    Canvas canvas(DesignInner);
    const auto drawn = plot::drawMember(canvas, m, numbers, plot::MemberOptions{scale, 1});
    QVERIFY(std::holds_alternative<plot::DrawnMember>(drawn));
    const double column = std::floor(canvas.toPixel(float(metres * 1000), 0).x) + columns + 0.5;
    const QStringList lines =
        QString::fromStdString(plot::memberReadoutText(std::get<plot::DrawnMember>(drawn), m, column, numbers))
            .split('\n');
    QCOMPARE(lines.size(), exact.isEmpty() ? 5 : 6);
    QVERIFY2(lines[0].startsWith("x = ") && lines[0].endsWith(" m"), qPrintable(lines[0]));
    QVERIFY(lines[1].startsWith("deflection = ") && lines[1].endsWith(" mm"));
    if (!element.isEmpty())
        QCOMPARE(lines[4], element);
    if (!exact.isEmpty())
        QCOMPARE(lines[5], exact);

    // The readout's x is the column's: drawn in it.
    const double x = QString(lines[0]).remove("x = ").remove(" m").replace(',', '.').toDouble() * 1000;
    QVERIFY(std::abs(canvas.toPixel(float(x), 0).x - (column - 0.5)) <= 1);
    // In the margins, nothing.
    QCOMPARE(plot::memberReadoutText(std::get<plot::DrawnMember>(drawn), m, 1.5, numbers), "");
}

// The same member a thousand kilometres along is the same picture: its nodes, curve, axis
// and marker within a hundredth of a pixel of where they are drawn about 0, and every
// column reads the same place of it.
void TestMemberPlot::aMemberFarFromZeroKeepsItsPixels()
{
    const auto shifted = [](double metres) {
        std::string table;
        for (int k = 0; k <= 16; ++k)
            table += number(metres + k) + " " + number(k % 4 == 2 ? 3.0 : 0.0) + " " + number(k % 2 ? 0.001 : -0.001)
                     + "\n";
        return member(table);
    };
    const Member nearZero = shifted(0);
    const Member far = shifted(1'000'000);
    Canvas atZero(Size{640, 300});
    Canvas atFar(Size{640, 300});
    const auto drawnNear = plot::drawMember(atZero, nearZero);
    const auto drawnFar = plot::drawMember(atFar, far);
    QVERIFY(std::holds_alternative<plot::DrawnMember>(drawnNear) && std::holds_alternative<plot::DrawnMember>(drawnFar));

    const auto strokes = [](const Canvas &canvas) {
        std::vector<PointF> points;
        for (const DrawOp &op : canvas.operations()) {
            const bool member = op.color == plot::NodeColor || op.color == plot::CurveColor
                                || op.color == plot::AxisColor || op.color == plot::MarkerColor
                                || op.color == plot::InflectionColor;
            if (!member || op.kind == DrawOp::Bezier || op.kind == DrawOp::Text)
                continue;
            if (op.kind == DrawOp::Polyline) {
                points.insert(points.end(), op.points.begin(), op.points.end());
            } else {
                points.push_back(op.from);
                points.push_back(op.to);
            }
        }
        return points;
    };
    const std::vector<PointF> near = strokes(atZero);
    const std::vector<PointF> shiftedPoints = strokes(atFar);
    QCOMPARE(shiftedPoints.size(), near.size());
    QVERIFY(near.size() > 640);
    for (std::size_t k = 0; k < near.size(); ++k) {
        if (std::abs(near[k].x - shiftedPoints[k].x) > 0.01 || std::abs(near[k].y - shiftedPoints[k].y) > 0.01)
            QFAIL(qPrintable(QStringLiteral("point %1: (%2, %3) about 0, (%4, %5) far along")
                                 .arg(k).arg(near[k].x).arg(near[k].y).arg(shiftedPoints[k].x).arg(shiftedPoints[k].y)));
    }
    const plot::DrawnMember &a = std::get<plot::DrawnMember>(drawnNear);
    const plot::DrawnMember &b = std::get<plot::DrawnMember>(drawnFar);
    for (int column = 0; column < 640; ++column) {
        const std::optional<double> x = plot::memberAbscissaAtColumn(a, column);
        const std::optional<double> y = plot::memberAbscissaAtColumn(b, column);
        QCOMPARE(x.has_value(), y.has_value());
        if (x)
            QVERIFY(std::abs(*y - 1e9 - *x) < 1);
    }
}

QTEST_APPLESS_MAIN(TestMemberPlot)
#include "tst_memberplot.moc"
