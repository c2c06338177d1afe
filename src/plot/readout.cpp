#include "readout.h"

#include "model/deflection.h"
#include "platform/numberformat.h"
#include "shapeterms.h"

#include <algorithm>
#include <cmath>

namespace plot {
namespace {

// Within this many pixel columns of a red marker, the readout adds the exact extreme.
constexpr double MarkerReach = 5;

// Rotations are small slopes: shown in milliradians they keep their digits in the
// label's two-decimal format.
constexpr double MilliradiansPerRadian = 1000;

// Curvatures are tiny per millimetre: per kilometre they read like the label's numbers.
constexpr double MillimetresPerKilometre = 1.0e6;

// The pixel column an abscissa is drawn in: the canvas's own conversion of the single-
// precision coordinate the drawing took, snapped as the faces snap it, so that the readout
// and the picture never disagree by a column.
double columnOf(const DrawnPlot &plot, double x)
{
    return snappedPixel(plot.mapping.toPixel(float(x), 0).x);
}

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
    return columnOf(plot, plot.abscissa(sample));
}

std::string readoutText(const DrawnPlot &plot, double column)
{
    const std::optional<int> sample = sampleAtColumn(plot, column);
    return sample ? readoutForSample(plot, *sample) : std::string();
}

std::string readoutForSample(const DrawnPlot &plot, int sample)
{
    sample = std::clamp(sample, 0, plot.lastSample);
    const double x = plot.abscissa(sample);
    const double pixel = columnOfSample(plot, sample);

    auto format = [&](double v) { return Format(v, LabelPattern, plot.locale); };
    std::string text = "x = " + format(x) + " mm\ndeflection = " + format(FunctionEval1(plot.beam, x))
                       + " mm\nrotation = " + format(rotationAt(plot.beam, x) * MilliradiansPerRadian)
                       + " mrad\ncurvature = " + format(curvatureAt(plot.beam, x) * MillimetresPerKilometre)
                       + " /km";
    if (plot.options.shapeFunctions) {
        const std::array<double, 4> terms = deflectionTerms(plot.beam, x);
        for (std::size_t k = 0; k < terms.size(); ++k)
            text += std::string("\n") + ShapeTerms[k].name + " = " + format(terms[k]) + " mm";
    }
    // The markers are few and in order: the nearest one by binary search.
    const auto &marked = plot.markedSamples;
    const auto after = std::lower_bound(marked.begin(), marked.end(), sample);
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
        text += "\nexact " + format(exact.deflection) + " @ " + format(exact.x);
    }
    return text;
}

} // namespace plot
