#pragma once

#include "platform/numberlocale.h"
#include "plot/deflectionplot.h"
#include "valuestable.h"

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
inline constexpr char Prompt[] = "Type a distance from node i in metres, or with mm, m or %, several of them "
                                 "(\"0; 1.5; 3\") or a step (\"every 0.5 m\"), and press Enter.";
} // namespace valuespanel

// The values panel's question and its answer: the last text asked, answered on a plot,
// and on every later plot again for that plot's values. One place asked alone is answered
// in a sentence, several as the table; `pinned`, a pinned curve's values, adds Δ.
class ValuesQuestion
{
public:
    // Asks on the plot on show: the first abscissa answered (where the cursor goes), or
    // none where the text is refused (the answer then says why).
    std::optional<double> ask(const std::string &text, const plot::DrawnPlot &plot,
                              const std::optional<BeamValues> &pinned, const NumberLocale &locale);
    // The last question answered again on a new plot; none where none was asked.
    std::optional<double> answerAgain(const plot::DrawnPlot &plot, const std::optional<BeamValues> &pinned,
                                      const NumberLocale &locale);

    bool asked() const { return text.has_value(); }
    const std::string &answer() const { return answerText; }
    bool refused() const { return answerRefused; }
    // The rows the last question asked for while it is answered: the table's rows then.
    const std::optional<TablePlaces> &places() const { return askedPlaces; }

private:
    std::optional<std::string> text;
    std::optional<TablePlaces> askedPlaces;
    std::string answerText = valuespanel::Prompt;
    bool answerRefused = false;
};
