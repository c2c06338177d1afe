#pragma once

#include "model/beamvalues.h"
#include "ploterror.h"

#include <QList>
#include <QRgb>
#include <QSize>
#include <QString>

#include <variant>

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

// What a finished redraw shows, enough to read values off the picture afterwards.
struct DrawnPlot
{
    BeamValues beam;
    QSize canvasSize;     // logical pixels
    double intervals = 1; // sample i lies at Span * i / intervals
    int lastSample = 0;
    double maxDef = 0;    // the deflection that is marked
    QList<int> markedSamples;
    QString label;        // the first label printed

    // The view's horizontal limits; the vertical ones depend on the samples.
    double left() const;
    double right() const;
    double abscissa(int sample) const { return (beam.Span * sample) / intervals; }
};

// One complete redraw of the deflected shape on the canvas: one sample per pixel column
// from 0 to Span, user coordinates with a margin around the element (positive deflection
// downward), the curve in blue, a red line and a label at the extreme deflection, and
// the beam axis in black on top. Everything is computed and checked before the canvas
// is cleared, so a refused redraw returns the reason and leaves the old picture.
[[nodiscard]] std::variant<DrawnPlot, PlotError> drawDeflection(Canvas &canvas, const BeamValues &beam);

} // namespace plot
