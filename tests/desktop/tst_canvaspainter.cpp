/*
 * Tests Canvas and its painting by rendering it and reading the colours of pixels. Raster checks
 * go through canvasImage at a chosen pixel ratio, using the helpers at, rowsWith and runs. Vector
 * checks paint the canvas through QPainter onto VectorDevice, whose Recorder engine keeps the
 * lines and paths it is handed. The last test measures with curveMisfit how far a sampled curve
 * strays from the exact cubic at device resolution. It then compares that with the same samples
 * drawn snapped to logical pixels. Each test builds its own Canvas, so no state passes between
 * tests.
 */
#include "defaultbeam.h"
#include "desktop/canvaspainter.h"
#include "model/deflection.h"
#include "plot/deflectionplot.h"
#include "testlocale.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTest>

// The canvas as the screen shows it: each point lands in the pixel it falls in, at the
// screen's pixel ratio, and text sits below and right of the pen.
namespace {

constexpr QRgb Red = qRgb(255, 0, 0);
constexpr QRgb Blue = qRgb(0, 0, 255);
constexpr QRgb White = qRgb(255, 255, 255);

QRgb at(const Canvas &canvas, int x, int y, qreal ratio = 1)
{
    // canvasImage is rendered anew on each call; OR-ing in a full alpha makes the comparison with
    // the opaque qRgb constants ignore the alpha channel.
    return canvasImage(canvas, ratio).pixel(x, y) | 0xff000000;
}

// Rows of column x that hold the given colour.
QList<int> rowsWith(const Canvas &canvas, int x, QRgb color)
{
    // Rendered at ratio 1, so rows are logical pixels.
    const QImage image = canvasImage(canvas);
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        if ((image.pixel(x, y) | 0xff000000) == color)
            rows << y;
    }
    return rows;
}

// What a vector device is told to draw: lines and paths at the positions painted.
class Recorder : public QPaintEngine
{
public:
    // PainterPaths tells QPainter that this engine takes paths itself, so curves reach drawPath
    // with their curve elements instead of being turned into polygons.
    Recorder() : QPaintEngine(PainterPaths) {}
    QList<QLineF> lines;
    QList<QPainterPath> paths;
    // No state or pixmaps are needed: only the geometry painted is kept.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawLines(const QLineF *l, int count) override
    {
        for (int k = 0; k < count; ++k)
            lines << l[k];
    }
    // Integer lines are stored as QLineF, so the tests compare one list whichever overload
    // QPainter calls.
    void drawLines(const QLine *l, int count) override
    {
        for (int k = 0; k < count; ++k)
            lines << QLineF(l[k]);
    }
    void drawPath(const QPainterPath &path) override { paths << path; }
    Type type() const override { return User; }
};

// A paint device with no pixels, whose only purpose is to hand QPainter the recording engine.
class VectorDevice : public QPaintDevice
{
public:
    // paintEngine() is const but must return a non-const engine, hence mutable.
    mutable Recorder engine;
    QPaintEngine *paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric m) const override
    {
        // 96 dpi, depth 32 and pixel ratio 1, with any other metric, width and height included,
        // answered as 30.
        return m == PdmDpiX || m == PdmDpiY || m == PdmPhysicalDpiX || m == PdmPhysicalDpiY ? 96
               : m == PdmDevicePixelRatioScaled ? int(devicePixelRatioFScale())
               : m == PdmDepth ? 32 : m == PdmDevicePixelRatio ? 1 : 30;
    }
};

} // namespace

// Needed so that QTest columns can hold BeamValues.
Q_DECLARE_METATYPE(BeamValues)

class TestCanvasPainter : public QObject
{
    Q_OBJECT

private slots:
    void pixelUnits();
    void userScale_data();
    void userScale();
    void lineStartsAtThePenAndMovesIt();
    void drawWidthTwoGivesTwoRows();
    void clsClearsToWhite();
    void printPutsTheTextBelowAndRightOfThePen();
    void highDensityImageKeepsLogicalCoordinates();
    void vectorPaintingKeepsTruePositions();
    void exactCurveIsForVectorsAndSamplesForTheScreen();
    void zoomScalesStrokesDotsDashesAndText();
    void sampledCurveFitsTheCubicAtDeviceResolution_data();
    void sampledCurveFitsTheCubicAtDeviceResolution();
};

