#include "valuesquestion.h"

#include "valuetexts.h"

#include <variant>

std::optional<double> ValuesQuestion::ask(const std::string &asked, const plot::DrawnPlot &plot,
                                          const NumberLocale &locale)
{
    text = asked;
    return answerAgain(plot, locale);
}

std::optional<double> ValuesQuestion::answerAgain(const plot::DrawnPlot &plot, const NumberLocale &locale)
{
    if (!text)
        return std::nullopt;
    const std::variant<double, std::string> read = readAbscissa(*text, plot.beam.Span, locale);
    answerRefused = std::holds_alternative<std::string>(read);
    if (answerRefused) {
        answerText = std::get<std::string>(read);
        return std::nullopt;
    }
    const double x = std::get<double>(read);
    answerText = valuesAtText(plot.beam, x, locale);
    return x;
}
