/*
 * Turns text typed in the values panel into a place along the beam or member, and a place into one
 * sentence of values. readDistance trims the text and cuts off the first unit suffix it finds,
 * "mm", "m" or "%", ignoring case. It reads the rest with readNumber and converts it to
 * millimetres, falling back to reading the whole text as metres when the cut leaves no number.
 * readAbscissa builds on that result: it offsets a percentage by the scope's start and refuses any
 * place outside the span. valuesAtText evaluates valuesAt once and writes the sentence, adding the
 * difference from a pinned curve when one is given.
 */
#include "valuetexts.h"

#include "abscissatext.h"

#include "model/deflection.h"
#include "platform/numberconversion.h"
#include "platform/numberformat.h"
#include "plot/shapeterms.h"
#include "plot/unitformat.h"
#include "refusalmessage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

namespace {

// The units a distance along the beam may be typed in, and how each becomes millimetres.
// "mm" comes before "m", which it ends with.
struct AbscissaUnit
{
    std::string_view suffix;
    // The span, in millimetres, is used only by the percentage; the other units ignore it.
    double (*millimetres)(double value, double span);
};

constexpr std::array<AbscissaUnit, 3> AbscissaUnits{{
    {"mm", [](double value, double) { return value; }},
    {"m", [](double value, double) { return value * plot::MillimetresPerMetre; }},
    // Divided first, so that 100 % is the length to the bit.
    {"%", [](double value, double span) { return value / 100 * span; }},
}};

// A number alone is in metres, as the length is typed.
constexpr const AbscissaUnit &Metres = AbscissaUnits[1];
// readAbscissa uses this to tell a percentage, which it measures from the scope's start.
constexpr const AbscissaUnit &Percent = AbscissaUnits[2];

// Only ASCII A to Z are folded, and only the last suffix.size() characters are compared; an empty
// suffix matches any text.
bool endsWithIgnoringCase(std::string_view text, std::string_view suffix)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return text.size() >= suffix.size()
           && std::equal(suffix.begin(), suffix.end(), text.end() - std::ptrdiff_t(suffix.size()),
                         [&](char a, char b) { return lower(a) == lower(b); });
}

std::string millimetres(double value, const NumberLocale &locale)
{
    return plot::millimetresText(value, locale) + " mm";
}

} // namespace

AbscissaScope memberAbscissaScope(double first)
{
    return AbscissaScope{first, "x", "member", "enter an x along the member in metres, or with mm, m or %."};
}

std::variant<double, std::string> readDistance(const std::string &text, double span, const NumberLocale &locale,
                                               const AbscissaScope &scope)
{
    // Every refusal starts with the scope's caption, e.g. "x from node i: ".
    auto refuse = [&](const std::string &sentence) { return std::string(scope.caption) + ": " + sentence; };
    const std::string_view trimmed = trimmedText(text);
    if (trimmed.empty())
        return refuse(std::string("the field is empty; ") + scope.entry);

    const AbscissaUnit *unit = &Metres;
    std::string_view number = trimmed;
    for (const AbscissaUnit &candidate : AbscissaUnits) {
        // The strict ">" keeps a bare "m" or "%" from splitting into an empty number and a unit;
        // such text is read whole as metres.
        if (trimmed.size() > candidate.suffix.size() && endsWithIgnoringCase(trimmed, candidate.suffix)) {
            unit = &candidate;
            // Trimmed again so that a blank between number and unit, as in "1500 mm", is allowed.
            number = trimmedText(trimmed.substr(0, trimmed.size() - candidate.suffix.size()));
            break;
        }
    }
    auto read = readNumber(number, locale);
    // "5 cm" ends in "m", but "5 c" is no number: the whole text says what was meant.
    const BeamError::Reason *reason = std::get_if<BeamError::Reason>(&read);
    // Retried only when a suffix was cut off, since number then differs from trimmed; after the
    // retry the unit is metres and number is the whole text.
    if (reason && number != trimmed && (*reason == BeamError::NotANumber || *reason == BeamError::UnitTyped)) {
        unit = &Metres;
        number = trimmed;
        read = readNumber(number, locale);
        reason = std::get_if<BeamError::Reason>(&read);
    }
    if (reason) {
        if (*reason == BeamError::UnitTyped)
            return refuse(quoted(text) + " is not a number; " + scope.entry);
        // A near miss's proposals keep the unit as it was typed.
        const std::string typedUnit(trimmed.substr(std::size_t(number.data() + number.size() - trimmed.data())));
        return refuse(quoted(text) + ' ' + notANumberAdvice(*reason, std::string(number), locale, typedUnit));
    }
    // The unit's conversion to millimetres, e.g. "1.5" in metres gives 1500.
    return unit->millimetres(std::get<double>(read), span);
}

std::variant<double, std::string> readAbscissa(const std::string &text, double span, const NumberLocale &locale,
                                               const AbscissaScope &scope)
{
    // Refusals from readDistance pass through unchanged, so both readers word them alike.
    const std::variant<double, std::string> distance = readDistance(text, span, locale, scope);
    if (const std::string *refusal = std::get_if<std::string>(&distance))
        return *refusal;
    // A number in metres or millimetres is x itself; a percentage is of the length from the start.
    const bool percent = endsWithIgnoringCase(trimmedText(text), Percent.suffix);
    // For a member whose first node is at 2000 mm with a span of 3000, "50%" gives 1500 + 2000 =
    // 3500.
    const double x = std::get<double>(distance) + (percent ? scope.from : 0);
    const double end = scope.from + span;
    // min and max let a negative span run backwards from scope.from; the negated test also refuses
    // a NaN x.
    if (!(x >= std::min(scope.from, end) && x <= std::max(scope.from, end)))
        return std::string(scope.caption) + ": " + quoted(text) + " is outside the " + scope.thing
               + ", which runs from " + plot::metresText(scope.from, locale) + " to " + plot::metresText(end, locale)
               + " m.";
    // Adding 0.0 turns -0 into +0, so "-0" yields the same x as node i.
    return x + 0.0;
}

// The terms take their names from plot::ShapeTerms by index k, in the order valuesAt returns them.
std::string valuesAtText(const BeamValues &beam, double x, const NumberLocale &locale,
                         const std::optional<BeamValues> &pinned)
{
    const PointValues values = valuesAt(beam, x);
    std::string text = "At x = " + abscissaText(x, beam.Span, locale) + " m: deflection "
                       + millimetres(values.deflection, locale) + ", rotation "
                       + plot::milliradiansText(beam, values.rotation, locale) + " mrad, curvature "
                       + plot::perKilometreText(beam, values.curvature, locale) + " /km;";
    for (std::size_t k = 0; k < values.terms.size(); ++k)
        text += (k == 0 ? " " : ", ") + std::string(plot::ShapeTerms[k].name) + ' ' + millimetres(values.terms[k], locale);
    if (pinned) {
        // The pinned curve is evaluated with FunctionEval1 only where x lies between 0 and its own
        // Span, whichever the sign.
        const bool reached = x >= std::min(0.0, pinned->Span) && x <= std::max(0.0, pinned->Span);
        text += reached ? "; \u0394 deflection (now \u2212 pinned) "
                              + millimetres(values.deflection - FunctionEval1(*pinned, x), locale)
                        : std::string("; the pinned curve does not reach this x");
    }
    return text + '.';
}
