#include "elementshape.h"

#include "deflection.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Rounding leaves an error of a few units in the last place of the magnitudes a
// coefficient is summed from; this many times their size is well beyond it.
constexpr double NoiseMargin = 0x1p-40;

// b² − 4ac of coefficients scaled to at most one moves by at most this many times their
// own error.
constexpr double DiscriminantNoise = 10;

// b² − 4ac with the products' rounding errors put back: near a double root the
// difference is small and would otherwise be mostly rounding.
double discriminant(double a, double b, double c)
{
    const double bb = b * b;
    const double ac4 = 4 * a * c;
    return (bb - ac4) + (std::fma(b, b, -bb) - std::fma(4 * a, c, -ac4));
}

// The real roots of a s² + b s + c where it changes sign, in order.
std::vector<double> quadraticSignChanges(double a, double b, double c, double noise)
{
    // Scaled so that the largest coefficient is one: the square in the discriminant
    // neither overflows nor vanishes.
    const double size = std::max({std::abs(a), std::abs(b), std::abs(c)});
    a /= size, b /= size, c /= size;
    std::vector<double> roots;
    // A discriminant within the coefficients' rounding is a double root: the polynomial
    // touches zero without changing its sign, which rounding would otherwise give as
    // none, one or two roots a hair apart.
    if (const double disc = discriminant(a, b, c); disc > DiscriminantNoise * noise / size) {
        // The root that adds numbers of one sign first, the other from the product of the
        // roots: neither loses digits, and where a is tiny against b the second is the
        // near-linear root and the first lies far outside.
        const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
        roots.push_back(q / a);
        if (q != 0)
            roots.push_back(c / q);
    }
    std::sort(roots.begin(), roots.end());
    return roots;
}

// The root of p in [low, high], where p changes its sign, to the last bit.
double bisect(const Polynomial &p, double low, double high)
{
    const bool rising = p(low) < 0;
    while (true) {
        const double middle = low + (high - low) / 2;
        if (middle <= low || middle >= high)
            return middle;
        if ((p(middle) < 0) == rising)
            low = middle;
        else
            high = middle;
    }
}

} // namespace

double Polynomial::operator()(double s) const
{
    return (((c[4] * s + c[3]) * s + c[2]) * s + c[1]) * s + c[0];
}

Polynomial Polynomial::derivative() const
{
    return Polynomial{{c[1], 2 * c[2], 3 * c[3], 4 * c[4], 0}, noise * std::max(1, degree())};
}

int Polynomial::degree() const
{
    int d = 4;
    while (d > 0 && c[std::size_t(d)] == 0)
        --d;
    return d;
}

std::vector<double> Polynomial::signChanges(double low, double high) const
{
    // Coefficients within the noise are rounding: a leading one would put a root far off
    // or nearly anywhere, a trailing one a hair from s = 0.
    Polynomial p = *this;
    for (double &coefficient : p.c)
        if (!(std::abs(coefficient) > noise))
            coefficient = 0;

    std::vector<double> roots;
    switch (p.degree()) {
    case 0:
        break;
    case 1:
        roots.push_back(-p.c[0] / p.c[1]);
        break;
    case 2:
        roots = quadraticSignChanges(p.c[2], p.c[1], p.c[0], noise);
        break;
    default: {
        // Between the places where its derivative changes sign the polynomial is monotonic:
        // each such stretch whose ends differ in sign holds one root.
        std::vector<double> bounds{low};
        for (const double s : p.derivative().signChanges(low, high))
            bounds.push_back(s);
        bounds.push_back(high);
        for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
            const double from = p(bounds[k]), to = p(bounds[k + 1]);
            if ((from < 0 && to > 0) || (from > 0 && to < 0))
                roots.push_back(bisect(p, bounds[k], bounds[k + 1]));
        }
    }
    }

    std::vector<double> inside;
    for (const double s : roots)
        if (s > low && s < high && (inside.empty() || inside.back() != s))
            inside.push_back(s);
    return inside;
}

ElementShape::ElementShape(const BeamValues &beam, double bubble) : beam(beam), bubble(bubble)
{
    const double span = beam.Span;
    const double k = bubble != 0 ? bubble * std::pow(span, 4) : 0;
    const double a = 6 * (beam.Def_i - beam.Def_j) + 3 * span * (beam.Rot_i + beam.Rot_j);
    const double b = 6 * (beam.Def_j - beam.Def_i) - 2 * span * (2 * beam.Rot_i + beam.Rot_j);
    const double parts = 6 * (std::abs(beam.Def_i) + std::abs(beam.Def_j))
                         + 4 * std::abs(span) * (std::abs(beam.Rot_i) + std::abs(beam.Rot_j)) + 12 * std::abs(k);
    slope = Polynomial{{span * beam.Rot_i, b + 2 * k, a - 6 * k, 4 * k, 0}, NoiseMargin * parts};
}

double ElementShape::deflection(double u) const
{
    const double cubic = FunctionEval1(beam, u);
    if (!loaded())
        return cubic;
    const double rest = beam.Span - u;
    return cubic + bubble * (u * u) * (rest * rest);
}

double ElementShape::rotation(double u) const
{
    return slope(u / beam.Span) / beam.Span;
}

double ElementShape::curvature(double u) const
{
    return slope.derivative()(u / beam.Span) / (beam.Span * beam.Span);
}

std::vector<double> ElementShape::stationaryPoints() const
{
    std::vector<double> points;
    for (const double s : slope.signChanges(0, 1))
        if (const double u = s * beam.Span; u != 0 && u != beam.Span && (points.empty() || points.back() != u))
            points.push_back(u);
    return points;
}

