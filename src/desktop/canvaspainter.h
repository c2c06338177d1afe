#pragma once

#include "platform/canvas.h"
#include "platform/drawingpieces.h"
#include "platform/svgwriter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include <memory>
#include <span>

class QPainter;

// The canvas's font: the platform's standard sans face at the classic 8 pt.
QFont canvasFont();

// Text measured in a font as the screen image draws it.
class QtTextMetrics : public TextMetrics
{
public:
    explicit QtTextMetrics(const QFont &font = canvasFont());
    double width(std::string_view text) const override;
    double height() const override;
    double ascent() const;

private:
    QFontMetricsF metrics;
};

// How the drawing list lands on a device: on the screen's image every point snaps to the
// pixel it falls in, as the canvas always drew; in a vector file nothing is rounded, and
// each curve is its exact form rather than the screen's samples.
enum class Snap { ToPixels, None };

// Paints the canvas's drawing list with the painter, in logical pixels.
void paintCanvas(QPainter &painter, const Canvas &canvas, Snap snap, const QFont &font = canvasFont());

// The same a piece at a time (see DrawingPieces): the pieces of every operation, in
// order, paint what paintCanvas() paints.
void paintCanvasPieces(QPainter &painter, const Canvas &canvas, std::span<const DrawingPiece> pieces, Snap snap,
                       const QFont &font = canvasFont());

// The picture on screen: the drawing list painted on a white image of the canvas's size
// at the given pixel ratio; above ratio 1 the curves sampled for the screen are drawn at
// the device's resolution (see screenPoint()).
QImage canvasImage(const Canvas &canvas, qreal devicePixelRatio = 1);

// A picture too large to hold whole is painted a band of rows at a time, each band on an
// image that reaches this many rows beyond the rows from `from` to `to` (or to the
// canvas's edge), so that they come out as canvasImage() paints them: where Qt clips a
// slanted piece of a stroke or of a glyph at an image's edge, it may draw the piece a
// little otherwise, and this is more than the tallest such piece that reaches the rows.
// A dashed hairline that reaches them is on the image whole, as Qt starts its dashes
// where it enters the image; a wider dashed polyline on the canvas is painted as the
// outline of its dashes instead, which keep their places on any image.
int bandMargin(const Canvas &canvas, int from, int to);

// Paints the picture on screen at ratio 1 on an image of the canvas's width whose first
// row is the picture's row `top`: the rows from `from` up to `to` come out as
// canvasImage() paints them if the image reaches bandMargin() rows beyond them or to
// the canvas's edge. Its other rows are left unfinished; only what may reach the rows
// is painted.
void paintCanvasRows(QImage &image, const Canvas &canvas, int top, int from, int to);

// The same for one band after another, with bandMargin(): what the bands share (the rows
// each operation reaches, the outlines of the dashed strokes) is worked out once. The
// canvas must outlive it.
class CanvasRowPainter
{
public:
    explicit CanvasRowPainter(const Canvas &canvas);
    ~CanvasRowPainter();
    int margin(int from, int to) const;
    void paint(QImage &image, int top, int from, int to) const;

private:
    struct Bands;
    const Canvas &canvas;
    std::unique_ptr<Bands> bands;
};

// The canvas's font as an SVG file names it, with a generic family to fall back on.
SvgFont svgFont(const QFont &font = canvasFont());
