#include "curvemap.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plot {
namespace {

constexpr std::size_t ColumnStrokes = 8;
// Pixel columns to a bin of the box set.
constexpr double BinWidth = 32;

} // namespace

CurveMap::CurveMap(int width)
    : columns(std::size_t(std::max(width, 0))),
      envelopes(columns.size(), Span{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
{
    // Room for the usual few strokes a column: growing each of thousands of columns one
    // stroke at a time would spend a wide picture's time allocating.
    for (std::vector<Span> &column : columns)
        column.reserve(ColumnStrokes);
}

void CurveMap::addStroke(PointF a, PointF b, double halfWidth)
{
    if (!(std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y)))
        return;
    const double last = double(columns.size()) - 1;
    const double low = std::min(a.x, b.x) - halfWidth;
    const double high = std::max(a.x, b.x) + halfWidth;
    if (columns.empty() || high < 0 || low > last + 1)
        return;
    const int from = int(std::clamp(std::floor(low), 0.0, last));
    const int to = int(std::clamp(std::floor(high), 0.0, last));
    const Span span{std::min(a.y, b.y) - halfWidth, std::max(a.y, b.y) + halfWidth};
    for (int c = from; c <= to; ++c) {
        columns[std::size_t(c)].push_back(span);
        Span &envelope = envelopes[std::size_t(c)];
        envelope.top = std::min(envelope.top, span.top);
        envelope.bottom = std::max(envelope.bottom, span.bottom);
    }
}

void CurveMap::addPath(const std::vector<PointF> &points, double halfWidth)
{
    if (points.size() == 1)
        addStroke(points.front(), points.front(), halfWidth);
    if (points.size() < 2 || columns.empty())
        return;
    // One span a column for the whole path, from its lowest to its highest stroke there:
    // a wide dashed curve sampled at every column would otherwise mark each column many
    // times over. A path that doubles back (a handle's ring) is marked whole between.
    const double last = double(columns.size()) - 1;
    std::vector<Span> merged(columns.size(), Span{std::numeric_limits<double>::infinity(),
                                                  -std::numeric_limits<double>::infinity()});
    int first = int(columns.size());
    int end = -1;
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        const PointF a = points[k];
        const PointF b = points[k + 1];
        if (!(std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y)))
            continue;
        const double low = std::min(a.x, b.x) - halfWidth;
        const double high = std::max(a.x, b.x) + halfWidth;
        if (high < 0 || low > last + 1)
            continue;
        const int from = int(std::clamp(std::floor(low), 0.0, last));
        const int to = int(std::clamp(std::floor(high), 0.0, last));
        first = std::min(first, from);
        end = std::max(end, to);
        for (int c = from; c <= to; ++c) {
            Span &span = merged[std::size_t(c)];
            span.top = std::min(span.top, std::min(a.y, b.y) - halfWidth);
            span.bottom = std::max(span.bottom, std::max(a.y, b.y) + halfWidth);
        }
    }
    for (int c = first; c <= end; ++c) {
        const Span &span = merged[std::size_t(c)];
        if (span.top > span.bottom)
            continue;
        columns[std::size_t(c)].push_back(span);
        Span &envelope = envelopes[std::size_t(c)];
        envelope.top = std::min(envelope.top, span.top);
        envelope.bottom = std::max(envelope.bottom, span.bottom);
    }
}

BoxSet::BoxSet(int width)
    : bins(std::size_t(std::max(0.0, std::ceil(std::max(width, 0) / BinWidth))) + 1)
{
}

std::pair<std::size_t, std::size_t> BoxSet::binsOf(const PixelBox &box) const
{
    // Beyond the canvas's columns, the first or last bin holds what is there.
    const double last = double(bins.size()) - 1;
    const auto bin = [&](double x) {
        return std::isfinite(x) ? std::size_t(std::clamp(std::floor(x / BinWidth), 0.0, last)) : x > 0 ? std::size_t(last) : 0;
    };
    return {bin(box.left), bin(box.right())};
}

void BoxSet::add(const PixelBox &box)
{
    const auto [from, to] = binsOf(box);
    for (std::size_t b = from; b <= to; ++b)
        bins[b].push_back(box);
}

bool BoxSet::overlaps(const PixelBox &box) const
{
    const auto [from, to] = binsOf(box);
    for (std::size_t b = from; b <= to; ++b)
        for (const PixelBox &taken : bins[b])
            if (taken.overlaps(box))
                return true;
    return false;
}

bool CurveMap::crosses(const PixelBox &box) const
{
    const double last = double(columns.size()) - 1;
    if (columns.empty() || box.right() < 0 || box.left > last)
        return false;
    const int from = int(std::clamp(std::floor(box.left), 0.0, last));
    const int to = int(std::clamp(std::ceil(box.right()), 0.0, last));
    for (int c = from; c <= to; ++c) {
        const Span &envelope = envelopes[std::size_t(c)];
        if (envelope.top > box.bottom() || envelope.bottom < box.top)
            continue;
        for (const Span &s : columns[std::size_t(c)])
            if (s.top <= box.bottom() && s.bottom >= box.top)
                return true;
    }
    return false;
}

} // namespace plot
