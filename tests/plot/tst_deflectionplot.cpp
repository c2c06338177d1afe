#include "defaultbeam.h"
#include "desktop/canvaspainter.h"
#include "model/deflection.h"
#include "plot/curvemap.h"
#include "plot/deflectionplot.h"
#include "plot/pinnedcurve.h"
#include "plot/shapeterms.h"
#include "testlocale.h"

#include <QTest>

#include <cmath>

Q_DECLARE_METATYPE(BeamValues)
Q_DECLARE_METATYPE(BeamField)
Q_DECLARE_METATYPE(PlotError::Reason)
Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(plot::PlotOptions)

namespace {

// The inside of the canvas in the laid-out window at 96 dpi.
const QSize DesignInner(406, 231);


constexpr QRgb White = qRgb(255, 255, 255);

QRgb rgb(const QImage &image, int x, int y)
{
    return image.pixel(x, y) | 0xff000000;
}

// Columns that hold at least one pixel of the colour.
QList<int> columnsWith(const QImage &image, QRgb color)
{
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (rgb(image, x, y) == color) {
                columns << x;
                break;
            }
        }
    }
    return columns;
}

QList<int> rowsWith(const QImage &image, int x, QRgb color)
{
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        if (rgb(image, x, y) == color)
            rows << y;
    }
    return rows;
}

// Bounding box of the text: dark pixels off the axis rows and off the curve and marker.
QRect labelInk(const QImage &image, const QList<int> &axisRows)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        if (axisRows.contains(y))
            continue;
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgb(rgb(image, x, y));
            const bool grey = std::abs(c.red() - c.blue()) < 40 && std::abs(c.red() - c.green()) < 40;
            if (grey && c.lightness() < 160)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// The view the plot is expected to choose, and where it puts a point.
struct View
{
    double left, top, right, bottom;
    QSize size;

    QPoint pixel(double x, double y) const
    {
        return QPoint(int(std::floor((float(x) - left) / (right - left) * size.width())),
                      int(std::floor((float(y) - top) / (bottom - top) * size.height())));
    }
};

struct Samples
{
    QList<double> x;
    QList<double> d;
    double min = 0;
    double max = 0;
};

Samples sample(const BeamValues &beam, QSize size)
{
    Samples s;
    const double intervals = size.width() - 1;
    for (int i = 0; i < size.width(); ++i) {
        s.x << beam.Span * i / intervals;
        s.d << FunctionEval1(beam, s.x.last());
    }
    s.min = *std::min_element(s.d.begin(), s.d.end());
    s.max = *std::max_element(s.d.begin(), s.d.end());
    return s;
}

bool redraws(Canvas &canvas, const BeamValues &beam)
{
    return std::holds_alternative<plot::DrawnPlot>(plot::drawDeflection(canvas, beam));
}

// The label's text measured as the screen draws it.
const QtTextMetrics &metrics()
{
    static const QtTextMetrics screen;
    return screen;
}

double labelWidth(const std::string &label)
{
    return metrics().width(label);
}

} // namespace

class TestDeflectionPlot : public QObject
{
    Q_OBJECT

private slots:
    void defaultCurveFollowsTheCubic();
    void defaultMarkerAndLabel();
    void axisIsBlackAndTwoPixelsWide();
    void redrawGivesTheSamePicture();
    void extremeAtTheStartIsMarked();
    void viewKeepsAxisAndCurve_data();
    void viewKeepsAxisAndCurve();
    void plateauIsMarkedOnce();
    void separatePeaksAreMarkedEach();
    void labelStaysInsideTheCanvas_data();
    void labelStaysInsideTheCanvas();
    void negativeLengthDrawsTheMirroredBeam();
    void drawnPlotRecordsTheMarks_data();
    void drawnPlotRecordsTheMarks();
    void refusedRedrawKeepsThePicture_data();
    void refusedRedrawKeepsThePicture();
    void canvasTooNarrowIsRefused();
    void labelFollowsTheLocale();
    void shapeFunctionsGoBeneathAndStayInView_data();
    void shapeFunctionsGoBeneathAndStayInView();
    void curvesAreSampledForTheScreenAndExactForVectors_data();
    void curvesAreSampledForTheScreenAndExactForVectors();
    void unitShapeFunctionsFollowTheirFormulas_data();
    void unitShapeFunctionsFollowTheirFormulas();
    void pinnedCurveGoesBeneathOnAViewThatHoldsBoth_data();
    void pinnedCurveGoesBeneathOnAViewThatHoldsBoth();

private:
    QImage draw(const BeamValues &beam, QSize size = DesignInner);
    View defaultView() const;
};

QImage TestDeflectionPlot::draw(const BeamValues &beam, QSize size)
{
    Canvas canvas(Size{size.width(), size.height()}, &metrics());
    const auto result = plot::drawDeflection(canvas, beam);
    if (const auto *error = std::get_if<PlotError>(&result)) {
        qWarning() << "refused:" << error->reason;
        return QImage();
    }
    return canvasImage(canvas);
}

View TestDeflectionPlot::defaultView() const
{
    const Samples s = sample(Defaults, DesignInner);
    return View{-1000, 1.1 * s.min, 11000, 1.1 * s.max, DesignInner};
}

