#pragma once

#include "beamvalues.h"

#include <array>
#include <vector>

// A polynomial of degree four at most, p(s) = c[0] + c[1] s + … + c[4] s⁴, with how far
// its coefficients may lie from the true ones through rounding alone (`noise`, in the
// size of the coefficients' largest part). It tells where it changes its sign: the one
// root finder of the program.
struct Polynomial
{
    std::array<double, 5> c{};
    double noise = 0;

    double operator()(double s) const;
    Polynomial derivative() const;
    int degree() const;
    // The places strictly inside (low, high) where the polynomial changes its sign, in
    // order. A coefficient within the noise counts as zero, and a double root within it
    // (a touch of zero, no change of sign) gives no place.
    std::vector<double> signChanges(double low, double high) const;
};

// How far each end value of an element may lie from the true one: half a unit of the last
// digit typed, in the units the element holds them in (0 for a value taken as exact), and
// the same for its load and stiffness as shares of themselves.
struct EndDigits
{
    double Def_i = 0, Rot_i = 0, Def_j = 0, Rot_j = 0;
    double loadShare = 0;
};

// The transverse shape along one element, in its own coordinate s = u / L (u from node i,
// L the length, both in mm): the Hermite cubic of its end values and, where a uniform load
// lies on it, the fixed-end shape K s²(1 − s)². Everything the program says of a shape
// along an element — its values, extremes, inflection points and Bézier segments — comes
// from here.
class ElementShape
{
public:
    // `bubble` turns u²(L − u)² (u in mm) into mm: w / 24 EI in the member's units.
    explicit ElementShape(const BeamValues &beam, double bubble = 0);

    const BeamValues &ends() const { return beam; }
    double span() const { return beam.Span; }
    bool loaded() const { return bubble != 0; }

    // At u mm from node i: deflection (mm), rotation (rad), curvature (1/mm).
    double deflection(double u) const;
    double rotation(double u) const;
    double curvature(double u) const;

    // dv/ds, its coefficients summed from the end values with small factors, free of the
    // length's powers and of the cancellation they bring.
    const Polynomial &unitSlope() const { return slope; }

    // Where the slope is zero and changes sign strictly inside: the extremes, u in mm, in
    // order from node i (descending u for a negative length).
    std::vector<double> stationaryPoints() const;
    // Where the curvature changes its sign strictly inside, u in mm, in order from node i.
    std::vector<double> curvatureSignChanges() const;

    // How far a computed rotation and curvature may lie from the true ones through
    // rounding alone, with a wide margin.
    double rotationNoise() const;
    double curvatureNoise() const;
    // How far the curvature at u may lie from the true one through the digits typed as
    // well: the end values', the load's and stiffness's.
    double curvatureUncertainty(double u, const EndDigits &digits) const;
    // The same for the deflection and the rotation at u.
    double deflectionUncertainty(double u, const EndDigits &digits) const;
    double rotationUncertainty(double u, const EndDigits &digits) const;

    // The heights of the Bézier control points of the shape from s = a to b: exact for the
    // cubic, and within bubble (L (b − a))⁴ / 16 of a loaded element's quartic.
    std::array<double, 4> bezierHeights(double a = 0, double b = 1) const;

private:
    double valueAt(double s) const;

    BeamValues beam;
    double bubble;
    Polynomial slope;
};

// The inflection points of shapes joined end to end, given in order along them: where the
// curvature changes its sign, inside an element or at a node, passing through zero or
// jumping across it. A change counts only where the curvature on each side reaches beyond
// what the digits typed and rounding can produce, so that a shape that is straight for all
// the table can tell (a simply supported end, a free end, a node where the curvature passes
// through zero) turns once or not at all. The ends are never inflection points; nor is a
// hinge, whose sides are not joined. Where the curvature lies within its uncertainty
// between the two sides, the point is the node there nearest the middle, or the middle.
class InflectionSearch
{
public:
    // The next shape, starting `start` mm along the member; `joined`: its slope is
    // continuous with the shape before, which is not so at a hinge.
    void add(const ElementShape &shape, double start, const EndDigits &digits, bool joined = true);
    const std::vector<double> &points() const { return found; }

private:
    void run(double from, double to, int sign);

    int lastSign = 0;
    double lastEnd = 0;
    std::vector<double> gapNodes;
    std::vector<double> found;
};
