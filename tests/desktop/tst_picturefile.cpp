/*
 * Tests saving a plot as a PNG, SVG or PDF file. Each test draws a beam's deflection on a Canvas,
 * saves or writes it, and reads the result back: as pixels, as the SVG's path and text elements,
 * or as the PDF's content-stream operators. inkOf and matched compare pictures stroke by stroke
 * and tolerate antialiasing. svgCurves, pdfCurves and offTheCubic check that each vector curve is
 * one exact cubic Bezier. The tests share one scratch folder and one static text-metrics object,
 * and give each saved file its own name.
 */
#include "defaultbeam.h"
#include "desktop/canvaspainter.h"
#include "desktop/picturefile.h"
#include "model/deflection.h"
#include "plot/layoutcheck.h"
#include "plot/shapeterms.h"
#include "filesizelimit.h"
#include "testlocale.h"
#include "ui/memberview.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <array>

Q_DECLARE_METATYPE(BeamValues)
Q_DECLARE_METATYPE(plot::PlotOptions)

namespace {

// Canvas size in pixels at ratio 1. It is also the SVG's expected view box, and the PNG's size
// once scaled by the ratio.
const QSize DesignInner(406, 231);
// Label of the default beam's plot. The vector tests look for it verbatim in the file's text,
// which proves it was written as text.
const QString DefaultLabel = QStringLiteral("Max Def 19.62 @ 3851.85");

// None covers the white background and any pixel too pale or mixed to classify.
enum class Ink { None, Blue, Red, Dark };

// The colour a pixel of the plot is drawn in, allowing for antialiased edges.
Ink inkOf(QRgb p, bool strict)
{
    // Blue is tested before red, and both before dark. A pixel cannot pass both colour tests,
    // because b - r and r - b cannot both reach a positive margin.
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    // Strict is for the pixel being looked for and lenient for its match, so a full-colour pixel
    // only needs a faint neighbour. (40, 60, 230) is blue strictly (differences 190 and 170);
    // (150, 150, 210) is blue only leniently (differences 60).
    const int margin = strict ? 150 : 50;
    if (b - r >= margin && b - g >= margin)
        return Ink::Blue;
    if (r - g >= margin && r - b >= margin)
        return Ink::Red;
    // A dark blue such as (0, 0, 60) misses the strict 150 margin and falls through to Dark,
    // because its brightest channel is below 80.
    if (std::max({r, g, b}) < (strict ? 80 : 170))
        return Ink::Dark;
    return Ink::None;
}

// Share of the clearly coloured pixels of `from` that have a pixel of the same colour
// in `to` at most one pixel away.
double matched(const QImage &from, const QImage &to, Ink ink)
{
    int total = 0, found = 0;
    for (int y = 0; y < from.height(); ++y) {
        for (int x = 0; x < from.width(); ++x) {
            // Only pixels that are clearly of this ink count, so antialiased fringes in `from`
            // cannot lower the share.
            if (inkOf(from.pixel(x, y), true) != ink)
                continue;
            ++total;
            bool near = false;
            // The 3x3 search ends at the first hit; the rect check keeps pixels on the image's
            // edge from reading outside `to`.
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const QPoint q(x + dx, y + dy);
                    near = to.rect().contains(q) && inkOf(to.pixel(q), false) == ink;
                }
            }
            found += near;
        }
    }
    // With no pixel of this ink in `from`, the share is 1. Callers therefore run both directions:
    // ink present on only one side fails the direction that starts from it.
    return total == 0 ? 1.0 : double(found) / total;
}

// Keeps the raster, the canvas and the plot together, so a test saves exactly the drawing it
// compares against.
struct Drawn
{
    QImage image;
    Canvas canvas;
    plot::DrawnPlot plot;
};

// One static instance serves every canvas. Canvases keep its address, and the label-box test
// measures with the same metrics the layout used.
const QtTextMetrics &metrics()
{
    static const QtTextMetrics screen;
    return screen;
}

// std::get throws if drawDeflection returns anything but a DrawnPlot. The image comes out ratio
// times DesignInner in pixels, as the PNG test checks.
Drawn drawDefaults(qreal ratio = 1)
{
    Canvas canvas(Size{DesignInner.width(), DesignInner.height()}, &metrics());
    const auto plot = std::get<plot::DrawnPlot>(plot::drawDeflection(canvas, Defaults));
    return Drawn{canvasImage(canvas, ratio), canvas, plot};
}

std::optional<QString> save(const QString &path, const Drawn &drawn)
{
    // Passing the image's device pixel ratio makes the PNG as dense as the raster. The result is
    // nullopt on success, otherwise a non-empty reason.
    return savePicture(path, drawn.canvas, drawn.plot, drawn.image.devicePixelRatio());
}

