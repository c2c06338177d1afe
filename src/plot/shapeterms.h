#pragma once

#include "platform/canvas.h"

#include <array>

namespace plot {

// The four terms of the deflection, in the order deflectionTerms() gives them: how they
// are named, and how the plot draws them when asked to. The colours are Okabe and Ito's,
// told apart by colour-blind readers and from the curve's blue, the marker's red and the
// black axis; each has its own dashes too, so that the colour is never all there is.
struct ShapeTerm
{
    const char *name;
    const char *colorName;
    Rgb color;
    Dash dash;
};

inline constexpr std::array<ShapeTerm, 4> ShapeTerms{{
    {"node i translation", "orange", rgb(230, 159, 0), Dash::Dashed},
    {"node i rotation", "sky blue", rgb(86, 180, 233), Dash::Dotted},
    {"node j translation", "bluish green", rgb(0, 158, 115), Dash::DashDot},
    {"node j rotation", "reddish purple", rgb(204, 121, 167), Dash::LongDash},
}};

} // namespace plot
