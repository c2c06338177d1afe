/*
 * Tests that a drawn deflection plot saves to PNG, SVG and PDF files that reproduce the canvas,
 * and that unusable paths are refused. Each drawing test paints Defaults onto a Canvas of
 * DesignInner size, keeps the image together with the returned DrawnPlot, and passes both to
 * savePicture, which must return no error message. PNG output must match pixel for pixel. Vector
 * output is rasterised again, by QSvgRenderer or the external pdftoppm tool, and compared one ink
 * class at a time with a one-pixel tolerance in both directions.
 */
#include "defaultbeam.h"
#include "platform/canvas.h"
#include "ui/picturefile.h"

#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Logical canvas size. PNG output multiplies it by the pixel ratio, while vector output keeps it
// as the page or viewBox size.
const QSize DesignInner(406, 231);
// Must survive as extractable text in the SVG and PDF files, not just as drawn shapes.
const QString DefaultLabel = QStringLiteral("Max Def 19.62 @ 3851.85");

enum class Ink { None, Blue, Red, Dark };

// The colour a pixel of the plot is drawn in, allowing for antialiased edges.
Ink inkOf(QRgb p, bool strict)
{
    // Blue is tested before Red and Dark, so a dark pixel with a strong blue cast counts as Blue.
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    // Strict mode needs a clear colour and lenient mode accepts antialiased blends. For example,
    // (150,150,230) has b-r = 80, so it is None when strict but Blue when lenient.
    const int margin = strict ? 150 : 50;
    if (b - r >= margin && b - g >= margin)
        return Ink::Blue;
    if (r - g >= margin && r - b >= margin)
        return Ink::Red;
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
            // Only pixels that are clearly this ink in `from` are counted, but a lenient match in
            // `to` is enough, so differences in antialiasing alone do not lower the score.
            if (inkOf(from.pixel(x, y), true) != ink)
                continue;
            ++total;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const QPoint q(x + dx, y + dy);
                    // The bounds check keeps neighbours of border pixels from reading outside
                    // `to`.
                    near = to.rect().contains(q) && inkOf(to.pixel(q), false) == ink;
                }
            }
            found += near;
        }
    }
    // An ink absent from `from` scores 1.0. Extra ink in the other image is caught by calling this
    // again with the images swapped.
    return total == 0 ? 1.0 : double(found) / total;
}

struct Drawn
{
    QImage image;
    plot::DrawnPlot plot;
};

Drawn drawDefaults(qreal ratio = 1)
{
    Canvas canvas(DesignInner, ratio);
    const auto plot = std::get<plot::DrawnPlot>(plot::drawDeflection(canvas, Defaults));
    // copy() keeps the pixels independent of the canvas, which is destroyed when this returns.
    return Drawn{canvas.image().copy(), plot};
}

QStringList listing(const QString &dir)
{
    // Hidden and system entries are included, so any leftover temporary file changes the listing.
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

private:
    // Shared by every row. File names carry the ratio or suffix so rows do not overwrite each
    // other.
    QTemporaryDir scratch;
};

void TestPictureFile::suffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("path");
    // Holds int(PictureFormat). These rows use 0 for PNG, 1 for SVG and 2 for PDF.
    QTest::addColumn<int>("format"); // -1: none

    QTest::newRow("no suffix, PNG filter") << "/tmp/beam" << "PNG image (*.png)" << "/tmp/beam.png" << 0;
    QTest::newRow("no suffix, PDF filter") << "beam" << "PDF document (*.pdf)" << "beam.pdf" << 2;
    QTest::newRow("suffix beats the filter") << "/tmp/beam.svg" << "PNG image (*.png)" << "/tmp/beam.svg" << 1;
    QTest::newRow("capital suffix") << "/tmp/Beam.PDF" << "PNG image (*.png)" << "/tmp/Beam.PDF" << 2;
    QTest::newRow("unknown suffix stays") << "/tmp/beam.jpg" << "SVG drawing (*.svg)" << "/tmp/beam.jpg" << -1;
    // Only the last path component's suffix counts, so the dot in v1.2 is ignored.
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
    // The format is read from the completed path, so an unknown suffix yields no format.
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
    const QString path = scratch.filePath(QStringLiteral("beam-%1.png").arg(ratio));
    QCOMPARE(savePicture(path, drawn.image, drawn.plot), std::nullopt);

    const QImage saved(path);
    // Physical size, e.g. 812 x 462 at ratio 2.
    QCOMPARE(saved.size(), DesignInner * ratio);
    QImage expected = drawn.image.convertToFormat(QImage::Format_RGB32);
    // The expected image gets ratio 1 and the same pixel format as the loaded file, so the two can
    // differ only in pixels.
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
    QCOMPARE(savePicture(path, drawn.image, drawn.plot), std::nullopt);

    QImage rendered(DesignInner, QImage::Format_RGB32);
    // White backing, because the SVG need not paint its background.
    rendered.fill(Qt::white);
    QString text;
    if (suffix == "svg") {
        QSvgRenderer svg(path);
        QVERIFY(svg.isValid());
        // A default size and viewBox equal to the canvas make render() map one unit to one pixel.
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
        // At 96 dpi one canvas pixel becomes one output pixel. -singlefile writes prefix.png
        // rather than numbered pages.
        QCOMPARE(QProcess::execute("pdftoppm", {"-r", "96", "-png", "-singlefile", path, prefix}), 0);
        const QImage page(prefix + ".png");
        QVERIFY(!page.isNull());
        // The page is the canvas's size, give or take the rounding to whole points.
        QVERIFY2(std::abs(page.width() - DesignInner.width()) <= 1
                     && std::abs(page.height() - DesignInner.height()) <= 1,
                 qPrintable(QString("%1 x %2").arg(page.width()).arg(page.height())));
        QPainter(&rendered).drawImage(0, 0, page);
        QProcess pdftotext;
        // With "-" as output, the extracted text goes to standard output.
        pdftotext.start("pdftotext", {path, "-"});
        QVERIFY(pdftotext.waitForFinished());
        text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    }
    // The label is real text, and every stroke lands where the canvas has it.
    QVERIFY2(text.contains(DefaultLabel), qPrintable(text.left(200)));
    for (Ink ink : {Ink::Blue, Ink::Red, Ink::Dark}) {
        const double there = matched(drawn.image, rendered, ink);
        const double back = matched(rendered, drawn.image, ink);
        // Blue and red strokes must match at least 97% both ways, and dark ink at least 90%.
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
    QTest::newRow("unknown format") << "beam.jpg";
}

void TestPictureFile::unwritablePathIsRefusedAndLeavesNothing()
{
    QFETCH(QString, name);
    // Fresh directory per row, so the listings compare only this row's effect.
    QTemporaryDir dir;
    // Gives one row a target name that is already a folder.
    QVERIFY(QDir(dir.path()).mkdir("taken.svg"));
    const QStringList before = listing(dir.path());

    const Drawn drawn = drawDefaults();
    const std::optional<QString> reason = savePicture(dir.filePath(name), drawn.image, drawn.plot);
    QVERIFY(reason);
    QVERIFY(!reason->isEmpty());
    // An unchanged listing shows the failed save left no partial or temporary file.
    QCOMPARE(listing(dir.path()), before);
    // The existing folder must not be replaced or removed.
    QVERIFY(QFileInfo(dir.filePath("taken.svg")).isDir());
}

QTEST_MAIN(TestPictureFile)
#include "tst_picturefile.moc"