// Where the blue curve of a picture runs: the middle of its blue pixels in each column.
QList<double> curveRows(const QImage &image)
{
    // For each column, the mean row of its strictly blue pixels: blue at rows 10, 11 and 12 gives
    // 11.
    QList<double> rows;
    for (int x = 0; x < image.width(); ++x) {
        double sum = 0;
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            if (inkOf(image.pixel(x, y), true) == Ink::Blue) {
                sum += y;
                ++count;
            }
        }
        // Columns without blue hold -1, which callers skip.
        rows << (count ? sum / count : -1);
    }
    return rows;
}

// A cubic Bezier segment as a vector file strokes it.
struct VectorCurve
{
    // Stroke colour: from the SVG's stroke attribute, or from the PDF's SCN components scaled to
    // 0..255.
    QRgb colour;
    double width;
    // Dash lengths in file order; empty for a solid stroke.
    QList<double> dashes;
    // Start, two control points and end. They are NaN where svgCurves could not read the segment.
    std::array<QPointF, 4> points;
};

// Splits on runs of spaces and commas, so "1,2 3" gives 1, 2, 3. A part that is no number reads as
// 0.
QList<double> numbers(const QString &text)
{
    QList<double> list;
    for (const QString &part : text.split(QRegularExpression("[ ,]+"), Qt::SkipEmptyParts))
        list << part.toDouble();
    return list;
}

// The SVG's paths that hold a curve command, and how many paths there are of each colour.
QList<VectorCurve> svgCurves(const QByteArray &svg, QHash<QRgb, int> &pathsOfColour)
{
    QList<VectorCurve> curves;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        // Every path element counts, with or without a curve, so pathsOfColour also counts legend
        // strokes.
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"path")
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const QRgb colour = QColor::fromString(a.value("stroke")).rgb();
        ++pathsOfColour[colour];
        // Paths without a C command, such as straight legend strokes, are counted but not
        // returned.
        if (!a.value("d").contains('C'))
            continue;
        // One segment: anything else leaves the points unread.
        static const QRegularExpression bezier(R"(^M(\S+) C(\S+) (\S+) (\S+)$)");
        // With no match, every capture is empty, and so are the point lists below.
        const QRegularExpressionMatch m = bezier.match(a.value("d"));
        VectorCurve curve{colour, a.value("stroke-width").toDouble(), numbers(a.value("stroke-dasharray").toString()),
                          {}};
        for (int n = 0; n < 4; ++n) {
            const QList<double> xy = numbers(m.captured(n + 1));
            // A capture such as "12.5,40" splits into two numbers; an empty capture leaves the
            // point NaN.
            curve.points[n] = xy.size() == 2 ? QPointF(xy[0], xy[1]) : QPointF(qQNaN(), qQNaN());
        }
        curves << curve;
    }
    return curves;
}

// The PDF's curves: each stroke of one "c" operator after its pen, in the page's
// content streams.
QList<VectorCurve> pdfCurves(const QByteArray &pdf)
{
    QList<VectorCurve> curves;
    // Matches one stroking sequence: RGB colour by SCN, width by w, cap J, miter limit M, join j,
    // dash array with phase 0 by d, then one moveto, one curveto and a stroke S. Captures 1-3 are
    // the colour, 4 the width, 5 the dashes, and 6-9 the four points.
    static const QRegularExpression curve(
        R"re((\S+) (\S+) (\S+) SCN\s+(\S+) w \d+ J \S+ M \d+ j \[([^\]]*)\]\s*0\s+d\s+)re"
        R"re((\S+ \S+) m\s+(\S+ \S+) (\S+ \S+) (\S+ \S+) c\s+S\s)re");
    // Walks every stream...endstream pair in the file, searching again past each endstream.
    for (qsizetype at = pdf.indexOf("stream"); at >= 0;) {
        qsizetype begin = at + 6;
        // The data starts after "stream" and its end-of-line, either CRLF or LF.
        begin += pdf.mid(begin, 2) == "\r\n" ? 2 : pdf.mid(begin, 1) == "\n" ? 1 : 0;
        const qsizetype end = pdf.indexOf("endstream", begin);
        // With no end-of-line after "stream", or no endstream, the scan stops, keeping the curves
        // found so far.
        if (begin == at + 6 || end < 0)
            break;
        // 9 is the length of "endstream", so the next search cannot find "stream" inside it.
        at = pdf.indexOf("stream", end + 9);
        QByteArray data = pdf.mid(begin, end - begin);
        // qUncompress takes zlib's stream after the size it unpacks to, which it grows if short.
        const qsizetype object = pdf.lastIndexOf("obj", begin);
        if (pdf.mid(object, begin - object).contains("/FlateDecode"))
            data = qUncompress(QByteArray("\x01\0\0\0", 4) + data);
        // Latin-1 maps each byte to one character, so operators and numbers survive exactly.
        const QString content = QString::fromLatin1(data);
        for (const QRegularExpressionMatch &m : curve.globalMatch(content)) {
            // Components run 0..1 and are rounded to bytes: 0.5 gives qRound(127.5) = 128.
            VectorCurve c{qRgb(qRound(m.captured(1).toDouble() * 255), qRound(m.captured(2).toDouble() * 255),
                               qRound(m.captured(3).toDouble() * 255)),
                          m.captured(4).toDouble(), numbers(m.captured(5)), {}};
            for (int n = 0; n < 4; ++n) {
                const QList<double> xy = numbers(m.captured(6 + n));
                // The regex captures each point as two non-space runs, so xy holds two numbers.
                c.points[n] = QPointF(xy[0], xy[1]);
            }
            curves << c;
        }
    }
    return curves;
}