std::vector<double> ElementShape::curvatureSignChanges() const
{
    std::vector<double> points;
    for (const double s : slope.derivative().signChanges(0, 1))
        if (const double u = s * beam.Span; u != 0 && u != beam.Span)
            points.push_back(u);
    return points;
}

double ElementShape::rotationNoise() const
{
    // The rotation is the slope along s over the length, the curvature its derivative over
    // the length squared; their parts are at most twice and three times the slope's.
    return 2 * slope.noise / std::abs(beam.Span);
}

double ElementShape::curvatureNoise() const
{
    return 3 * slope.noise / (beam.Span * beam.Span);
}

double ElementShape::curvatureUncertainty(double u, const EndDigits &digits) const
{
    // How much d²v/ds² moves with each end value: the second derivatives of the shape
    // functions, and of the load's s²(1 − s)².
    const double s = u / beam.Span;
    const double span = std::abs(beam.Span);
    const double load = bubble * std::pow(beam.Span, 4);
    const double moved = std::abs(12 * s - 6) * (digits.Def_i + digits.Def_j)
                         + span * (std::abs(6 * s - 4) * digits.Rot_i + std::abs(6 * s - 2) * digits.Rot_j)
                         + std::abs(load * (2 - 12 * s + 12 * s * s)) * digits.loadShare;
    return moved / (beam.Span * beam.Span) + curvatureNoise();
}

double ElementShape::deflectionUncertainty(double u, const EndDigits &digits) const
{
    // The shape functions themselves, each at most one (N1, N3) or a quarter of the length
    // (N2, N4); their sizes with the end values' are the rounding's scale too.
    const double s = u / beam.Span, r = 1 - s;
    const double span = std::abs(beam.Span);
    const double load = std::abs(bubble * std::pow(beam.Span, 4)) * (s * s) * (r * r);
    const double n1 = std::abs((1 + 2 * s) * r * r), n3 = std::abs(s * s * (3 - 2 * s));
    const double n2 = span * std::abs(s * r * r), n4 = span * std::abs(s * s * r);
    const double moved = n1 * digits.Def_i + n3 * digits.Def_j + n2 * digits.Rot_i + n4 * digits.Rot_j
                         + load * digits.loadShare;
    const double size = n1 * std::abs(beam.Def_i) + n3 * std::abs(beam.Def_j) + n2 * std::abs(beam.Rot_i)
                        + n4 * std::abs(beam.Rot_j) + load;
    return moved + NoiseMargin * size;
}

double ElementShape::rotationUncertainty(double u, const EndDigits &digits) const
{
    // How much dv/ds moves with each end value: the first derivatives of the shape
    // functions, and of the load's s²(1 − s)².
    const double s = u / beam.Span, r = 1 - s;
    const double span = std::abs(beam.Span);
    const double load = bubble * std::pow(beam.Span, 4);
    const double moved = std::abs(6 * s * r) * (digits.Def_i + digits.Def_j)
                         + span * (std::abs(r * (1 - 3 * s)) * digits.Rot_i + std::abs(s * (3 * s - 2)) * digits.Rot_j)
                         + std::abs(load * 2 * s * r * (1 - 2 * s)) * digits.loadShare;
    return moved / span + rotationNoise();
}

double ElementShape::valueAt(double s) const
{
    return s == 0 ? beam.Def_i : s == 1 ? beam.Def_j : deflection(s * beam.Span);
}

std::array<double, 4> ElementShape::bezierHeights(double a, double b) const
{
    // Each inner point lies along the tangent at its end, a third of the segment out; at
    // the nodes the tangent is the end rotation as typed.
    const double third = beam.Span * (b - a) / 3;
    const double from = a == 0 ? beam.Rot_i : rotation(a * beam.Span);
    const double to = b == 1 ? beam.Rot_j : rotation(b * beam.Span);
    return {valueAt(a), valueAt(a) + from * third, valueAt(b) - to * third, valueAt(b)};
}

void InflectionSearch::add(const ElementShape &shape, double start, const EndDigits &digits, bool joined)
{
    if (!joined)
        lastSign = 0;
    gapNodes.push_back(start);
    const double span = shape.span();
    const Polynomial curvature = shape.unitSlope().derivative();
    std::vector<double> bounds{0};
    for (const double s : curvature.signChanges(0, 1))
        bounds.push_back(s);
    bounds.push_back(1);
    for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
        const double from = bounds[k], to = bounds[k + 1];
        // The curvature is at its largest on the stretch at an end or, for a loaded element,
        // at its own extreme; the uncertainty is largest at the element's ends.
        std::vector<double> probes{from, (from + to) / 2, to};
        if (const double c2 = curvature.c[2]; c2 != 0)
            if (const double vertex = -curvature.c[1] / (2 * c2); vertex > from && vertex < to)
                probes.push_back(vertex);
        int sign = 0;
        for (const double s : probes) {
            const double value = shape.curvature(s * span);
            if (std::abs(value) > shape.curvatureUncertainty(s * span, digits))
                sign = value > 0 ? 1 : -1;
        }
        if (sign != 0)
            run(start + from * span, start + to * span, sign);
    }
    gapNodes.push_back(start + span);
}

void InflectionSearch::run(double from, double to, int sign)
{
    if (lastSign != 0 && sign != lastSign) {
        // Between the two sides the curvature is zero for all the digits can tell: the
        // point is where they meet, or the node nearest the middle of what lies between.
        const double middle = (lastEnd + from) / 2;
        std::optional<double> node;
        for (const double x : gapNodes)
            if (x >= std::min(lastEnd, from) && x <= std::max(lastEnd, from)
                && (!node || std::abs(x - middle) < std::abs(*node - middle)))
                node = x;
        found.push_back(lastEnd == from ? from : node.value_or(middle));
    }
    lastSign = sign;
    lastEnd = to;
    gapNodes.clear();
}