// With no Scale call the canvas counts in pixels, and PSet moves the pen to the point it sets.
void TestCanvasPainter::pixelUnits()
{
    Canvas canvas(Size{20, 10});
    QCOMPARE(canvas.ScaleMode, Canvas::PixelScaleMode);
    QCOMPARE(canvas.ScaleWidth(), 20.0f);
    QCOMPARE(canvas.ScaleHeight(), 10.0f);

    canvas.ForeColor = Red;
    canvas.PSet(3, 4);
    QCOMPARE(at(canvas, 3, 4), Red);
    QCOMPARE(at(canvas, 4, 4), White);
    QCOMPARE(at(canvas, 3, 5), White);
    QCOMPARE(canvas.CurrentX, 3.0f);
    QCOMPARE(canvas.CurrentY, 4.0f);
}

// In "margins around a span", x runs over 12000 units in 100 pixels and y over 27 in 50, so (0, 0)
// lands at 1000 / 120 = 8.3 and 5.5 / 0.54 = 10.2, in pixel (8, 10).
void TestCanvasPainter::userScale_data()
{
    QTest::addColumn<QRectF>("corners"); // (x1, y1) as topLeft, (x2, y2) as bottomRight
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPoint>("pixel");

    QTest::newRow("same as pixels") << QRectF(QPointF(0, 0), QPointF(100, 50)) << QPointF(10, 20)
                                    << QPoint(10, 20);
    QTest::newRow("stretched") << QRectF(QPointF(0, 0), QPointF(10, 5)) << QPointF(2.5, 1)
                               << QPoint(25, 10);
    QTest::newRow("x runs backwards") << QRectF(QPointF(100, 0), QPointF(0, 50))
                                      << QPointF(10, 20) << QPoint(90, 20);
    QTest::newRow("y runs upwards") << QRectF(QPointF(0, 50), QPointF(100, 0)) << QPointF(10, 20)
                                    << QPoint(10, 30);
    QTest::newRow("both backwards, negative origin")
        << QRectF(QPointF(10, 5), QPointF(-10, -5)) << QPointF(0, 0) << QPoint(50, 25);
    QTest::newRow("margins around a span") << QRectF(QPointF(-1000, -5.5), QPointF(11000, 21.5))
                                           << QPointF(0, 0) << QPoint(8, 10);
}

void TestCanvasPainter::userScale()
{
    QFETCH(QRectF, corners);
    QFETCH(QPointF, point);
    QFETCH(QPoint, pixel);

    Canvas canvas(Size{100, 50});
    canvas.Scale(corners.left(), corners.top(), corners.right(), corners.bottom());
    QCOMPARE(canvas.ScaleMode, Canvas::UserScaleMode);
    // ScaleWidth is x2 - x1, so it is negative when x runs backwards.
    QCOMPARE(canvas.ScaleWidth(), float(corners.right() - corners.left()));

    canvas.ForeColor = Blue;
    canvas.PSet(point.x(), point.y());
    QCOMPARE(at(canvas, pixel.x(), pixel.y()), Blue);

    // The round trip is allowed an error of 1e-4 of the range, since Canvas coordinates are
    // floats.
    const PointF back = canvas.fromPixel(canvas.toPixel(point.x(), point.y()));
    QVERIFY(qAbs(back.x - point.x()) < 1e-4 * qAbs(corners.width()));
    QVERIFY(qAbs(back.y - point.y()) < 1e-4 * qAbs(corners.height()));

    // Back in pixel mode, toPixel leaves coordinates as they are, whatever Scale set before.
    canvas.ScaleMode = Canvas::PixelScaleMode;
    QVERIFY(canvas.toPixel(7, 8) == (PointF{7, 8}));
}

// Both ends of a line are inked, so the line from (15, 5) to (15, 20) covers 16 rows.
void TestCanvasPainter::lineStartsAtThePenAndMovesIt()
{
    Canvas canvas(Size{30, 30});
    canvas.CurrentX = 5;
    canvas.CurrentY = 5;
    canvas.Line(15, 5, Red);
    QCOMPARE(at(canvas, 5, 5), Red);
    QCOMPARE(at(canvas, 10, 5), Red);
    QCOMPARE(at(canvas, 15, 5), Red);
    QCOMPARE(at(canvas, 4, 5), White);
    QCOMPARE(canvas.CurrentX, 15.0f);

    canvas.Line(15, 20, Blue);
    QCOMPARE(rowsWith(canvas, 15, Blue).size(), 16);
    QCOMPARE(canvas.CurrentY, 20.0f);

    // The four-coordinate form ignores the pen for its start but still leaves the pen at its end.
    canvas.Line(2, 2, 2, 9, Red);
    QCOMPARE(rowsWith(canvas, 2, Red), QList<int>({2, 3, 4, 5, 6, 7, 8, 9}));
    QCOMPARE(canvas.CurrentX, 2.0f);
    QCOMPARE(canvas.CurrentY, 9.0f);
}

