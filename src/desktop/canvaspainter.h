#pragma once

#include "platform/canvas.h"
#include "platform/svgwriter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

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

// The picture on screen: the drawing list painted on a white image of the canvas's size
// at the given pixel ratio; above ratio 1 the curves sampled for the screen are drawn at
// the device's resolution (see screenPoint()).
QImage canvasImage(const Canvas &canvas, qreal devicePixelRatio = 1);

// The canvas's font as an SVG file names it, with a generic family to fall back on.
SvgFont svgFont(const QFont &font = canvasFont());