void TestDeflectionPlot::defaultCurveFollowsTheCubic()
{
    const QImage image = draw(Defaults);
    QVERIFY(!image.isNull());
    const Samples s = sample(Defaults, DesignInner);
    QCOMPARE(s.min, FunctionEval1(Defaults, 1.0e4));
    QVERIFY(std::abs(s.max - 19.615) < 1e-3);

    const View view = defaultView();
    int blue = 0;
    for (int i = 0; i < s.x.size(); ++i) {
        const QPoint p = view.pixel(s.x[i], s.d[i]);
        QVERIFY2(rgb(image, p.x(), p.y()) != White, qPrintable(QString("sample %1").arg(i)));
        blue += rgb(image, p.x(), p.y()) == plot::CurveColor;
    }
    QVERIFY2(blue >= s.x.size() - 4, qPrintable(QString::number(blue)));

    // Positive deflection is drawn below the axis: the start (10) lies under it, the end
    // (-5) above it.
    QVERIFY(view.pixel(0, s.d.first()).y() > view.pixel(0, 0).y());
    QVERIFY(view.pixel(0, s.d.last()).y() < view.pixel(0, 0).y());
}

void TestDeflectionPlot::defaultMarkerAndLabel()
{
    const QImage image = draw(Defaults);
    const Samples s = sample(Defaults, DesignInner);
    const View view = defaultView();
    const int peak = int(s.d.indexOf(s.max));
    QCOMPARE(peak, 156);

    // The red line only appears if the draw loop's sample equals the scan's extreme bit
    // for bit: the deflection function must give the same bits for the same abscissa.
    const QPoint top = view.pixel(s.x[peak], 0);
    const QPoint bottom = view.pixel(s.x[peak], s.d[peak]);
    QCOMPARE(columnsWith(image, plot::MarkerColor), QList<int>{top.x()});
    const QList<int> red = rowsWith(image, top.x(), plot::MarkerColor);
    QVERIFY(red.first() >= top.y() - 1 && red.first() <= top.y() + 2);
    QVERIFY(red.last() >= bottom.y() - 1 && red.last() <= bottom.y());
    QVERIFY(red.size() >= bottom.y() - top.y() - 3);

    QCOMPARE(plot::labelText(s.max, s.x[peak]), std::string("Max Def 19.62 @ 3851.85"));
    const QRect ink = labelInk(image, {top.y() - 1, top.y(), top.y() + 1});
    const QPoint corner = view.pixel(s.x[peak] + 500, s.d[peak] / 2);
    QVERIFY2(ink.left() >= corner.x() && ink.left() <= corner.x() + 2,
             qPrintable(QString("%1 vs %2").arg(ink.left()).arg(corner.x())));
    QVERIFY2(ink.top() >= corner.y() && ink.top() <= corner.y() + 5,
             qPrintable(QString("%1 vs %2").arg(ink.top()).arg(corner.y())));
    QVERIFY(ink.width() > 80);
}

void TestDeflectionPlot::axisIsBlackAndTwoPixelsWide()
{
    const QImage image = draw(Defaults);
    const View view = defaultView();
    const QPoint start = view.pixel(0, 0);
    const QPoint end = view.pixel(1.0e4, 0);

    for (int x : {start.x() + 1, (start.x() + end.x()) / 2, end.x() - 1}) {
        const QList<int> rows = rowsWith(image, x, plot::AxisColor);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.last() - rows.first(), 1);
        QVERIFY(rows.contains(start.y()));
    }
    QCOMPARE(rgb(image, start.x() - 3, start.y()), White);
    QCOMPARE(rgb(image, end.x() + 3, start.y()), White);
}

void TestDeflectionPlot::redrawGivesTheSamePicture()
{
    Canvas canvas(Size{DesignInner.width(), DesignInner.height()}, &metrics());
    QVERIFY(redraws(canvas, Defaults));
    const std::vector<DrawOp> first = canvas.operations();
    QVERIFY(redraws(canvas, Defaults));
    QVERIFY(canvas.operations() == first);
}

void TestDeflectionPlot::extremeAtTheStartIsMarked()
{
    // Falls steadily from 10 to 0: the largest deflection is at x = 0 alone.
    const BeamValues beam{10, -0.001, 0, 0, 1.0e4};
    const Samples s = sample(beam, DesignInner);
    QCOMPARE(s.max, 10.0);
    QVERIFY(s.d[1] < 10);

    const QImage image = draw(beam);
    const View view{-1000, 1.1 * -1.0, 11000, 11, DesignInner};
    QCOMPARE(columnsWith(image, plot::MarkerColor), QList<int>{view.pixel(0, 0).x()});
}

void TestDeflectionPlot::viewKeepsAxisAndCurve_data()
{
    QTest::addColumn<BeamValues>("beam");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("bottom");

    QTest::newRow("all positive") << BeamValues{4, 0, 4, 0, 1.0e4} << -0.44 << 4.4;
    QTest::newRow("all negative") << BeamValues{-4, 0, -4, 0, 1.0e4} << -4.4 << 0.44;
    QTest::newRow("negative up to zero") << BeamValues{-4, 0, 0, 0, 1.0e4} << -4.4 << 0.44;
    QTest::newRow("all zero") << BeamValues{0, 0, 0, 0, 1.0e4} << -1.1 << 1.1;
}

