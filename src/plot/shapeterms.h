#pragma once

#include "model/beamvalues.h"
#include "platform/canvas.h"

#include <array>
#include <string>

namespace plot {

// The four terms of the deflection, in the order deflectionTerms() gives them: how they
// are named, and how the plot draws them when asked to. The colours are Okabe and Ito's,
// told apart by colour-blind readers and from the curve's blue, the marker's red and the
// black axis; each has its own dashes too, so that the colour is never all there is. The
// unit shape functions are drawn as their terms are, and named by their own names.
struct ShapeTerm
{
    const char *name;
    const char *unitName;
    const char *colorName;
    Rgb color;
    Dash dash;
    double BeamValues::*endValue; // the end value the term's shape function is scaled by
};

inline constexpr std::array<ShapeTerm, 4> ShapeTerms{{
    {"node i translation", "N1", "orange", rgb(230, 159, 0), Dash::Dashed, &BeamValues::Def_i},
    {"node i rotation", "N2/L", "sky blue", rgb(86, 180, 233), Dash::Dotted, &BeamValues::Rot_i},
    {"node j translation", "N3", "bluish green", rgb(0, 158, 115), Dash::DashDot, &BeamValues::Def_j},
    {"node j rotation", "N4/L", "reddish purple", rgb(204, 121, 167), Dash::LongDash, &BeamValues::Rot_j},
}};

// What marks a term whose end value is zero: it lies on the axis, where it cannot be seen.
inline constexpr char ZeroTermMark[] = " (zero)";

// A term's name as the legend and the description give it for this beam.
inline std::string termName(const ShapeTerm &term, const BeamValues &beam)
{
    return std::string(term.name) + (beam.*term.endValue == 0 ? ZeroTermMark : "");
}

} // namespace plot