// The scale -1..1 onto 20 rows puts y = 0 on row 10; a width of 2 must give two adjacent rows, one
// of them row 10.
void TestCanvasPainter::drawWidthTwoGivesTwoRows()
{
    Canvas canvas(Size{40, 20});
    canvas.Scale(-1, -1, 1, 1);
    canvas.DrawWidth = 2;
    canvas.Line(-0.5, 0, 0.5, 0, Red);
    const QList<int> rows = rowsWith(canvas, 20, Red);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.last() - rows.first(), 1);
    QVERIFY(rows.contains(10));
}

void TestCanvasPainter::clsClearsToWhite()
{
    Canvas canvas(Size{10, 10});
    canvas.Line(0, 0, 9, 9, Red);
    canvas.Cls();
    const QImage image = canvasImage(canvas);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixel(x, y) | 0xff000000, White);
    }
}

// The scale 0..100 onto 200 pixels doubles x, and 0..30 onto 60 doubles y, so the pen at (20, 10)
// is pixel (40, 20); the ink may start a few pixels right and below it.
void TestCanvasPainter::printPutsTheTextBelowAndRightOfThePen()
{
    const QtTextMetrics metrics;
    Canvas canvas(Size{200, 60}, &metrics);
    canvas.Scale(0, 0, 100, 30);
    canvas.ForeColor = Blue;
    canvas.CurrentX = 20;
    canvas.CurrentY = 10;
    canvas.Print("Max Def 19.62");

    const QImage image = canvasImage(canvas);
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) | 0xff000000) != White)
                ink |= QRect(x, y, 1, 1);
        }
    }
    QVERIFY(!ink.isEmpty());
    QVERIFY2(ink.left() >= 40 && ink.left() <= 42, qPrintable(QString::number(ink.left())));
    QVERIFY2(ink.top() >= 20 && ink.top() <= 24, qPrintable(QString::number(ink.top())));
    // The ink fits within the measured text width, allowing one pixel, and below the pen within
    // one line's height.
    QVERIFY(ink.width() <= canvas.textSize("Max Def 19.62").width + 1);
    QVERIFY(ink.bottom() < 20 + canvas.textSize("M").height);
}

// At ratio 2 logical pixel (5, 5) covers device pixels 10 and 11; 12 is the next logical pixel.
void TestCanvasPainter::highDensityImageKeepsLogicalCoordinates()
{
    Canvas canvas(Size{20, 10});
    QCOMPARE(canvasImage(canvas, 2.0).size(), QSize(40, 20));
    QCOMPARE(canvasImage(canvas, 2.0).devicePixelRatio(), 2.0);
    QCOMPARE(canvas.ScaleWidth(), 20.0f);

    canvas.ForeColor = Red;
    canvas.PSet(5, 5);
    QCOMPARE(at(canvas, 10, 10, 2), Red);
    QCOMPARE(at(canvas, 11, 11, 2), Red);
    QCOMPARE(at(canvas, 12, 12, 2), White);
}

void TestCanvasPainter::vectorPaintingKeepsTruePositions()
{
    // Nothing snaps where nothing has to: a line at a third of a pixel is drawn there.
    Canvas canvas(Size{30, 30});
    // 90 units onto 30 pixels makes each unit a third of a pixel, so (1, 1) to (61, 1) maps to
    // (1/3, 1/3) to (61/3, 1/3).
    canvas.Scale(0, 0, 90, 90);
    canvas.DrawWidth = 2;
    canvas.Line(1, 1, 61, 1, Red);
    VectorDevice device;
    QPainter painter(&device);
    paintCanvas(painter, canvas, Snap::None);
    painter.end();
    QCOMPARE(device.engine.lines.size(), 1);
    QCOMPARE(device.engine.lines.first(), QLineF(1.0 / 3, 1.0 / 3, 61.0 / 3, 1.0 / 3));
}