void TestDeflectionPlot::viewKeepsAxisAndCurve()
{
    QFETCH(BeamValues, beam);
    QFETCH(double, top);
    QFETCH(double, bottom);

    const QImage image = draw(beam);
    QVERIFY(!image.isNull());
    const View view{-0.1 * beam.Span, top, 1.1 * beam.Span, bottom, DesignInner};
    const int middle = view.pixel(beam.Span / 2, 0).x();
    const QList<int> axis = rowsWith(image, middle, plot::AxisColor);
    QCOMPARE(axis.size(), 2);
    QVERIFY(axis.contains(view.pixel(0, 0).y()));

    // Every sample is inside the canvas and drawn there.
    const Samples s = sample(beam, DesignInner);
    for (int i = 0; i < s.x.size(); i += 15) {
        const QPoint p = view.pixel(s.x[i], s.d[i]);
        QVERIFY(QRect(QPoint(0, 0), DesignInner).contains(p));
        QVERIFY(rgb(image, p.x(), p.y()) != White);
    }
}

void TestDeflectionPlot::plateauIsMarkedOnce()
{
    const BeamValues beam{5, 0, 5, 0, 1.0e4};
    const QImage image = draw(beam);
    const View view{-1000, -0.55, 11000, 5.5, DesignInner};
    QCOMPARE(columnsWith(image, plot::MarkerColor), QList<int>{view.pixel(0, 0).x()});

    const QRect ink = labelInk(image, rowsWith(image, view.pixel(5000, 0).x(), plot::AxisColor));
    QVERIFY(ink.width() <= labelWidth(plot::labelText(5, 0)) + 2);
}

void TestDeflectionPlot::separatePeaksAreMarkedEach()
{
    // A symmetric sag: 10 at both ends, less between.
    const BeamValues beam{10, -0.002, 10, 0.002, 1.0e4};
    const Samples s = sample(beam, DesignInner);
    QCOMPARE(s.d.first(), 10.0);
    QCOMPARE(s.d.last(), 10.0);
    QCOMPARE(s.max, 10.0);

    const QImage image = draw(beam);
    const View view{-1000, -1.1, 11000, 11, DesignInner};
    QCOMPARE(columnsWith(image, plot::MarkerColor),
             QList<int>({view.pixel(0, 0).x(), view.pixel(1.0e4, 0).x()}));
}

void TestDeflectionPlot::labelStaysInsideTheCanvas_data()
{
    QTest::addColumn<BeamValues>("beam");
    QTest::addColumn<bool>("leftOfLine");

    QTest::newRow("cantilever tip") << BeamValues{0, 0, 20, 0.003, 1.0e4} << true;
    QTest::newRow("tip upwards") << BeamValues{0, 0, -20, -0.003, 1.0e4} << true;
    QTest::newRow("large values, long label") << BeamValues{0, 0, 123456.78, 0, 9.0e6} << true;
    QTest::newRow("negative length tip") << BeamValues{0, 0, 20, -0.003, -1.0e4} << true;
    QTest::newRow("peak near the middle") << Defaults << false;
}

void TestDeflectionPlot::labelStaysInsideTheCanvas()
{
    QFETCH(BeamValues, beam);
    QFETCH(bool, leftOfLine);

    const QImage image = draw(beam);
    QVERIFY(!image.isNull());
    const QList<int> red = columnsWith(image, plot::MarkerColor);
    QCOMPARE(red.size(), 1);

    const Samples s = sample(beam, DesignInner);
    const double maxDef = s.max > -s.min ? s.max : s.min;
    const double x = s.x[s.d.indexOf(maxDef)];
    const double textWidth = labelWidth(plot::labelText(maxDef, x));

    int middle = DesignInner.width() / 2;
    const QRect ink = labelInk(image, rowsWith(image, middle, plot::AxisColor));
    // The whole text is there: nothing cut off at an edge.
    QVERIFY2(ink.width() >= textWidth - 4, qPrintable(QString("%1 of %2").arg(ink.width()).arg(textWidth)));
    QVERIFY(ink.left() >= 0 && ink.right() < DesignInner.width());
    QVERIFY(ink.top() >= 0 && ink.bottom() < DesignInner.height());
    if (leftOfLine) {
        QVERIFY(ink.right() < red.first());
        // At the usual distance from the line: a twentieth of the span, 1/24 of the width.
        const int gap = red.first() - ink.right();
        QVERIFY2(gap >= 14 && gap <= 20, qPrintable(QString::number(gap)));
    } else {
        QVERIFY(ink.left() > red.first());
    }
}

void TestDeflectionPlot::negativeLengthDrawsTheMirroredBeam()
{
    // Along a reversed axis the rotations change sign, so these draw the same curve.
    const QImage reversed = draw(BeamValues{10, 0.005, -5, -0.008, -1.0e4});
    const QImage forward = draw(BeamValues{10, -0.005, -5, 0.008, 1.0e4});
    QVERIFY(!reversed.isNull() && !forward.isNull());

    // Only the label differs ("@ -3851.85" against "@ 3851.85").
    const QList<int> axis = rowsWith(forward, forward.width() / 2, plot::AxisColor);
    const QRect labels = (labelInk(forward, axis) | labelInk(reversed, axis)).adjusted(-1, -1, 1, 1);
    QVERIFY(labels.width() < 150 && labels.height() < 20);
    for (int y = 0; y < forward.height(); ++y) {
        for (int x = 0; x < forward.width(); ++x) {
            if (!labels.contains(x, y))
                QCOMPARE(rgb(reversed, x, y), rgb(forward, x, y));
        }
    }
}

