#include "defaultbeam.h"
#include "model/deflection.h"
#include "plot/deflectionplot.h"
#include "plot/handles.h"

#include <QTest>

#include <cmath>

Q_DECLARE_METATYPE(BeamValues)
Q_DECLARE_METATYPE(BeamField)

namespace {

const Size DesignInner{406, 231};

plot::DrawnPlot drawnOn(Canvas &canvas, const BeamValues &beam, const plot::PlotOptions &options)
{
    auto drawn = plot::drawDeflection(canvas, beam, {}, options);
    if (!std::holds_alternative<plot::DrawnPlot>(drawn))
        qFatal("the plot was refused");
    return std::get<plot::DrawnPlot>(drawn);
}

plot::PlotOptions withHandles()
{
    plot::PlotOptions options;
    options.handles = true;
    return options;
}

PointF pixelOf(const plot::DrawnPlot &plot, PointF user)
{
    return plot.mapping.toPixel(float(user.x), float(user.y));
}

} // namespace

// The handles "Drag the ends" draws and the view a drag holds: where each handle is, what
// a pixel of its movement is worth, which press takes it, and how the held view grows.
class TestHandles : public QObject
{
    Q_OBJECT

private slots:
    void handlesSitOnTheCurveAndItsTangents_data();
    void handlesSitOnTheCurveAndItsTangents();
    void handlesAreDrawnOverThePlotAndOnlyWhenAsked();
    void aPressNearAHandleTakesIt();
    void aFingerReachesAHandleFromFurther_data();
    void aFingerReachesAHandleFromFurther();
    void aPixelOfDragMovesTheHandleAPixel_data();
    void aPixelOfDragMovesTheHandleAPixel();
    void aHeldViewGrowsOnlyWhereTheCurveLeavesIt_data();
    void aHeldViewGrowsOnlyWhereTheCurveLeavesIt();
    void aPlotOnAHeldViewKeepsItsScale();
    void aDraggedHandleStaysWhollyInside();
};

void TestHandles::handlesSitOnTheCurveAndItsTangents_data()
{
    QTest::addColumn<BeamValues>("beam");
    QTest::newRow("defaults") << Defaults;
    QTest::newRow("negative length") << BeamValues{10, 0.005, -5, -0.008, -10000};
    QTest::newRow("level") << BeamValues{0, 0, 0, 0, 2000};
}

void TestHandles::handlesSitOnTheCurveAndItsTangents()
{
    QFETCH(BeamValues, beam);

    const auto handles = plot::handlesOf(beam);
    const BeamField order[] = {BeamField::Def_i, BeamField::Rot_i, BeamField::Def_j, BeamField::Rot_j};
    for (int k = 0; k < 4; ++k)
        QCOMPARE(handles[k].field, order[k]);
    // The round handles are the nodes, on the curve.
    for (const int k : {0, 2}) {
        const double x = k == 0 ? 0 : beam.Span;
        QCOMPARE(handles[k].at, handles[k].node);
        QCOMPARE(handles[k].at.x, x);
        QVERIFY(std::abs(handles[k].at.y - FunctionEval1(beam, x)) <= 1e-9 * (1 + std::abs(beam.Def_i)));
    }
    // The rings are a tenth of the length inside their nodes, on the tangents there.
    QCOMPARE(handles[1].node, handles[0].node);
    QCOMPARE(handles[3].node, handles[2].node);
    QCOMPARE(handles[1].at.x, 0.1 * beam.Span);
    QCOMPARE(handles[3].at.x, beam.Span - 0.1 * beam.Span);
    for (const int k : {1, 3}) {
        const double slope = (handles[k].at.y - handles[k].node.y) / (handles[k].at.x - handles[k].node.x);
        const double rotation = rotationAt(beam, handles[k].node.x);
        QVERIFY2(std::abs(slope - rotation) <= 1e-12, qPrintable(QString::number(slope - rotation)));
    }
}

