#pragma once

#include "model/beamerror.h"
#include "model/beamvalues.h"

#include <QRgb>
#include <QString>

#include <optional>

class Canvas;

namespace plot {

constexpr QRgb CurveColor = qRgb(0, 0, 255);
constexpr QRgb MarkerColor = qRgb(255, 0, 0);
constexpr QRgb TextColor = qRgb(0, 0, 0);
constexpr QRgb AxisColor = qRgb(0, 0, 0);
constexpr int AxisWidth = 2;

// The label's number pattern and its opening words.
inline constexpr char16_t LabelPattern[] = u"##.##";
inline constexpr char16_t LabelPrefix[] = u"Max Def ";

// "Max Def 19.62 @ 3851.85": the extreme deflection and the abscissa where it occurs.
QString labelText(double maxDef, double x);

// One complete redraw of the deflected shape on the canvas: one sample per pixel column
// from 0 to Span, user coordinates with a margin around the element (positive deflection
// downward), the curve in blue, a red line and a label at the extreme deflection, and
// the beam axis in black on top. Everything is computed and checked before the canvas
// is cleared, so a refused redraw returns the reason and leaves the old picture.
std::optional<BeamError> drawDeflection(Canvas &canvas, const BeamValues &beam);

} // namespace plot
