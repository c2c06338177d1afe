#include "member.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The moment's jumps at the nodes, as a share of its size there, beyond which the
// rotations as written do not fit (rounding to six digits leaves a hundred-thousandth),
// and the share of that the opposite sign must reach to fit far better.
constexpr double MisfitAsWritten = 0.05;
constexpr double MisfitShare = 0.25;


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

ElementShape MemberElement::shape() const
{
    return ElementShape(beam, loaded() ? bubble() : 0);
}

Member::Member(const std::vector<MemberRow> &rows, bool xUnitNamed) : xUnitNamed(xUnitNamed)
{
    elementList.reserve(rows.size());
    nodeList.reserve(rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const MemberRow &row = rows[k];
        if (!nodeList.empty() && nodeList.back().x == row.x)
            nodeList.back().hinge = true;
        else
            nodeList.push_back(MemberNode{row.x, row.translation, false});
        if (k + 1 == rows.size() || rows[k + 1].x == row.x)
            continue;
        const MemberRow &next = rows[k + 1];
        elementList.push_back(MemberElement{
            BeamValues{row.translation, row.rotation, next.translation, next.rotation, next.x - row.x}, row.x,
            row.load, row.stiffness, k > 0 && rows[k - 1].x == row.x});
    }
    digits.reserve(elementList.size());
    for (std::size_t k = 0; k + 1 < rows.size(); ++k) {
        if (rows[k + 1].x == rows[k].x)
            continue;
        const MemberRow &row = rows[k], &next = rows[k + 1];
        const double loadShare = row.load != 0 ? row.resolution.load / std::abs(row.load)
                                                     + row.resolution.stiffness / row.stiffness
                                               : 0;
        digits.push_back(EndDigits{row.resolution.translation, row.resolution.rotation,
                                   next.resolution.translation, next.resolution.rotation, loadShare});
    }
    findLargestDeflection();
    inflections = findInflectionPoints();
}

Member Member::withRotationsNegated() const
{
    Member negated = *this;
    for (MemberElement &element : negated.elementList) {
        element.beam.Rot_i = -element.beam.Rot_i;
        element.beam.Rot_j = -element.beam.Rot_j;
    }
    negated.largestPlaces.clear();
    negated.findLargestDeflection();
    negated.inflections = negated.findInflectionPoints();
    return negated;
}

namespace {

// How far the bending moment jumps at the joined inner nodes, as a share of its size there:
// 0 where it is continuous, as in an analysis's results, up to 2 where it turns over at
// every node; the curvature stands for it where an element has no stiffness. None
// without such a node.
std::optional<double> curvatureMisfit(const std::vector<MemberElement> &elements, double rotationSign)
{
    const auto shape = [&](const MemberElement &element) {
        BeamValues beam = element.beam;
        beam.Rot_i *= rotationSign;
        beam.Rot_j *= rotationSign;
        return ElementShape(beam, element.loaded() ? element.bubble() : 0);
    };
    double jumps = 0, size = 0;
    for (std::size_t k = 1; k < elements.size(); ++k) {
        if (elements[k].hinged)
            continue;
        const MemberElement &before = elements[k - 1], &after = elements[k];
        const bool moments = before.stiffness > 0 && after.stiffness > 0;
        const double left = shape(before).curvature(before.beam.Span) * (moments ? before.stiffness : 1);
        const double right = shape(after).curvature(0) * (moments ? after.stiffness : 1);
        jumps += std::abs(left - right);
        size += std::abs(left) + std::abs(right);
    }
    if (!(size > 0))
        return std::nullopt;
    return jumps / size;
}

// No end rotation turning with the chord between its element's nodes and some turning
// against it: the curve would have to swing back across the chord to join its nodes, which
// a beam does only under loads it does not have; rather, the rotations were written with
// the other sign.
bool rotationsOpposeTheChords(const std::vector<MemberElement> &elements)
{
    bool opposing = false;
    for (const MemberElement &element : elements) {
        // A load may rightly turn both ends against the chord (a propped end that settles).
        if (element.loaded())
            return false;
        const BeamValues &b = element.beam;
        const double chord = (b.Def_j - b.Def_i) / b.Span;
        if (chord * b.Rot_i > 0 || chord * b.Rot_j > 0)
            return false;
        opposing = opposing || chord * b.Rot_i < 0 || chord * b.Rot_j < 0;
    }
    return opposing;
}

} // namespace

bool Member::rotationsLookOpposite() const
{
    // Read with the opposite sign, the curvature must join at the nodes far better than as
    // written, which must not: a table without its loads joins poorly either way.
    const std::optional<double> asWritten = curvatureMisfit(elementList, 1);
    // Negated, a curvature of zero everywhere at the nodes joins perfectly.
    if (asWritten)
        return *asWritten > MisfitAsWritten && curvatureMisfit(elementList, -1).value_or(0) < MisfitShare * *asWritten;
    return rotationsOpposeTheChords(elementList);
}

