#pragma once

#include "menumodel.h"
#include "plot/deflectionplot.h"

#include <optional>
#include <string>

// The keyboard's cursor on a plot: a walk along its samples (arrows a sample at a time,
// ten with Shift, Home and End to the nodes, M to the marked extreme, Escape to stop), or
// a place the values panel put it at between two samples. It keeps its place along the
// beam when the plot is drawn anew on another canvas.
class CursorWalk
{
public:
    enum class Step { NotTheWalks, Moved, Hidden };

    // A key on the picture: what it did to the cursor. The first arrow starts at the
    // marked extreme, and Right moves rightwards whichever way the samples run on screen.
    Step key(Key key, unsigned modifiers, const plot::DrawnPlot &plot);

    void moveTo(int sample, const plot::DrawnPlot &plot);
    // At an abscissa between samples: the cursor's sample is the nearest.
    void placeAt(double x, const plot::DrawnPlot &plot);
    void hide();

    // The canvas is about to be cleared for another size: the place along the beam is kept.
    void keepPlaceOn(const plot::DrawnPlot &plot);
    // A plot drawn anew: the cursor goes to the sample nearest its place, within the plot.
    void follow(const plot::DrawnPlot &plot);

    bool shown() const { return cursor.has_value(); }
    bool placedByPanel() const { return abscissa.has_value(); }
    std::optional<int> sample() const { return cursor; }
    // The column it is drawn in and what it reads, on the plot it was placed on.
    std::optional<double> column(const plot::DrawnPlot &plot) const;
    std::string readout(const plot::DrawnPlot &plot) const;

private:
    std::optional<int> cursor;
    std::optional<double> abscissa; // where the values panel put it
    std::optional<double> near;     // across a resize: where the walk's cursor stood
};
