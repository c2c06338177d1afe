#include "desktop/canvaspainter.h"
#include "desktop/pngbands.h"
#include "desktop/rundeflate.h"
#include "ui/pictureview.h"

#include <QImageReader>
#include <QRandomGenerator>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <cstring>

// A PNG painted band by band decodes to the canvas image itself; the encoder keeps every
// pixel of any picture, with a palette or without; the stream under it inflates to the
// very bytes written.
namespace {

const Size DesignInner{406, 231};

// Byte 25 of a PNG is its colour type, in the header chunk that always comes first.
constexpr qsizetype ColourTypeAt = 25;
constexpr char Indexed = 3;
constexpr char TrueColour = 2;

const QtTextMetrics &metrics()
{
    static const QtTextMetrics screen;
    return screen;
}

// Where two images first differ, for the message when they do.
QString difference(const QImage &got, const QImage &expected)
{
    if (got.size() != expected.size())
        return QStringLiteral("%1 x %2, expected %3 x %4")
            .arg(got.width())
            .arg(got.height())
            .arg(expected.width())
            .arg(expected.height());
    for (int y = 0; y < got.height(); ++y) {
        for (int x = 0; x < got.width(); ++x) {
            if (got.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("(%1, %2) is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(got.pixel(x, y), 8, 16)
                    .arg(expected.pixel(x, y), 8, 16);
        }
    }
    return {};
}

QImage decoded(const QByteArray &png)
{
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
}

// The fields' texts, or their defaults when none are given.
BeamTexts textsOf(const QStringList &five)
{
    BeamTexts texts = BeamTexts::defaults();
    for (qsizetype k = 0; k < five.size(); ++k)
        texts.texts[std::size_t(k)] = five[k].toStdString();
    return texts;
}

// An image of the pixels given row by row, each row a list of runs: a colour and how
// many pixels of it.
using Run = std::pair<QRgb, int>;
QImage imageOf(const QList<QList<Run>> &rows)
{
    int width = 0;
    for (const Run &run : rows.front())
        width += run.second;
    QImage image(width, int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        int x = 0;
        for (const auto &[colour, length] : rows[y]) {
            for (int n = 0; n < length; ++n)
                image.setPixel(x++, y, colour);
        }
    }
    return image;
}

// Every colour once, along a row: a grey scale, then reds.
QList<Run> distinctColours(int count)
{
    QList<Run> runs;
    for (int k = 0; k < count; ++k)
        runs << Run{k < 256 ? qRgb(k, k, k) : qRgb(255, k - 256, 0), 1};
    return runs;
}


// A picture as the window has it: the defaults or the texts given, the commands run in
// turn, at the design size or drawn anew at a width.
std::optional<Canvas> pictureOf(const QStringList &texts, const QList<int> &commands, int width)
{
    PictureView view(&metrics(), {PictureFormat::Png});
    view.resize(DesignInner);
    if (!view.redraw(textsOf(texts), RedrawCause::Start).message().empty())
        return std::nullopt;
    for (const int command : commands)
        (void)view.run(Command(command));
    return width ? view.pictureAt(width) : std::optional<Canvas>(view.canvas());
}

// The canvas image, painted once before: Qt may antialias a large glyph a shade
// otherwise the first time it paints it than once it has it in its cache.
QImage settledCanvasImage(const Canvas &canvas)
{
    (void)canvasImage(canvas);
    return canvasImage(canvas);
}

// The picture painted band by band as the PNG writer paints it, each band on an image
// reaching its margin beyond it, the rest of which is never the canvas's.
QImage bandedImage(const Canvas &canvas, int bandRows)
{
    const int height = canvas.size().height;
    QImage got(canvas.size().width, height, QImage::Format_RGB32);
    for (int from = 0; from < height; from += bandRows) {
        const int to = std::min(from + bandRows, height);
        const int margin = bandMargin(canvas, from, to);
        const int top = std::max(0, from - margin);
        QImage band(canvas.size().width, std::min(height, to + margin) - top, QImage::Format_RGB32);
        band.fill(Qt::magenta); // rows left unfinished are never the canvas's
        paintCanvasRows(band, canvas, top, from, to);
        for (int row = from; row < to; ++row)
            std::memcpy(got.scanLine(row), band.constScanLine(row - top), std::size_t(band.bytesPerLine()));
    }
    return got;
}

} // namespace

class TestPngBands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void bandsComeOutAsTheWholeImage_data();
    void bandsComeOutAsTheWholeImage();
    void dashesKeepTheirPlacesInBands_data();
    void dashesKeepTheirPlacesInBands();
    void dashedTermsArePaintedInBands();
    void canvasPngIsTheCanvasImage_data();
    void canvasPngIsTheCanvasImage();
    void imagePngKeepsEveryPixel_data();
    void imagePngKeepsEveryPixel();
    void streamInflatesToTheBytesWritten_data();
    void streamInflatesToTheBytesWritten();
};

void TestPngBands::initTestCase()
{
    // A picture 8000 pixels wide is more than Qt reads by default.
    QImageReader::setAllocationLimit(0);
}

void TestPngBands::bandsComeOutAsTheWholeImage_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("commands");
    QTest::addColumn<int>("width"); // 0: the design size, as on screen
    QTest::addColumn<int>("bandRows");

