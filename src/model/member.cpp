#include "member.h"

#include <algorithm>
#include <cmath>

namespace {

// The slope of an element along its own coordinate s = u / L, as a polynomial: the
// cubic's slope a s² + b s + c plus, with a load, the fixed-end shape's, K = bubble L⁴
// times 4s³ − 6s² + 2s.
struct UnitSlope
{
    double s3, s2, s1, s0;

    double operator()(double s) const { return ((s3 * s + s2) * s + s1) * s + s0; }
    double derivative(double s) const { return (3 * s3 * s + 2 * s2) * s + s1; }
};

UnitSlope unitSlope(const MemberElement &element)
{
    const BeamValues &beam = element.beam;
    const double span = beam.Span;
    const double a = 6 * (beam.Def_i - beam.Def_j) + 3 * span * (beam.Rot_i + beam.Rot_j);
    const double b = 6 * (beam.Def_j - beam.Def_i) - 2 * span * (2 * beam.Rot_i + beam.Rot_j);
    const double c = span * beam.Rot_i;
    const double k = element.loaded() ? element.bubble() * std::pow(span, 4) : 0;
    return UnitSlope{4 * k, a - 6 * k, b + 2 * k, c};
}

// A root this near a node, as a share of the element's length, is the node's: rounding
// puts a zero at the node a hair inside or outside.
constexpr double NodeShare = 1e-9;

// The real roots of q2 s² + q1 s + q0 strictly inside (0, 1) where it changes sign, in order.
std::vector<double> signChangesOfQuadratic(double q2, double q1, double q0)
{
    std::vector<double> roots;
    if (q2 == 0) {
        if (q1 != 0)
            roots.push_back(-q0 / q1);
    } else {
        const double disc = q1 * q1 - 4 * q2 * q0;
        if (disc > 0) {
            const double q = -0.5 * (q1 + std::copysign(std::sqrt(disc), q1));
            roots.push_back(q / q2);
            if (q != 0)
                roots.push_back(q0 / q);
        }
    }
    std::sort(roots.begin(), roots.end());
    std::vector<double> inside;
    for (const double s : roots)
        if (s > NodeShare && s < 1 - NodeShare)
            inside.push_back(s);
    return inside;
}

// The root of f in [low, high] where f changes sign, to the last bit.
template<typename F>
double bisect(const F &f, double low, double high)
{
    const bool rising = f(low) < 0;
    while (true) {
        const double middle = low + (high - low) / 2;
        if (middle <= low || middle >= high)
            return middle;
        if ((f(middle) < 0) == rising)
            low = middle;
        else
            high = middle;
    }
}

bool sameSizeNegative(double d, double best)
{
    return std::abs(d) == std::abs(best) && d < best;
}

} // namespace

double MemberElement::bubble() const
{
    // w u²(L − u)² / (24 EI) in metres, with u and L in mm, is 10^-12 of the quartic in
    // mm, and a thousand times that in mm.
    return load / (24 * stiffness) * 1e-9;
}

double elementDeflection(const MemberElement &element, double u)
{
    const double cubic = FunctionEval1(element.beam, u);
    if (!element.loaded())
        return cubic;
    const double rest = element.beam.Span - u;
    return cubic + element.bubble() * (u * u) * (rest * rest);
}

double elementRotation(const MemberElement &element, double u)
{
    if (!element.loaded())
        return rotationAt(element.beam, u);
    const double span = element.beam.Span;
    return unitSlope(element)(u / span) / span;
}

double elementCurvature(const MemberElement &element, double u)
{
    if (!element.loaded())
        return curvatureAt(element.beam, u);
    const double span = element.beam.Span;
    return unitSlope(element).derivative(u / span) / (span * span);
}

