#include "curvemap.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plot {

CurveMap::CurveMap(int width)
    : columns(std::size_t(std::max(width, 0))),
      envelopes(columns.size(), Span{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
{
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
    for (std::size_t k = 0; k + 1 < points.size(); ++k)
        addStroke(points[k], points[k + 1], halfWidth);
    if (points.size() == 1)
        addStroke(points.front(), points.front(), halfWidth);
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
