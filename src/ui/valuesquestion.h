#pragma once

#include "platform/numberlocale.h"
#include "plot/deflectionplot.h"

#include <optional>
#include <string>

// The panel that gives the values at a chosen abscissa: its title, its entry's name for
// screen readers and its object name, the answer's object name, and what the answer
// says before the first question.
namespace valuespanel {
inline constexpr char Title[] = "Values at x";
inline constexpr char EntryName[] = "x from node i";
inline constexpr char EntryObjectName[] = "xTxt";
inline constexpr char AnswerObjectName[] = "valuesAtX";
inline constexpr char Prompt[] = "Type a distance from node i in metres, or with mm, m or %, and press Enter.";
} // namespace valuespanel

// The values panel's question and its answer: the last text asked, answered on a plot,
// and on every later plot again for that plot's values.
class ValuesQuestion
{
public:
    // Asks on the plot on show: the abscissa answered, or none where the text is refused
    // (the answer then says why).
    std::optional<double> ask(const std::string &text, const plot::DrawnPlot &plot, const NumberLocale &locale);
    // The last question answered again on a new plot; none where none was asked.
    std::optional<double> answerAgain(const plot::DrawnPlot &plot, const NumberLocale &locale);

    bool asked() const { return text.has_value(); }
    const std::string &answer() const { return answerText; }
    bool refused() const { return answerRefused; }

private:
    std::optional<std::string> text;
    std::string answerText = valuespanel::Prompt;
    bool answerRefused = false;
};