void TestHandles::handlesAreDrawnOverThePlotAndOnlyWhenAsked()
{
    Canvas plain(DesignInner);
    (void)drawnOn(plain, Defaults, {});
    Canvas handled(DesignInner);
    const plot::DrawnPlot drawn = drawnOn(handled, Defaults, withHandles());

    // The plot's curve and axis, then the handles on top: a disc at each node, a lever and
    // a ring for each rotation, in black; last the label, which the layout places clear of
    // them.
    const std::vector<DrawOp> &ops = handled.operations();
    QVERIFY(std::none_of(plain.operations().begin(), plain.operations().end(),
                         [](const DrawOp &op) { return op.kind == DrawOp::Polyline; }));
    const auto axis = std::find_if(ops.rbegin(), ops.rend(), [](const DrawOp &op) {
        return op.kind == DrawOp::Line && op.width == plot::AxisWidth;
    });
    QVERIFY(axis != ops.rend());
    const std::size_t before = std::size_t(ops.rend() - axis);
    QCOMPARE(ops.size(), before + 7);
    QCOMPARE(ops.back().kind, DrawOp::Text);
    QCOMPARE(ops.back().text, drawn.label);
    for (std::size_t k = before; k + 1 < ops.size(); ++k) {
        QCOMPARE(ops[k].kind, DrawOp::Polyline);
        QCOMPARE(ops[k].color, rgb(0, 0, 0));
        QCOMPARE(ops[k].rendering, Rendering::Both);
    }
    // Each disc and ring is centred on its handle.
    std::size_t op = before;
    for (const plot::Handle &handle : plot::handlesOf(Defaults)) {
        if (handle.at != handle.node) {
            QCOMPARE(ops[op].dash, Dash::Dashed);
            QCOMPARE(ops[op].points, (std::vector{pixelOf(drawn, handle.node), pixelOf(drawn, handle.at)}));
            ++op;
        }
        const std::vector<PointF> &ring = ops[op++].points;
        const PointF middle = pixelOf(drawn, handle.at);
        double sumX = 0, sumY = 0;
        for (std::size_t k = 0; k + 1 < ring.size(); ++k) {
            sumX += ring[k].x;
            sumY += ring[k].y;
        }
        const double count = double(ring.size() - 1);
        QVERIFY(std::abs(sumX / count - middle.x) < 1e-3 && std::abs(sumY / count - middle.y) < 1e-3);
        QCOMPARE(ring.front(), ring.back());
    }
}

void TestHandles::aPressNearAHandleTakesIt()
{
    Canvas canvas(DesignInner);
    const plot::DrawnPlot drawn = drawnOn(canvas, Defaults, withHandles());
    for (const plot::Handle &handle : plot::handlesOf(Defaults)) {
        const PointF at = pixelOf(drawn, handle.at);
        QCOMPARE(plot::handleAt(drawn, at), std::optional(handle.field));
        QCOMPARE(plot::handleAt(drawn, PointF{at.x + 5, at.y - 6}), std::optional(handle.field));
        QCOMPARE(plot::handleAt(drawn, PointF{at.x, at.y + 8.5}), std::nullopt);
    }
    // Between a node's two handles, the nearer one.
    const PointF disc = pixelOf(drawn, plot::handleFor(Defaults, BeamField::Def_i).at);
    const PointF ring = pixelOf(drawn, plot::handleFor(Defaults, BeamField::Rot_i).at);
    QVERIFY(std::hypot(ring.x - disc.x, ring.y - disc.y) > 16);
    QCOMPARE(plot::handleAt(drawn, PointF{disc.x + 1, disc.y}), std::optional(BeamField::Def_i));
    QCOMPARE(plot::handleAt(drawn, PointF{ring.x - 1, ring.y}), std::optional(BeamField::Rot_i));
}