// How far a Bezier segment in pixels lies from the element's cubic as the mapping draws
// it, at most: its ends from node i and node j, and a thousand points along it from the
// cubic at the same abscissa.
double offTheCubic(const std::array<QPointF, 4> &p, const BeamValues &element, const CanvasMapping &mapping)
{
    // Exact pixel of the element's cubic at model abscissa x, without rounding to the grid.
    auto truePixel = [&](double x) { return mapping.exactPixel(x, FunctionEval1(element, x)); };
    const PointF nodeI = truePixel(0);
    // Node j sits at x = Span. With a negative span it lies left of node i, and the ends are still
    // checked in file order.
    const PointF nodeJ = truePixel(element.Span);
    // The ends must match in both coordinates; the interior below is compared only in y.
    double worst = std::max({std::abs(p[0].x() - nodeI.x), std::abs(p[0].y() - nodeI.y),
                             std::abs(p[3].x() - nodeJ.x), std::abs(p[3].y() - nodeJ.y)});
    for (int k = 0; k < 1000; ++k) {
        // k / 999 puts samples on both ends: t = 0 at k = 0 and t = 1 at k = 999.
        const double t = k / 999.0;
        const double s = 1 - t;
        // Bernstein form of the cubic Bezier at t.
        const QPointF b = s * s * s * p[0] + 3 * s * s * t * p[1] + 3 * s * t * t * p[2] + t * t * t * p[3];
        // Maps the sample back to model x, so the cubic is compared at the same abscissa rather
        // than the same t.
        const double x = mapping.fromPixel(PointF{b.x(), b.y()}).x;
        worst = std::max(worst, std::abs(truePixel(x).y - b.y()));
    }
    // A segment left fully NaN by svgCurves keeps worst NaN and is reported as infinity, which
    // exceeds any tolerance.
    return std::isnan(worst) ? qInf() : worst;
}

QStringList listing(const QString &dir)
{
    // Hidden and system entries are listed too, so no leftover file can escape the comparisons.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
}

} // namespace

class TestPictureFile : public QObject
{
    Q_OBJECT

private slots:
    void suffix_data();
    void suffix();
    void pngIsTheCanvasPixelForPixel_data();
    void pngIsTheCanvasPixelForPixel();
    void vectorDrawingMatchesTheCanvas_data();
    void vectorDrawingMatchesTheCanvas();
    void unwritablePathIsRefusedAndLeavesNothing_data();
    void unwritablePathIsRefusedAndLeavesNothing();
    void writeFailingMidwayLeavesNothing_data();
    void writeFailingMidwayLeavesNothing();
    void vectorCurveIsSmoothWhenZoomed_data();
    void vectorCurveIsSmoothWhenZoomed();
    void vectorCurvesAreTheExactCubics_data();
    void vectorCurvesAreTheExactCubics();
    void pdfPageIsTheCanvasAt96Dpi();
    void pdfPaintedInPiecesIsThePdfPaintedWhole();
    void svgScaleViewNamesItsUnitsClearOfTheCurve_data();
    void svgScaleViewNamesItsUnitsClearOfTheCurve();
    void layoutHoldsInTheWindowsFont_data();
    void layoutHoldsInTheWindowsFont();

private:
    // Shared by all tests for their lifetime. Names such as beam-1.png and beam-2.png keep data
    // rows from overwriting each other's files.
    QTemporaryDir scratch;
};

