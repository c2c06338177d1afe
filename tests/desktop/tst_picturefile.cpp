#include "defaultbeam.h"
#include "desktop/canvaspainter.h"
#include "desktop/picturefile.h"
#include "testlocale.h"

#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

const QSize DesignInner(406, 231);
const QString DefaultLabel = QStringLiteral("Max Def 19.62 @ 3851.85");

enum class Ink { None, Blue, Red, Dark };

// The colour a pixel of the plot is drawn in, allowing for antialiased edges.
Ink inkOf(QRgb p, bool strict)
{
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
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
            if (inkOf(from.pixel(x, y), true) != ink)
                continue;
            ++total;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const QPoint q(x + dx, y + dy);
                    near = to.rect().contains(q) && inkOf(to.pixel(q), false) == ink;
                }
            }
            found += near;
        }
    }
    return total == 0 ? 1.0 : double(found) / total;
}

struct Drawn
{
    QImage image;
    Canvas canvas;
    plot::DrawnPlot plot;
};

const QtTextMetrics &metrics()
{
    static const QtTextMetrics screen;
    return screen;
}

Drawn drawDefaults(qreal ratio = 1)
{
    Canvas canvas(Size{DesignInner.width(), DesignInner.height()}, &metrics());
    const auto plot = std::get<plot::DrawnPlot>(plot::drawDeflection(canvas, Defaults));
    return Drawn{canvasImage(canvas, ratio), canvas, plot};
}

std::optional<QString> save(const QString &path, const Drawn &drawn)
{
    return savePicture(path, drawn.image, drawn.canvas, drawn.plot);
}

// Where the blue curve of a picture runs: the middle of its blue pixels in each column.
QList<double> curveRows(const QImage &image)
{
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
        rows << (count ? sum / count : -1);
    }
    return rows;
}

QStringList listing(const QString &dir)
{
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
    void pdfPageIsTheCanvasAt96Dpi();

private:
    QTemporaryDir scratch;
};

void TestPictureFile::suffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("format"); // -1: none

    QTest::newRow("no suffix, PNG filter") << "/tmp/beam" << "PNG image (*.png)" << "/tmp/beam.png" << 0;
    QTest::newRow("no suffix, PDF filter") << "beam" << "PDF document (*.pdf)" << "beam.pdf" << 2;
    QTest::newRow("suffix beats the filter") << "/tmp/beam.svg" << "PNG image (*.png)" << "/tmp/beam.svg" << 1;
    QTest::newRow("capital suffix") << "/tmp/Beam.PDF" << "PNG image (*.png)" << "/tmp/Beam.PDF" << 2;
    QTest::newRow("unknown suffix stays") << "/tmp/beam.jpg" << "SVG drawing (*.svg)" << "/tmp/beam.jpg" << -1;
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
    QCOMPARE(save(path, drawn), std::nullopt);

    const QImage saved(path);
    QCOMPARE(saved.size(), DesignInner * ratio);
    QImage expected = drawn.image.convertToFormat(QImage::Format_RGB32);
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

    QImage rendered(DesignInner, QImage::Format_RGB32);
    rendered.fill(Qt::white);
    QString text;
    if (suffix == "svg") {
        QSvgRenderer svg(path);
        QVERIFY(svg.isValid());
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
        QCOMPARE(QProcess::execute("pdftoppm", {"-r", "96", "-png", "-singlefile", path, prefix}), 0);
        const QImage page(prefix + ".png");
        QVERIFY(!page.isNull());
        // The page is the canvas's size, rounded up to whole points.
        QVERIFY2(std::abs(page.width() - DesignInner.width()) <= 1
                     && std::abs(page.height() - DesignInner.height()) <= 1,
                 qPrintable(QString("%1 x %2").arg(page.width()).arg(page.height())));
        QPainter(&rendered).drawImage(0, 0, page);
        QProcess pdftotext;
        pdftotext.start("pdftotext", {path, "-"});
        QVERIFY(pdftotext.waitForFinished());
        text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    }
    // The label is real text, and every stroke lands where the canvas has it.
    QVERIFY2(text.contains(DefaultLabel), qPrintable(text.left(200)));
    for (Ink ink : {Ink::Blue, Ink::Red, Ink::Dark}) {
        const double there = matched(drawn.image, rendered, ink);
        const double back = matched(rendered, drawn.image, ink);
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
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("taken.svg"));
    const QStringList before = listing(dir.path());

    const Drawn drawn = drawDefaults();
    const std::optional<QString> reason = save(dir.filePath(name), drawn);
    QVERIFY(reason);
    QVERIFY(!reason->isEmpty());
    QCOMPARE(listing(dir.path()), before);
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
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 300;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::optional<QString> reason = save(dir.filePath(name), drawn);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousSignal);

    QVERIFY2(reason, "a save that could not be written was reported as done");
    QVERIFY(!reason->isEmpty());
    QCOMPARE(listing(dir.path()), QStringList());
    // The same save goes through once there is room.
    QCOMPARE(save(dir.filePath(name), drawn), std::nullopt);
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
        QCOMPARE(QProcess::execute("pdftoppm", {"-r", QString::number(96 * Zoom), "-png", "-singlefile", path, prefix}), 0);
        QPainter(&zoomed).drawImage(0, 0, QImage(prefix + ".png"));
    }

    // The true curve: the samples' own positions, joined by straight lines.
    std::vector<PointF> samples;
    for (const DrawOp &op : drawn.canvas.operations()) {
        if (op.kind == DrawOp::Line && op.color == plot::CurveColor)
            samples.push_back(op.to);
    }
    const QList<double> rows = curveRows(zoomed);
    double worst = 0;
    for (std::size_t k = 1; k < samples.size() && samples[k].x < 160; ++k) {
        const int column = int(std::floor(samples[k].x * Zoom));
        if (column <= 40 * Zoom || rows[column] < 0)
            continue;
        worst = std::max(worst, std::abs((rows[column] + 0.5) / Zoom - samples[k].y));
    }
    QVERIFY2(worst < 0.25, qPrintable(QString("off by %1 screen pixels").arg(worst)));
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
    QVERIFY2(pdf.contains(QRegularExpression(R"(/MediaBox \[0 0 305(\.0+)? 174(\.0+)?\])")), qPrintable(pdf.left(600)));
}

QTEST_MAIN(TestPictureFile)
#include "tst_picturefile.moc"
