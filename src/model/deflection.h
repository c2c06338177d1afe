#pragma once

#include "beamvalues.h"

// Transverse deflection at abscissa x from node i: the cubic whose value and slope are
// Def_i and Rot_i at x = 0 and Def_j and Rot_j at x = Span (the Hermite shape functions
// of a beam element). Pure and deterministic: the same inputs give the same bits, which
// the plot relies on when it compares samples for equality.
double FunctionEval1(const BeamValues &beam, double x);