void TestDeflectionPlot::drawnPlotRecordsTheMarks_data()
{
    QTest::addColumn<BeamValues>("beam");
    QTest::addColumn<std::vector<int>>("marked");
    QTest::addColumn<QString>("label");

    QTest::newRow("defaults") << Defaults << std::vector<int>{156} << "Max Def 19.62 @ 3851.85";
    QTest::newRow("plateau, once") << BeamValues{5, 0, 5, 0, 1.0e4} << std::vector<int>{0} << "Max Def 5. @ 0.";
    QTest::newRow("separate peaks") << BeamValues{10, -0.002, 10, 0.002, 1.0e4} << std::vector<int>{0, 405}
                                    << "Max Def 10. @ 0.";
    // Every sample is the extreme 0: marked once, like any plateau, though the view
    // falls back to a height of its own.
    QTest::newRow("all zero") << BeamValues{0, 0, 0, 0, 1.0e4} << std::vector<int>{0} << "Max Def 0. @ 0.";
}

void TestDeflectionPlot::drawnPlotRecordsTheMarks()
{
    QFETCH(BeamValues, beam);
    QFETCH(std::vector<int>, marked);
    QFETCH(QString, label);

    Canvas canvas(Size{DesignInner.width(), DesignInner.height()}, &metrics());
    const auto result = plot::drawDeflection(canvas, beam);
    const auto *drawn = std::get_if<plot::DrawnPlot>(&result);
    QVERIFY(drawn);
    QVERIFY(drawn->markedSamples == marked);
    QCOMPARE(qstr(drawn->label), label);
    QCOMPARE(drawn->beam, beam);
    QVERIFY(drawn->canvasSize == (Size{DesignInner.width(), DesignInner.height()}));
    QCOMPARE(drawn->abscissa(drawn->lastSample), beam.Span);

    // The label is on the canvas, at its usual place right of the first mark.
    const QImage image = canvasImage(canvas);
    const QList<int> axis = rowsWith(image, DesignInner.width() / 2, plot::AxisColor);
    const QRect ink = labelInk(image, axis);
    QVERIFY(!ink.isEmpty());
    QVERIFY(ink.width() >= labelWidth(str(label)) - 4);
}

void TestDeflectionPlot::refusedRedrawKeepsThePicture_data()
{
    QTest::addColumn<BeamValues>("beam");
    QTest::addColumn<PlotError::Reason>("reason");
    QTest::addColumn<BeamField>("field");

    QTest::newRow("translations overflow") << BeamValues{1.0e308, 0, -1.0e308, 0, 1.0e4}
                                           << PlotError::Overflow << BeamField::Def_i;
    // Its cube vanishes in the deflection function; the length itself is what is refused.
    QTest::newRow("length far too small") << BeamValues{10, 0.005, -5, -0.008, 1.0e-120}
                                          << PlotError::TooSmall << BeamField::Span;
    QTest::newRow("length far too large") << BeamValues{10, 0.005, -5, -0.008, 1.0e120}
                                          << PlotError::TooLarge << BeamField::Span;
    QTest::newRow("deflection beyond single precision")
        << BeamValues{0, 0, 1.0e35, 0, 1.0e4} << PlotError::TooLarge << BeamField::Def_j;
    QTest::newRow("rotation beyond single precision")
        << BeamValues{0, 1.0e28, 0, 0, 1.0e4} << PlotError::TooLarge << BeamField::Rot_i;
    QTest::newRow("length beyond single precision")
        << BeamValues{10, 0, 10, 0, 1.0e31} << PlotError::TooLarge << BeamField::Span;
    QTest::newRow("deflection too small") << BeamValues{1.0e-300, 0, 0, 0, 1.0e4}
                                          << PlotError::TooSmall << BeamField::Def_i;
    QTest::newRow("length too small") << BeamValues{0, 0, 1, 0, 1.0e-31} << PlotError::TooSmall
                                      << BeamField::Span;
}

void TestDeflectionPlot::refusedRedrawKeepsThePicture()
{
    QFETCH(BeamValues, beam);
    QFETCH(PlotError::Reason, reason);
    QFETCH(BeamField, field);

    Canvas canvas(Size{DesignInner.width(), DesignInner.height()}, &metrics());
    QVERIFY(redraws(canvas, Defaults));
    const std::vector<DrawOp> before = canvas.operations();

    const auto result = plot::drawDeflection(canvas, beam);
    const auto *error = std::get_if<PlotError>(&result);
    QVERIFY(error);
    QCOMPARE(error->reason, reason);
    QCOMPARE(error->field, std::optional(field));
    QVERIFY(canvas.operations() == before);

    // The canvas is still good for the next redraw.
    QVERIFY(redraws(canvas, Defaults));
    QVERIFY(canvas.operations() == before);
}

