#pragma once

#include "platform/numberlocale.h"

#include <string>

// An abscissa along the beam in metres, as an answer writes it: six significant digits,
// but never finer than the length itself is held (a double's 17 significant digits of
// it): finer places are no places of this beam. "1e-320" on a 10 m beam reads "0", not
// a run of 320 zeros.
std::string abscissaText(double millimetres, double spanMillimetres, const NumberLocale &locale = {});
