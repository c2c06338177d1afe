#include "deflection.h"

#include <cmath>

double FunctionEval1(const BeamValues &beam, double x)
{
    const double span = beam.Span;
    const double a3 = (2 / std::pow(span, 3)) * (beam.Def_i - beam.Def_j)
                      + (beam.Rot_j + beam.Rot_i) / std::pow(span, 2);
    const double a2 = (-1 / span) * (beam.Rot_j + 2 * beam.Rot_i)
                      + (3 / std::pow(span, 2)) * (beam.Def_j - beam.Def_i);
    const double a1 = beam.Rot_i;
    const double a0 = beam.Def_i;
    return ((a3 * std::pow(x, 3) + a2 * std::pow(x, 2)) + a1 * x) + a0;
}