void TestDeflectionPlot::canvasTooNarrowIsRefused()
{
    for (const Size size : {Size{1, 100}, Size{0, 100}}) {
        Canvas canvas(size);
        const auto result = plot::drawDeflection(canvas, Defaults);
        const auto *error = std::get_if<PlotError>(&result);
        QVERIFY(error);
        QCOMPARE(error->reason, PlotError::CanvasTooSmall);
        QVERIFY(!error->field);
    }
    Canvas two(Size{2, 100});
    QVERIFY(redraws(two, Defaults));
}

void TestDeflectionPlot::labelFollowsTheLocale()
{
    // The label's separator is the one the face hands in, whatever the process's locale.
    for (const char *name : {"de_DE", "fr_FR"}) {
        Canvas canvas(Size{DesignInner.width(), DesignInner.height()}, &metrics());
        const auto result = plot::drawDeflection(canvas, Defaults, localeNamed(name));
        QCOMPARE(qstr(std::get<plot::DrawnPlot>(result).label), QStringLiteral("Max Def 19,62 @ 3851,85"));
    }
    Canvas canvas(Size{DesignInner.width(), DesignInner.height()}, &metrics());
    const auto result = plot::drawDeflection(canvas, Defaults);
    QCOMPARE(qstr(std::get<plot::DrawnPlot>(result).label), QStringLiteral("Max Def 19.62 @ 3851.85"));
}

void TestDeflectionPlot::shapeFunctionsGoBeneathAndStayInView_data()
{
    QTest::addColumn<BeamValues>("beam");
    QTest::addColumn<QStringList>("legend");
    const QStringList names{"node i translation", "node i rotation", "node j translation", "node j rotation"};
    QTest::newRow("defaults") << Defaults << names;
    // Node j's rotation term rises above the axis though the curve never does. A term
    // whose end value is zero lies on the axis, and the legend says so.
    QTest::newRow("cantilever")
        << BeamValues{0, 0, 20, 0.003, 1.0e4}
        << QStringList{"node i translation (zero)", "node i rotation (zero)", names[2], names[3]};
    QTest::newRow("pure rotation") << BeamValues{0, 0.005, 0, 0, 1.0e4}
                                   << QStringList{"node i translation (zero)", names[1], "node j translation (zero)",
                                                  "node j rotation (zero)"};
    QTest::newRow("negative length") << BeamValues{10, 0.005, -5, -0.008, -1.0e4} << names;
    // Zero, not small: a tiny end value still draws its term off the axis, if barely.
    QTest::newRow("one tiny end value") << BeamValues{10, 0.005, -5, 1e-300, 1.0e4} << names;
}

void TestDeflectionPlot::shapeFunctionsGoBeneathAndStayInView()
{
    QFETCH(BeamValues, beam);
    QFETCH(QStringList, legend);
    const Size size{DesignInner.width(), DesignInner.height()};
    Canvas plain(size, &metrics());
    const auto off = std::get<plot::DrawnPlot>(plot::drawDeflection(plain, beam));
    Canvas canvas(size, &metrics());
    const auto on = std::get<plot::DrawnPlot>(plot::drawDeflection(canvas, beam, {}, plot::PlotOptions{true}));
    QVERIFY(on.markedSamples == off.markedSamples);
    QCOMPARE(on.label, off.label);

    // Four curves, one per term, in its colour and dashes (each sampled, then exact), then
    // the design's drawing on top of them, in its usual order, ending with the axis; then
    // the label and the legend, which the layout places clear of the curves.
    const std::vector<DrawOp> &ops = canvas.operations();
    QCOMPARE(ops.front().kind, DrawOp::Fill);
    for (std::size_t k = 0; k < plot::ShapeTerms.size(); ++k) {
        const DrawOp &term = ops[1 + 2 * k];
        QCOMPARE(term.kind, DrawOp::Polyline);
        QCOMPARE(term.color, plot::ShapeTerms[k].color);
        QCOMPARE(term.dash, plot::ShapeTerms[k].dash);
        QCOMPARE(term.points.size(), std::size_t(on.lastSample + 1));
        // Every term stays inside the canvas.
        for (const PointF &p : term.points)
            QVERIFY2(p.y >= 0 && p.y <= size.height, qPrintable(QString("term %1 at %2").arg(k).arg(p.y)));
    }
    const auto firstBlue = std::find_if(ops.begin(), ops.end(), [](const DrawOp &op) {
        return op.kind == DrawOp::Dot && op.color == plot::CurveColor;
    });
    QVERIFY(firstBlue != ops.end());
    QCOMPARE(firstBlue - ops.begin(), std::ptrdiff_t(1 + 2 * plot::ShapeTerms.size()));
    const auto axis = std::find_if(firstBlue, ops.end(), [](const DrawOp &op) {
        return op.kind == DrawOp::Line && op.width == plot::AxisWidth;
    });
    QVERIFY(axis != ops.end());
    // The design's run of operations without its label (and the canvas's fill).
    QCOMPARE(std::size_t(axis + 1 - firstBlue), plain.operations().size() - 2);
    QStringList legendDrawn;
    for (auto it = axis + 1; it != ops.end(); ++it) {
        if (it->kind == DrawOp::Text && it->text != on.label)
            legendDrawn << qstr(it->text);
    }
    QCOMPARE(legendDrawn, legend);
}