void TestPictureFile::suffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("path");
    // The rows give 0 for PNG, 1 for SVG and 2 for PDF.
    QTest::addColumn<int>("format"); // -1: none

    QTest::newRow("no suffix, PNG filter") << "/tmp/beam" << "PNG image (*.png)" << "/tmp/beam.png" << 0;
    QTest::newRow("no suffix, PDF filter") << "beam" << "PDF document (*.pdf)" << "beam.pdf" << 2;
    // An existing known suffix is kept even when the filter names another format.
    QTest::newRow("suffix beats the filter") << "/tmp/beam.svg" << "PNG image (*.png)" << "/tmp/beam.svg" << 1;
    QTest::newRow("capital suffix") << "/tmp/Beam.PDF" << "PNG image (*.png)" << "/tmp/Beam.PDF" << 2;
    // An unknown suffix is left as typed, and no format is recognised for it.
    QTest::newRow("unknown suffix stays") << "/tmp/beam.jpg" << "SVG drawing (*.svg)" << "/tmp/beam.jpg" << -1;
    // Only the file name's suffix counts, so the dot in "v1.2" does not stop .svg from being
    // added.
    QTest::newRow("dot in a folder name") << "/tmp/v1.2/beam" << "SVG drawing (*.svg)" << "/tmp/v1.2/beam.svg" << 1;
}

void TestPictureFile::suffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, path);
    QFETCH(int, format);

    QCOMPARE(withPictureSuffix(typed, filter), path);
    const std::optional<PictureFormat> chosen = pictureFormatOf(path);
    // The format is read from the resulting path, so the suffix that was added or kept decides it.
    QCOMPARE(chosen ? int(*chosen) : -1, format);
}

void TestPictureFile::pngIsTheCanvasPixelForPixel_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("96 dpi") << 1.0;
    QTest::newRow("twice the density") << 2.0;
}

void TestPictureFile::pngIsTheCanvasPixelForPixel()
{
    QFETCH(qreal, ratio);
    const Drawn drawn = drawDefaults(ratio);
    // The ratio goes into the name, giving beam-1.png and beam-2.png.
    const QString path = scratch.filePath(QStringLiteral("beam-%1.png").arg(ratio));
    QCOMPARE(save(path, drawn), std::nullopt);

    const QImage saved(path);
    // At ratio 2 this is 812 x 462 pixels.
    QCOMPARE(saved.size(), DesignInner * ratio);
    QImage expected = drawn.image.convertToFormat(QImage::Format_RGB32);
    // A PNG read back has ratio 1, so the expected image is set to the same before the pixel
    // comparison.
    expected.setDevicePixelRatio(1);
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), expected);
}

void TestPictureFile::vectorDrawingMatchesTheCanvas_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("svg") << "svg";
    QTest::newRow("pdf") << "pdf";
}

void TestPictureFile::vectorDrawingMatchesTheCanvas()
{
    QFETCH(QString, suffix);
    const Drawn drawn = drawDefaults();
    const QString path = scratch.filePath("beam." + suffix);
    QCOMPARE(save(path, drawn), std::nullopt);

    // White, like the canvas's background, so both sides classify their unpainted pixels as None.
    QImage rendered(DesignInner, QImage::Format_RGB32);
    rendered.fill(Qt::white);
    QString text;
    if (suffix == "svg") {
        QSvgRenderer svg(path);
        QVERIFY(svg.isValid());
        // A default size and view box equal to the canvas make render() draw at 1:1 on the
        // DesignInner image.
        QCOMPARE(svg.defaultSize(), DesignInner);
        QCOMPARE(svg.viewBox(), QRect(QPoint(0, 0), DesignInner));
        QPainter painter(&rendered);
        svg.render(&painter);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        text = QString::fromUtf8(file.readAll());
    } else {
        if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
            QSKIP("pdftoppm (poppler-utils) is not installed");
        const QString prefix = scratch.filePath("page");
        // At 96 dpi one pixel is 0.75 point, so the page raster comes back near canvas size.
        QCOMPARE(QProcess::execute("pdftoppm", {"-r", "96", "-png", "-singlefile", path, prefix}), 0);
        const QImage page(prefix + ".png");
        QVERIFY(!page.isNull());
        // The page is the canvas's size, rounded up to whole points.
        QVERIFY2(std::abs(page.width() - DesignInner.width()) <= 1
                     && std::abs(page.height() - DesignInner.height()) <= 1,
                 qPrintable(QString("%1 x %2").arg(page.width()).arg(page.height())));
        // Drawing onto the DesignInner image crops or pads the extra row or column, so both
        // pictures share a grid.
        QPainter(&rendered).drawImage(0, 0, page);
        QProcess pdftotext;
        // "-" sends the extracted text to standard output.
        pdftotext.start("pdftotext", {path, "-"});
        QVERIFY(pdftotext.waitForFinished());
        text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    }
    // The label is real text, and every stroke lands where the canvas has it.
    QVERIFY2(text.contains(DefaultLabel), qPrintable(text.left(200)));
    // Every ink is checked in both directions: canvas strokes must appear in the file, and the
    // file must hold no strokes the canvas lacks.
    for (Ink ink : {Ink::Blue, Ink::Red, Ink::Dark}) {
        const double there = matched(drawn.image, rendered, ink);
        const double back = matched(rendered, drawn.image, ink);
        // Dark ink passes at 90 percent matched, the two colours at 97.
        const double needed = ink == Ink::Dark ? 0.9 : 0.97;
        QVERIFY2(there >= needed && back >= needed,
                 qPrintable(QString("ink %1: %2 / %3").arg(int(ink)).arg(there).arg(back)));
    }
}