std::optional<std::size_t> Member::elementAt(double x) const
{
    if (!(x >= first() && x <= last()))
        return std::nullopt;
    const auto after = std::upper_bound(elementList.begin(), elementList.end(), x,
                                        [](double at, const MemberElement &e) { return at < e.start; });
    return std::size_t(after - elementList.begin()) - 1;
}

std::optional<MemberPoint> Member::valuesAt(double x) const
{
    const std::optional<std::size_t> found = elementAt(x);
    if (!found)
        return std::nullopt;
    const MemberElement &element = elementList[*found];
    const ElementShape shape = element.shape();
    const double u = x - element.start;
    MemberPoint point{x, shape.deflection(u), shape.rotation(u), shape.curvature(u), *found};
    if (const std::optional<std::size_t> before = hingeBefore(*found, x))
        point.rotationBefore = elementList[*before].beam.Rot_j;
    return point;
}

std::optional<MemberUncertainty> Member::uncertaintyAt(double x) const
{
    const std::optional<std::size_t> found = elementAt(x);
    if (!found)
        return std::nullopt;
    const ElementShape shape = elementList[*found].shape();
    const EndDigits &typed = digits[*found];
    const double u = x - elementList[*found].start;
    const auto exact = [](const EndDigits &d) {
        return d.Def_i == 0 && d.Rot_i == 0 && d.Def_j == 0 && d.Rot_j == 0 && d.loadShare == 0;
    };
    MemberUncertainty uncertainty{shape.deflectionUncertainty(u, typed), shape.rotationUncertainty(u, typed),
                                  shape.curvatureUncertainty(u, typed), 0, exact(typed)};
    if (const std::optional<std::size_t> before = hingeBefore(*found, x)) {
        const MemberElement &left = elementList[*before];
        uncertainty.rotationBefore = left.shape().rotationUncertainty(left.beam.Span, digits[*before]);
        uncertainty.exact = uncertainty.exact && exact(digits[*before]);
    }
    return uncertainty;
}

std::optional<std::size_t> Member::hingeBefore(std::size_t element, double x) const
{
    if (element == 0 || !elementList[element].hinged || x != elementList[element].start)
        return std::nullopt;
    return element - 1;
}

void Member::findLargestDeflection()
{
    // Every place the largest magnitude may be: each node (its translation as typed, in
    // the element that starts there) and each extreme inside an element, with how far its
    // deflection may lie from the true one.
    struct Candidate
    {
        MemberExtreme place;
        double uncertainty;
    };
    std::vector<Candidate> candidates;
    for (std::size_t k = 0; k < elementList.size(); ++k) {
        const MemberElement &element = elementList[k];
        const ElementShape shape = element.shape();
        candidates.push_back({{element.start, element.beam.Def_i, k}, digits[k].Def_i});
        for (const double u : shape.stationaryPoints())
            candidates.push_back({{element.start + u, shape.deflection(u), k}, shape.deflectionUncertainty(u, digits[k])});
    }
    candidates.push_back({{last(), elementList.back().beam.Def_j, elementList.size() - 1}, digits.back().Def_j});

    const Candidate *best = &candidates.front();
    for (const Candidate &candidate : candidates) {
        const double d = candidate.place.deflection;
        if (std::abs(d) > std::abs(best->place.deflection) || sameSizeNegative(d, best->place.deflection))
            best = &candidate;
    }
    // Peaks of the same sign that reach it within what the digits can tell apart (the two
    // halves of a symmetric member) are named with it, in order along the member; a place on
    // the flank of a peak, beside a larger one, is not a peak of its own.
    largest = best->place;
    const auto size = [&](std::size_t k) { return std::abs(candidates[k].place.deflection); };
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        const Candidate &candidate = candidates[k];
        const double d = candidate.place.deflection;
        const bool sameSide = (d < 0) == (best->place.deflection < 0);
        const bool peak = (k == 0 || size(k - 1) <= size(k)) && (k + 1 == candidates.size() || size(k + 1) <= size(k));
        if (&candidate == best
            || (sameSide && peak
                && std::abs(best->place.deflection) - std::abs(d) <= best->uncertainty + candidate.uncertainty
                && (largestPlaces.empty() || largestPlaces.back().x != candidate.place.x)))
            largestPlaces.push_back(candidate.place);
    }
}

std::vector<double> Member::findInflectionPoints() const
{
    InflectionSearch search;
    for (std::size_t k = 0; k < elementList.size(); ++k)
        search.add(elementList[k].shape(), elementList[k].start, digits[k], !elementList[k].hinged);
    return search.points();
}

bool Member::looksMisread() const
{
    return !xUnitNamed && (length() > LongestLikelyMember || std::abs(largest.deflection) > length());
}

std::variant<Member, MemberTableError> readMember(std::string_view text, const NumberLocale &locale)
{
    auto rows = readMemberTable(text, locale);
    if (const MemberTableError *error = std::get_if<MemberTableError>(&rows))
        return *error;
    return Member(std::get<std::vector<MemberRow>>(rows));
}
