#pragma once

#include "platform/canvas.h"

#include <cmath>

namespace plot {

// Where a drawing call aims to land on a pixel of the inner area: the pixel's middle, in
// the canvas's current coordinates, so that the trip through single precision lands on it.
inline PointF userAtPixel(const Canvas &canvas, double left, double top)
{
    return canvas.fromPixel(PointF{std::floor(left) + 0.5, std::floor(top) + 0.5});
}

// Puts the pen (a text's top-left corner) on a pixel of the inner area.
inline void penToPixel(Canvas &canvas, double left, double top)
{
    const PointF user = userAtPixel(canvas, left, top);
    canvas.CurrentX = float(user.x);
    canvas.CurrentY = float(user.y);
}

// Ticks on an axis are this long, in pixels at a zoom of one.
constexpr double TickLength = 4;

} // namespace plot
