#include "picturefile.h"

#include "canvaspainter.h"
#include "pngbands.h"
#include "platform/svgwriter.h"
#include "ui/windowdesign.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cmath>

namespace {

// Vector pictures are laid out at the screen resolution the window is designed for, so
// that one of their pixels is one of the canvas's.
constexpr int VectorDpi = 96;
constexpr double PointsPerInch = 72;


} // namespace

std::optional<PictureFormat> pictureFormatOf(const QString &path)
{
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
    // A table's filters all end in "(*.csv)".
    return filter.endsWith(QStringLiteral("(*.%1)").arg(QLatin1StringView(ValuesFile.suffix)))
               ? QString::fromLatin1(ValuesFile.suffix)
               : QString();
}

QString withPictureSuffix(const QString &path, const QString &filter)
{
    const QString suffix = pictureSuffixOf(filter);
    if (!QFileInfo(path).suffix().isEmpty() || suffix.isEmpty())
        return path;
    return path + u'.' + suffix;
}

namespace {

PictureTexts elementTexts(const plot::DrawnPlot &plot)
{
    return PictureTexts{design::CanvasName, plot.label};
}

} // namespace

bool writeSvg(QIODevice &device, const Canvas &canvas, const PictureTexts &texts)
{
    const std::string svg = toSvg(canvas, svgFont(), texts.title, texts.description);
    return device.write(svg.data(), qint64(svg.size())) == qint64(svg.size());
}

bool writeSvg(QIODevice &device, const Canvas &canvas, const plot::DrawnPlot &plot)
{
    return writeSvg(device, canvas, elementTexts(plot));
}

bool writePdf(QIODevice &device, const Canvas &canvas)
{
    PdfPainting pdf(device, canvas.size());
    if (!pdf.begun())
        return false;
    pdf.paintWhole(canvas);
    return pdf.finish();
}

PdfPainting::PdfPainting(QIODevice &device, Size canvasSize) : pdf(std::make_unique<QPdfWriter>(&device))
{
    pdf->setCreator(QStringLiteral("Function Graphs"));
    pdf->setTitle(QStringLiteral("Deflected shape"));
    pdf->setResolution(VectorDpi);
    const QSizeF points(std::ceil(canvasSize.width * PointsPerInch / VectorDpi),
                        std::ceil(canvasSize.height * PointsPerInch / VectorDpi));
    pdf->setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                   QPageLayout::Portrait, QMarginsF()));
    painter = std::make_unique<QPainter>();
    if (!painter->begin(pdf.get()))
        painter.reset();
}

// The painter ends before its device goes.
PdfPainting::~PdfPainting()
{
    if (painter && painter->isActive())
        painter->end();
}

bool PdfPainting::begun() const
{
    return painter != nullptr;
}

void PdfPainting::paint(const Canvas &canvas, std::span<const DrawingPiece> pieces)
{
    if (painter)
        paintCanvasPieces(*painter, canvas, pieces, Snap::None);
}

void PdfPainting::paintWhole(const Canvas &canvas)
{
    if (painter)
        paintCanvas(*painter, canvas, Snap::None);
}

bool PdfPainting::finish()
{
    return painter && painter->end();
}

std::optional<QString> savePicture(const QString &path, const Canvas &canvas, const plot::DrawnPlot &plot,
                                   qreal devicePixelRatio)
{
    return savePicture(path, canvas, elementTexts(plot), devicePixelRatio);
}

std::optional<QString> savePicture(const QString &path, const Canvas &canvas, const PictureTexts &texts,
                                   qreal devicePixelRatio)
{
    const std::optional<PictureFormat> format = pictureFormatOf(path);
    if (!format)
        return QStringLiteral("the name must end in .png, .svg or .pdf");

    // The whole file is made first, so that writing it is one step that either completes
    // or is undone.
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    bool made = false;
    switch (*format) {
    case PictureFormat::Png:
        // A picture saved large is painted a band at a time; the screen's device pixels
        // are painted whole, as the screen has them.
        data = devicePixelRatio == 1 ? PngBands::ofCanvas(canvas)
                                     : PngBands::ofImage(canvasImage(canvas, devicePixelRatio));
        made = !data.isEmpty();
        break;
    case PictureFormat::Svg:
        made = writeSvg(buffer, canvas, texts);
        break;
    case PictureFormat::Pdf:
        made = writePdf(buffer, canvas);
        break;
    }
    if (!made)
        return QString::fromLatin1(PictureNotDrawn);

    return saveWhole(path, data);
}

std::optional<QString> saveWhole(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // A write that stops short (a full disk, a size limit) may report no error at all:
    // what counts is that the file holds every byte.
    const bool whole = file.write(data) == data.size() && file.flush() && file.size() == data.size();
    if (!whole) {
        const QString reason = file.error() != QFileDevice::NoError
                                   ? file.errorString()
                                   : QStringLiteral("only part of the file could be written");
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}
