#pragma once

#include "model/beamvalues.h"
#include "platform/canvas.h"

#include <array>
#include <optional>

namespace plot {

struct DrawnPlot;

// What "Drag the ends" puts on the picture: for each end value a handle to drag up or
// down. At each node a round handle sits on the curve, for the node's translation; a
// ring sits on the node's tangent a tenth of the beam's drawn length inside the node, for
// its rotation, so that the tangent's slope follows the ring's height.
struct Handle
{
    BeamField field; // the value it drags
    PointF node;     // where its node is, in the plot's user coordinates
    PointF at;       // where the handle is
};

std::array<Handle, 4> handlesOf(const BeamValues &beam);

// The handle of one end value.
Handle handleFor(const BeamValues &beam, BeamField field);

// What presses the picture: a mouse or a pen, which points at a pixel, or a finger, a
// coarse pointer that covers many.
enum class PointerKind { Fine, Coarse };

// The pointer that presses, as a face knows it: its kind, and how many of the screen's
// CSS (device-independent) pixels a logical pixel of the canvas takes where the face
// shows the picture scaled.
struct Pointer
{
    PointerKind kind = PointerKind::Fine;
    double scale = 1;
};

// The handle within reach of a point of the canvas (logical pixels), the nearest of
// several, or none. A fine pointer reaches a handle a few pixels from its middle, as drawn
// at the plot's zoom; a finger at least 24 CSS pixels across, whatever the handle's size.
std::optional<BeamField> handleAt(const DrawnPlot &plot, PointF pixel, const Pointer &pointer = {});

// How much a handle's value grows for each pixel the pointer moves down the plot: the
// view's vertical user units per pixel for a translation, that over the handle's
// horizontal distance from its node for a rotation.
double valuePerPixel(const DrawnPlot &plot, BeamField field);

// Draws the four handles on the canvas, which holds the plot's user scale.
void drawHandles(Canvas &canvas, const BeamValues &beam);

// The vertical extent of a view in user units: its top edge and its bottom edge.
struct VerticalView
{
    double top = 0;
    double bottom = 0;

    bool operator==(const VerticalView &) const = default;
};

// The extent a plot was drawn with.
VerticalView verticalView(const CanvasMapping &mapping);

// The view while a handle is dragged: the held one, so that the scale stays put, grown
// on a side only where what is drawn (from `low` to `high`) would leave it, as far as the
// view a plot of its own would take.
VerticalView holdView(const VerticalView &held, const VerticalView &fitted, double low, double high);

} // namespace plot
