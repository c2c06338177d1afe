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
    QTest::newRow("cantilever") << BeamValues{0, 0, 12, 0.006, 3000} << false << 1.0 << 406;
    QTest::newRow("negative length, terms") << BeamValues{5, -0.002, -3, 0.001, -4000} << true << 1.0 << 406;
    QTest::newRow("a long beam, tiny deflection") << BeamValues{0, 1e-6, 0, -1e-6, 250000} << false << 1.0 << 406;
    QTest::newRow("flat") << BeamValues{0, 0, 0, 0, 10000} << false << 1.0 << 406;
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

    std::vector<plot::PixelBox> boxes;
    QStringList texts;
    for (const DrawOp &op : canvas.operations()) {
        if (op.kind != DrawOp::Text)
            continue;
        const SizeF size = canvas.textSize(op.text); // the canvas's zoom is back to 1 after drawing
        boxes.push_back(plot::PixelBox{op.from.x, op.from.y, size.width * op.zoom, size.height * op.zoom});
        texts << QString::fromStdString(op.text);
        QCOMPARE(op.zoom, zoom);
    }
    for (const QString name : {"i", "j", "mm", "+"})
        QVERIFY2(texts.contains(name), qPrintable(texts.join(" | ")));
    QVERIFY(texts.contains(QString::fromStdString(drawn.label)));
    // The label and one tick's number carry metres.
    QCOMPARE(texts.filter(QRegularExpression(" m$")).size(), 2);
    // The label crosses none of the strokes of the scale, the axis or the red line.
    plot::CurveMap strokes(size.width);
    for (const DrawOp &op : canvas.operations())
        if (op.kind == DrawOp::Line && op.color != plot::CurveColor)
            strokes.addStroke(op.from, op.to);
    const auto label = std::find(texts.begin(), texts.end(), QString::fromStdString(drawn.label));
    QVERIFY(!strokes.crosses(boxes[std::size_t(label - texts.begin())]));
    // The legend's names share its box; every other text keeps clear of all the others.
    const int legendRows = shapeFunctions ? 4 : 0;
    for (std::size_t a = legendRows; a < boxes.size(); ++a) {
        const plot::PixelBox &box = boxes[a];
        QVERIFY2(box.left >= 0 && box.top >= 0 && box.right() <= size.width + 0.5 && box.bottom() <= size.height + 0.5,
                 qPrintable(texts[int(a)]));
        for (std::size_t b = 0; b < boxes.size(); ++b)
            QVERIFY2(a == b || !boxes[a].overlaps(boxes[b]), qPrintable(texts[int(a)] + " over " + texts[int(b)]));
    }
}

void TestScaleView::textsStayInsideAndApartForAnyBeam()
{
    // Sagging, hogging, S-shaped and all but flat elements of many lengths, seeded: every
    // text of the scale view inside the canvas and clear of the others.
    std::mt19937_64 random(20261213);
    std::uniform_real_distribution<double> end(-20, 20);
    std::uniform_real_distribution<double> slope(-0.02, 0.02);
    std::uniform_real_distribution<double> decade(2, 5);
    plot::PlotOptions options;
    options.scale = true;
    for (int n = 0; n < 400; ++n) {
        const BeamValues beam{n % 3 ? end(random) : 0, slope(random), n % 5 ? end(random) : 0, slope(random),
                              std::pow(10.0, decade(random)) * (n % 7 ? 1 : -1)};
        options.shapeFunctions = n % 4 == 0;
        Canvas canvas(Size{406, 231});
        const auto drawn = plot::drawDeflection(canvas, beam, {}, options);
        QVERIFY(std::holds_alternative<plot::DrawnPlot>(drawn));
        std::vector<std::pair<plot::PixelBox, std::string>> texts;
        for (const DrawOp &op : canvas.operations()) {
            if (op.kind != DrawOp::Text)
                continue;
            const SizeF size = canvas.textSize(op.text);
            // Where the faces put it: in the pixel its corner falls in.
            texts.push_back({plot::PixelBox{std::floor(op.from.x), std::floor(op.from.y), size.width, size.height}, op.text});
        }
        const std::size_t legendRows = options.shapeFunctions ? 4 : 0;
        for (std::size_t a = legendRows; a < texts.size(); ++a) {
            const plot::PixelBox &box = texts[a].first;
            const QByteArray where = QByteArray::number(n) + ": " + QByteArray::fromStdString(texts[a].second);
            QVERIFY2(box.left >= 0 && box.top >= 0 && box.right() <= 406 && box.bottom() <= 231, where + " at " + QByteArray::number(box.left) + "," + QByteArray::number(box.top));
            for (std::size_t b = 0; b < texts.size(); ++b)
                QVERIFY2(a == b || !box.overlaps(texts[b].first),
                         where + " over " + QByteArray::fromStdString(texts[b].second));
        }
    }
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
