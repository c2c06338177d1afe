/*
 * Checks how DrawingPieces splits a canvas's recorded operations into pieces handed out a step at
 * a time. Each row draws one operation after a clear, steps with a fixed share of parts until
 * done, and compares every piece taken, in order, with an expected list. A piece reads {op, first,
 * last}: the operation's index and the range of its points it covers. Solid curves and lines are
 * split, while dashed ones and text come whole, and a screen-only operation gives no piece at all.
 */
#include "platform/drawingpieces.h"

#include <QTest>

#include <vector>

// Registered so the data rows can carry the expected pieces as a column.
Q_DECLARE_METATYPE(std::vector<DrawingPiece>)

namespace {

// Gives x equal to the index and y cycling through 0, 1, 2; the rows depend only on how many
// points there are.
std::vector<PointF> points(int count)
{
    std::vector<PointF> made;
    for (int k = 0; k < count; ++k)
        made.push_back(PointF{double(k), double(k % 3)});
    return made;
}

// A canvas with one operation of the kind named, after a clear (one piece of its own).
Canvas drawn(const QString &kind, int count, Dash dash)
{
    Canvas canvas(Size{100, 50});
    // The clear is operation 0, the piece {0, 0, 0} that every row expects first.
    canvas.Cls();
    if (kind == "bezier") {
        canvas.bezier(points(count), rgb(0, 0, 255), dash);
    } else if (kind == "polyline") {
        canvas.polyline(points(count), rgb(0, 0, 255), dash);
    } else if (kind == "screen only") {
        // Set before drawing, so the polyline is recorded as meant for the screen only.
        canvas.ScreenOnly = true;
        canvas.polyline(points(count), rgb(0, 0, 255), dash);
    } else {
        canvas.Print("Max Def");
    }
    return canvas;
}

} // namespace

class TestDrawingPieces : public QObject
{
    Q_OBJECT

private slots:
    void piecesMeetAndKeepWholeWhatMustBe_data();
    void piecesMeetAndKeepWholeWhatMustBe();
};

void TestDrawingPieces::piecesMeetAndKeepWholeWhatMustBe_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("dash");
    QTest::addColumn<int>("parts");
    QTest::addColumn<std::vector<DrawingPiece>>("expected");

    const int solid = int(Dash::Solid), dashed = int(Dash::Dashed);
    // Operation 0 is the clear, a part of the first step.
    QTest::newRow("a curve a segment at a time")
        << "bezier" << 10 << solid << 1
        << std::vector<DrawingPiece>{{0, 0, 0}, {1, 0, 3}, {1, 3, 6}, {1, 6, 9}};
    // With 11 points the three full segments end at point 9, and the leftover point 10 joins the
    // last run, 3 to 10, rather than standing alone.
    QTest::newRow("a curve's leftover points go with its last segment")
        << "bezier" << 11 << solid << 2 << std::vector<DrawingPiece>{{0, 0, 0}, {1, 0, 3}, {1, 3, 10}};
    QTest::newRow("a dashed curve stays whole")
        << "bezier" << 10 << dashed << 1 << std::vector<DrawingPiece>{{0, 0, 0}, {1, 0, 9}};
    QTest::newRow("a line two points at a time")
        << "polyline" << 4 << solid << 2 << std::vector<DrawingPiece>{{0, 0, 0}, {1, 0, 1}, {1, 1, 3}};
    QTest::newRow("a dashed line stays whole")
        << "polyline" << 5 << dashed << 1 << std::vector<DrawingPiece>{{0, 0, 0}, {1, 0, 4}};
    // A share of zero parts must still give something at each step; here each of the two segments
    // comes as its own piece.
    QTest::newRow("no step is empty") << "polyline" << 3 << solid << 0
                                      << std::vector<DrawingPiece>{{0, 0, 0}, {1, 0, 1}, {1, 1, 2}};
    QTest::newRow("a point alone") << "polyline" << 1 << solid << 1 << std::vector<DrawingPiece>{{0, 0, 0}, {1, 0, 0}};
    QTest::newRow("text is whole") << "text" << 0 << solid << 1 << std::vector<DrawingPiece>{{0, 0, 0}, {1, 0, 0}};
    // The screen-only polyline adds no piece, so only the clear is given.
    QTest::newRow("the screen's samples have none")
        << "screen only" << 5 << solid << 1 << std::vector<DrawingPiece>{{0, 0, 0}};
}

// Every piece the steps give, in order: a split curve's runs start where the one before
// ended, on a segment's first point; the progress grows to 1.
void TestDrawingPieces::piecesMeetAndKeepWholeWhatMustBe()
{
    QFETCH(QString, kind);
    QFETCH(int, count);
    QFETCH(int, dash);
    QFETCH(int, parts);
    QFETCH(std::vector<DrawingPiece>, expected);

    const Canvas canvas = drawn(kind, count, Dash(dash));
    DrawingPieces pieces(canvas);
    std::vector<DrawingPiece> given;
    double progress = 0;
    int steps = 0;
    // Capped at 100 steps, so a step that never reports done fails the test instead of looping.
    for (bool done = false; !done && steps < 100; ++steps) {
        done = pieces.step(std::size_t(parts));
        const std::vector<DrawingPiece> taken = pieces.take();
        // Every step, even with zero parts, must hand out at least one piece.
        QVERIFY(!taken.empty());
        given.insert(given.end(), taken.begin(), taken.end());
        QVERIFY(pieces.progress() >= progress && pieces.progress() <= 1);
        progress = pieces.progress();
    }
    QVERIFY(pieces.done());
    QCOMPARE(progress, 1.0);
    // Once done, nothing is left to take.
    QVERIFY(pieces.take().empty());
    QCOMPARE(given.size(), expected.size());
    for (std::size_t k = 0; k < given.size(); ++k)
        QVERIFY2(given[k] == expected[k],
                 qPrintable(QString("piece %1: %2 %3-%4").arg(k).arg(given[k].op).arg(given[k].first).arg(given[k].last)));
}

QTEST_APPLESS_MAIN(TestDrawingPieces)
#include "tst_drawingpieces.moc"
