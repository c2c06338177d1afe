#pragma once

#include "canvas.h"

#include <cstddef>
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

// The same document written a part at a time, for a face that shows its progress and
// answers its events between steps and takes the text as it comes: a long curve is split
// between steps, so that no step writes more than it is asked to. The canvas must stay as
// it is until the document is written.
class SvgWriting
{
public:
    SvgWriting(const Canvas &canvas, SvgFont font, std::string_view title, std::string_view description);

    // Writes up to `parts` more of the drawing (an operation, a point of a line, a segment
    // of an exact curve): whether the document is now written.
    bool step(std::size_t parts);
    bool done() const { return finished; }
    // The share written, from 0 to 1.
    double progress() const;
    // The text written since the last call.
    std::string take();

private:
    void writeShape(const DrawOp &op);
    // One point more of a curve or a run of lines, or its end: false once it has ended.
    bool continuePath(const DrawOp &op);

    const Canvas &canvas;
    SvgFont font;
    std::string width;
    std::string height;
    std::size_t total = 0;  // points of the operations, for the progress
    std::size_t before = 0; // of the operations before the current one
    std::size_t op = 0;
    std::size_t at = 0;     // the next point of the current curve
    bool open = false;      // a path of the current operation is written in part
    bool finished = false;
    std::string text;
};
