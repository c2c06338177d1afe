#pragma once

#include "platform/canvas.h"
#include "platform/drawingpieces.h"
#include "plot/deflectionplot.h"
#include "ui/pictureformats.h"

#include <QIODevice>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <memory>
#include <optional>
#include <span>
#include <string>

// The format a file name's suffix asks for, in any letter case.
std::optional<PictureFormat> pictureFormatOf(const QString &path);

// The suffix a file dialog's filter stands for ("png" for "PNG image (*.png)", "csv" for
// the values' table), or empty.
QString pictureSuffixOf(const QString &filter);

// The path as the user chose it, with the suffix of the chosen filter added when the
// name has none.
QString withPictureSuffix(const QString &path, const QString &filter);

// Why a save fails when the picture could not be drawn.
inline constexpr char PictureNotDrawn[] = "the picture could not be drawn";

// What a vector file says of its picture: what it is, and what it shows.
struct PictureTexts
{
    std::string title;
    std::string description;
};

// Writes the canvas to a file whose suffix gives the format: a PNG is the canvas image at
// the pixel ratio pixel for pixel (canvasImage()), its device pixels; an SVG or a PDF is
// the canvas's drawing as vectors at the true positions of its points, at the canvas's
// size in pixels and 96 dpi, the label as real text. Goes through a temporary file in
// the same folder, so a failed save leaves nothing behind. Returns why the file could
// not be written.
[[nodiscard]] std::optional<QString> savePicture(const QString &path, const Canvas &canvas,
                                                 const PictureTexts &texts, qreal devicePixelRatio = 1);
// The element's picture: the canvas's name, and the plot's label.
[[nodiscard]] std::optional<QString> savePicture(const QString &path, const Canvas &canvas,
                                                 const plot::DrawnPlot &plot, qreal devicePixelRatio = 1);

// Writes the bytes to the file through a temporary file in the same folder: the file
// holds every byte, or is left as it was. Returns why it could not be written.
[[nodiscard]] std::optional<QString> saveWhole(const QString &path, const QByteArray &data);

// The vector drawings on their own, for the benchmarks and the tests. A PDF page is
// measured in whole points here, so its page is the canvas at 96 dpi rounded up to the
// next point, the drawing at its exact size in the top-left corner.
[[nodiscard]] bool writeSvg(QIODevice &device, const Canvas &canvas, const PictureTexts &texts);
[[nodiscard]] bool writeSvg(QIODevice &device, const Canvas &canvas, const plot::DrawnPlot &plot);
[[nodiscard]] bool writePdf(QIODevice &device, const Canvas &canvas);

// A PDF page painted a piece of the drawing at a time, between the window's events: the
// device stays open until finish(), which writes the page (compressed, in one go).
class PdfPainting
{
public:
    PdfPainting(QIODevice &device, Size canvasSize);
    ~PdfPainting();
    bool begun() const;
    void paint(const Canvas &canvas, std::span<const DrawingPiece> pieces);
    void paintWhole(const Canvas &canvas);
    // Whether the page is written whole.
    [[nodiscard]] bool finish();

private:
    std::unique_ptr<QPdfWriter> pdf;
    std::unique_ptr<QPainter> painter;
};
