#include "drawingpieces.h"

#include <algorithm>
#include <utility>

namespace {

// How many points one part of the operation holds beyond its first: a line's next point,
// a Bézier curve's next segment; zero where the operation is one part whole.
std::size_t pointsPerPart(const DrawOp &op)
{
    if (op.kind == DrawOp::Bezier)
        return 3;
    if (op.kind == DrawOp::Polyline && op.dash == Dash::Solid)
        return 1;
    return 0;
}

std::size_t partsOf(const DrawOp &op)
{
    const std::size_t step = pointsPerPart(op);
    return step == 0 || op.points.size() < 2 ? 1 : std::max<std::size_t>(1, (op.points.size() - 1) / step);
}

} // namespace

DrawingPieces::DrawingPieces(const Canvas &canvas) : canvas(canvas)
{
    for (const DrawOp &drawn : canvas.operations())
        total += partsOf(drawn);
    finished = canvas.operations().empty();
}

bool DrawingPieces::step(std::size_t parts)
{
    const std::vector<DrawOp> &ops = canvas.operations();
    parts = std::max<std::size_t>(parts, 1);
    while (!finished && parts > 0) {
        const DrawOp &drawn = ops[op];
        const std::size_t step = pointsPerPart(drawn);
        const std::size_t last = drawn.points.empty() ? 0 : drawn.points.size() - 1;
        std::size_t end = last;
        std::size_t used = partsOf(drawn);
        if (step != 0 && last >= step) {
            // Whole parts only: what is left of a curve past its last whole segment goes
            // with that segment.
            const std::size_t left = (last - at) / step;
            const std::size_t taken = std::min(left, parts);
            end = taken == left ? last : at + taken * step;
            used = taken;
        }
        pieces.push_back(DrawingPiece{op, at, end});
        given += used;
        parts -= std::min(parts, used);
        if (end == last) {
            ++op;
            at = 0;
            finished = op == ops.size();
        } else {
            at = end;
        }
    }
    return finished;
}

double DrawingPieces::progress() const
{
    return finished || total == 0 ? 1 : double(given) / double(total);
}

std::vector<DrawingPiece> DrawingPieces::take()
{
    return std::exchange(pieces, {});
}
