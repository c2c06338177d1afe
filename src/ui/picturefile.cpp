/*
 * Saves the drawn deflection picture under a path whose suffix picks PNG, SVG or PDF.
 * savePicture() finds the format with pictureFormatOf(), writes into a QSaveFile and commits only
 * when neither the writer nor the file reported an error, so a failed save leaves any file already
 * at the path as it was. PNG writes the image it is given. SVG and PDF draw the plot's beam again
 * through drawVector() on a vector device at 96 dpi. The helpers map a save dialog's filter to its
 * suffix and add that suffix to a name that has none.
 */
#include "picturefile.h"

#include "platform/canvas.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgGenerator>

namespace {

// Vector pictures are laid out at the screen resolution the window is designed for, so
// that one of their pixels is one of the canvas's.
constexpr int VectorDpi = 96;
constexpr double PointsPerInch = 72;

// Draws plot.beam anew on a canvas of the plot's canvas size over the device; false when
// drawDeflection() gives anything but a DrawnPlot. The canvas is finished either way.
bool drawVector(QPaintDevice &device, const plot::DrawnPlot &plot)
{
    Canvas canvas(device, plot.canvasSize);
    const bool drawn = std::holds_alternative<plot::DrawnPlot>(plot::drawDeflection(canvas, plot.beam));
    canvas.finish();
    return drawn;
}

} // namespace

std::optional<PictureFormat> pictureFormatOf(const QString &path)
{
    // Lowercased, so "Shape.PNG" is a PNG. The suffix is what follows the last dot, so "a.tar.pdf"
    // is a PDF; a name without a dot gives an empty suffix, and so no format.
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const PictureFormatInfo &info : PictureFormats) {
        if (suffix == QLatin1StringView(info.suffix))
            return info.format;
    }
    return std::nullopt;
}

QString pictureSuffixOf(const QString &filter)
{
    for (const PictureFormatInfo &info : PictureFormats) {
        if (filter == QLatin1StringView(info.filter))
            return QString::fromLatin1(info.suffix);
    }
    return {};
}

QString withPictureSuffix(const QString &path, const QString &filter)
{
    const QString suffix = pictureSuffixOf(filter);
    // Any suffix already given is kept, even one savePicture() refuses, and so is the path for an
    // unknown filter. "shape" with "SVG drawing (*.svg)" becomes "shape.svg".
    if (!QFileInfo(path).suffix().isEmpty() || suffix.isEmpty())
        return path;
    return path + u'.' + suffix;
}

bool writeSvg(QIODevice &device, const plot::DrawnPlot &plot)
{
    // The drawing goes to a buffer first, so that its size attributes can be rewritten before
    // anything reaches the device.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(plot.canvasSize);
    svg.setViewBox(QRect(QPoint(0, 0), plot.canvasSize));
    svg.setResolution(VectorDpi);
    svg.setTitle(QStringLiteral("Deflected shape"));
    svg.setDescription(plot.label);
    if (!drawVector(svg, plot))
        return false;

    // The generator gives the size in millimetres, which renderers turn back into pixels
    // at different resolutions; in plain pixels it is the canvas's size everywhere.
    QByteArray data = buffer.data();
    static const QRegularExpression size(QStringLiteral(R"(<svg width="[^"]*" height="[^"]*")"));
    const QString pixels = QStringLiteral(R"(<svg width="%1" height="%2")")
                               .arg(plot.canvasSize.width())
                               .arg(plot.canvasSize.height());
    // A 640 by 480 canvas gets width="640" height="480".
    data = QString::fromUtf8(data).replace(size, pixels).toUtf8();
    // Succeeds only if every byte was written.
    return device.write(data) == data.size();
}

bool writePdf(QIODevice &device, const plot::DrawnPlot &plot)
{
    QPdfWriter pdf(&device);
    pdf.setCreator(QStringLiteral("Function Graphs"));
    pdf.setTitle(QStringLiteral("Deflected shape"));
    pdf.setResolution(VectorDpi);
    // Page sizes are in points: an 800 pixel wide canvas gives 800 × 72 / 96 = 600 points.
    const QSizeF points = QSizeF(plot.canvasSize) * (PointsPerInch / VectorDpi);
    // ExactMatch keeps the page at the canvas's size instead of the nearest standard page, and
    // with no margins the drawing fills it.
    pdf.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                  QPageLayout::Portrait, QMarginsF()));
    return drawVector(pdf, plot);
}

std::optional<QString> savePicture(const QString &path, const QImage &image, const plot::DrawnPlot &plot)
{
    const std::optional<PictureFormat> format = pictureFormatOf(path);
    if (!format)
        return QStringLiteral("the name must end in .png, .svg or .pdf");

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();

    QString failure;
    switch (*format) {
    case PictureFormat::Png: {
        QImageWriter writer(&file, "png");
        if (!writer.write(image))
            failure = writer.errorString();
        break;
    }
    case PictureFormat::Svg:
        if (!writeSvg(file, plot))
            failure = QStringLiteral("the picture could not be drawn");
        break;
    case PictureFormat::Pdf:
        if (!writePdf(file, plot))
            failure = QStringLiteral("the picture could not be drawn");
        break;
    }
    // The file's own error (a full disk, say) says more than the writer's.
    if (file.error() != QFileDevice::NoError)
        failure = file.errorString();
    // Cancelling discards the partial file; the path keeps what it held before.
    if (!failure.isEmpty()) {
        file.cancelWriting();
        return failure;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}
