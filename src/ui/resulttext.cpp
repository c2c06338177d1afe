#include "resulttext.h"

#include "platform/numberformat.h"
#include "plot/shapeterms.h"

namespace {

// The length is typed in metres and held in millimetres.
constexpr double MillimetresPerMetre = 1000;
constexpr int LengthDigits = 6;
constexpr int Decimals = 2;

// "a", "a and b", "a, b and c".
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

} // namespace

std::string canvasDescription(const plot::DrawnPlot &plot)
{
    auto millimetres = [&](double v) { return formatDecimal(v, Decimals, plot.locale) + " mm"; };
    std::vector<std::string> places;
    for (const int sample : plot.markedSamples)
        places.push_back("at " + millimetres(plot.abscissa(sample)));

    std::string text = "Largest deflection " + millimetres(plot.maxDef) + " " + listed(places)
                       + " from node i. The deflected shape of the beam over "
                       + formatSignificant(plot.beam.Span / MillimetresPerMetre, LengthDigits, plot.locale)
                       + " m, positive deflection drawn below the axis; the red line marks the largest.";
    if (plot.options.shapeFunctions) {
        std::vector<std::string> terms;
        for (const plot::ShapeTerm &term : plot::ShapeTerms)
            terms.push_back(std::string(term.name) + " in " + term.colorName);
        text += " Beneath it, dashed, the four terms it is the sum of: " + listed(terms) + ".";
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
