#pragma once

#include <algorithm>
#include <cmath>

struct Rect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Rect &) const = default;
};

struct RectF
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// Window measures in twips (1/1440 inch) and their screen pixels at a given logical DPI.
class Twips
{
public:
    static constexpr double PerInch = 1440;

    explicit Twips(double logicalDpi = 96) : perPixel(PerInch / logicalDpi) {}

    int toPixels(double twips) const { return int(std::lround(twips / perPixel)); }
    double fromPixels(int pixels) const { return pixels * perPixel; }

    // Position and size convert separately, as each control's design values do;
    // a negative size becomes empty.
    Rect toPixels(const RectF &twips) const
    {
        return Rect{toPixels(twips.left), toPixels(twips.top), std::max(0, toPixels(twips.width)),
                    std::max(0, toPixels(twips.height))};
    }

private:
    double perPixel;
};