void TestDeflectionPlot::curvesAreSampledForTheScreenAndExactForVectors_data()
{
    QTest::addColumn<BeamValues>("beam");
    QTest::addColumn<plot::PlotOptions>("options");
    QTest::addColumn<QStringList>("drawing"); // runs of like operations, in order

    const QStringList curve{"fill white", "dot screen curve", "line screen curve", "line marker", "text black",
                            "line screen curve", "bezier vector curve", "line black"};
    QTest::newRow("defaults") << Defaults << plot::PlotOptions{} << curve;
    QStringList terms;
    QStringList legend;
    for (const plot::ShapeTerm &term : plot::ShapeTerms) {
        terms << QStringLiteral("polyline screen %1").arg(term.colorName)
              << QStringLiteral("bezier vector %1").arg(term.colorName);
        legend << QStringLiteral("polyline %1").arg(term.colorName) << "text black";
    }
    // With an option on, the layout places the texts once the strokes are drawn.
    const QStringList laidOut{"dot screen curve", "line screen curve", "line marker", "line screen curve",
                              "bezier vector curve", "line black", "text black"};
    QTest::newRow("shape functions") << Defaults << plot::PlotOptions{true}
                                     << QStringList{"fill white"} + terms + laidOut + legend;
    // The functions, the axis, the value axis with its sign, 0 and 1, then ξ = 0 and 1 at
    // the ends, and the legend.
    QTest::newRow("unit shape functions")
        << Defaults << plot::PlotOptions{.unitShapeFunctions = true}
        << QStringList{"fill white"} + terms + QStringList{"line black", "text black", "line black", "text black"}
               + legend;
    const plot::PlotOptions pinned{.pinned = BeamValues{0, 0, 20, 0.003, 1.0e4}};
    QTest::newRow("pinned curve") << Defaults << pinned
                                  << QStringList{"fill white", "polyline screen pinned", "bezier vector pinned"}
                                         + laidOut
                                         + QStringList{"line curve", "text black", "line pinned", "text black"};
    // Marked at node i and node j: the marks among the samples are for every picture.
    QTest::newRow("peaks at both ends")
        << BeamValues{10, -0.002, 10, 0.002, 1.0e4} << plot::PlotOptions{}
        << QStringList{"fill white", "dot screen curve", "line screen curve", "line marker", "text black",
                       "line screen curve", "line marker", "text black", "bezier vector curve", "line black"};
}

void TestDeflectionPlot::curvesAreSampledForTheScreenAndExactForVectors()
{
    QFETCH(BeamValues, beam);
    QFETCH(plot::PlotOptions, options);
    QFETCH(QStringList, drawing);

    Canvas canvas(Size{DesignInner.width(), DesignInner.height()}, &metrics());
    QVERIFY(std::holds_alternative<plot::DrawnPlot>(plot::drawDeflection(canvas, beam, {}, options)));

    auto colour = [](Rgb c) -> QString {
        for (const plot::ShapeTerm &term : plot::ShapeTerms) {
            if (c == term.color)
                return term.colorName;
        }
        return c == plot::CurveColor ? "curve" : c == plot::MarkerColor ? "marker" : c == Canvas::BackColor ? "white"
               : c == plot::AxisColor ? "black" : c == plot::PinnedColor ? "pinned" : QString::number(c, 16);
    };
    const QStringList kinds{"fill", "dot", "line", "text", "polyline", "bezier"};
    const QStringList renderings{"", " screen", " vector"};
    QStringList runs;
    const DrawOp *sampled = nullptr;
    for (const DrawOp &op : canvas.operations()) {
        const QString run = kinds[op.kind] + renderings[int(op.rendering)] + ' ' + colour(op.color);
        if (runs.isEmpty() || runs.last() != run)
            runs << run;
        // The exact curve is stroked as the samples it stands for.
        if (op.rendering == Rendering::ScreenOnly) {
            sampled = &op;
        } else if (op.kind == DrawOp::Bezier) {
            QVERIFY(sampled);
            QCOMPARE(op.color, sampled->color);
            QCOMPARE(op.width, sampled->width);
            QCOMPARE(op.dash, sampled->dash);
            QCOMPARE(op.points.size(), std::size_t(4));
        }
    }
    QCOMPARE(runs, drawing);
}

void TestDeflectionPlot::unitShapeFunctionsFollowTheirFormulas_data()
{
    QTest::addColumn<BeamValues>("beam");
    QTest::addColumn<QSize>("size");

    QTest::newRow("defaults") << Defaults << DesignInner;
    QTest::newRow("negative length, wide") << BeamValues{10, 0.005, -5, -0.008, -1.0e4} << QSize(1000, 300);
    QTest::newRow("short odd length, small") << BeamValues{1, 0.3, -2, 0.7, 3.7} << QSize(120, 90);
}