void TestHandles::aFingerReachesAHandleFromFurther_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("scale"); // CSS pixels a logical pixel of the canvas takes
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("cssPixelsOff");
    QTest::addColumn<bool>("takes");

    const int mouse = int(plot::PointerKind::Fine);
    const int finger = int(plot::PointerKind::Coarse);
    // A phone shows the window's picture smaller: 8 CSS pixels are 10 of the canvas's.
    QTest::newRow("mouse, 8 CSS px off, shown at 0.8") << mouse << 0.8 << 1.0 << 8.0 << false;
    QTest::newRow("finger, 8 CSS px off, shown at 0.8") << finger << 0.8 << 1.0 << 8.0 << true;
    QTest::newRow("mouse, 8 px off, shown as drawn") << mouse << 1.0 << 1.0 << 8.0 << true;
    QTest::newRow("finger, just inside 24 px across") << finger << 1.0 << 1.0 << 11.9 << true;
    QTest::newRow("finger, just outside 24 px across") << finger << 1.0 << 1.0 << 12.1 << false;
    QTest::newRow("finger, shown at half size, just inside") << finger << 0.5 << 1.0 << 11.9 << true;
    QTest::newRow("finger, shown at half size, just outside") << finger << 0.5 << 1.0 << 12.1 << false;
    QTest::newRow("finger, handles drawn twice as large reach as drawn") << finger << 1.0 << 2.0 << 15.9 << true;
    QTest::newRow("mouse, handles drawn twice as large") << mouse << 1.0 << 2.0 << 15.9 << true;
    QTest::newRow("finger, no scale known: as drawn") << finger << 0.0 << 1.0 << 11.9 << true;
    QTest::newRow("finger, scale not a number: as drawn") << finger << qQNaN() << 1.0 << 12.1 << false;
}

void TestHandles::aFingerReachesAHandleFromFurther()
{
    // Straight above node j's disc: its ring is further off than any press here.
    QFETCH(int, kind);
    QFETCH(double, scale);
    QFETCH(double, zoom);
    QFETCH(double, cssPixelsOff);
    QFETCH(bool, takes);
    Canvas canvas(DesignInner);
    plot::PlotOptions options = withHandles();
    options.zoom = zoom;
    const plot::DrawnPlot drawn = drawnOn(canvas, Defaults, options);
    const PointF disc = pixelOf(drawn, plot::handleFor(Defaults, BeamField::Def_j).at);
    const double shown = scale > 0 ? scale : 1;
    const PointF press{disc.x, disc.y - cssPixelsOff / shown};
    const plot::Pointer pointer{plot::PointerKind(kind), scale};
    QCOMPARE(plot::handleAt(drawn, press, pointer), takes ? std::optional(BeamField::Def_j) : std::nullopt);
}

void TestHandles::aPixelOfDragMovesTheHandleAPixel_data()
{
    QTest::addColumn<BeamField>("field");
    QTest::addColumn<double>("span");
    for (const BeamField field : {BeamField::Def_i, BeamField::Rot_i, BeamField::Def_j, BeamField::Rot_j}) {
        for (const double span : {10000.0, -3000.0})
            QTest::addRow("%s, length %g", fieldInfo(field).objectName, span) << field << span;
    }
}

void TestHandles::aPixelOfDragMovesTheHandleAPixel()
{
    QFETCH(BeamField, field);
    QFETCH(double, span);

    BeamValues beam = Defaults;
    beam.Span = span;
    Canvas canvas(DesignInner);
    const plot::DrawnPlot drawn = drawnOn(canvas, beam, withHandles());
    const double unitsPerPixel = drawn.mapping.height / DesignInner.height;
    const double perPixel = plot::valuePerPixel(drawn, field);
    const bool rotation = field == BeamField::Rot_i || field == BeamField::Rot_j;
    const double distance = field == BeamField::Rot_i ? 0.1 * span : -(0.1 * span);
    QCOMPARE(perPixel, rotation ? unitsPerPixel / distance : unitsPerPixel);

    // Moved by that much for each of 25 pixels, the handle is 25 pixels lower on the same
    // view, and stays in its column.
    BeamValues moved = beam;
    moved.*fieldInfo(field).value += 25 * perPixel;
    const PointF from = pixelOf(drawn, plot::handleFor(beam, field).at);
    const PointF to = pixelOf(drawn, plot::handleFor(moved, field).at);
    QVERIFY2(std::abs(to.y - from.y - 25) < 1e-3, qPrintable(QString::number(to.y - from.y)));
    QCOMPARE(to.x, from.x);
}

