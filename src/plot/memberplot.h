#pragma once

#include "model/member.h"
#include "platform/canvas.h"
#include "platform/numberlocale.h"
#include "ploterror.h"

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace plot {

constexpr Rgb NodeColor = rgb(0, 0, 0);
constexpr Rgb InflectionColor = rgb(0, 158, 115);

// "Max Def 47.04 mm @ 4.894 m": the member's largest deflection and where it is, in metres
// as the table gives x.
std::string memberLabelText(const MemberExtreme &extreme, const NumberLocale &locale = {});
// The scale view's label, its deflection with as many digits as the element's scale view
// gives, a tiny one as itself rather than 0, and x as the result line writes it: "Max Def
// 47.04 mm @ 4.894 m".
std::string memberScaleLabelText(const MemberExtreme &extreme, const NumberLocale &locale = {});

// The member view's options, as the element's picture has them.
struct MemberOptions
{
    // Ticks along the member in metres as the table gives x, the nodes numbered, a
    // deflection scale in mm with its sign convention, and a label with units placed
    // clear of the curve.
    bool scale = false;
    // Text and strokes this many times their size.
    double zoom = 1;

    bool operator==(const MemberOptions &) const = default;
};

// What a drawn member shows, enough to read values off the picture afterwards.
struct DrawnMember
{
    Size canvasSize;
    CanvasMapping mapping;
    double first = 0;     // mm, where the member starts
    double length = 0;    // mm
    double intervals = 1; // sample i lies at first + length * i / intervals
    int lastSample = 0;
    // Elements crowd the columns (more of them than columns, or one narrower than a
    // column): each column drew the least and the largest deflection it covers instead
    // of one sample.
    bool columns = false;
    MemberExtreme largest{};
    std::vector<double> inflections; // mm along the member
    std::string label;
    MemberOptions options;

    double abscissa(int sample) const { return first + (length * sample) / intervals; }
    double left() const;
    double right() const;
};

// The whole member on one scale: the view a tenth of the length wider on either side
// (more where the layout needs room), positive deflection downward, the curve sampled once
// per pixel column for the screen and exact for vector drawings (one Bezier segment per
// unloaded element, enough for a loaded one to stay within a millionth of the view's
// height), the axis, the nodes (hinges hollow), the inflection points, and a red line
// with a label at the largest deflection. Where more elements share the picture than it
// has columns, or any element is narrower than a column, each column draws the least and
// largest deflection of what it covers, so that no extreme is lost between samples. The
// one layout (see scaleview.h) places every text, with or without the scale, keeping room
// at the edges for the node marks: with the scale, around ticks along the member, node
// numbers and a deflection scale; without it, the label with its units alone. A refused
// drawing leaves the canvas as it was.
[[nodiscard]] std::variant<DrawnMember, PlotError> drawMember(Canvas &canvas, const Member &member,
                                                              const NumberLocale &locale = {},
                                                              const MemberOptions &options = {});

// The abscissa (mm along the member) drawn in a pixel column of the canvas (logical
// pixels), or none in the margins.
std::optional<double> memberAbscissaAtColumn(const DrawnMember &drawn, double column);

// What the pointer reads off a drawn member at a pixel column: x along the member in m,
// the deflection, rotation (at a hinge, left and right of it) and curvature there, each to
// the digits the table's allow (a value within its uncertainty of zero is 0), and the
// element, in the readout's words and units with the locale's decimal separator, and
// within a few columns of the red line the exact largest deflection ("exact 3.62 mm @
// 8 m"); lines separated by newlines.
// Empty in the margins. A binary search for the element, whatever the member's length.
std::string memberReadoutText(const DrawnMember &drawn, const Member &member, double column,
                              const NumberLocale &locale = {});

// The same at any abscissa along the member (mm): what the keyboard's walk along the
// samples reads. Empty off the member.
std::string memberReadoutAt(const DrawnMember &drawn, const Member &member, double x, const NumberLocale &locale = {});

// The pixel column an abscissa is drawn in, snapped as the faces snap it.
double memberColumnOfAbscissa(const DrawnMember &drawn, double x);

// However heavy the loads, a member's vector curve has at most this many segments beyond
// one per element: a million humps each as tall as the view would otherwise take
// gigabytes, for a picture that is a solid band at any size it can be shown at.
constexpr std::size_t MostExtraBezierSegments = std::size_t(1) << 20;

// The exact form of the member for vector drawings, in user coordinates: a start, then two
// control points and an end per segment; one segment per unloaded element, and for a
// loaded one as many as keep it within `tolerance` (mm) of the true shape, unless the
// member would need more than MostExtraBezierSegments: then each loaded element's extra
// segments are cut in the same proportion.
std::vector<PointF> memberBezier(const Member &member, double tolerance);

} // namespace plot