void TestPictureFile::unwritablePathIsRefusedAndLeavesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing folder") << "no such folder/beam.png";
    QTest::newRow("a folder by that name") << "taken.svg";
    QTest::newRow("missing folder, pdf") << "no such folder/beam.pdf";
    // A suffix with no known format must be refused without creating anything.
    QTest::newRow("unknown format") << "beam.jpg";
}

void TestPictureFile::unwritablePathIsRefusedAndLeavesNothing()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    // The folder makes the "taken.svg" row target a directory. The listing is taken after it, so
    // the folder counts as existing.
    QVERIFY(QDir(dir.path()).mkdir("taken.svg"));
    const QStringList before = listing(dir.path());

    const Drawn drawn = drawDefaults();
    const std::optional<QString> reason = save(dir.filePath(name), drawn);
    QVERIFY(reason);
    QVERIFY(!reason->isEmpty());
    // An unchanged listing means no file, not even a partial or temporary one, was left behind.
    QCOMPARE(listing(dir.path()), before);
    // The save must not have replaced or removed the folder it could not write over.
    QVERIFY(QFileInfo(dir.filePath("taken.svg")).isDir());
}

void TestPictureFile::writeFailingMidwayLeavesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("png") << "beam.png";
    QTest::newRow("svg") << "beam.svg";
    QTest::newRow("pdf") << "beam.pdf";
}

void TestPictureFile::writeFailingMidwayLeavesNothing()
{
    // A file may grow to a few hundred bytes here, far less than any picture: the write
    // fails after it has begun, as on a disk that fills up.
    QFETCH(QString, name);
    QTemporaryDir dir;
    const Drawn drawn = drawDefaults();
    std::optional<QString> reason;
    {
        // The limit lasts for this block only, so the second save below runs without it.
        const FileSizeLimit limit(300);
        // If the limit could not be set, the failure path would not be exercised, so the test
        // stops here.
        QVERIFY(limit.isSet());
        reason = save(dir.filePath(name), drawn);
    }

    QVERIFY2(reason, "a save that could not be written was reported as done");
    QVERIFY(!reason->isEmpty());
    // The partly written file must have been removed.
    QCOMPARE(listing(dir.path()), QStringList());
    // The same save goes through once there is room.
    QCOMPARE(save(dir.filePath(name), drawn), std::nullopt);
    // Exactly one entry: the finished file, with no temporary sibling.
    QCOMPARE(listing(dir.path()), QStringList{name});
}

void TestPictureFile::vectorCurveIsSmoothWhenZoomed_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("svg") << "svg";
    QTest::newRow("pdf") << "pdf";
}

void TestPictureFile::vectorCurveIsSmoothWhenZoomed()
{
    // At eight times the size the curve follows the cubic itself, not the pixel grid of
    // the screen: between node i and the peak, where it climbs steeply, it stays within
    // a quarter of a screen pixel of the true curve in every column.
    QFETCH(QString, suffix);
    constexpr int Zoom = 8;
    const Drawn drawn = drawDefaults();
    const QString path = scratch.filePath("smooth." + suffix);
    QCOMPARE(save(path, drawn), std::nullopt);

    // Both renderings fill an image eight times the canvas size, so one screen pixel spans 8 x 8
    // image pixels.
    QImage zoomed(DesignInner * Zoom, QImage::Format_RGB32);
    zoomed.fill(Qt::white);
    if (suffix == "svg") {
        QSvgRenderer svg(path);
        QPainter painter(&zoomed);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
    } else {
        if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
            QSKIP("pdftoppm (poppler-utils) is not installed");
        const QString prefix = scratch.filePath("smooth");
        // 768 dpi gives the PDF the same eightfold scale as the SVG rendering.
        QCOMPARE(QProcess::execute("pdftoppm", {"-r", QString::number(96 * Zoom), "-png", "-singlefile", path, prefix}), 0);
        QPainter(&zoomed).drawImage(0, 0, QImage(prefix + ".png"));
    }

    const QList<double> rows = curveRows(zoomed);
    double worst = 0;
    // Columns cover screen x 40 to 160; the first column, 320, is left out.
    for (int column = 40 * Zoom + 1; column < 160 * Zoom; ++column) {
        if (rows[column] < 0)
            continue;
        // Column centres map back to screen pixels: column 321 is (321 + 0.5) / 8 = 40.1875.
        const double x = drawn.plot.mapping.fromPixel(PointF{(column + 0.5) / Zoom, 0}).x;
        const double y = drawn.plot.mapping.exactPixel(x, FunctionEval1(Defaults, x)).y;
        // The blue row's centre is scaled to screen pixels the same way, and compared with the
        // cubic's exact pixel y.
        worst = std::max(worst, std::abs((rows[column] + 0.5) / Zoom - y));
    }
    QVERIFY2(worst < 0.25, qPrintable(QString("off by %1 screen pixels").arg(worst)));
}

