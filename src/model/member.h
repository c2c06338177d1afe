#pragma once

#include "beamvalues.h"
#include "deflection.h"
#include "elementshape.h"
#include "membertable.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

// One element of a member: its end values as the element window takes them (Span in
// millimetres), where it starts along the member, and the uniform load between its nodes
// with the bending stiffness that turns it into deflection.
struct MemberElement
{
    BeamValues beam;
    double start = 0;     // mm along the member
    double load = 0;      // kN/m, positive in the direction of positive deflection
    double stiffness = 0; // kN·m²
    bool hinged = false;  // a hinge at its start: its rotation there is its own

    double end() const { return start + beam.Span; }
    bool loaded() const { return load != 0; }
    // The fixed-end shape w u²(L − u)² / (24 EI) is this times u²(L − u)², u in mm.
    double bubble() const;
    // Its shape along it, with the load's.
    ElementShape shape() const;
};

struct MemberNode
{
    double x = 0;           // mm along the member
    double translation = 0; // mm
    bool hinge = false;     // two rows of the table, one rotation on each side
};

// What the member's shape tells about one place along it, x in mm from where the table's
// x is 0; `element` counts from 0. At a hinge the values are the element's that starts
// there, and `rotationBefore` is the rotation on the hinge's other side.
struct MemberPoint
{
    double x;
    double deflection; // mm
    double rotation;   // rad
    double curvature;  // 1/mm
    std::size_t element;
    std::optional<double> rotationBefore{};
};

// How far each of a MemberPoint's values may lie from the true one through the digits the
// table was typed with and rounding, in the same units: 0 is never quite reached, as
// rounding is always allowed for. `exact`: every value its element's were computed from
// was typed as exact (a whole number), so that only rounding is allowed for.
struct MemberUncertainty
{
    double deflection;
    double rotation;
    double curvature;
    double rotationBefore = 0;
    bool exact = false;
};

// The deflection of largest magnitude on the whole member: at a node (its translation as
// typed, in the element that starts there) or where an element's slope is zero, found
// from the element's shape rather than from samples. Of two of equal size the negative
// one, of two equal ones the first along the member.
struct MemberExtreme
{
    double x;
    double deflection;
    std::size_t element;
};

// A member longer than this (a kilometre, in mm) was more likely typed in millimetres.
inline constexpr double LongestLikelyMember = 1e6;

// A beam member made of elements end to end, each drawn with its own Hermite cubic from
// its end values and, where loaded, the exact fixed-end shape of a uniform load added.
// Memory is linear in the number of nodes; values at x take a binary search.
class Member
{
public:
    // From the rows readMemberTable() gives: x never decreasing, at least two x's, a
    // hinge as two rows at one x with one translation, a load only where an element starts.
    // `xUnitNamed`: the table's header said what unit its x is in.
    explicit Member(const std::vector<MemberRow> &rows, bool xUnitNamed = false);

    const std::vector<MemberElement> &elements() const { return elementList; }
    const std::vector<MemberNode> &nodes() const { return nodeList; }
    double first() const { return elementList.front().start; }
    double last() const { return elementList.back().end(); }
    double length() const { return last() - first(); }

    // The element x lies in: the one that starts there at a node, the last at the end.
    // Nothing outside the member.
    std::optional<std::size_t> elementAt(double x) const;
    std::optional<MemberPoint> valuesAt(double x) const;
    // How far the values there may lie from the true ones (see ElementShape).
    std::optional<MemberUncertainty> uncertaintyAt(double x) const;

    // All found once, as the member is built, from its shape and the digits its table was
    // typed with: every view of it asks for them.
    const MemberExtreme &largestDeflection() const { return largest; }
    // Every place of the same sign that reaches the largest deflection within what the
    // table's digits can tell apart (both halves of a symmetric member), the largest among
    // them, in order along the member.
    const std::vector<MemberExtreme> &largestDeflectionPlaces() const { return largestPlaces; }
    // Where the curvature changes its sign, by the rule InflectionSearch gives, in order
    // along the member.
    const std::vector<double> &inflectionPoints() const { return inflections; }

    // The same member with every rotation read with the opposite sign, as a program whose
    // rotations turn the other way writes them.
    Member withRotationsNegated() const;
    // Whether the rotations fit the translations and loads only read with the opposite
    // sign: the curvature jumps at the inner nodes as written and joins once they are
    // negated, or, without such a node, an element's end rotations both turn against the
    // chord between its nodes.
    bool rotationsLookOpposite() const;
    // Whether the table looks read in other units than it was typed in: a member longer than
    // a kilometre (x in millimetres read as metres), or a largest deflection larger than the
    // member, from a table whose header did not name x's unit.
    bool looksMisread() const;

private:
    // The element that ends at a hinge at x, if there is one.
    std::optional<std::size_t> hingeBefore(std::size_t element, double x) const;
    void findLargestDeflection();
    std::vector<double> findInflectionPoints() const;

    std::vector<MemberElement> elementList;
    std::vector<MemberNode> nodeList;
    std::vector<EndDigits> digits; // each element's, as its table was typed
    bool xUnitNamed = false;
    MemberExtreme largest{};
    std::vector<MemberExtreme> largestPlaces;
    std::vector<double> inflections;
};

// A table read into a member, or where it was refused.
[[nodiscard]] std::variant<Member, MemberTableError> readMember(std::string_view text,
                                                               const NumberLocale &locale = {});
