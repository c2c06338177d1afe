#pragma once

#include "canvas.h"

#include <string>
#include <string_view>

// The font a face draws the canvas's text with, as an SVG file names it.
struct SvgFont
{
    std::string families; // in order of preference, a generic family last
    double pixelSize = 11;
    double ascent = 9;    // from the top of a line to its baseline, in pixels
};

// The canvas's drawing as an SVG document of its size in pixels, at the true positions
// of every point (nothing rounded to the pixel grid), so that it stays smooth at any
// zoom. What is drawn for the screen only is left out, and each exact curve is written
// with every digit. Connected segments of one colour and width become one path; text
// stays text.
std::string toSvg(const Canvas &canvas, const SvgFont &font, std::string_view title, std::string_view description);