void TestCanvasPainter::exactCurveIsForVectorsAndSamplesForTheScreen()
{
    Canvas canvas(Size{30, 30});
    canvas.Scale(0, 0, 90, 90);
    // The line drawn while ScreenOnly is set must show only on the raster, at row 30 / 3 = 10; the
    // Bézier must show only on the vector device.
    canvas.ScreenOnly = true;
    canvas.Line(0, 30, 89, 30, Red);
    canvas.ScreenOnly = false;
    canvas.bezier({{0, 60}, {30, 60.1}, {60, 60.1}, {89, 60}}, Blue, Dash::Solid);

    QCOMPARE(rowsWith(canvas, 15, Red), QList<int>{10});
    QCOMPARE(rowsWith(canvas, 15, Blue), QList<int>());

    VectorDevice device;
    QPainter painter(&device);
    paintCanvas(painter, canvas, Snap::None);
    painter.end();
    QCOMPARE(device.engine.lines.size(), 0);
    QCOMPARE(device.engine.paths.size(), 1);
    const QPainterPath &path = device.engine.paths.first();
    QCOMPARE(path.elementCount(), 4);
    QCOMPARE(path.elementAt(0).type, QPainterPath::MoveToElement);
    QCOMPARE(path.elementAt(1).type, QPainterPath::CurveToElement);
    // Every point where the user scale puts it, with no trip through single precision.
    const QList<QPointF> user{{0, 60}, {30, 60.1}, {60, 60.1}, {89, 60}};
    for (int k = 0; k < 4; ++k) {
        // Exact equality: each point must match its double-precision mapping to the last bit.
        QVERIFY(path.elementAt(k).x == user[k].x() / 90 * 30);
        QVERIFY(path.elementAt(k).y == user[k].y() / 90 * 30);
    }
}

// Rows of a column, or columns of a row, that hold the colour, in runs: each run's start and length.
QList<QPair<int, int>> runs(const QImage &image, int line, bool alongRow, QRgb color)
{
    // Runs of 3, 4, 7 and 8 give {3, 2} and {7, 2}: a pixel next to the last run's end extends it.
    QList<QPair<int, int>> found;
    const int length = alongRow ? image.width() : image.height();
    for (int k = 0; k < length; ++k) {
        const QRgb pixel = (alongRow ? image.pixel(k, line) : image.pixel(line, k)) | 0xff000000;
        if (pixel != color)
            continue;
        if (!found.isEmpty() && found.last().first + found.last().second == k)
            ++found.last().second;
        else
            found.append({k, 1});
    }
    return found;
}