    const QStringList defaults;
    const QStringList cantilever{"0", "0", "12", "0.006", "3"};
    const QStringList negativeLength{"5", "-0.002", "-3", "0.001", "-4"};
    const QStringList sShaped{"-1", "0.01", "1", "0.01", "0.5"};
    const QStringList steep{"0", "0.3", "0", "-0.3", "1"};
    const int terms = int(Command::ShowShapeFunctions);
    const int scale = int(Command::ShowScale);
    const int units = int(Command::UnitShapeFunctions);
    const int larger = int(Command::LargerText);
    const int handles = int(Command::DragEnds);

    QTest::newRow("design size, bands of 1") << defaults << QList<int>{} << 0 << 1;
    QTest::newRow("design size, dashed hairlines, bands of 7") << defaults << QList<int>{terms, scale} << 0 << 7;
    QTest::newRow("design size, unit shape functions, bands of 5") << steep << QList<int>{units, handles} << 0 << 5;
    QTest::newRow("design size, larger text, bands of 10") << sShaped << QList<int>{larger, scale} << 0 << 10;
    QTest::newRow("larger text, dashes, bands of 14") << defaults << QList<int>{terms, larger} << 0 << 14;
    QTest::newRow("1200 wide, bands of 16") << defaults << QList<int>{} << 1200 << 16;
    QTest::newRow("1200 wide, terms and scale, bands of 50") << defaults << QList<int>{terms, scale} << 1200 << 50;
    QTest::newRow("2000 wide, cantilever, terms") << cantilever << QList<int>{terms} << 2000 << PngBandRows;
    QTest::newRow("2000 wide, negative length, scale, bands of 33")
        << negativeLength << QList<int>{scale, larger} << 2000 << 33;
    QTest::newRow("3000 wide, steep, unit shape functions, bands of 3") << steep << QList<int>{units} << 3000 << 3;
    QTest::newRow("407 wide, dashes just over a pixel, bands of 9") << defaults << QList<int>{terms, scale} << 407 << 9;
    QTest::newRow("1000 wide, cantilever, terms, bands of 4") << cantilever << QList<int>{terms} << 1000 << 4;
    QTest::newRow("4000 wide, S-shaped, everything, bands of 77")
        << sShaped << QList<int>{terms, scale, larger, handles} << 4000 << 77;
}

void TestPngBands::bandsComeOutAsTheWholeImage()
{
    // Each band painted on an image reaching its margin beyond it: its rows are the
    // canvas image's, near the image's edges and with dashes running across them too.
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, commands);
    QFETCH(int, width);
    QFETCH(int, bandRows);
    const std::optional<Canvas> canvas = pictureOf(texts, commands, width);
    QVERIFY(canvas);
    const QImage expected = settledCanvasImage(*canvas);
    const QImage got = bandedImage(*canvas, bandRows);
    QVERIFY2(got == expected, qPrintable(difference(got, expected)));
}

void TestPngBands::dashesKeepTheirPlacesInBands_data()
{
    QTest::addColumn<int>("dash");
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<bool>("screenOnly"); // drawn at the true positions when zoomed
    QTest::addColumn<int>("bandRows");

    QTest::newRow("dashed hairline, bands of 6") << int(Dash::Dashed) << 1 << 1.0 << false << 6;
    QTest::newRow("dotted hairline, bands of 1") << int(Dash::Dotted) << 1 << 1.0 << false << 1;
    QTest::newRow("dotted, just over a pixel, bands of 9") << int(Dash::Dotted) << 1 << 1.0025 << true << 9;
    QTest::newRow("dashed, just over a pixel, bands of 5") << int(Dash::Dashed) << 1 << 1.004 << true << 5;
    QTest::newRow("dotted, two pixels, bands of 3") << int(Dash::Dotted) << 2 << 1.0 << false << 3;
    QTest::newRow("dash and dot, three pixels, bands of 11") << int(Dash::DashDot) << 3 << 1.0 << false << 11;
    QTest::newRow("long dashes, zoomed 1.5, bands of 7") << int(Dash::LongDash) << 1 << 1.5 << true << 7;
    QTest::newRow("dash and dot, zoomed 2.7, bands of 1") << int(Dash::DashDot) << 1 << 2.7 << true << 1;
    QTest::newRow("dashed, zoomed 20, bands of 13") << int(Dash::Dashed) << 1 << 20.0 << true << 13;
    QTest::newRow("dotted, two pixels zoomed 7, bands of 2") << int(Dash::Dotted) << 2 << 7.0 << false << 2;
}

