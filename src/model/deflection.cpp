#include "deflection.h"

#include <algorithm>
#include <cmath>

namespace {

struct Cubic
{
    double a3, a2, a1, a0;
};

// The powers of the length the coefficients are written with: the same for the element
// and for each of its terms' elements, so computed once for all of them.
struct SpanPowers
{
    double span, cube, square;
};

SpanPowers spanPowers(double span)
{
    return SpanPowers{span, std::pow(span, 3), std::pow(span, 2)};
}

// Left to right as written, with the general power for every power: the plot compares
// samples bit for bit, so this order is part of the result.
Cubic coefficients(const BeamValues &beam, const SpanPowers &powers)
{
    const double span = powers.span;
    return Cubic{
        (2 / powers.cube) * (beam.Def_i - beam.Def_j) + (beam.Rot_j + beam.Rot_i) / powers.square,
        (-1 / span) * (beam.Rot_j + 2 * beam.Rot_i) + (3 / powers.square) * (beam.Def_j - beam.Def_i),
        beam.Rot_i,
        beam.Def_i,
    };
}

// An abscissa with the powers the cubic is evaluated with, shared by every curve there.
struct Abscissa
{
    double x, cube, square;
};

Abscissa abscissa(double x)
{
    return Abscissa{x, std::pow(x, 3), std::pow(x, 2)};
}

double evaluate(const Cubic &c, const Abscissa &at)
{
    return ((c.a3 * at.cube + c.a2 * at.square) + c.a1 * at.x) + c.a0;
}

// The slope along the element in its own coordinate u = x / Span, dv/du = a u^2 + b u + c:
// sums of the end values with small factors, free of the length's powers and of the
// cancellation they bring, whatever the length's sign.
struct UnitSlope
{
    double a, b, c;
};

UnitSlope unitSlope(const BeamValues &beam)
{
    const double span = beam.Span;
    return UnitSlope{
        6 * (beam.Def_i - beam.Def_j) + 3 * span * (beam.Rot_i + beam.Rot_j),
        6 * (beam.Def_j - beam.Def_i) - 2 * span * (2 * beam.Rot_i + beam.Rot_j),
        span * beam.Rot_i,
    };
}

// Rounding leaves an error of a few units in the last place of the magnitudes a
// coefficient of the slope is summed from; this many times their size is well beyond it.
constexpr double NoiseMargin = 0x1p-40;

// b^2 - 4ac of coefficients scaled to at most one moves by at most this many times
// their own error.
constexpr double DiscriminantNoise = 10;

double slopePartsSize(const BeamValues &beam)
{
    return 6 * (std::abs(beam.Def_i) + std::abs(beam.Def_j))
           + 4 * std::abs(beam.Span) * (std::abs(beam.Rot_i) + std::abs(beam.Rot_j));
}

// b^2 - 4ac with the products' rounding errors put back: near a double root the
// difference is small and would otherwise be mostly rounding.
double discriminant(double a, double b, double c)
{
    const double bb = b * b;
    const double ac4 = 4 * a * c;
    return (bb - ac4) + (std::fma(b, b, -bb) - std::fma(4 * a, c, -ac4));
}

} // namespace

double FunctionEval1(const BeamValues &beam, double x)
{
    return evaluate(coefficients(beam, spanPowers(beam.Span)), abscissa(x));
}

double rotationAt(const BeamValues &beam, double x)
{
    // From the slope along the element's own coordinate, whose coefficients do not cancel
    // as the power form's do: a curvature of exactly 4 /km reads 4, not 4.000000000000002.
    const UnitSlope slope = unitSlope(beam);
    const double u = x / beam.Span;
    return ((slope.a * u + slope.b) * u + slope.c) / beam.Span;
}

double curvatureAt(const BeamValues &beam, double x)
{
    const UnitSlope slope = unitSlope(beam);
    return (2 * slope.a * (x / beam.Span) + slope.b) / (beam.Span * beam.Span);
}

std::array<double, 4> bezierHeights(const BeamValues &beam)
{
    const double third = beam.Span / 3;
    return {beam.Def_i, beam.Def_i + beam.Rot_i * third, beam.Def_j - beam.Rot_j * third, beam.Def_j};
}

