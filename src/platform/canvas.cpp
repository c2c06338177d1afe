#include "canvas.h"

#include <algorithm>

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
    logicalSize = Size{std::max(size.width, 0), std::max(size.height, 0)};
    ops.clear();
    ++changes;
}

void Canvas::record(DrawOp op)
{
    ops.push_back(std::move(op));
    ++changes;
}

void Canvas::Cls()
{
    ops.clear();
    record(DrawOp{DrawOp::Fill, BackColor, 0, {}, {}, {}});
}

float Canvas::ScaleWidth() const
{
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
}

PointF Canvas::toPixel(float x, float y) const
{
    if (ScaleMode == PixelScaleMode)
        return PointF{x, y};
    return PointF{(x - scaleLeft) / scaleWidth * logicalSize.width,
                  (y - scaleTop) / scaleHeight * logicalSize.height};
}

PointF Canvas::fromPixel(PointF pixel) const
{
    if (ScaleMode == PixelScaleMode)
        return pixel;
    return PointF{scaleLeft + pixel.x / logicalSize.width * scaleWidth,
                  scaleTop + pixel.y / logicalSize.height * scaleHeight};
}

void Canvas::PSet(float x, float y)
{
    record(DrawOp{DrawOp::Dot, ForeColor, std::max(DrawWidth, 1), toPixel(x, y), toPixel(x, y), {}});
    CurrentX = x;
    CurrentY = y;
}

void Canvas::Line(float x, float y, Rgb color)
{
    Line(CurrentX, CurrentY, x, y, color);
}

void Canvas::Line(float x1, float y1, float x2, float y2, Rgb color)
{
    record(DrawOp{DrawOp::Line, color, std::max(DrawWidth, 1), toPixel(x1, y1), toPixel(x2, y2), {}});
    CurrentX = x2;
    CurrentY = y2;
}

void Canvas::Print(std::string_view text)
{
    const PointF at = toPixel(CurrentX, CurrentY);
    record(DrawOp{DrawOp::Text, ForeColor, std::max(DrawWidth, 1), at, at, std::string(text)});
}

SizeF Canvas::textSize(std::string_view text) const
{
    static const FixedTextMetrics fallback;
    const TextMetrics &metrics = textMetrics ? *textMetrics : fallback;
    return SizeF{metrics.width(text), metrics.height()};
}
