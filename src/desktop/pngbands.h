#pragma once

#include "platform/canvas.h"

#include <QByteArray>
#include <QImage>

// How many rows of a picture are painted at a time. Each band is painted on an image
// reaching a margin beyond it (see bandMargin()), all in one buffer; the whole picture
// would be far more memory to touch.
constexpr int PngBandRows = 128;

// A PNG file made a band of rows at a time, each row compressed as the runs of one
// colour it is made of (see RunDeflate) as soon as it is painted. A picture of at most
// 256 colours, as the canvas's mostly are, is written with a palette of them; one with
// more, in true colour. The file decodes to exactly the pixels given.
class PngBands
{
public:
    // The picture on screen at ratio 1, as canvasImage() paints it, painted band by band
    // where it can be (else whole).
    static QByteArray ofCanvas(const Canvas &canvas, int bandRows = PngBandRows);

    // An image already painted, its device pixels.
    static QByteArray ofImage(const QImage &image);
};
