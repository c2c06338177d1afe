#include "platform/svgwriter.h"

#include <QRegularExpression>
#include <QString>
#include <QStringDecoder>
#include <QTest>
#include <QXmlStreamReader>

#include <cmath>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

class TestSvgWriter : public QObject
{
    Q_OBJECT

private slots:
    void writesTheDrawingAtTruePositions();
    void exactCurveTakesThePlaceOfTheScreensSamples();
    void zoomScalesStrokesDotsDashesAndText();
    void anyTextMakesWellFormedXml_data();
    void anyTextMakesWellFormedXml();
    void stepsWriteTheWholeDocument();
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

void TestSvgWriter::zoomScalesStrokesDotsDashesAndText()
{
    // Positions stay; what has a size is drawn at the operation's zoom.
    Canvas canvas(Size{300, 90});
    canvas.Cls();
    canvas.Zoom = 2.5;
    canvas.DrawWidth = 2;
    canvas.PSet(10, 10);
    canvas.Line(0, 20, 300, 20, rgb(0, 0, 0));
    canvas.DrawWidth = 1;
    canvas.Line(20, 0, rgb(0, 0, 0));
    canvas.polyline({{0, 30}, {100, 30}}, rgb(0, 0, 255), Dash::Dashed);
    canvas.CurrentX = 5;
    canvas.CurrentY = 40;
    canvas.Print("x");

    const QString svg = QString::fromStdString(toSvg(canvas, SvgFont{"sans-serif", 11, 9}, "", ""));
    QVERIFY2(svg.contains("<rect x=\"7.5\" y=\"7.5\" width=\"5\" height=\"5\""), qPrintable(svg));
    // A thinner line at the same zoom does not continue the axis's path.
    QVERIFY(svg.contains("<path d=\"M0,20 L300,20\" fill=\"none\" stroke=\"#000000\" stroke-width=\"5\""));
    QVERIFY(svg.contains("<path d=\"M300,20 L20,0\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2.5\""));
    QVERIFY(svg.contains("stroke-width=\"2.5\" stroke-dasharray=\"15 7.5\"/>"));
    QVERIFY(svg.contains("<text x=\"5\" y=\"62.5\" font-family=\"sans-serif\" font-size=\"27.5\""));
}

void TestSvgWriter::exactCurveTakesThePlaceOfTheScreensSamples()
{
    Canvas canvas(Size{300, 90});
    canvas.Cls();
    canvas.Scale(0, 0, 900, 270);
    canvas.Line(0, 0, 3, 3, rgb(0, 0, 255));
    canvas.ScreenOnly = true;
    canvas.PSet(3, 3);
    canvas.Line(6, 6, rgb(0, 0, 255));
    canvas.polyline({{0, 0}, {9, 9}}, rgb(0, 158, 115), Dash::DashDot);
    canvas.ScreenOnly = false;
    // Coordinates a float cannot hold: the file has them to the last bit.
    canvas.bezier({{0.1, 0.2}, {300.1, 0.7}, {600.3, 1e-9}, {900, 269.9}}, rgb(0, 0, 255), Dash::Solid);
    canvas.bezier({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}, rgb(0, 158, 115), Dash::DashDot);

    const QString svg = QString::fromStdString(toSvg(canvas, SvgFont{}, "", ""));
    // The screen's samples are left out, even where one continues a line drawn for both.
    QVERIFY2(svg.contains("<path d=\"M0,0 L1,1\" fill"), qPrintable(svg));
    QCOMPARE(svg.count("<rect"), 1);
    QCOMPARE(svg.count("<path"), 3);

    const QRegularExpression solid(R"re(<path d="M(\S+) C(\S+) (\S+) (\S+)" fill="none" stroke="#0000ff" )re"
                                   R"re(stroke-width="1" stroke-linecap="square"/>)re");
    const QRegularExpressionMatch curve = solid.match(svg);
    QVERIFY2(curve.hasMatch(), qPrintable(svg));
    QList<double> read;
    for (int n = 1; n <= 4; ++n) {
        for (const QString &part : curve.captured(n).split(',')) {
            bool ok = false;
            read << part.toDouble(&ok);
            QVERIFY2(ok, qPrintable(part));
        }
    }
    const QList<double> expected{0.1 / 900 * 300, 0.2 / 270 * 90,   300.1 / 900 * 300, 0.7 / 270 * 90,
                                 600.3 / 900 * 300, 1e-9 / 270 * 90, 900.0 / 900 * 300, 269.9 / 270 * 90};
    QCOMPARE(read, expected);
    // Segments chain on; dashes as the samples had them.
    QVERIFY2(svg.contains(QRegularExpression(R"re(<path d="M0,0 C\S+ \S+ 1,1 C\S+ \S+ 2,2" fill="none" )re"
                                             R"re(stroke="#009e73" stroke-width="1" stroke-dasharray="6 2 1 2"/>)re")),
             qPrintable(svg));
}

void TestSvgWriter::anyTextMakesWellFormedXml_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");

    // One U+FFFD per byte that starts no sequence, one per sequence that decodes to
    // something that is no character.
    QTest::newRow("stray continuation byte") << QByteArray("a\x80" "b") << u"a\uFFFDb"_s;
    QTest::newRow("sequence cut short") << QByteArray("a\xe2\x82") << u"a\uFFFD\uFFFD"_s;
    QTest::newRow("lead byte of no sequence") << QByteArray("\xf8\x88" "1") << u"\uFFFD\uFFFD" "1"_s;
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << u"\uFFFD"_s;
    QTest::newRow("surrogate in UTF-8") << QByteArray("x\xed\xa0\x80y") << u"x\uFFFDy"_s;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << u"\uFFFD"_s;
    QTest::newRow("noncharacters U+FFFE, U+FFFF")
        << QByteArray("\xef\xbf\xbe\xef\xbf\xbf") << u"\uFFFD\uFFFD"_s;
    QTest::newRow("C0 controls") << QByteArray("1\x01" "2\x1b\x1f" "3") << u"1\uFFFD" "2\uFFFD\uFFFD" "3"_s;
    QTest::newRow("NUL") << QByteArray("5\0" "6", 3) << u"5\uFFFD" "6"_s;
    QTest::newRow("tab, line feed, carriage return kept")
        << QByteArray("a\tb\nc\rd") << u"a\tb\nc\rd"_s;
    QTest::newRow("markup") << QByteArray("<b a='1'>&amp;\"</b>") << u"<b a='1'>&amp;\"</b>"_s;
    QTest::newRow("characters beyond ASCII kept")
        << QByteArray("\xc2\xb5m \xe2\x88\x92" "3 \xf0\x9f\x98\x80 \xef\xbf\xbd")
        << u"\u00b5m \u2212" "3 \U0001F600 \uFFFD"_s;
}

void TestSvgWriter::anyTextMakesWellFormedXml()
{
    // Whatever the title, description, label or font names hold, the file is UTF-8 that
    // an XML parser reads to the end, and each text comes back with what XML cannot
    // hold shown as U+FFFD.
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);

    const std::string raw = text.toStdString();
    Canvas canvas(Size{100, 50});
    canvas.Cls();
    canvas.Print(raw);
    const QByteArray svg = QByteArray::fromStdString(toSvg(canvas, SvgFont{raw, 11, 9}, raw, raw));

    QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = strict.decode(svg);
    QVERIFY2(!strict.hasError(), svg.constData());

    QStringList read;
    QXmlStreamReader xml(svg);
    while (xml.readNextStartElement()) {
        if (xml.name() == u"text")
            read << xml.attributes().value("font-family").toString() << xml.readElementText();
        else if (xml.name() == u"title" || xml.name() == u"desc")
            read << xml.readElementText();
        else if (xml.name() != u"svg")
            xml.skipCurrentElement();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString() + '\n' + decoded));
    QCOMPARE(read, QStringList({expected, expected, expected, expected}));
}

