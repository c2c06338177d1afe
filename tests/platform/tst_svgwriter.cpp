#include "platform/svgwriter.h"

#include <QRegularExpression>
#include <QTest>

class TestSvgWriter : public QObject
{
    Q_OBJECT

private slots:
    void writesTheDrawingAtTruePositions();
};

void TestSvgWriter::writesTheDrawingAtTruePositions()
{
    Canvas canvas(Size{300, 90});
    canvas.Cls();
    canvas.Scale(0, 0, 900, 270);
    canvas.ForeColor = rgb(0, 0, 255);
    canvas.PSet(0, 0);
    canvas.Line(1, 1, rgb(0, 0, 255));
    canvas.Line(2, 5, rgb(0, 0, 255));
    canvas.Line(3, 8, rgb(0, 0, 255));
    canvas.Line(3, 0, 3, 8, rgb(255, 0, 0));
    canvas.ForeColor = rgb(0, 0, 0);
    canvas.Print("a < b & \"c\"");
    canvas.DrawWidth = 2;
    canvas.Line(0, 0, 900, 0, rgb(0, 0, 0));

    const SvgFont font{"Liberation Sans, sans-serif", 11, 9.5};
    const QString svg = QString::fromStdString(toSvg(canvas, font, "Deflected shape", "Max Def 1. @ 2."));

    QVERIFY(svg.contains("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"90\" viewBox=\"0 0 300 90\">"));
    QVERIFY(svg.contains("<title>Deflected shape</title>"));
    QVERIFY(svg.contains("<desc>Max Def 1. @ 2.</desc>"));
    QVERIFY(svg.contains("<rect width=\"300\" height=\"90\" fill=\"#ffffff\"/>"));
    // The three blue segments continue one another: one path, at thirds of a pixel.
    QVERIFY2(svg.contains("<path d=\"M0,0 L0.33,0.33 0.67,1.67 1,2.67\" fill=\"none\" stroke=\"#0000ff\" stroke-width=\"1\""),
             qPrintable(svg));
    QVERIFY(svg.contains("<path d=\"M1,0 L1,2.67\" fill=\"none\" stroke=\"#ff0000\""));
    QVERIFY(svg.contains("<path d=\"M0,0 L300,0\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\""));
    // Text stays text, escaped, at its baseline, with a generic family to fall back on.
    QVERIFY(svg.contains("<text x=\"1\" y=\"12.17\" font-family=\"Liberation Sans, sans-serif\" font-size=\"11\" fill=\"#000000\">a &lt; b &amp; &quot;c&quot;</text>"));
    QCOMPARE(svg.count("<path"), 3);
}

QTEST_GUILESS_MAIN(TestSvgWriter)
#include "tst_svgwriter.moc"
