#include "readout.h"

#include "model/deflection.h"
#include "pinnedcurve.h"
#include "platform/numberformat.h"
#include "shapeterms.h"
#include "unitformat.h"
#include "unitshapes.h"

#include <algorithm>
#include <cmath>

namespace plot {
namespace {

bool isMarked(const DrawnPlot &plot, int sample)
{
    return std::binary_search(plot.markedSamples.begin(), plot.markedSamples.end(), sample);
}

} // namespace

std::optional<int> sampleAtColumn(const DrawnPlot &plot, double column)
{
    if (plot.canvasSize.width <= 0 || plot.beam.Span == 0)
        return std::nullopt;
    const double first = columnOfSample(plot, 0);
    const double last = columnOfSample(plot, plot.lastSample);
    const double pixel = std::floor(column);
    if (pixel < std::min(first, last) || pixel > std::max(first, last))
        return std::nullopt;

    // The sample nearest to the middle of the column is a guess: of the samples drawn in
    // the column, a marked one is read, otherwise the one nearest to the middle. There are
    // about 1.2 samples to a column, so those drawn in it are next to the guess.
    const double middle = plot.mapping.fromPixel(PointF{pixel + 0.5, 0}).x;
    const int guess = std::clamp(int(std::lround(middle / plot.beam.Span * plot.intervals)), 0, plot.lastSample);
    std::optional<int> nearest;
    for (int sample = std::max(guess - 2, 0); sample <= std::min(guess + 2, plot.lastSample); ++sample) {
        if (columnOfSample(plot, sample) != pixel)
            continue;
        if (isMarked(plot, sample))
            return sample;
        if (!nearest || std::abs(plot.abscissa(sample) - middle) < std::abs(plot.abscissa(*nearest) - middle))
            nearest = sample;
    }
    return nearest.value_or(guess);
}

double columnOfSample(const DrawnPlot &plot, int sample)
{
    return columnOfAbscissa(plot, plot.abscissa(sample));
}

// The readout and the picture never disagree by a column: both convert the float the
// drawing took.
double columnOfAbscissa(const DrawnPlot &plot, double x)
{
    return snappedPixel(plot.mapping.toPixel(float(x), 0).x);
}

std::string readoutText(const DrawnPlot &plot, double column)
{
    const std::optional<int> sample = sampleAtColumn(plot, column);
    return sample ? readoutForSample(plot, *sample) : std::string();
}

std::string readoutForSample(const DrawnPlot &plot, int sample)
{
    return readoutForAbscissa(plot, plot.abscissa(std::clamp(sample, 0, plot.lastSample)));
}

std::string readoutForAbscissa(const DrawnPlot &plot, double x)
{
    if (plot.options.unitShapeFunctions)
        return unitShapesReadout(plot, x);
    const PointValues values = valuesAt(plot.beam, x);
    const NumberLocale &locale = plot.locale;
    auto millimetres = [&](double v) { return millimetresText(v, locale) + " mm"; };
    std::string text = "x = " + millimetres(x) + "\ndeflection = " + millimetres(values.deflection)
                       + "\nrotation = " + milliradiansText(plot.beam, values.rotation, locale)
                       + " mrad\ncurvature = " + perKilometreText(plot.beam, values.curvature, locale) + " /km";
    if (plot.options.shapeFunctions) {
        for (std::size_t k = 0; k < values.terms.size(); ++k)
            text += std::string("\n") + ShapeTerms[k].name + " = " + millimetres(values.terms[k]);
    }
    // The markers are few and in order along the beam, as the columns are: the nearest
    // one by binary search on the sample x stands at.
    const auto &marked = plot.markedSamples;
    const double position = x / plot.beam.Span * plot.intervals;
    const auto after = std::lower_bound(marked.begin(), marked.end(), position,
                                        [](int sample, double at) { return sample < at; });
    const double pixel = columnOfAbscissa(plot, x);
    double nearest = HUGE_VAL;
    int nearestSample = 0;
    for (auto it : {after, after == marked.begin() ? marked.end() : after - 1}) {
        if (it == marked.end())
            continue;
        const double distance = std::abs(columnOfSample(plot, *it) - pixel);
        if (distance < nearest) {
            nearest = distance;
            nearestSample = *it;
        }
    }
    if (nearest <= MarkerReach) {
        const Extreme exact = exactExtreme(plot.beam, plot.abscissa(nearestSample));
        text += "\nexact " + millimetres(exact.deflection) + " @ " + millimetres(exact.x);
    }
    if (const std::string difference = pinnedDifferenceLine(plot, x); !difference.empty())
        text += "\n" + difference;
    return text;
}

} // namespace plot