// Written a few points at a time, a run of lines, a dashed polyline and a long exact
// curve split between steps, the document is the one written at once, and no step writes
// more than it is asked.
void TestSvgWriter::stepsWriteTheWholeDocument()
{
    Canvas canvas(Size{300, 90});
    canvas.Cls();
    canvas.PSet(5, 5);
    canvas.Line(0, 10, 50, 20, rgb(0, 0, 0));
    canvas.Line(80, 10, rgb(0, 0, 0));
    canvas.Line(90, 40, rgb(0, 0, 0));
    canvas.polyline({{1, 1}, {2, 5}, {3, 2}, {4, 4}}, rgb(0, 128, 0), Dash::Dashed);
    std::vector<PointF> curve{{0, 0}};
    for (int k = 1; k <= 400; ++k)
        curve.push_back({k * 0.5, std::sin(k * 0.01) * 40});
    canvas.bezier(std::vector<PointF>(curve.begin(), curve.begin() + 400), rgb(0, 0, 255), Dash::Solid);
    canvas.bezier({}, rgb(0, 0, 255), Dash::Solid);
    canvas.Print("Max Def <1>");
    const SvgFont font{"sans-serif", 11, 9};
    const std::string whole = toSvg(canvas, font, "t", "d");
    QVERIFY(whole.find("M0,10 L50,20 80,10 90,40\"") != std::string::npos);

    SvgWriting writing(canvas, font, "t", "d");
    std::string stepped = writing.take();
    double progress = 0;
    int steps = 0;
    while (!writing.step(7)) {
        const std::string part = writing.take();
        QVERIFY(part.size() < 7 * 200);
        stepped += part;
        QVERIFY(writing.progress() >= progress && writing.progress() <= 1);
        progress = writing.progress();
        ++steps;
    }
    stepped += writing.take();
    QCOMPARE(writing.progress(), 1.0);
    QVERIFY(steps > 20);
    QCOMPARE(QString::fromStdString(stepped), QString::fromStdString(whole));
}

QTEST_APPLESS_MAIN(TestSvgWriter)
#include "tst_svgwriter.moc"