void TestPictureFile::vectorCurvesAreTheExactCubics_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<BeamValues>("beam");
    QTest::addColumn<bool>("shapeFunctions");

    // Same nodal values, but the span negated.
    const BeamValues mirrored{Defaults.Def_i, Defaults.Rot_i, Defaults.Def_j, Defaults.Rot_j, -Defaults.Span};
    // Each format gets three rows: the curve alone, with terms, and with terms on a negative
    // length.
    for (const QString format : {"svg", "pdf"}) {
        QTest::addRow("%s", qPrintable(format)) << format << Defaults << false;
        QTest::addRow("%s, shape functions", qPrintable(format)) << format << Defaults << true;
        QTest::addRow("%s, negative length, shape functions", qPrintable(format)) << format << mirrored << true;
    }
}

void TestPictureFile::vectorCurvesAreTheExactCubics()
{
    // The curve and each term are one cubic Bezier segment from node i to node j, which
    // is the element's cubic itself, in the colour, width and dashes of the screen's
    // samples, which the file does not hold.
    QFETCH(QString, format);
    QFETCH(BeamValues, beam);
    QFETCH(bool, shapeFunctions);
    Canvas canvas(Size{DesignInner.width(), DesignInner.height()}, &metrics());
    const auto drawn = std::get<plot::DrawnPlot>(plot::drawDeflection(canvas, beam, {}, plot::PlotOptions{shapeFunctions}));

    QByteArray file;
    // Writing into memory lets the parsers read the bytes without a file.
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    QList<VectorCurve> curves;
    QHash<QRgb, int> pathsOfColour;
    if (format == "svg") {
        QVERIFY(writeSvg(buffer, canvas, drawn));
        curves = svgCurves(file, pathsOfColour);
    } else {
        // writePdf takes only the canvas, unlike writeSvg.
        QVERIFY(writePdf(buffer, canvas));
        curves = pdfCurves(file);
    }

    struct Expected
    {
        QRgb colour;
        Dash dash;
        BeamValues element;
    };
    QList<Expected> expected;
    if (shapeFunctions) {
        // One element per shape term, in plot::ShapeTerms order, paired by index below.
        const std::array<BeamValues, 4> elements = termElements(beam);
        for (std::size_t k = 0; k < plot::ShapeTerms.size(); ++k)
            expected << Expected{plot::ShapeTerms[k].color, plot::ShapeTerms[k].dash, elements[k]};
    }
    // Terms come first and the deflection curve last, because curves are compared with
    // expectations by position.
    expected << Expected{plot::CurveColor, Dash::Solid, beam};
    QCOMPARE(curves.size(), expected.size());
    // 1e-6 of 231 is about 0.00023 pixel.
    const double tolerance = 1e-6 * DesignInner.height();
    for (qsizetype k = 0; k < expected.size(); ++k) {
        const VectorCurve &curve = curves[k];
        QCOMPARE(curve.colour, QRgb(expected[k].colour));
        QCOMPARE(curve.width, 1.0);
        // Dashes must equal the screen's pattern for the expected style, number for number.
        const std::vector<double> &pattern = dashPattern(expected[k].dash);
        QCOMPARE(curve.dashes, QList<double>(pattern.begin(), pattern.end()));
        const double off = offTheCubic(curve.points, expected[k].element, drawn.mapping);
        QVERIFY2(off <= tolerance, qPrintable(QString("curve %1 off by %2 pixels").arg(k).arg(off)));
    }
    // Besides the curve, a term has only its legend's stroke.
    if (format == "svg") {
        // With or without terms, the deflection colour marks only the one curve path.
        QCOMPARE(pathsOfColour.value(QRgb(plot::CurveColor)), 1);
        for (const plot::ShapeTerm &term : plot::ShapeTerms)
            QCOMPARE(pathsOfColour.value(QRgb(term.color)), shapeFunctions ? 2 : 0);
    }
}