void TestDeflectionPlot::unitShapeFunctionsFollowTheirFormulas()
{
    QFETCH(BeamValues, beam);
    QFETCH(QSize, size);

    // Written out in ξ as a textbook gives them, independent of how the program sums them.
    auto formula = [](std::size_t k, double xi) {
        const double xi2 = xi * xi;
        const double xi3 = xi2 * xi;
        const std::array<double, 4> values{1 - 3 * xi2 + 2 * xi3, xi - 2 * xi2 + xi3, 3 * xi2 - 2 * xi3, -xi2 + xi3};
        return values[k];
    };
    // The Bezier control points' heights of each, from its end values and slopes.
    const std::array<std::array<double, 4>, 4> controls{{{1, 1, 0, 0}, {0, 1.0 / 3, 0, 0}, {0, 0, 1, 1},
                                                         {0, 0, -1.0 / 3, 0}}};

    const Size canvasSize{size.width(), size.height()};
    Canvas canvas(canvasSize, &metrics());
    const auto plot = std::get<plot::DrawnPlot>(
        plot::drawDeflection(canvas, beam, {}, plot::PlotOptions{.unitShapeFunctions = true}));
    QVERIFY(plot.markedSamples.empty());
    QVERIFY(plot.label.empty());

    const std::vector<DrawOp> &ops = canvas.operations();
    QVERIFY(std::none_of(ops.begin(), ops.end(), [](const DrawOp &op) {
        return op.color == plot::CurveColor || op.color == plot::MarkerColor;
    }));
    for (std::size_t k = 0; k < plot::ShapeTerms.size(); ++k) {
        const DrawOp &sampled = ops[1 + 2 * k];
        QCOMPARE(sampled.kind, DrawOp::Polyline);
        QCOMPARE(sampled.color, plot::ShapeTerms[k].color);
        QCOMPARE(sampled.dash, plot::ShapeTerms[k].dash);
        QCOMPARE(int(sampled.points.size()), plot.lastSample + 1);
        for (int i = 0; i <= plot.lastSample; ++i) {
            const double x = plot.abscissa(i);
            const PointF expected = plot.mapping.toPixel(float(x), float(formula(k, x / beam.Span)));
            const PointF &drawn = sampled.points[i];
            if (drawn.x != expected.x || std::abs(drawn.y - expected.y) > 1e-3)
                QFAIL(qPrintable(
                    QString("function %1, sample %2: %3 vs %4").arg(k).arg(i).arg(drawn.y).arg(expected.y)));
        }
        const DrawOp &exact = ops[2 + 2 * k];
        QCOMPARE(exact.kind, DrawOp::Bezier);
        const double span = beam.Span;
        const std::array<double, 4> xs{0, span / 3, 2 * span / 3, span};
        for (std::size_t n = 0; n < 4; ++n)
            QCOMPARE(exact.points[n], plot.mapping.exactPixel(xs[n], controls[k][n]));
    }

    // Nothing of it depends on the end values.
    Canvas level(canvasSize, &metrics());
    QVERIFY(std::holds_alternative<plot::DrawnPlot>(plot::drawDeflection(
        level, BeamValues{0, 0, 0, 0, beam.Span}, {}, plot::PlotOptions{.unitShapeFunctions = true})));
    QVERIFY(level.operations() == ops);

    // Positive upward, as textbooks draw them: N1 = 1 at node i stands above the axis. The
    // value axis at the side says so with its sign and its 0 and 1, the 1 above the 0; ξ = 0
    // and 1 mark the ends, both on one side of the axis; the legend names the functions.
    const double axis = plot.mapping.toPixel(0, 0).y;
    QVERIFY(plot.mapping.toPixel(0, 1).y < axis);
    std::vector<DrawOp> texts;
    QStringList names;
    for (const DrawOp &op : ops) {
        if (op.kind == DrawOp::Text) {
            texts.push_back(op);
            names << qstr(op.text);
        }
    }
    // A canvas much smaller than the design's leaves out what has no free place rather
    // than lay it over the curves (the property test in tst_scaleview covers every text).
    if (size.height() < DesignInner.height()) {
        QVERIFY(names.size() < 9);
        return;
    }
    QCOMPARE(names, QStringList({"+", "0", "1", "0", "1", "N1", "N2/L", "N3", "N4/L"}));
    const double nodeI = plot.mapping.toPixel(0, 0).x;
    QVERIFY(texts[1].from.x < nodeI && texts[2].from.x < nodeI);
    QVERIFY(texts[2].from.y < texts[1].from.y);
    QCOMPARE(std::abs(texts[1].from.y + metrics().height() / 2 - axis) < 1, true);
    for (const auto &[mark, x] : {std::pair{texts[3], 0.0}, std::pair{texts[4], beam.Span}}) {
        const double middle = mark.from.x + metrics().width(mark.text) / 2;
        QVERIFY2(std::abs(middle - plot.mapping.toPixel(float(x), 0).x) <= metrics().width(mark.text) + 4,
                 mark.text.c_str());
    }
    QCOMPARE(texts[3].from.y > axis, texts[4].from.y > axis);
}

