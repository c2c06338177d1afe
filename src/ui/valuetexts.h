#pragma once

#include "model/beamvalues.h"
#include "platform/numberlocale.h"
#include "plot/deflectionplot.h"

#include <string>
#include <variant>

// The answers to take away: the values at one place, a table to paste and a file to keep.

// The "x from node i" entry: a distance along the beam in metres, read as the length
// field reads its number (the locale's decimal separator or a point, no groups), or such
// a number followed by "mm", "m" or "%" of the length, with or without a blank, in any
// case. The distance in millimetres, from 0 to the length whichever its sign (ends
// included, "-0" is node i), or the sentence that says why the text is refused, worded
// and quoted as the fields' refusals are.
std::variant<double, std::string> readAbscissa(const std::string &text, double span, const NumberLocale &locale = {});

// The values at x as one sentence: "At x = 1.5 m: deflection 3.75 mm, rotation 4.5 mrad,
// curvature 2 /km; node i translation 0 mm, …, node j rotation -2.25 mm." Numbers as the
// readout writes them (see plot/unitformat.h), x in metres.
std::string valuesAtText(const BeamValues &beam, double x, const NumberLocale &locale = {});

// The values to paste into a spreadsheet: tab-separated, a header row naming the units
// ("x (m)", "deflection (mm)", "rotation (mrad)", "curvature (1/km)", "where"), then rows
// at node i, the tenth points, each stationary point ("extreme"), the inflection point
// and node j, in order from node i; a place that is two of these is one row that names
// both ("0.5 L, extreme"). Numbers as the readout writes them, with the locale's decimal
// separator and no groups so that a spreadsheet of that locale reads them as numbers;
// every line ends in "\n", which spreadsheets take as well as "\r\n" and plain-text
// clipboards expect.
std::string valuesTable(const BeamValues &beam, const NumberLocale &locale = {});

// The values of a drawn plot as a CSV file (RFC 4180: comma-separated, "\r\n" after
// every line, the header "x (mm),deflection (mm),rotation (rad),curvature (1/km)"): a
// row at every sample's abscissa, and at each stationary point and the inflection point,
// in order from node i, each place once. The values come from the cubic, not from the
// pixels, each the shortest text that reads back as the same double, with a point
// whatever the locale.
std::string valuesCsv(const plot::DrawnPlot &plot);