void TestPictureFile::pdfPageIsTheCanvasAt96Dpi()
{
    // Page sizes are written in whole points: 406 x 231 pixels at 96 dpi are 304.5 x 173.25
    // points, so the page is 305 x 174, nothing cut off.
    const Drawn drawn = drawDefaults();
    const QString path = scratch.filePath("page.pdf");
    QCOMPARE(save(path, drawn), std::nullopt);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString pdf = QString::fromLatin1(file.readAll());
    // 305 and 305.0 both pass, however the writer formats whole numbers.
    QVERIFY2(pdf.contains(QRegularExpression(R"(/MediaBox \[0 0 305(\.0+)? 174(\.0+)?\])")), qPrintable(pdf.left(600)));
}

// A long drawing is painted on a PDF page a piece at a time between the window's events:
// split as finely as it can be, the page shows what the one painted at once shows.
void TestPictureFile::pdfPaintedInPiecesIsThePdfPaintedWhole()
{
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    // A member: its curve is one stroke of many segments.
    MemberView member(&metrics(), {PictureFormat::Pdf});
    // Sized like the canvas, so each rendering of the export matches the other at 96 dpi.
    member.resize(Size{DesignInner.width(), DesignInner.height()});
    member.draw("0\t0\t0.002\t5\t900\n2\t1\t0\n4\t0\t-0.001\t-3\t900\n7\t0\t0.001");
    // Holds only if the member text was taken and drawn.
    QVERIFY(member.drawn());
    const Canvas &drawing = member.exportCanvas();
    // At least one Bezier operation must have more than four points, so a split can fall inside
    // one stroke.
    QVERIFY(std::ranges::any_of(drawing.operations(),
                                [](const DrawOp &op) { return op.kind == DrawOp::Bezier && op.points.size() > 4; }));
    // Any failure returns a null image, which the check after the two calls catches.
    const auto rendered = [&](const QString &name, bool inPieces) {
        QFile file(scratch.filePath(name + ".pdf"));
        if (!file.open(QIODevice::WriteOnly))
            return QImage();
        {
            // PdfPainting lives in an inner block, so it is gone before the file is closed.
            PdfPainting pdf(file, drawing.size());
            if (!pdf.begun())
                return QImage();
            if (inPieces) {
                DrawingPieces pieces(drawing);
                for (bool done = false; !done;) {
                    // step(1) takes the smallest step and returns true on the last one. Each
                    // step's piece is painted, the final one included.
                    done = pieces.step(1);
                    pdf.paint(drawing, pieces.take());
                }
            } else {
                pdf.paintWhole(drawing);
            }
            // A failed finish counts as a failed rendering, even after all the painting.
            if (!pdf.finish())
                return QImage();
        }
        file.close();
        const QString prefix = scratch.filePath(name);
        if (QProcess::execute("pdftoppm", {"-r", "96", "-png", "-singlefile", file.fileName(), prefix}) != 0)
            return QImage();
        return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
    };
    const QImage whole = rendered("whole", false);
    const QImage pieces = rendered("pieces", true);
    QVERIFY(!whole.isNull() && !pieces.isNull());
    // Where two runs of a curve meet, their antialiased ends overlap and darken a pixel
    // or two; every stroke stands where it stood.
    for (Ink ink : {Ink::Blue, Ink::Red, Ink::Dark}) {
        // Exactly 1.0 in both directions: no stroke may be missing or added.
        QCOMPARE(matched(whole, pieces, ink), 1.0);
        QCOMPARE(matched(pieces, whole, ink), 1.0);
    }
}

void TestPictureFile::svgScaleViewNamesItsUnitsClearOfTheCurve_data()
{
    QTest::addColumn<BeamValues>("beam");
    QTest::addColumn<bool>("shapeFunctions");
    QTest::newRow("defaults") << Defaults << false;
    QTest::newRow("defaults, shape functions") << Defaults << true;
    QTest::newRow("cantilever") << BeamValues{0, 0, 12, 0.006, 3000} << false;
    QTest::newRow("negative length") << BeamValues{5, -0.002, -3, 0.001, -4000} << true;
    QTest::newRow("half a metre, S-shaped") << BeamValues{-1, 0.01, 1, 0.01, 500} << false;
}