// The same drawing at Zoom 1 and 3; at 3 the one-pixel line at row 10 becomes rows 9 to 11, and
// the dot at (100, 40) a black 3-pixel run from row 39.
void TestCanvasPainter::zoomScalesStrokesDotsDashesAndText()
{
    // Positions stay where they were drawn; widths, dashes, dots and text grow.
    const QtTextMetrics metrics;
    Canvas plain(Size{200, 80}, &metrics);
    Canvas zoomed(Size{200, 80}, &metrics);
    for (Canvas *canvas : {&plain, &zoomed}) {
        canvas->Zoom = canvas == &zoomed ? 3 : 1;
        canvas->Line(0, 10, 199, 10, Red);
        canvas->PSet(100, 40);
        canvas->polyline({{0, 60}, {199, 60}}, Blue, Dash::Dashed);
        canvas->CurrentX = 150;
        canvas->CurrentY = 20;
        canvas->Print("M");
    }
    const QImage one = canvasImage(plain);
    const QImage three = canvasImage(zoomed);

    QCOMPARE(runs(one, 50, false, Red), (QList<QPair<int, int>>{{10, 1}}));
    QCOMPARE(runs(three, 50, false, Red), (QList<QPair<int, int>>{{9, 3}}));
    QCOMPARE(runs(three, 100, false, qRgb(0, 0, 0)).first(), (QPair<int, int>{39, 3}));
    // Dashes of 6 and gaps of 3 pen widths.
    const QList<QPair<int, int>> dashes = runs(three, 60, true, Blue);
    QVERIFY(dashes.size() > 3);
    // The second dash is measured, leaving aside the run at the line's start; 6 pixels at zoom 1
    // become 18, with gaps of 9.
    QCOMPARE(dashes[1].second, 18);
    QCOMPARE(dashes[2].first - (dashes[1].first + dashes[1].second), 9);
    QCOMPARE(runs(one, 60, true, Blue)[1].second, 6);

    // Rows 15 to 54 from column 145 take in the text but not the lines or the dot; red is skipped
    // besides white.
    auto inkHeight = [](const QImage &image) {
        int top = image.height(), bottom = -1;
        for (int y = 15; y < 55; ++y) {
            for (int x = 145; x < image.width(); ++x) {
                if ((image.pixel(x, y) | 0xff000000) != White && (image.pixel(x, y) | 0xff000000) != Red) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        return bottom - top + 1;
    };
    // Three times the plain text's height, give or take 3 pixels for rounding of the font.
    QVERIFY2(qAbs(inkHeight(three) - 3 * inkHeight(one)) <= 3,
             qPrintable(QString("%1 %2").arg(inkHeight(one)).arg(inkHeight(three))));
}

// How far the curve's device pixels stray from the element's cubic, in device pixels:
// the root mean square, over the device columns between the nodes where the curve shows
// whole (nothing else touches it), of the distance from the middle of its pixels to the
// cubic at the column's middle.
double curveMisfit(const QImage &image, const plot::DrawnPlot &drawn, qreal ratio)
{
    // Sums the squared distances over the columns that count and returns their root mean square.
    double sum = 0;
    int columns = 0;
    for (int x = 0; x < image.width(); ++x) {
        const QList<QPair<int, int>> curve = runs(image, x, false, Blue);
        // A column counts only with one blue run, not touching the top row, so that top - 1 is a
        // valid row.
        if (curve.size() != 1 || curve.first().first == 0)
            continue;
        const int top = curve.first().first;
        // bottom is one past the run, so (top + bottom) / 2 is the middle of its pixels.
        const int bottom = top + curve.first().second;
        if (bottom >= image.height() || (image.pixel(x, top - 1) | 0xff000000) != White
            || (image.pixel(x, bottom) | 0xff000000) != White)
            continue;
        // The device column's middle, divided by the ratio to logical pixels, is mapped back to a
        // place along the beam.
        const double along = drawn.mapping.fromPixel(PointF{(x + 0.5) / ratio, 0}).x;
        if (along < 0 || along > drawn.beam.Span)
            continue;
        const double cubic = drawn.mapping.exactPixel(along, FunctionEval1(drawn.beam, along)).y * ratio;
        sum += std::pow((top + bottom) / 2.0 - cubic, 2);
        ++columns;
    }
    // With half the columns or fewer measured the result is infinite, so a missing or broken curve
    // fails.
    return columns > image.width() / 2 ? std::sqrt(sum / columns) : INFINITY;
}

void TestCanvasPainter::sampledCurveFitsTheCubicAtDeviceResolution_data()
{
    QTest::addColumn<BeamValues>("beam");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");

    const BeamValues steep{1, 0, -1, 0, 2};
    for (const qreal ratio : {2.0, 3.0}) {
        // 406 by 231 is the window's canvas at 96 dpi, as tst_mainfrm checks.
        QTest::addRow("default beam at %g", ratio) << Defaults << QSize(406, 231) << ratio;
        QTest::addRow("steep curve on a tall canvas at %g", ratio) << steep << QSize(200, 400) << ratio;
    }
}

void TestCanvasPainter::sampledCurveFitsTheCubicAtDeviceResolution()
{
    QFETCH(BeamValues, beam);
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);
    // The bound sits between the fit of device-resolution samples and that of the snapped
    // staircase, so both checks below depend on it.
    constexpr double MostMisfit = 0.6; // device pixels

    const QtTextMetrics metrics;
    Canvas canvas(Size{size.width(), size.height()}, &metrics);
    const auto drawn = plot::drawDeflection(canvas, beam);
    QVERIFY(std::holds_alternative<plot::DrawnPlot>(drawn));
    const double misfit = curveMisfit(canvasImage(canvas, ratio), std::get<plot::DrawnPlot>(drawn), ratio);
    QVERIFY2(misfit < MostMisfit, qPrintable(QString::number(misfit)));

    // The same samples snapped to logical pixels, as everything else is, draw a staircase
    // that misses by more.
    Canvas snapped(canvas.size(), &metrics);
    snapped.Cls();
    for (const DrawOp &op : canvas.operations()) {
        if (op.kind == DrawOp::Line && op.rendering == Rendering::ScreenOnly)
            snapped.Line(float(op.from.x), float(op.from.y), float(op.to.x), float(op.to.y), op.color);
    }
    const double staircase = curveMisfit(canvasImage(snapped, ratio), std::get<plot::DrawnPlot>(drawn), ratio);
    QVERIFY2(staircase > MostMisfit, qPrintable(QString::number(staircase)));
}

// QTEST_MAIN provides main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestCanvasPainter)
#include "tst_canvaspainter.moc"
