/*
 * Turns picture-box style drawing calls into a list of DrawOp records in logical pixels. Each
 * drawing member maps its coordinates through a CanvasMapping built from the current scale state
 * and origin, and marks where the operation is painted. It then hands the op to record(), which
 * stamps the current Zoom, appends the op and bumps the revision. Cls() and resize() empty the
 * list. Scale() switches to a user scale. clampedPixel(), snappedPixel() and screenPoint() are
 * what a face uses to place those records on the screen.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

const std::vector<double> &dashPattern(Dash dash)
{
    // Indexed by the Dash enumerator's position, so each Dash value needs a row here in the same
    // place, or the index runs past the array.
    static const std::vector<double> patterns[] = {
        {},           // solid
        {6, 3},       // dashed
        {1, 2},       // dotted
        {6, 2, 1, 2}, // dash and dot
        {12, 4},      // long dashes
    };
    return patterns[int(dash)];
}

double clampedPixel(double v)
{
    // Written as a negated comparison so that NaN also lands here; std::min below would pass NaN
    // straight through.
    if (!(v > -PixelLimit)) // also NaN
        return -PixelLimit;
    // 2.5e7 becomes 1e7; 123.4 is unchanged.
    return std::min(v, PixelLimit);
}

double snappedPixel(double v)
{
    // Floor, not round: 3.9 gives 3 and -0.5 gives -1, so a point belongs to the pixel whose
    // top-left corner lies at or before it.
    return std::floor(clampedPixel(v));
}

PointF screenPoint(const DrawOp &op, PointF p, double ratio)
{
    if (drawnAtDeviceResolution(op, ratio))
        return PointF{clampedPixel(p.x), clampedPixel(p.y)};
    return PointF{snappedPixel(p.x), snappedPixel(p.y)};
}

double FixedTextMetrics::width(std::string_view text) const
{
    // Characters, not bytes: continuation bytes of UTF-8 do not advance.
    const auto characters = std::count_if(text.begin(), text.end(),
                                          [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; });
    return double(characters) * advance;
}

Canvas::Canvas(Size size, const TextMetrics *metrics) : textMetrics(metrics)
{
    resize(size);
}

void Canvas::resize(Size size)
{
    // Negative sizes become 0; the drawing list is dropped, as the header promises for a new size.
    logicalSize = Size{std::max(size.width, 0), std::max(size.height, 0)};
    ops.clear();
    ++changes;
}

void Canvas::record(DrawOp op)
{
    // Zoom is stamped when the op is recorded, so changing Zoom afterwards leaves earlier ops as
    // they were drawn.
    op.zoom = Zoom;
    ops.push_back(std::move(op));
    ++changes;
}

void Canvas::Cls()
{
    ops.clear();
    // The list always restarts with a background fill, so a face painting the ops in order first
    // clears to BackColor.
    record(DrawOp{.kind = DrawOp::Fill, .color = BackColor, .width = 0});
}

float Canvas::ScaleWidth() const
{
    // In user mode this is the extent given to Scale(), which may be negative where an axis runs
    // backwards.
    return ScaleMode == PixelScaleMode ? float(logicalSize.width) : float(scaleWidth);
}

float Canvas::ScaleHeight() const
{
    return ScaleMode == PixelScaleMode ? float(logicalSize.height) : float(scaleHeight);
}

void Canvas::Scale(double x1, double y1, double x2, double y2)
{
    ScaleMode = UserScaleMode;
    scaleLeft = x1;
    scaleTop = y1;
    scaleWidth = x2 - x1;
    scaleHeight = y2 - y1;
    // Scale() resets the origin, so setOrigin() only holds when it is called after Scale().
    userOrigin = PointF{};
}

PointF CanvasMapping::toPixel(float x, float y) const
{
    return exactPixel(x, y);
}

PointF CanvasMapping::pointPixel(PointF user) const
{
    // Held as floats in memory: GCC 12 at -O2 otherwise folds the pair of conversions away.
    const volatile float x = float(user.x - origin.x);
    // Near a million, a float steps by 0.0625: 1000000.3 would become 1000000.3125. Relative to an
    // origin of 1000000, the 0.3 keeps its digits.
    const volatile float y = float(user.y - origin.y);
    return exactPixel(origin.x + x, origin.y + y);
}

PointF CanvasMapping::exactPixel(double x, double y) const
{
    if (pixels)
        return PointF{x, y};
    // With left 0, width 100 and 500 pixels, x = 20 maps to 100. With top 10, height -10 and 200
    // pixels, y = 0 maps to 200, the bottom.
    return PointF{(x - left) / width * size.width, (y - top) / height * size.height};
}

PointF CanvasMapping::fromPixel(PointF pixel) const
{
    if (pixels)
        return pixel;
    // The inverse of exactPixel(); it ignores the origin, as exactPixel() does.
    return PointF{left + pixel.x / size.width * width, top + pixel.y / size.height * height};
}

void Canvas::PSet(float x, float y)
{
    // The width is at least 1 even where DrawWidth is 0 or negative; from and to are the same
    // point.
    record(DrawOp{.kind = DrawOp::Dot, .color = ForeColor, .width = std::max(DrawWidth, 1), .from = toPixel(x, y),
                  .to = toPixel(x, y), .rendering = rendering()});
    CurrentX = x;
    CurrentY = y;
}

void Canvas::Line(float x, float y, Rgb color)
{
    Line(CurrentX, CurrentY, x, y, color);
}

void Canvas::Line(float x1, float y1, float x2, float y2, Rgb color)
{
    record(DrawOp{.kind = DrawOp::Line, .color = color, .width = std::max(DrawWidth, 1), .from = toPixel(x1, y1),
                  .to = toPixel(x2, y2), .rendering = rendering()});
    CurrentX = x2;
    CurrentY = y2;
}

void Canvas::Print(std::string_view text)
{
    // Unlike PSet() and Line(), Print() leaves the current position where it was.
    const PointF at = toPixel(CurrentX, CurrentY);
    record(DrawOp{.kind = DrawOp::Text, .color = ForeColor, .width = std::max(DrawWidth, 1), .from = at, .to = at,
                  .text = std::string(text), .rendering = rendering()});
}

void Canvas::dot(PointF at)
{
    // Goes through the origin-relative pointPixel(), where PSet() converts the float coordinates
    // directly.
    const PointF pixel = mapping().pointPixel(at);
    record(DrawOp{.kind = DrawOp::Dot, .color = ForeColor, .width = std::max(DrawWidth, 1), .from = pixel,
                  .to = pixel, .rendering = rendering()});
    CurrentX = float(at.x);
    CurrentY = float(at.y);
}

void Canvas::line(PointF from, PointF to, Rgb color)
{
    const CanvasMapping map = mapping();
    record(DrawOp{.kind = DrawOp::Line, .color = color, .width = std::max(DrawWidth, 1),
                  .from = map.pointPixel(from), .to = map.pointPixel(to),
                  .rendering = rendering()});
    CurrentX = float(to.x);
    CurrentY = float(to.y);
}

void Canvas::polyline(const std::vector<PointF> &points, Rgb color, Dash dash)
{
    DrawOp op{.kind = DrawOp::Polyline, .color = color, .width = std::max(DrawWidth, 1), .dash = dash,
              .rendering = rendering()};
    const CanvasMapping map = mapping();
    op.points.reserve(points.size());
    for (const PointF &p : points)
        op.points.push_back(map.pointPixel(p));
    record(std::move(op));
}

void Canvas::bezier(const std::vector<PointF> &points, Rgb color, Dash dash)
{
    // Without kept vectors nothing is recorded, and the revision does not change either.
    if (!vectorsKept)
        return;
    DrawOp op{.kind = DrawOp::Bezier, .color = color, .width = std::max(DrawWidth, 1), .dash = dash,
              .rendering = Rendering::VectorOnly};
    const CanvasMapping map = mapping();
    op.points.reserve(points.size());
    for (const PointF &p : points)
        op.points.push_back(map.exactPixel(p.x, p.y));
    record(std::move(op));
}

SizeF Canvas::textSize(std::string_view text) const
{
    static const FixedTextMetrics fallback;
    const TextMetrics &metrics = textMetrics ? *textMetrics : fallback;
    // With the fallback metrics, "abc" at Zoom 2 measures 36 by 26.
    return SizeF{metrics.width(text) * Zoom, metrics.height() * Zoom};
}
