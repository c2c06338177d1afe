#pragma once

#include "deflectionplot.h"

#include <string>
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

// Where the curves on show run, column by column, so that texts can be put where they
// cross none: each stroke between two points marks the columns it spans with its
// vertical extent there.
class CurveMap
{
public:
    explicit CurveMap(int width);
    void addStroke(PointF a, PointF b);
    void addPath(const std::vector<PointF> &points);
    bool crosses(const PixelBox &box) const;

private:
    struct Span
    {
        double top;
        double bottom;
    };
    std::vector<std::vector<Span>> columns;
};

// The scale view's label: the exact extreme with its units ("Max Def 19.62 mm @ 3.846 m").
std::string scaleLabelText(const DrawnPlot &plot, const NumberLocale &locale);

// The smallest step of 1, 2 or 5 times a power of ten that is at least `least` (> 0).
double niceStep(double least);

// How far from the left edge the deflection scale reaches, on a canvas already scaled
// for the plot: what else is drawn keeps to its right.
double deflectionScaleWidth(const Canvas &canvas, const NumberLocale &locale);

// The scale view on a drawn plot: ticks and numbers in metres along the beam, the nodes
// marked and named "i" and "j", a deflection scale in millimetres at the side with the
// sign convention, and the label of the extreme where it crosses no curve. `curves` holds
// the curves on show; `taken` what else must stay clear (a legend). Returns the label.
std::string drawScaleView(Canvas &canvas, const DrawnPlot &plot, const CurveMap &curves,
                          const std::vector<PixelBox> &taken);

} // namespace plot