std::vector<double> elementStationaryPoints(const MemberElement &element)
{
    if (!element.loaded())
        return stationaryPoints(element.beam);
    // The slope is a cubic in s: between the zeros of its derivative it is monotonic, and
    // each piece whose ends differ in sign holds one extreme.
    const UnitSlope slope = unitSlope(element);
    std::vector<double> bounds{0};
    for (const double s : signChangesOfQuadratic(3 * slope.s3, 2 * slope.s2, slope.s1))
        bounds.push_back(s);
    bounds.push_back(1);
    std::vector<double> points;
    for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
        const double low = slope(bounds[k]);
        const double high = slope(bounds[k + 1]);
        if ((low < 0 && high > 0) || (low > 0 && high < 0)) {
            const double u = bisect(slope, bounds[k], bounds[k + 1]) * element.beam.Span;
            if (u > 0 && u < element.beam.Span)
                points.push_back(u);
        }
    }
    return points;
}

Member::Member(const std::vector<MemberRow> &rows)
{
    parts.reserve(rows.size());
    joints.reserve(rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const MemberRow &row = rows[k];
        if (!joints.empty() && joints.back().x == row.x)
            joints.back().hinge = true;
        else
            joints.push_back(MemberNode{row.x, row.translation, false});
        if (k + 1 == rows.size() || rows[k + 1].x == row.x)
            continue;
        const MemberRow &next = rows[k + 1];
        parts.push_back(MemberElement{
            BeamValues{row.translation, row.rotation, next.translation, next.rotation, next.x - row.x}, row.x,
            row.load, row.stiffness, k > 0 && rows[k - 1].x == row.x});
    }
    largest = findLargestDeflection();
    inflections = findInflectionPoints();
}

std::optional<std::size_t> Member::elementAt(double x) const
{
    if (!(x >= first() && x <= last()))
        return std::nullopt;
    const auto after = std::upper_bound(parts.begin(), parts.end(), x,
                                        [](double at, const MemberElement &e) { return at < e.start; });
    return std::size_t(after - parts.begin()) - 1;
}

std::optional<MemberPoint> Member::valuesAt(double x) const
{
    const std::optional<std::size_t> found = elementAt(x);
    if (!found)
        return std::nullopt;
    const MemberElement &element = parts[*found];
    const double u = x - element.start;
    return MemberPoint{x, elementDeflection(element, u), elementRotation(element, u), elementCurvature(element, u),
                       *found};
}

MemberExtreme Member::findLargestDeflection() const
{
    MemberExtreme best{first(), parts.front().beam.Def_i, 0};
    const auto consider = [&](double x, double d, std::size_t element) {
        if (std::abs(d) > std::abs(best.deflection) || sameSizeNegative(d, best.deflection))
            best = MemberExtreme{x, d, element};
    };
    // At a node, its translation as typed, in the element that starts there.
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const MemberElement &element = parts[k];
        consider(element.start, element.beam.Def_i, k);
        for (const double u : elementStationaryPoints(element))
            consider(element.start + u, elementDeflection(element, u), k);
    }
    consider(last(), parts.back().beam.Def_j, parts.size() - 1);
    return best;
}

std::vector<double> Member::findInflectionPoints() const
{
    std::vector<double> points;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const MemberElement &element = parts[k];
        // Across a node the curvature may jump from one sign to the other: the shape turns
        // there. Not at a hinge, whose sides are not joined.
        if (k > 0 && !element.hinged) {
            const MemberElement &before = parts[k - 1];
            const double noise = std::max(roundingNoise(before.beam).curvature, roundingNoise(element.beam).curvature);
            const double left = elementCurvature(before, before.beam.Span);
            const double right = elementCurvature(element, 0);
            if ((left > noise && right < -noise) || (left < -noise && right > noise))
                points.push_back(element.start);
        }
        if (!element.loaded()) {
            if (const std::optional<double> u = inflectionPoint(element.beam))
                points.push_back(element.start + *u);
            continue;
        }
        const UnitSlope slope = unitSlope(element);
        for (const double s : signChangesOfQuadratic(3 * slope.s3, 2 * slope.s2, slope.s1))
            points.push_back(element.start + s * element.beam.Span);
    }
    return points;
}

std::variant<Member, MemberTableError> readMember(std::string_view text, const NumberLocale &locale)
{
    auto rows = readMemberTable(text, locale);
    if (const MemberTableError *error = std::get_if<MemberTableError>(&rows))
        return *error;
    return Member(std::get<std::vector<MemberRow>>(rows));
}
