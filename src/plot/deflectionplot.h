#pragma once

#include "handles.h"
#include "model/beamvalues.h"
#include "platform/canvas.h"
#include "platform/numberlocale.h"
#include "ploterror.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace plot {

constexpr Rgb CurveColor = rgb(0, 0, 255);
constexpr Rgb MarkerColor = rgb(255, 0, 0);
constexpr Rgb TextColor = rgb(0, 0, 0);
constexpr Rgb AxisColor = rgb(0, 0, 0);
constexpr int AxisWidth = 2;

// The label's number pattern and its opening words.
inline constexpr char LabelPattern[] = "##.##";
inline constexpr char LabelPrefix[] = "Max Def ";

// "Max Def 19.62 @ 3851.85": the extreme deflection and the abscissa where it occurs.
std::string labelText(double maxDef, double x, const NumberLocale &locale = {});

// What a redraw may show beyond the design's picture, off unless asked for.
struct PlotOptions
{
    // The four terms whose sum is the curve, as thin dashed curves with a legend.
    bool shapeFunctions = false;
    // In place of the terms and the curve: N1, N2/L, N3 and N4/L on [0, 1].
    bool unitShapeFunctions = false;
    // Ticks along the beam in metres, the nodes named, a deflection scale in mm with its
    // sign convention, and a label with units placed clear of the curves.
    bool scale = false;
    // Text and strokes this many times their size, for projection or a larger file.
    double zoom = 1;
    // Handles at the nodes to drag the end values by.
    bool handles = false;
    // A curve kept to compare with, drawn beneath in grey on a view that holds both.
    std::optional<BeamValues> pinned{};
    // While a handle is dragged: the view to keep, grown only where the curves would leave it.
    std::optional<VerticalView> heldView{};

    bool operator==(const PlotOptions &) const = default;
};

// What a finished redraw shows, enough to read values off the picture afterwards.
struct DrawnPlot
{
    BeamValues beam;
    Size canvasSize;      // logical pixels
    double intervals = 1; // sample i lies at Span * i / intervals
    int lastSample = 0;
    double maxDef = 0;    // the deflection that is marked
    std::vector<int> markedSamples;
    std::string label;    // the first label printed
    NumberLocale locale;  // the numbers' separators in the label
    PlotOptions options;
    CanvasMapping mapping; // how the canvas converted the drawing to pixels

    // The view's horizontal limits; the vertical ones depend on the samples.
    double left() const;
    double right() const;
    double abscissa(int sample) const { return (beam.Span * sample) / intervals; }
};

// One complete redraw of the deflected shape on the canvas: one sample per pixel column
// from 0 to Span, user coordinates with a margin around the element (positive deflection
// downward), the curve in blue, a red line and a label at the extreme deflection, and
// the beam axis in black on top. Asked for, the four shape-function terms go beneath
// them, and a pinned curve beneath those (see pinnedcurve.h), and the view grows to hold
// them; the unit shape functions take the place of all of it (see unitshapes.h). With
// any option on, one layout places every text and mark of the picture (see scaleview.h),
// and the view makes room for it; with every option off the picture is the design's. The
// samples are for the screen: vector drawings have each curve exactly instead, as one
// Bezier segment. Everything is computed and checked before the canvas is cleared, so a
// refused redraw returns the reason and leaves the old picture.
[[nodiscard]] std::variant<DrawnPlot, PlotError> drawDeflection(Canvas &canvas, const BeamValues &beam,
                                                                const NumberLocale &locale = {},
                                                                const PlotOptions &options = {});
// The same with every option off: the design's picture, drawn by code that needs none of
// the other pictures'.
[[nodiscard]] std::variant<DrawnPlot, PlotError> drawDesignDeflection(Canvas &canvas, const BeamValues &beam,
                                                                      const NumberLocale &locale = {});

} // namespace plot
