#pragma once

#include "beamvalues.h"

#include <array>
#include <optional>
#include <vector>

// Transverse deflection at abscissa x from node i: the cubic whose value and slope are
// Def_i and Rot_i at x = 0 and Def_j and Rot_j at x = Span (the Hermite shape functions
// of a beam element). Pure and deterministic: the same inputs give the same bits, which
// the plot relies on when it compares samples for equality.
double FunctionEval1(const BeamValues &beam, double x);

// The slope of the deflected shape at x: the rotation there, in radians.
double rotationAt(const BeamValues &beam, double x);

// The second derivative of the deflected shape at x, in the reciprocal of the internal
// length unit: the curvature, to which the bending moment is proportional. Linear along
// the element.
double curvatureAt(const BeamValues &beam, double x);

// The deflection as one cubic Bezier segment over [0, Span]: the heights of its control
// points at 0, Span / 3, 2 Span / 3 and Span (ElementShape::bezierHeights).
std::array<double, 4> bezierHeights(const BeamValues &beam);

// The element with one end value of the beam and the others zero, for each of the four
// terms below in turn: node i's translation, node i's rotation, node j's translation and
// node j's rotation.
std::array<BeamValues, 4> termElements(const BeamValues &beam);

// The four terms whose sum is the deflection at x, each the deflection of its term
// element (the end value times its shape function), so they add up to FunctionEval1 but
// for rounding.
std::array<double, 4> deflectionTerms(const BeamValues &beam, double x);

// Everything the cubic tells about one abscissa: deflection (mm), rotation (rad),
// curvature (1/mm) and the four terms of the deflection, as the functions above give them.
struct PointValues
{
    double x;
    double deflection;
    double rotation;
    double curvature;
    std::array<double, 4> terms;
};

PointValues valuesAt(const BeamValues &beam, double x);

// The abscissas strictly between the ends where the slope is zero and changes its sign:
// the extremes inside the element, in order from node i (descending x for a negative
// length). None where the slope is constant: a level element has no point of its own to
// name. A double root of the slope, a level inflection, is no extreme and is not given.
std::vector<double> stationaryPoints(const BeamValues &beam);

// Where the curvature changes sign, if that is strictly between the ends and the curvature
// on each side reaches beyond rounding (InflectionSearch's rule); nothing where the
// curvature is constant.
std::optional<double> inflectionPoint(const BeamValues &beam);

// How far a computed rotation or curvature of this beam may lie from the true one through
// rounding alone, with a wide margin: a value this small is zero for all a reader can
// tell, and texts show it as 0.
struct RoundingNoise
{
    double rotation;
    double curvature;
};

RoundingNoise roundingNoise(const BeamValues &beam);

struct Extreme
{
    double x;
    double deflection;
};

// The deflection of largest magnitude on the element, from the cubic itself rather than
// from samples: at an end or where the slope is zero. Of two of equal size the negative
// one wins, as on the plot; of two equal ones, the one nearer to `near`.
Extreme exactExtreme(const BeamValues &beam, double near = 0);
