#pragma once

#include "deflectionplot.h"

#include <array>
#include <string>
#include <vector>

namespace plot {

// The four shape functions of the element in its own coordinate ξ = x / L, from 0 at
// node i to 1 at node j, with the rotations' two divided by the length so that all four
// are pure numbers: N1, N2/L, N3 and N4/L. They are drawn along the beam in the terms'
// colours and dashes in place of the terms and the curve, sampled at the curve's
// abscissas, positive values above the axis as textbooks draw them (the deflection's are
// drawn below): the picture's value axis says so.
class UnitShapes
{
public:
    explicit UnitShapes(const DrawnPlot &drawn);

    // N1, N2/L, N3 and N4/L at ξ.
    static std::array<double, 4> valuesAt(double xi);
    static std::array<std::string, 4> names();

    // The extremes of the samples, for the view.
    double lowest() const { return low; }
    double highest() const { return high; }

    // The four functions (their samples for the screen, each exactly as one Bezier segment
    // for vector drawings) and the axis, on the canvas as scaled for the plot. The
    // picture's layout marks ξ = 0 and 1 and the values (see scaleview.h).
    void draw(Canvas &canvas) const;

private:
    double span;
    std::vector<double> abscissas;
    std::vector<std::array<double, 4>> samples;
    double low = 0;
    double high = 0;
};

// What the pointer reads where the unit shape functions are drawn: ξ and the four values.
std::string unitShapesReadout(const DrawnPlot &plot, double x);

} // namespace plot
