#pragma once

#include "platform/canvas.h"

#include <vector>

namespace plot {

// A rectangle in logical pixels of the canvas.
struct PixelBox
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    double right() const { return left + width; }
    double bottom() const { return top + height; }
    bool overlaps(const PixelBox &other) const
    {
        return left < other.right() && other.left < right() && top < other.bottom() && other.top < bottom();
    }
};

// Boxes taken by texts and marks, kept by the columns they cover, so that asking whether a
// box overlaps any of them looks only at those nearby: a member's many node marks would
// otherwise be asked of every place the layout tries.
class BoxSet
{
public:
    explicit BoxSet(int width);
    void add(const PixelBox &box);
    bool overlaps(const PixelBox &box) const;

private:
    std::pair<std::size_t, std::size_t> binsOf(const PixelBox &box) const;
    std::vector<std::vector<PixelBox>> bins;
};

// Where the curves on show run, column by column, so that texts can be put where they
// cross none: each stroke between two points marks the columns it spans with its
// vertical extent there.
class CurveMap
{
public:
    explicit CurveMap(int width);
    // A stroke `halfWidth` pixels either side of the line between the points.
    void addStroke(PointF a, PointF b, double halfWidth = 0);
    void addPath(const std::vector<PointF> &points, double halfWidth = 0);
    bool crosses(const PixelBox &box) const;

private:
    struct Span
    {
        double top;
        double bottom;
    };
    std::vector<std::vector<Span>> columns;
    // Each column's spans together, to pass over a column the box misses at once.
    std::vector<Span> envelopes;
};

} // namespace plot
