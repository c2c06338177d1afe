#include "deflection.h"

#include "elementshape.h"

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

} // namespace

double FunctionEval1(const BeamValues &beam, double x)
{
    return evaluate(coefficients(beam, spanPowers(beam.Span)), abscissa(x));
}

double rotationAt(const BeamValues &beam, double x)
{
    return ElementShape(beam).rotation(x);
}

double curvatureAt(const BeamValues &beam, double x)
{
    return ElementShape(beam).curvature(x);
}

std::array<double, 4> bezierHeights(const BeamValues &beam)
{
    return ElementShape(beam).bezierHeights();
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
    return ElementShape(beam).stationaryPoints();
}

std::optional<double> inflectionPoint(const BeamValues &beam)
{
    InflectionSearch search;
    search.add(ElementShape(beam), 0, EndDigits{});
    if (search.points().empty())
        return std::nullopt;
    return search.points().front();
}

RoundingNoise roundingNoise(const BeamValues &beam)
{
    const ElementShape shape(beam);
    return RoundingNoise{shape.rotationNoise(), shape.curvatureNoise()};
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
