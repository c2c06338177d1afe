#include "resulttext.h"

#include "model/deflection.h"
#include "platform/numberformat.h"
#include "plot/shapeterms.h"
#include "plot/unitformat.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Where the curve truly peaks near a marked sample: the end or stationary point nearest
// to it.
double exactPlace(const BeamValues &beam, double sampled)
{
    double place = 0;
    std::vector<double> candidates = stationaryPoints(beam);
    candidates.push_back(beam.Span);
    for (const double x : candidates) {
        if (std::abs(x - sampled) < std::abs(place - sampled))
            place = x;
    }
    return place;
}

// What the unit shape functions show, in place of the result.
std::string unitShapesDescription()
{
    std::vector<std::string> functions;
    for (const plot::ShapeTerm &term : plot::ShapeTerms)
        functions.push_back(std::string(term.unitName) + " in " + term.colorName);
    return "The four shape functions of the beam element along \u03be = x / L, from 0 at node i to 1 at node j, "
           "positive values drawn below the axis, dashed: "
           + listed(functions) + ".";
}

std::string pinnedDescription(const BeamValues &pinned, const NumberLocale &locale)
{
    const Extreme largest = exactExtreme(pinned);
    return std::string(" In grey beneath, the pinned curve to compare with: largest deflection ")
           + plot::millimetresText(largest.deflection, locale) + " mm at " + plot::millimetresText(largest.x, locale)
           + " mm from node i, over " + plot::metresText(pinned.Span, locale) + " m.";
}

} // namespace

std::string canvasDescription(const plot::DrawnPlot &plot)
{
    if (plot.options.unitShapeFunctions)
        return unitShapesDescription();
    auto millimetres = [&](double v) { return plot::millimetresText(v, plot.locale) + " mm"; };
    std::vector<std::string> places;
    double largest = plot.maxDef;
    for (const int sample : plot.markedSamples) {
        const double x = exactPlace(plot.beam, plot.abscissa(sample));
        if (places.empty())
            largest = FunctionEval1(plot.beam, x);
        places.push_back("at " + millimetres(x));
    }
    places.erase(std::unique(places.begin(), places.end()), places.end());

    std::string text = "Largest deflection " + millimetres(largest) + " " + listed(places)
                       + " from node i. The deflected shape of the beam over "
                       + plot::metresText(plot.beam.Span, plot.locale)
                       + " m, positive deflection drawn below the axis; the red line marks the largest.";
    if (plot.options.shapeFunctions) {
        std::vector<std::string> terms;
        for (const plot::ShapeTerm &term : plot::ShapeTerms)
            terms.push_back(plot::termName(term, plot.beam) + " in " + term.colorName);
        text += " Beneath it, dashed, the four terms it is the sum of: " + listed(terms) + ".";
    }
    if (plot.options.pinned)
        text += pinnedDescription(*plot.options.pinned, plot.locale);
    return text;
}

std::string listed(const std::vector<std::string> &items)
{
    std::string text;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k > 0)
            text += k + 1 == items.size() ? " and " : ", ";
        text += items[k];
    }
    return text;
}

std::string readoutSentence(const std::string &readout)
{
    std::string sentence = readout;
    for (std::size_t at = sentence.find('\n'); at != std::string::npos; at = sentence.find('\n', at))
        sentence.replace(at, 1, "; ");
    return sentence;
}
