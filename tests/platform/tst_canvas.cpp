#include "platform/canvas.h"

#include <QTest>

// The canvas records what it is told to draw, in pixels of its inner area at the exact
// positions meant; rounding to the pixel grid is the face's business.
class TestCanvas : public QObject
{
    Q_OBJECT

private slots:
    void recordsTruePositionsInOrder();
    void clsStartsAnewAndResizeClears();
    void printMeasuresWithTheFacesMetrics();
};

void TestCanvas::recordsTruePositionsInOrder()
{
    Canvas canvas(Size{300, 100});
    canvas.Scale(-100, 10, 500, -10); // y runs upwards
    canvas.ForeColor = rgb(0, 0, 255);
    canvas.PSet(0, 0);
    canvas.DrawWidth = 2;
    canvas.Line(100, 5, rgb(255, 0, 0));
    canvas.CurrentX = 200;
    canvas.CurrentY = -10;
    canvas.Print("Max Def 1.");

    const std::vector<DrawOp> expected{
        {.kind = DrawOp::Dot, .color = rgb(0, 0, 255), .width = 1, .from = {50, 50}, .to = {50, 50}},
        {.kind = DrawOp::Line, .color = rgb(255, 0, 0), .width = 2, .from = {50, 50}, .to = {100, 25}},
        {.kind = DrawOp::Text, .color = rgb(0, 0, 255), .width = 2, .from = {150, 100}, .to = {150, 100},
         .text = "Max Def 1."},
    };
    QVERIFY(canvas.operations() == expected);
    QCOMPARE(canvas.CurrentX, 200.0f);

    // A third of a pixel stays a third: nothing is rounded here.
    canvas.Scale(0, 0, 900, 300);
    canvas.Line(1, 1, 2, 2, rgb(0, 0, 0));
    const DrawOp &line = canvas.operations().back();
    QCOMPARE(line.from.x, 1.0 / 3);
    QCOMPARE(line.to.y, 2.0 / 3);
}

void TestCanvas::clsStartsAnewAndResizeClears()
{
    Canvas canvas(Size{10, 10});
    const auto before = canvas.revision();
    canvas.Line(0, 0, 9, 9, rgb(255, 0, 0));
    QVERIFY(canvas.revision() != before);
    canvas.Cls();
    QCOMPARE(canvas.operations().size(), std::size_t(1));
    QCOMPARE(canvas.operations().front().kind, DrawOp::Fill);
    QCOMPARE(canvas.operations().front().color, Canvas::BackColor);

    canvas.resize(Size{20, -5});
    QVERIFY(canvas.operations().empty());
    QVERIFY(canvas.size() == (Size{20, 0}));
}

void TestCanvas::printMeasuresWithTheFacesMetrics()
{
    Canvas canvas(Size{100, 100});
    // Without metrics of its own: a fixed advance per character, UTF-8 counted as such.
    QCOMPARE(canvas.textSize("abc").width, 18.0);
    QCOMPARE(canvas.textSize("\u2212\u00b5").width, 12.0);

    const FixedTextMetrics wide(10, 20);
    canvas.setTextMetrics(&wide);
    QCOMPARE(canvas.textSize("abc").width, 30.0);
    QCOMPARE(canvas.textSize("abc").height, 20.0);
}

QTEST_GUILESS_MAIN(TestCanvas)
#include "tst_canvas.moc"
