#include "defaultbeam.h"
#include "desktop/canvaspainter.h"
#include "model/deflection.h"
#include "plot/deflectionplot.h"
#include "plot/shapeterms.h"
#include "testlocale.h"

#include <QTest>

#include <cmath>

Q_DECLARE_METATYPE(BeamValues)
Q_DECLARE_METATYPE(BeamField)
Q_DECLARE_METATYPE(PlotError::Reason)
Q_DECLARE_METATYPE(std::vector<int>)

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
    QTest::newRow("defaults") << Defaults;
    // Node j's rotation term rises above the axis though the curve never does.
    QTest::newRow("cantilever") << BeamValues{0, 0, 20, 0.003, 1.0e4};
    QTest::newRow("pure rotation") << BeamValues{0, 0.005, 0, 0, 1.0e4};
    QTest::newRow("negative length") << BeamValues{10, 0.005, -5, -0.008, -1.0e4};
}

void TestDeflectionPlot::shapeFunctionsGoBeneathAndStayInView()
{
    QFETCH(BeamValues, beam);
    const Size size{DesignInner.width(), DesignInner.height()};
    Canvas plain(size, &metrics());
    const auto off = std::get<plot::DrawnPlot>(plot::drawDeflection(plain, beam));
    Canvas canvas(size, &metrics());
    const auto on = std::get<plot::DrawnPlot>(plot::drawDeflection(canvas, beam, {}, plot::PlotOptions{true}));
    QVERIFY(on.markedSamples == off.markedSamples);
    QCOMPARE(on.label, off.label);

    // Four curves, one per term, in its colour and dashes (each sampled, then exact), then
    // the legend, then the design's drawing on top of them, in its usual order, ending
    // with the axis.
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
    QStringList legend;
    for (auto it = ops.begin() + 1 + 2 * plot::ShapeTerms.size(); it != firstBlue; ++it) {
        if (it->kind == DrawOp::Text)
            legend << qstr(it->text);
    }
    QCOMPARE(legend, QStringList({"node i translation", "node i rotation", "node j translation", "node j rotation"}));
    QCOMPARE(std::size_t(ops.end() - firstBlue), plain.operations().size() - 1);
    QCOMPARE(ops.back().color, plot::AxisColor);
    QCOMPARE(ops.back().width, plot::AxisWidth);
}

void TestDeflectionPlot::curvesAreSampledForTheScreenAndExactForVectors_data()
{
    QTest::addColumn<BeamValues>("beam");
    QTest::addColumn<bool>("shapeFunctions");
    QTest::addColumn<QStringList>("drawing"); // runs of like operations, in order

    const QStringList curve{"fill white", "dot screen curve", "line screen curve", "line marker", "text black",
                            "line screen curve", "bezier vector curve", "line black"};
    QTest::newRow("defaults") << Defaults << false << curve;
    QStringList terms;
    QStringList legend;
    for (const plot::ShapeTerm &term : plot::ShapeTerms) {
        terms << QStringLiteral("polyline screen %1").arg(term.colorName)
              << QStringLiteral("bezier vector %1").arg(term.colorName);
        legend << QStringLiteral("polyline %1").arg(term.colorName) << "text black";
    }
    QTest::newRow("shape functions") << Defaults << true << QStringList{"fill white"} + terms + legend + curve.mid(1);
    // Marked at node i and node j: the marks among the samples are for every picture.
    QTest::newRow("peaks at both ends")
        << BeamValues{10, -0.002, 10, 0.002, 1.0e4} << false
        << QStringList{"fill white", "dot screen curve", "line screen curve", "line marker", "text black",
                       "line screen curve", "line marker", "text black", "bezier vector curve", "line black"};
}

void TestDeflectionPlot::curvesAreSampledForTheScreenAndExactForVectors()
{
    QFETCH(BeamValues, beam);
    QFETCH(bool, shapeFunctions);
    QFETCH(QStringList, drawing);

    Canvas canvas(Size{DesignInner.width(), DesignInner.height()}, &metrics());
    QVERIFY(std::holds_alternative<plot::DrawnPlot>(
        plot::drawDeflection(canvas, beam, {}, plot::PlotOptions{shapeFunctions})));

    auto colour = [](Rgb c) -> QString {
        for (const plot::ShapeTerm &term : plot::ShapeTerms) {
            if (c == term.color)
                return term.colorName;
        }
        return c == plot::CurveColor ? "curve" : c == plot::MarkerColor ? "marker" : c == Canvas::BackColor ? "white"
               : c == plot::AxisColor ? "black" : QString::number(c, 16);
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

QTEST_MAIN(TestDeflectionPlot)
#include "tst_deflectionplot.moc"
