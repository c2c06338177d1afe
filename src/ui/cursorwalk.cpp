/*
 * Drives a keyboard cursor over a curve's samples. ElementCurve and MemberCurve fit the element's
 * DrawnPlot and the member's DrawnMember to one interface. CursorWalk keeps a sample index, the
 * exact abscissa when the values panel placed it, and, across a resize, the abscissa of the walked
 * sample. keepPlaceOn must run before the canvas is cleared, and follow after the plot is drawn
 * again.
 */
#include "cursorwalk.h"

#include "plot/readout.h"

#include <algorithm>
#include <cmath>

namespace {

// Shift and an arrow move the cursor this many samples.
constexpr int LongStep = 10;

} // namespace

int ElementCurve::nearestSample(double x) const
{
    // Rounds to the nearest interval: x a quarter of the span with 100 intervals gives sample 25.
    // Places off the beam clamp to the end samples.
    return std::clamp(int(std::lround(x / plot.beam.Span * plot.intervals)), 0, plot.lastSample);
}

std::optional<int> ElementCurve::markedSample() const
{
    if (plot.markedSamples.empty())
        return std::nullopt;
    return plot.markedSamples.front();
}

double ElementCurve::columnOfAbscissa(double x) const
{
    return plot::columnOfAbscissa(plot, x);
}

std::string ElementCurve::readoutForAbscissa(double x) const
{
    return plot::readoutForAbscissa(plot, x);
}

int MemberCurve::nearestSample(double x) const
{
    // A zero, negative or NaN length is caught here before it is divided by; sample 0 is given.
    if (!(drawn.length > 0))
        return 0;
    return std::clamp(int(std::lround((x - drawn.first) / drawn.length * drawn.intervals)), 0, drawn.lastSample);
}

double MemberCurve::columnOfAbscissa(double x) const
{
    return plot::memberColumnOfAbscissa(drawn, x);
}

std::string MemberCurve::readoutForAbscissa(double x) const
{
    return plot::memberReadoutAt(drawn, member, x, locale);
}

CursorWalk::Step CursorWalk::key(Key key, unsigned modifiers, const WalkedCurve &curve)
{
    // Any modifier but Shift leaves the key to other handlers.
    if (modifiers & ~unsigned(ShiftModifier))
        return Step::NotTheWalks;
    const int step = modifiers & ShiftModifier ? LongStep : 1;
    const std::optional<int> marked = curve.markedSample();
    const int start = marked.value_or(0);
    // Where the samples run right to left on screen, the arrows flip, so Right always moves
    // rightwards.
    const int direction = curve.columnOfSample(curve.lastSample()) < curve.columnOfSample(0) ? -1 : 1;
    switch (key) {
    case Key::ArrowRight:
        moveTo(cursor ? *cursor + direction * step : start, curve);
        return Step::Moved;
    case Key::ArrowLeft:
        moveTo(cursor ? *cursor - direction * step : start, curve);
        return Step::Moved;
    case Key::Home:
        moveTo(0, curve);
        return Step::Moved;
    case Key::End:
        moveTo(curve.lastSample(), curve);
        return Step::Moved;
    case Key::M:
        if (!marked)
            return Step::NotTheWalks;
        moveTo(*marked, curve);
        return Step::Moved;
    case Key::Escape:
        if (!cursor)
            return Step::NotTheWalks;
        hide();
        return Step::Hidden;
    default:
        return Step::NotTheWalks;
    }
}

void CursorWalk::moveTo(int sample, const WalkedCurve &curve)
{
    // A walked step drops the panel's abscissa, so the cursor is drawn at its sample again.
    abscissa.reset();
    cursor = std::clamp(sample, 0, curve.lastSample());
}

void CursorWalk::placeAt(double x, const WalkedCurve &curve)
{
    cursor = curve.nearestSample(x);
    abscissa = x;
}

void CursorWalk::hide()
{
    cursor.reset();
    abscissa.reset();
}

void CursorWalk::keepPlaceOn(const WalkedCurve &curve)
{
    // Only a walked cursor saves its place; one placed by the panel already holds its abscissa.
    if (cursor && !abscissa)
        near = curve.abscissa(*cursor);
}

void CursorWalk::follow(const WalkedCurve &curve)
{
    if (cursor && near)
        cursor = curve.nearestSample(*near);
    if (cursor)
        cursor = std::clamp(*cursor, 0, curve.lastSample());
    near.reset();
}

std::optional<double> CursorWalk::column(const WalkedCurve &curve) const
{
    if (!cursor)
        return std::nullopt;
    return abscissa ? curve.columnOfAbscissa(*abscissa) : curve.columnOfSample(*cursor);
}

std::string CursorWalk::readout(const WalkedCurve &curve) const
{
    if (!cursor)
        return {};
    return abscissa ? curve.readoutForAbscissa(*abscissa) : curve.readoutForAbscissa(curve.abscissa(*cursor));
}
