#include "valuesquestion.h"

#include "valuetexts.h"

#include <variant>

std::optional<double> ValuesQuestion::ask(const std::string &asked, const plot::DrawnPlot &plot,
                                          const std::optional<BeamValues> &pinned, const NumberLocale &locale)
{
    text = asked;
    return answerAgain(plot, pinned, locale);
}

std::optional<double> ValuesQuestion::answerAgain(const plot::DrawnPlot &plot, const std::optional<BeamValues> &pinned,
                                                  const NumberLocale &locale)
{
    if (!text)
        return std::nullopt;
    const std::variant<TablePlaces, std::string> read = readValuesQuestion(*text, plot.beam.Span, locale);
    answerRefused = std::holds_alternative<std::string>(read);
    if (answerRefused) {
        answerText = std::get<std::string>(read);
        askedPlaces.reset();
        return std::nullopt;
    }
    askedPlaces = std::get<TablePlaces>(read);
    const double x = askedPlaces->front().x;
    answerText = askedPlaces->size() == 1
                     ? valuesAtText(plot.beam, x, locale, pinned)
                     : tableAnswer(valuesTable(plot.beam, pinned, *askedPlaces), locale);
    return x;
}
