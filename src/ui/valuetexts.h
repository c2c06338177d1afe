#pragma once

#include "model/beamvalues.h"
#include "platform/numberlocale.h"
#include "plot/deflectionplot.h"

#include <optional>
#include <string>
#include <variant>

// The values panel's answer at one place (the table to paste and the file to keep are
// in valuestable.h).

// What the values panel's refusals start with.
inline constexpr char AbscissaCaption[] = "x from node i";

// The "x from node i" entry: a distance along the beam in metres, read as the length
// field reads its number (the locale's decimal separator or a point, no groups), or such
// a number followed by "mm", "m" or "%" of the length, with or without a blank, in any
// case. The distance in millimetres, from 0 to the length whichever its sign (ends
// included, "-0" is node i), or the sentence that says why the text is refused, worded
// and quoted as the fields' refusals are.
// A member's values are asked along it as its table gives x, from its first node, which
// may be anywhere: then x in metres is where it is, a percentage is of the length from
// there, and the refusals name x and the member, and ask for x as the table gives it.
struct AbscissaScope
{
    double from = 0; // mm
    const char *caption = AbscissaCaption;
    const char *thing = "beam";
    const char *entry = "enter a distance from node i in metres, or with mm, m or %.";
};
std::variant<double, std::string> readAbscissa(const std::string &text, double span, const NumberLocale &locale = {},
                                               const AbscissaScope &scope = {});

// The scope of a member whose first node is at `first` (mm).
AbscissaScope memberAbscissaScope(double first);

// A distance along the beam or member, as readAbscissa() reads a place but from 0 and
// without its range (a percentage is of `span`): what a step is typed as.
std::variant<double, std::string> readDistance(const std::string &text, double span, const NumberLocale &locale = {},
                                               const AbscissaScope &scope = {});

// The values at x as one sentence: "At x = 1.5 m: deflection 3.75 mm, rotation 4.5 mrad,
// curvature 2 /km; node i translation 0 mm, …, node j rotation -2.25 mm." Numbers as the
// readout writes them (see plot/unitformat.h), x in metres. While a curve is pinned, then
// the difference of the deflections there ("; Δ deflection (now − pinned) 1.2 mm"), or
// that the pinned element does not reach x.
std::string valuesAtText(const BeamValues &beam, double x, const NumberLocale &locale = {},
                         const std::optional<BeamValues> &pinned = std::nullopt);
