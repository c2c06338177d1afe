#include "deflection.h"

#include <algorithm>
#include <cmath>

namespace {

struct Cubic
{
    double a3, a2, a1, a0;
};

// Left to right as written, with the general power for every power: the plot compares
// samples bit for bit, so this order is part of the result.
Cubic coefficients(const BeamValues &beam)
{
    const double span = beam.Span;
    return Cubic{
        (2 / std::pow(span, 3)) * (beam.Def_i - beam.Def_j) + (beam.Rot_j + beam.Rot_i) / std::pow(span, 2),
        (-1 / span) * (beam.Rot_j + 2 * beam.Rot_i) + (3 / std::pow(span, 2)) * (beam.Def_j - beam.Def_i),
        beam.Rot_i,
        beam.Def_i,
    };
}

} // namespace

double FunctionEval1(const BeamValues &beam, double x)
{
    const Cubic c = coefficients(beam);
    return ((c.a3 * std::pow(x, 3) + c.a2 * std::pow(x, 2)) + c.a1 * x) + c.a0;
}

double rotationAt(const BeamValues &beam, double x)
{
    const Cubic c = coefficients(beam);
    return (3 * c.a3 * x + 2 * c.a2) * x + c.a1;
}

double curvatureAt(const BeamValues &beam, double x)
{
    const Cubic c = coefficients(beam);
    return 6 * c.a3 * x + 2 * c.a2;
}

std::array<double, 4> deflectionTerms(const BeamValues &beam, double x)
{
    const double span = beam.Span;
    return {
        FunctionEval1(BeamValues{beam.Def_i, 0, 0, 0, span}, x),
        FunctionEval1(BeamValues{0, beam.Rot_i, 0, 0, span}, x),
        FunctionEval1(BeamValues{0, 0, beam.Def_j, 0, span}, x),
        FunctionEval1(BeamValues{0, 0, 0, beam.Rot_j, span}, x),
    };
}

Extreme exactExtreme(const BeamValues &beam, double near)
{
    const double lo = std::min(0.0, beam.Span);
    const double hi = std::max(0.0, beam.Span);
    Extreme best{0, FunctionEval1(beam, 0)};
    auto consider = [&](double x) {
        if (!(x >= lo && x <= hi))
            return;
        const double d = FunctionEval1(beam, x);
        const bool larger = std::abs(d) > std::abs(best.deflection);
        const bool sameSizeNegative = std::abs(d) == std::abs(best.deflection) && d < best.deflection;
        const bool sameAndNearer = d == best.deflection && std::abs(x - near) < std::abs(best.x - near);
        if (larger || sameSizeNegative || sameAndNearer)
            best = Extreme{x, d};
    };
    consider(beam.Span);

    // Zeros of the slope 3 a3 x^2 + 2 a2 x + a1, by the form that loses no digits when
    // a3 is small against a2.
    const Cubic c = coefficients(beam);
    const double a = 3 * c.a3, b = 2 * c.a2, k = c.a1;
    if (a == 0) {
        if (b != 0)
            consider(-k / b);
    } else if (const double disc = b * b - 4 * a * k; disc >= 0) {
        const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
        consider(q / a);
        if (q != 0)
            consider(k / q);
    }
    return best;
}
