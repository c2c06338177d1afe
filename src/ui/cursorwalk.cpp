#include "cursorwalk.h"

#include "plot/readout.h"

#include <algorithm>
#include <cmath>

namespace {

// Shift and an arrow move the cursor this many samples.
constexpr int LongStep = 10;

int nearestSample(const plot::DrawnPlot &plot, double x)
{
    return std::clamp(int(std::lround(x / plot.beam.Span * plot.intervals)), 0, plot.lastSample);
}

} // namespace

CursorWalk::Step CursorWalk::key(Key key, unsigned modifiers, const plot::DrawnPlot &plot)
{
    if (modifiers & ~unsigned(ShiftModifier))
        return Step::NotTheWalks;
    const int step = modifiers & ShiftModifier ? LongStep : 1;
    const int marked = plot.markedSamples.empty() ? 0 : plot.markedSamples.front();
    const int direction = plot::columnOfSample(plot, plot.lastSample) < plot::columnOfSample(plot, 0) ? -1 : 1;
    switch (key) {
    case Key::ArrowRight:
        moveTo(cursor ? *cursor + direction * step : marked, plot);
        return Step::Moved;
    case Key::ArrowLeft:
        moveTo(cursor ? *cursor - direction * step : marked, plot);
        return Step::Moved;
    case Key::Home:
        moveTo(0, plot);
        return Step::Moved;
    case Key::End:
        moveTo(plot.lastSample, plot);
        return Step::Moved;
    case Key::M:
        if (plot.markedSamples.empty())
            return Step::NotTheWalks;
        moveTo(marked, plot);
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

void CursorWalk::moveTo(int sample, const plot::DrawnPlot &plot)
{
    abscissa.reset();
    cursor = std::clamp(sample, 0, plot.lastSample);
}

void CursorWalk::placeAt(double x, const plot::DrawnPlot &plot)
{
    cursor = nearestSample(plot, x);
    abscissa = x;
}

void CursorWalk::hide()
{
    cursor.reset();
    abscissa.reset();
}

void CursorWalk::keepPlaceOn(const plot::DrawnPlot &plot)
{
    if (cursor && !abscissa)
        near = plot.abscissa(*cursor);
}

void CursorWalk::follow(const plot::DrawnPlot &plot)
{
    if (cursor && near)
        cursor = nearestSample(plot, *near);
    if (cursor)
        cursor = std::clamp(*cursor, 0, plot.lastSample);
    near.reset();
}

std::optional<double> CursorWalk::column(const plot::DrawnPlot &plot) const
{
    if (!cursor)
        return std::nullopt;
    return abscissa ? plot::columnOfAbscissa(plot, *abscissa) : plot::columnOfSample(plot, *cursor);
}

std::string CursorWalk::readout(const plot::DrawnPlot &plot) const
{
    if (!cursor)
        return {};
    return abscissa ? plot::readoutForAbscissa(plot, *abscissa) : plot::readoutForSample(plot, *cursor);
}