void TestPictureFile::svgScaleViewNamesItsUnitsClearOfTheCurve()
{
    // Read back from the file: the nodes' names, the units, numbered ticks, and the label
    // with the exact extreme in a box that the curve's exact path does not enter.
    QFETCH(BeamValues, beam);
    QFETCH(bool, shapeFunctions);
    Canvas canvas(Size{DesignInner.width(), DesignInner.height()}, &metrics());
    plot::PlotOptions options;
    options.scale = true;
    // The scale view draws node names, units and ticks, which the texts below must include.
    options.shapeFunctions = shapeFunctions;
    const auto drawn = std::get<plot::DrawnPlot>(plot::drawDeflection(canvas, beam, {}, options));
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(writeSvg(buffer, canvas, drawn));

    QMap<QString, QPointF> texts;
    QXmlStreamReader xml(file);
    while (!xml.atEnd()) {
        // Each text element maps its content to its x, y baseline. A repeated text keeps the last
        // position read.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"text") {
            const QPointF at(xml.attributes().value("x").toDouble(), xml.attributes().value("y").toDouble());
            texts.insert(xml.readElementText(), at);
        }
    }
    for (const QString name : {"i", "j", "mm", "+"})
        QVERIFY2(texts.contains(name), qPrintable(name));
    // Exactly one text reads as a length in metres.
    const QStringList withMetres = texts.keys().filter(QRegularExpression("^-?[0-9.]+ m$"));
    QCOMPARE(withMetres.size(), 1);
    const QString label = QString::fromStdString(drawn.label);
    QVERIFY2(QRegularExpression(R"(^Max Def -?[0-9.]+ mm @ -?[0-9.]+ m$)").match(label).hasMatch(), qPrintable(label));
    QVERIFY(texts.contains(label));

    const QPointF baseline = texts.value(label);
    // The label's box runs from the baseline up by the ascent, with the label's measured width and
    // full height, and must lie inside the canvas.
    const QRectF box(baseline.x(), baseline.y() - metrics().ascent(), metrics().width(drawn.label), metrics().height());
    QVERIFY(QRectF(0, 0, DesignInner.width(), DesignInner.height()).contains(box));
    QHash<QRgb, int> pathsOfColour;
    const QList<VectorCurve> curves = svgCurves(file, pathsOfColour);
    QVERIFY(!curves.isEmpty());
    for (const VectorCurve &curve : curves) {
        const auto &p = curve.points;
        // 1001 samples, both ends included, from every curve the SVG holds.
        for (int n = 0; n <= 1000; ++n) {
            const double t = n / 1000.0;
            const double u = 1 - t;
            const QPointF at = u * u * u * p[0] + 3 * u * u * t * p[1] + 3 * u * t * t * p[2] + t * t * t * p[3];
            QVERIFY2(!box.contains(at), qPrintable(QString("(%1, %2) inside the label").arg(at.x()).arg(at.y())));
        }
    }
}

void TestPictureFile::layoutHoldsInTheWindowsFont_data()
{
    QTest::addColumn<BeamValues>("beam");
    QTest::addColumn<plot::PlotOptions>("options");
    QTest::addColumn<QSize>("size");
    // Zoom 2 draws text larger.
    plot::PlotOptions scale{.scale = true, .zoom = 2};
    // Every option at once, with a pinned beam drawn alongside.
    plot::PlotOptions all{.shapeFunctions = true, .scale = true, .zoom = 2, .handles = true,
                          .pinned = BeamValues{0, 0, 20, 0.003, 1.0e4}};
    QTest::newRow("larger, scale") << Defaults << scale << DesignInner;
    QTest::newRow("larger, everything") << Defaults << all << DesignInner;
    QTest::newRow("larger, a curve on one side") << BeamValues{0, 0, 20, 0.003, 1.0e4} << scale << DesignInner;
    QTest::newRow("larger, a 4 m beam with the terms")
        << BeamValues{10, 0.005, -5, -0.008, 4000}
        << plot::PlotOptions{.shapeFunctions = true, .scale = true, .zoom = 2} << DesignInner;
    QTest::newRow("larger, unit shape functions")
        << Defaults << plot::PlotOptions{.unitShapeFunctions = true, .zoom = 2} << DesignInner;
    QTest::newRow("larger text alone") << Defaults << plot::PlotOptions{.zoom = 2} << DesignInner;
    // A tall narrow canvas, to test wrapping and stacking.
    QTest::newRow("phone upright, larger, everything") << Defaults << all << QSize(360, 740);
    plot::PlotOptions fullScreen = all;
    // Full HD at zoom 1, with every option.
    fullScreen.zoom = 1;
    QTest::newRow("full screen, everything") << Defaults << fullScreen << QSize(1920, 1080);
}

void TestPictureFile::layoutHoldsInTheWindowsFont()
{
    // The layout's promises in the font the window paints with, not only in the tests'
    // fixed advance: no text over another, none crossed by a stroke or cut at the edge.
    QFETCH(BeamValues, beam);
    QFETCH(plot::PlotOptions, options);
    QFETCH(QSize, size);
    Canvas canvas(Size{size.width(), size.height()}, &metrics());
    const auto drawn = std::get<plot::DrawnPlot>(plot::drawDeflection(canvas, beam, {}, options));
    // Each fault is a message; the list is empty when the layout holds.
    const QStringList faults = layoutcheck::layoutFaults(canvas, drawn);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
}

// Runs every private slot above, with its _data rows, in declaration order.
QTEST_MAIN(TestPictureFile)
#include "tst_picturefile.moc"
