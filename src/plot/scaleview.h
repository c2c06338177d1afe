#pragma once

#include "curvemap.h"
#include "deflectionplot.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plot {

// The scale view's label: the exact extreme with its units ("Max Def 19.62 mm @ 3.846 m").
std::string scaleLabelText(const DrawnPlot &plot, const NumberLocale &locale);
// The same for the cubic's extreme nearest to the marked abscissa.
std::string scaleLabelText(const BeamValues &beam, double marked, const NumberLocale &locale);

// The smallest step of 1, 2 or 5 times a power of ten that is at least `least` (> 0).
double niceStep(double least);

// One row of a legend: a stroke in a curve's colour and dashes beside its name.
struct LegendRow
{
    Rgb color;
    Dash dash;
    std::string name;
};

// What the picture's layout places once the curves are drawn. Every text of a picture
// with an option on, and of every member's picture, goes through it; the element's design
// picture (every option off) keeps its own label.
struct PictureTexts
{
    enum class Label { None, Design, Scale };
    enum class Side { None, Deflection, UnitValues };

    Label label = Label::None;
    // At the left edge: the deflection scale in mm with its sign, or the unit shape
    // functions' value axis with 0 and 1 marked, positive upward.
    Side side = Side::None;
    bool beamScale = false; // ticks in metres along the beam, the nodes marked and named
    bool unitEnds = false;  // ξ = 0 and 1 at the element's ends
    std::vector<LegendRow> legend;
    std::optional<PointF> pinnedEnd; // the grey curve's end, in user coordinates
    // Lines of a note on what the curve is, placed as the legend is, before the nodes'
    // names: where it finds no free place the layout takes its next step.
    std::vector<std::string> note;
};

// The element's scale view says what its curve assumes, and where to look for loads.
inline constexpr char AssumptionLine[] = "Shape from the end values alone, no load between the nodes.";
inline constexpr char LoadedSpanLine[] = "For a loaded span, open Whole member\u2026 on the menu.";

// A node the layout names where it has room: its name, and where its mark is in the
// picture's user coordinates.
struct NamedNode
{
    std::string name;
    PointF at;
};

// What the layout places its texts around, taken from the picture it lays out, the
// element's or the member's: the axis (user x in mm; its numbers are in metres of the same
// x), the nodes to name, and the red line with its label's texts.
struct LayoutFrame
{
    double start = 0; // node i, or the member's first node
    double end = 0;   // node j, or the member's last node
    bool markEnds = false; // the layout marks the axis's ends itself (the element's nodes)
    std::vector<NamedNode> nodes;
    PointF marker;           // the red line's tip: its x and the marked deflection
    double labelOffset = 0;  // where the design starts its label, right of the red line
    std::string designLabel; // as the design writes it
    std::string scaleLabel;  // with units
    NumberLocale locale;
};

// The element's frame: its axis from node i to node j, both marked and named, and the red
// line at a marked sample.
LayoutFrame elementFrame(const DrawnPlot &plot, int markedSample);

// Rows of the canvas, in pixels, that the view keeps free of the curves at its top and
// bottom edges.
struct LayoutBands
{
    double top = 0;
    double bottom = 0;
};

// The layout gives way in this order where room is short (see README.md):
//  1. node names are left out where no place beside their node is free;
//  2. numbers along the beam thin out to a larger step (each step tried below the axis,
//     then above), down to the beam's ends; numbers up the side scale are skipped where
//     they would touch another text;
//  3. the legend and the note leave the plot's corners for a band above the plot, which
//     the curves make room for by shrinking vertically;
//  4. the label leaves the red line for that band;
//  5. the band grows to hold them; failing that the legend takes a band below the plot.
// A picture taller than wide (a phone held upright) starts at step 3: its label and legend
// stand above the plot from the first, and its beam takes more of the width.
// Each step is a set of bands; the plot is drawn again with the next while something
// found no free place. Where none finds room for everything, the plot is drawn with the
// label's band alone and what has no free place is left out.
std::vector<LayoutBands> layoutSteps(const Canvas &canvas, const PictureTexts &texts);

// Pixels the layout needs beside the element's ends, outside the curves: left of node i
// for the side scale and the names and numbers there, right of node j likewise. Asked of
// a canvas already scaled vertically for the plot.
struct SideRoom
{
    double left = 0;
    double right = 0;
};
SideRoom layoutRoom(const Canvas &canvas, const LayoutFrame &frame, const PictureTexts &texts);

struct LaidOut
{
    std::string label;    // the label printed, if any
    bool crowded = false; // the label, the legend or the pinned label found no free place
};

// Places every text and mark of `texts` on a drawn plot, against the strokes already on
// the canvas and against each other: inside the canvas, crossing no stroke, overlapping
// nothing. What has no free place gives way (see above).
LaidOut layOutPicture(Canvas &canvas, const LayoutFrame &frame, const PictureTexts &texts, const LayoutBands &bands);

// Draws a laid-out picture: `drawStrokes` draws the curves and marks on the canvas scaled
// for the view, then the layout places the texts around them; while something finds no
// free place, again with the layout's next step, unless the view is held for a drag.
// `designView`: the view keeps the design's extent from `left` to `right` around the
// content and only the label may take a band. Gives the label printed; the canvas keeps
// the mapping of the last drawing.
std::string drawLaidOut(Canvas &canvas, const LayoutFrame &frame, double left, double right,
                        const VerticalView &content, bool held, bool designView, const PictureTexts &texts,
                        const std::function<void()> &drawStrokes);

} // namespace plot
