#pragma once

#include "canvas.h"

#include <cstddef>
#include <vector>

// A run of one operation's points, from `first` to `last` both included; a piece that
// holds them all is the operation as it stands.
struct DrawingPiece
{
    std::size_t op = 0;
    std::size_t first = 0;
    std::size_t last = 0;

    bool operator==(const DrawingPiece &) const = default;
};

// The drawing list a piece at a time, for a face that paints it on a device it keeps
// open between its events (a PDF page): a long solid curve is split into runs that meet
// where one ends and the next begins, a Bézier curve between its segments, so that no step
// paints more than it is asked to. A dashed line stays whole, so that its dashes run on.
// The canvas must stay as it is until every piece is taken.
class DrawingPieces
{
public:
    explicit DrawingPieces(const Canvas &canvas);

    // Gives up to `parts` more of the drawing (an operation, a piece of a line, a segment
    // of a curve): whether every piece is now given.
    bool step(std::size_t parts);
    bool done() const { return finished; }
    // The share given, from 0 to 1.
    double progress() const;
    // The pieces given since the last call.
    std::vector<DrawingPiece> take();

private:
    const Canvas &canvas;
    std::size_t total = 0; // parts of the operations, for the progress
    std::size_t given = 0;
    std::size_t op = 0;
    std::size_t at = 0; // the first point of the current operation not yet given
    bool finished = false;
    std::vector<DrawingPiece> pieces;
};