void TestPngBands::dashesKeepTheirPlacesInBands()
{
    // Waves and slanted strokes across the whole picture, crossing every band's edges
    // within their dashes, gaps and joins, and leaving the rows a band's image holds and
    // coming back: each band has them where the whole image has.
    QFETCH(int, dash);
    QFETCH(int, width);
    QFETCH(double, zoom);
    QFETCH(bool, screenOnly);
    QFETCH(int, bandRows);
    Canvas canvas(Size{500, 300}, &metrics());
    canvas.Cls();
    canvas.Zoom = zoom;
    canvas.DrawWidth = width;
    canvas.ScreenOnly = screenOnly;
    const Rgb colours[] = {rgb(230, 159, 0), rgb(0, 114, 178), rgb(204, 121, 167)};
    for (int wave = 0; wave < 3; ++wave) {
        std::vector<PointF> points;
        for (int k = 0; k <= 400; ++k) {
            const double x = 10 + k * 1.2;
            points.push_back(PointF{x, 150 + (130 - 40 * wave) * std::sin(x / (23.0 + 9 * wave)) + 0.37 * wave});
        }
        canvas.polyline(points, colours[wave], Dash(dash));
    }
    canvas.polyline({PointF{3.5, 290.25}, PointF{497, 7.75}}, rgb(0, 0, 0), Dash(dash));
    canvas.polyline({PointF{20, 5}, PointF{60.3, 251.4}, PointF{61, 30}}, rgb(0, 0, 0), Dash(dash));

    const QImage expected = settledCanvasImage(canvas);
    const QImage got = bandedImage(canvas, bandRows);
    QVERIFY2(got == expected, qPrintable(difference(got, expected)));
}

void TestPngBands::dashedTermsArePaintedInBands()
{
    // The terms' dashes at 8000 pixels wide reach through most of the picture, yet each
    // band's image reaches no further than its text and slanted strokes need, far short of
    // what would have the picture painted whole.
    const std::optional<Canvas> canvas = pictureOf({}, {int(Command::ShowShapeFunctions)}, 8000);
    QVERIFY(canvas);
    const int height = canvas->size().height;
    for (int from = 0; from < height; from += PngBandRows) {
        const int margin = bandMargin(*canvas, from, std::min(from + PngBandRows, height));
        QVERIFY2(margin < height / 4,
                 qPrintable(QStringLiteral("%1 rows beyond the band from row %2").arg(margin).arg(from)));
    }
}

void TestPngBands::canvasPngIsTheCanvasImage_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("commands");
    QTest::addColumn<int>("width");

    const int terms = int(Command::ShowShapeFunctions);
    const int scale = int(Command::ShowScale);
    QTest::newRow("design size") << QStringList() << QList<int>{} << 0;
    QTest::newRow("design size, terms") << QStringList() << QList<int>{terms} << 0;
    QTest::newRow("3000 wide, scale") << QStringList() << QList<int>{scale} << 3000;
    QTest::newRow("3000 wide, terms") << QStringList() << QList<int>{terms, scale} << 3000;
    QTest::newRow("8000 wide") << QStringList() << QList<int>{} << 8000;
    QTest::newRow("8000 wide, terms") << QStringList() << QList<int>{terms} << 8000;
}

void TestPngBands::canvasPngIsTheCanvasImage()
{
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, commands);
    QFETCH(int, width);
    const std::optional<Canvas> canvas = pictureOf(texts, commands, width);
    QVERIFY(canvas);
    const QImage expected = settledCanvasImage(*canvas);
    const QImage got = decoded(PngBands::ofCanvas(*canvas));
    QVERIFY2(got == expected, qPrintable(difference(got, expected)));
}