void TestHandles::aHeldViewGrowsOnlyWhereTheCurveLeavesIt_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("bottom");
    // Held from -10 to 20; a fresh plot would take -30 to 40.
    QTest::newRow("inside") << -9.0 << 19.0 << -10.0 << 20.0;
    QTest::newRow("on the edges") << -10.0 << 20.0 << -10.0 << 20.0;
    QTest::newRow("over the bottom") << 0.0 << 21.0 << -10.0 << 40.0;
    QTest::newRow("over the top") << -11.0 << 5.0 << -30.0 << 20.0;
    QTest::newRow("over both") << -11.0 << 21.0 << -30.0 << 40.0;
}

void TestHandles::aHeldViewGrowsOnlyWhereTheCurveLeavesIt()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(double, top);
    QFETCH(double, bottom);
    const plot::VerticalView view = plot::holdView({-10, 20}, {-30, 40}, low, high);
    QCOMPARE(view.top, top);
    QCOMPARE(view.bottom, bottom);
}

void TestHandles::aPlotOnAHeldViewKeepsItsScale()
{
    Canvas canvas(DesignInner);
    const plot::DrawnPlot first = drawnOn(canvas, Defaults, withHandles());
    plot::PlotOptions held = withHandles();
    held.heldView = plot::verticalView(first.mapping);

    // A little more at node i: the curve stays inside, so the view does not move.
    BeamValues more = Defaults;
    more.Def_i = 12;
    const plot::DrawnPlot still = drawnOn(canvas, more, held);
    QCOMPARE(still.mapping.top, first.mapping.top);
    QVERIFY(std::abs(still.mapping.height - first.mapping.height) <= 1e-12 * first.mapping.height);
    Canvas fresh(DesignInner);
    QVERIFY(drawnOn(fresh, more, withHandles()).mapping.height != still.mapping.height);

    // Far more: the view grows at the bottom, where positive deflections are, and only
    // there, to hold the whole curve.
    more.Def_i = 60;
    const plot::DrawnPlot grown = drawnOn(canvas, more, held);
    QCOMPARE(grown.mapping.top, first.mapping.top);
    QVERIFY(grown.mapping.height > first.mapping.height);
    for (const DrawOp &op : canvas.operations()) {
        if (op.kind == DrawOp::Line && op.color == plot::CurveColor)
            QVERIFY(op.to.y >= 0 && op.to.y <= DesignInner.height);
    }
}

void TestHandles::aDraggedHandleStaysWhollyInside()
{
    // A cantilever's tip dragged down to a pixel above the held view's bottom edge, the
    // curve nowhere lower: the view grows so that node j's disc is not cut there.
    auto cantilever = [](double tip) { return BeamValues{0, 0, tip, 1.5 * tip / 10000, 10000}; };
    Canvas canvas(DesignInner);
    const plot::DrawnPlot first = drawnOn(canvas, cantilever(10), withHandles());
    plot::PlotOptions held = withHandles();
    held.heldView = plot::verticalView(first.mapping);
    (void)drawnOn(canvas, cantilever(first.mapping.fromPixel(PointF{0, DesignInner.height - 1.0}).y), held);
    for (const DrawOp &op : canvas.operations()) {
        if (op.kind != DrawOp::Polyline || op.color != rgb(0, 0, 0))
            continue;
        const double half = strokeWidth(op) / 2;
        for (const PointF &p : op.points)
            QVERIFY2(p.y + half <= DesignInner.height && p.y - half >= 0, qPrintable(QString::number(p.y)));
    }
}

QTEST_GUILESS_MAIN(TestHandles)
#include "tst_handles.moc"