void TestDeflectionPlot::pinnedCurveGoesBeneathOnAViewThatHoldsBoth_data()
{
    QTest::addColumn<BeamValues>("pinned");
    QTest::addColumn<double>("end"); // where the pinned curve is drawn to

    QTest::newRow("the same element") << Defaults << 1.0e4;
    QTest::newRow("deeper") << BeamValues{0, 0, 40, 0, 1.0e4} << 1.0e4;
    QTest::newRow("higher and shorter") << BeamValues{-30, 0.005, 0, 0, 5.0e3} << 5.0e3;
    // Runs off the canvas at the view's edge, 1.1 times the plot's length.
    QTest::newRow("longer") << BeamValues{0, 0, 20, 0.003, 3.0e4} << 1.1e4;
    QTest::newRow("the other way") << BeamValues{0, 0, 5, 0, -1.0e4} << -1.0e3;
}

void TestDeflectionPlot::pinnedCurveGoesBeneathOnAViewThatHoldsBoth()
{
    QFETCH(BeamValues, pinned);
    QFETCH(double, end);

    const Size size{DesignInner.width(), DesignInner.height()};
    Canvas plain(size, &metrics());
    QVERIFY(redraws(plain, Defaults));
    Canvas canvas(size, &metrics());
    const auto plot = std::get<plot::DrawnPlot>(plot::drawDeflection(canvas, Defaults, {}, {.pinned = pinned}));
    const std::vector<DrawOp> &ops = canvas.operations();

    // Grey, solid and thin, sampled for the screen from node i to its end, then exact.
    const DrawOp &sampled = ops[1];
    QCOMPARE(sampled.kind, DrawOp::Polyline);
    QCOMPARE(sampled.rendering, Rendering::ScreenOnly);
    QCOMPARE(sampled.color, plot::PinnedColor);
    QCOMPARE(sampled.dash, Dash::Solid);
    QCOMPARE(sampled.width, 1);
    QCOMPARE(sampled.points.front().x, plot.mapping.toPixel(0, 0).x);
    QCOMPARE(sampled.points.back().x, plot.mapping.toPixel(float(end), 0).x);
    for (const PointF &p : sampled.points) {
        const PointF at = plot.mapping.fromPixel(p);
        QVERIFY(p.y >= 0 && p.y <= size.height);
        QVERIFY(std::abs(plot.mapping.toPixel(float(at.x), float(FunctionEval1(pinned, at.x))).y - p.y) < 0.01);
    }
    const DrawOp &exact = ops[2];
    QCOMPARE(exact.kind, DrawOp::Bezier);
    QCOMPARE(exact.color, plot::PinnedColor);
    QCOMPARE(exact.points.size(), std::size_t(4));
    // The segment is the cubic: halfway along, it is at the cubic's point halfway to the end.
    const auto &b = exact.points;
    const PointF half{(b[0].x + 3 * b[1].x + 3 * b[2].x + b[3].x) / 8, (b[0].y + 3 * b[1].y + 3 * b[2].y + b[3].y) / 8};
    const PointF expected = plot.mapping.exactPixel(end / 2, FunctionEval1(pinned, end / 2));
    QVERIFY(std::abs(half.x - expected.x) < 1e-9 && std::abs(half.y - expected.y) < 1e-9);

    // The plot's own drawing follows, but for the view, which holds both curves, and for
    // its label, which the layout places after the strokes with the pinned curve's label
    // and the legend naming both curves with their largest deflections.
    QCOMPARE(ops.size(), plain.operations().size() + 7);
    QCOMPARE(plot.label, std::string("Max Def 19.62 @ 3851.85"));
    for (const DrawOp &op : ops) {
        if (op.kind == DrawOp::Line && op.color == plot::CurveColor)
            QVERIFY(op.to.y >= 0 && op.to.y <= size.height);
    }
    QStringList texts;
    for (const DrawOp &op : ops)
        if (op.kind == DrawOp::Text)
            texts << qstr(op.text);
    QCOMPARE(texts.size(), 4);
    QCOMPARE(texts[0], qstr(plot.label));
    QCOMPARE(texts[1], QStringLiteral("pinned"));
    QCOMPARE(texts[2], QStringLiteral("now, largest 19.62 mm"));
    QVERIFY2(texts[3].startsWith("pinned, largest ") && texts[3].endsWith(" mm"), qPrintable(texts[3]));
    // The pinned label beside the grey curve's end, clear of the red line.
    const auto label = std::find_if(ops.begin(), ops.end(), [](const DrawOp &op) { return op.text == "pinned"; });
    const PointF endPixel = sampled.points.back();
    const plot::PixelBox box{std::floor(label->from.x), std::floor(label->from.y), metrics().width("pinned"),
                             metrics().height()};
    QVERIFY(box.left >= 0 && box.right() <= size.width && box.top >= 0 && box.bottom() <= size.height);
    const double distance = std::hypot(std::clamp(endPixel.x, box.left, box.right()) - endPixel.x,
                                       std::clamp(endPixel.y, box.top, box.bottom()) - endPixel.y);
    QVERIFY2(distance < 60, qPrintable(QString::number(distance)));
    for (const DrawOp &op : ops) {
        if (op.kind == DrawOp::Line && op.color == plot::MarkerColor) {
            plot::CurveMap red(size.width);
            red.addStroke(op.from, op.to);
            QVERIFY(!red.crosses(box));
        }
    }
}

QTEST_MAIN(TestDeflectionPlot)
#include "tst_deflectionplot.moc"