void TestPngBands::imagePngKeepsEveryPixel_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<char>("colourType");

    const QRgb white = qRgb(255, 255, 255);
    const QRgb blue = qRgb(0, 0, 255);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb grey = qRgb(128, 128, 128);

    QTest::newRow("one pixel") << imageOf({{{blue, 1}}}) << Indexed;
    QTest::newRow("one colour") << imageOf({{{white, 1000}}, {{white, 1000}}, {{white, 1000}}}) << Indexed;

    // Runs whose repeats end just short of, at and past the longest copy, in bytes of
    // one index or of three colour values.
    QList<Run> lengths;
    const QList<QRgb> colours{white, blue, red, grey};
    int k = 0;
    for (const int length : {1, 2, 3, 4, 5, 85, 86, 87, 88, 89, 257, 258, 259, 260, 261, 517, 1000})
        lengths << Run{colours[k++ % colours.size()], length};
    QTest::newRow("runs about the longest copy") << imageOf({lengths, lengths}) << Indexed;
    QList<Run> manyColours = distinctColours(300);
    manyColours << Run{white, imageOf({lengths}).width() - 300};
    QTest::newRow("the same in true colour") << imageOf({lengths, manyColours, lengths}) << TrueColour;

    QTest::newRow("256 colours") << imageOf({distinctColours(256), distinctColours(256)}) << Indexed;
    QTest::newRow("257 colours") << imageOf({distinctColours(257), distinctColours(257)}) << TrueColour;
    QList<Run> late = {{white, 256}};
    QTest::newRow("the 257th colour in the last row")
        << imageOf({distinctColours(256), late, late, {{white, 255}, {qRgb(1, 2, 3), 1}}}) << TrueColour;

    QImage tall(1, 3 * PngBandRows + 5, QImage::Format_RGB32);
    for (int y = 0; y < tall.height(); ++y)
        tall.setPixel(0, y, y / 3 % 2 ? blue : white);
    QTest::newRow("one column, several bands") << tall << Indexed;

    QImage noise(300, 200, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate() | 0xff000000);
    }
    QTest::newRow("noise") << noise << TrueColour;
    QImage speckled(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < speckled.height(); ++y) {
        for (int x = 0; x < speckled.width(); ++x)
            speckled.setPixel(x, y, random.bounded(40) ? white : colours[random.bounded(4)]);
    }
    QTest::newRow("speckled") << speckled << Indexed;
}

void TestPngBands::imagePngKeepsEveryPixel()
{
    QFETCH(QImage, image);
    QFETCH(char, colourType);

    const QByteArray png = PngBands::ofImage(image);
    QVERIFY(png.size() > ColourTypeAt);
    QCOMPARE(png.at(ColourTypeAt), colourType);
    const QImage got = decoded(png);
    QVERIFY2(got == image, qPrintable(difference(got, image)));
}

void TestPngBands::streamInflatesToTheBytesWritten_data()
{
    QTest::addColumn<int>("seed");
    QTest::addColumn<int>("longestRepeat");
    QTest::addColumn<int>("steps");

    QTest::newRow("short repeats") << 1 << 10 << 2000;
    QTest::newRow("repeats about the longest copy") << 2 << 600 << 2000;
    // Far past the length a repeat's checksum is summed in at once.
    QTest::newRow("a few very long repeats") << 3 << 5'000'000 << 8;
}

void TestPngBands::streamInflatesToTheBytesWritten()
{
    // Bytes, repeats of every period and block ends at random, and the same bytes kept
    // beside them: zlib's inflate takes the stream, its checksum included, and gives them
    // back.
    QFETCH(int, seed);
    QFETCH(int, longestRepeat);
    QFETCH(int, steps);
    QRandomGenerator random{quint32(seed)};
    RunDeflate stream;
    QByteArray expected;
    for (int step = 0; step < steps; ++step) {
        const int choice = random.bounded(10);
        if (choice < 4 || expected.size() < 4) {
            const int count = random.bounded(1, 6);
            for (int n = 0; n < count; ++n) {
                // Few byte values, so that the codes have favourites.
                const auto byte = std::uint8_t(random.bounded(3) ? random.bounded(4) : random.bounded(256));
                stream.write(byte);
                expected.append(char(byte));
            }
        } else if (choice < 9) {
            const int period = random.bounded(1, 5);
            const auto count = std::size_t(random.bounded(longestRepeat + 1));
            stream.repeat(period, count);
            const QByteArray pattern = expected.right(period);
            for (std::size_t n = 0; n < count; ++n)
                expected.append(pattern[qsizetype(n % std::size_t(period))]);
        } else {
            stream.endBlock();
        }
    }
    QCOMPARE(stream.size(), std::size_t(expected.size()));

    const QByteArray zlib = stream.finish();
    QByteArray sized(4, 0);
    qToBigEndian(quint32(expected.size()), sized.data());
    const QByteArray inflated = qUncompress(sized + zlib);
    QCOMPARE(inflated.size(), expected.size());
    QVERIFY(inflated == expected);
}

QTEST_MAIN(TestPngBands)
#include "tst_pngbands.moc"
