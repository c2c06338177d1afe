#include "handles.h"

#include "deflectionplot.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace plot {
namespace {

// The handles' places along the beam: the node as a fraction of the length, and how far
// inside it the handle sits, as a fraction of the length too. One row for each end value.
struct HandlePlace
{
    BeamField field;
    BeamField translation; // of the handle's node
    BeamField rotation;
    double node;
    double inset;
};

// A tenth of the beam's drawn length inside the node.
constexpr double RotationInset = 0.1;

constexpr std::array<HandlePlace, 4> HandlePlaces{{
    {BeamField::Def_i, BeamField::Def_i, BeamField::Rot_i, 0, 0},
    {BeamField::Rot_i, BeamField::Def_i, BeamField::Rot_i, 0, RotationInset},
    {BeamField::Def_j, BeamField::Def_j, BeamField::Rot_j, 1, 0},
    {BeamField::Rot_j, BeamField::Def_j, BeamField::Rot_j, 1, -RotationInset},
}};

constexpr Rgb HandleColor = rgb(0, 0, 0);
// In logical pixels at a zoom of one: the round handle is a disc of this radius, the
// ring has this radius and stroke, and a press this near a handle's middle takes it.
constexpr int DiscRadius = 4;
constexpr double RingRadius = 4;
constexpr int RingWidth = 2;
constexpr double Reach = 8;
// A finger's press takes a handle this many CSS pixels from its middle: half of 24.
constexpr double CoarseReach = 12;
// Points of the polygon that draws a disc or a ring.
constexpr int RoundPoints = 16;

double valueOf(const BeamValues &beam, BeamField field)
{
    return beam.*fieldInfo(field).value;
}

Handle handleAtPlace(const BeamValues &beam, const HandlePlace &place)
{
    const double nodeX = place.node * beam.Span;
    const double offset = place.inset * beam.Span;
    const double deflection = valueOf(beam, place.translation);
    const double rotation = valueOf(beam, place.rotation);
    // A translation's handle is the node itself; a rotation's lies on the tangent there.
    const double height = place.inset == 0 ? deflection : deflection + rotation * offset;
    return Handle{place.field, PointF{nodeX, deflection}, PointF{nodeX + offset, height}};
}

const HandlePlace &placeOf(BeamField field)
{
    return *std::find_if(HandlePlaces.begin(), HandlePlaces.end(),
                         [&](const HandlePlace &place) { return place.field == field; });
}

// A circle around a pixel, as a polygon in the canvas's user coordinates.
std::vector<PointF> circle(const Canvas &canvas, PointF middle, double radius)
{
    std::vector<PointF> points;
    for (int k = 0; k <= RoundPoints; ++k) {
        const double angle = 2 * std::numbers::pi * k / RoundPoints;
        points.push_back(canvas.fromPixel(
            PointF{middle.x + radius * std::cos(angle), middle.y + radius * std::sin(angle)}));
    }
    return points;
}

// A disc is a ring as thick as the disc's radius around half of it, so that every face
// paints it with a polyline. Positions take the zoom here, strokes where they are painted.
void drawDisc(Canvas &canvas, PointF middle)
{
    canvas.DrawWidth = DiscRadius;
    canvas.polyline(circle(canvas, middle, DiscRadius * canvas.Zoom / 2), HandleColor, Dash::Solid);
}

void drawRing(Canvas &canvas, PointF middle)
{
    canvas.DrawWidth = RingWidth;
    canvas.polyline(circle(canvas, middle, RingRadius * canvas.Zoom), HandleColor, Dash::Solid);
}

// The lever a rotation's ring sits on: the tangent from the node through the ring.
void drawLever(Canvas &canvas, const Handle &handle)
{
    canvas.DrawWidth = 1;
    canvas.polyline({handle.node, handle.at}, HandleColor, Dash::Dashed);
}

} // namespace

Handle handleFor(const BeamValues &beam, BeamField field)
{
    return handleAtPlace(beam, placeOf(field));
}

std::array<Handle, 4> handlesOf(const BeamValues &beam)
{
    std::array<Handle, 4> handles;
    std::transform(HandlePlaces.begin(), HandlePlaces.end(), handles.begin(),
                   [&](const HandlePlace &place) { return handleAtPlace(beam, place); });
    return handles;
}

namespace {

// How far from a handle's middle a press takes it, in logical pixels of the canvas.
double reachOf(const DrawnPlot &plot, const Pointer &pointer)
{
    const double drawn = Reach * plot.options.zoom;
    if (pointer.kind == PointerKind::Fine)
        return drawn;
    const double scale = pointer.scale > 0 && std::isfinite(pointer.scale) ? pointer.scale : 1;
    return std::max(drawn, CoarseReach / scale);
}

} // namespace

std::optional<BeamField> handleAt(const DrawnPlot &plot, PointF pixel, const Pointer &pointer)
{
    const double reach = reachOf(plot, pointer);
    std::optional<BeamField> nearest;
    double nearestDistance = reach;
    for (const Handle &handle : handlesOf(plot.beam)) {
        const PointF at = plot.mapping.toPixel(float(handle.at.x), float(handle.at.y));
        const double distance = std::hypot(at.x - pixel.x, at.y - pixel.y);
        if (distance <= nearestDistance) {
            nearest = handle.field;
            nearestDistance = distance;
        }
    }
    return nearest;
}

double valuePerPixel(const DrawnPlot &plot, BeamField field)
{
    const double unitsPerPixel = plot.mapping.height / plot.mapping.size.height;
    const double distance = placeOf(field).inset * plot.beam.Span;
    return distance == 0 ? unitsPerPixel : unitsPerPixel / distance;
}

void drawHandles(Canvas &canvas, const BeamValues &beam)
{
    for (const Handle &handle : handlesOf(beam)) {
        const PointF middle = canvas.toPixel(float(handle.at.x), float(handle.at.y));
        if (placeOf(handle.field).inset == 0) {
            drawDisc(canvas, middle);
        } else {
            drawLever(canvas, handle);
            drawRing(canvas, middle);
        }
    }
}

VerticalView verticalView(const CanvasMapping &mapping)
{
    return VerticalView{mapping.top, mapping.top + mapping.height};
}

VerticalView holdView(const VerticalView &held, const VerticalView &fitted, double low, double high)
{
    return VerticalView{low < held.top ? std::min(held.top, fitted.top) : held.top,
                        high > held.bottom ? std::max(held.bottom, fitted.bottom) : held.bottom};
}

} // namespace plot