std::array<BeamValues, 4> termElements(const BeamValues &beam)
{
    const double span = beam.Span;
    return {{
        {beam.Def_i, 0, 0, 0, span},
        {0, beam.Rot_i, 0, 0, span},
        {0, 0, beam.Def_j, 0, span},
        {0, 0, 0, beam.Rot_j, span},
    }};
}

std::array<double, 4> deflectionTerms(const BeamValues &beam, double x)
{
    // As FunctionEval1 evaluates each element, with the powers computed once.
    const std::array<BeamValues, 4> elements = termElements(beam);
    const SpanPowers powers = spanPowers(beam.Span);
    const Abscissa at = abscissa(x);
    return {evaluate(coefficients(elements[0], powers), at), evaluate(coefficients(elements[1], powers), at),
            evaluate(coefficients(elements[2], powers), at), evaluate(coefficients(elements[3], powers), at)};
}

PointValues valuesAt(const BeamValues &beam, double x)
{
    return PointValues{x, FunctionEval1(beam, x), rotationAt(beam, x), curvatureAt(beam, x),
                       deflectionTerms(beam, x)};
}

std::vector<double> stationaryPoints(const BeamValues &beam)
{
    const UnitSlope slope = unitSlope(beam);
    // Scaled so that the largest coefficient is one: the square in the discriminant
    // neither overflows nor vanishes.
    const double size = std::max({std::abs(slope.a), std::abs(slope.b), std::abs(slope.c)});
    if (!(size > 0) || !std::isfinite(size))
        return {};
    const double a = slope.a / size, b = slope.b / size, c = slope.c / size;

    // A discriminant within the coefficients' rounding is a double root: the slope touches
    // zero without changing its sign, a level inflection rather than an extreme, which
    // rounding would otherwise give as none, one or two points a hair apart.
    const double noise = DiscriminantNoise * NoiseMargin * slopePartsSize(beam) / size;
    std::vector<double> roots;
    if (a == 0) {
        if (b != 0)
            roots.push_back(-c / b);
    } else if (const double disc = discriminant(a, b, c); disc > noise) {
        // The root that adds numbers of one sign first, the other from the product of the
        // roots: neither loses digits, and where a is tiny against b the second is the
        // near-linear root and the first lies far outside.
        const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
        roots.push_back(q / a);
        if (q != 0)
            roots.push_back(c / q);
    }
    std::sort(roots.begin(), roots.end());

    std::vector<double> inside;
    for (const double u : roots) {
        const double x = u * beam.Span;
        if (u > 0 && u < 1 && x != 0 && x != beam.Span && (inside.empty() || inside.back() != x))
            inside.push_back(x);
    }
    return inside;
}

std::optional<double> inflectionPoint(const BeamValues &beam)
{
    // d2v/du2 = 2 a u + b. Where a is rounding, the curvature is constant; where b is,
    // the zero is at node i.
    const UnitSlope slope = unitSlope(beam);
    const double noise = NoiseMargin * slopePartsSize(beam);
    if (!(std::abs(slope.a) > noise))
        return std::nullopt;
    const double b = std::abs(slope.b) > noise ? slope.b : 0;
    const double u = -b / (2 * slope.a);
    const double x = u * beam.Span;
    if (!(u > 0 && u < 1) || x == 0 || x == beam.Span)
        return std::nullopt;
    return x;
}

RoundingNoise roundingNoise(const BeamValues &beam)
{
    // The rotation is the slope along u over the length, the curvature its derivative
    // over the length squared; their parts are at most twice and three times the slope's.
    const double parts = NoiseMargin * slopePartsSize(beam);
    const double span = std::abs(beam.Span);
    return RoundingNoise{2 * parts / span, 3 * parts / (span * span)};
}

Extreme exactExtreme(const BeamValues &beam, double near)
{
    Extreme best{0, FunctionEval1(beam, 0)};
    auto consider = [&](double x) {
        const double d = FunctionEval1(beam, x);
        const bool larger = std::abs(d) > std::abs(best.deflection);
        const bool sameSizeNegative = std::abs(d) == std::abs(best.deflection) && d < best.deflection;
        const bool sameAndNearer = d == best.deflection && std::abs(x - near) < std::abs(best.x - near);
        if (larger || sameSizeNegative || sameAndNearer)
            best = Extreme{x, d};
    };
    consider(beam.Span);
    for (const double x : stationaryPoints(beam))
        consider(x);
    return best;
}
