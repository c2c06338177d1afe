#include "refusalmessage.h"

#include "model/beamvalues.h"
#include "platform/numberconversion.h"
#include "platform/utf8.h"

#include <algorithm>
#include <cstdint>

namespace {

// Long or odd texts are quoted in a form that fits in a message box.
constexpr std::size_t MaxQuotedLength = 40;
constexpr char Ellipsis[] = "\u2026";

// Controls, line and paragraph separators, and the marks that reorder text around them.
bool shows(char32_t code)
{
    return !(code < 0x20 || (code >= 0x7f && code < 0xa0) || code == 0x2028 || code == 0x2029
             || (code >= 0x200e && code <= 0x200f) || (code >= 0x202a && code <= 0x202e)
             || (code >= 0x2066 && code <= 0x2069) || code == 0x061c);
}

std::string about(BeamField field, const std::string &sentence)
{
    return fieldCaption(field) + ": " + sentence;
}

// "1.000" read the two ways a user may have meant it where the group separator may as
// well be a decimal separator; "1,000.5" or "1.000.000" without the groups. Each text
// proposed is written as the locale reads it, the unit typed after the number kept.
std::string thousandsAdvice(const std::string &text, const NumberLocale &locale, const std::string &unit)
{
    const std::string_view trimmed = trimmedText(text);
    const std::optional<ThousandsGrouping> grouping = thousandsGrouping(trimmed, locale);
    if (!grouping)
        return "is not a number.";
    const std::string &separator = grouping->separator;
    std::string whole;
    std::string decimal;
    for (std::size_t k = 0; k < trimmed.size();) {
        if (trimmed.substr(k).starts_with(separator)) {
            decimal += locale.decimalPoint;
            k += separator.size();
        } else if (grouping->fraction && trimmed.substr(k).starts_with(grouping->decimalPoint)) {
            whole += locale.decimalPoint;
            k += grouping->decimalPoint.size();
        } else {
            whole += trimmed[k];
            decimal += trimmed[k];
            ++k;
        }
    }
    if (grouping->groups == 1 && !grouping->fraction && (separator == "." || separator == ","))
        return "is ambiguous; write " + quoted(decimal + unit) + " for the decimal number or "
               + quoted(whole + unit) + " for the whole number.";
    return "uses thousands separators; write " + quoted(whole + unit) + ".";
}

// "1,5" as the locale writes it.
std::string separatorAdvice(const std::string &text, const NumberLocale &locale, const std::string &unit)
{
    std::string written(trimmedText(text));
    written.replace(written.find(','), 1, locale.decimalPoint);
    return "is not a number; the decimal separator here is " + quoted(locale.decimalPoint) + ": write "
           + quoted(written + unit) + ".";
}

std::string refusalSentence(const BeamError &error, const NumberLocale &locale);

// "5 rad" in a length: the unit is named as not the field's, with the units it takes.
// Where the number is refused too ("1.000 rad" in German), the message says why as well,
// so that doing as it says gets a number read.
std::string unitAdvice(const BeamError &error, const NumberLocale &locale)
{
    const std::optional<UnitSplit> split = splitUnit(error.text, locale);
    const BeamFieldInfo &info = fieldInfo(error.field);
    std::string advice = "is not a number in a unit of this field; ";
    if (split)
        advice = "has the unit " + quoted(std::string(split->unit)) + ", which this field does not take; ";
    advice += "it is in " + std::string(info.unitName) + ", and takes " + fieldUnitList(error.field)
              + " after the number.";
    if (split) {
        const auto alone = readField(error.field, split->number, locale);
        const BeamError *refused = std::get_if<BeamError>(&alone);
        if (refused && refused->reason != BeamError::UnitTyped)
            advice += ' ' + refusalSentence(*refused, locale);
    }
    return advice;
}

// A number the field does not read, perhaps with one of its units after it: the advice
// is about the number, and what it proposes keeps the unit as typed ("1,000 mm").
std::string numberAdvice(const BeamError &error, const NumberLocale &locale)
{
    if (const std::optional<UnitSplit> split = splitUnit(error.text, locale))
        return notANumberAdvice(error.reason, std::string(split->number), locale, std::string(split->suffix));
    return notANumberAdvice(error.reason, error.text, locale);
}

// What is wrong with a field's text, and the way forward: the message after the caption.
std::string refusalSentence(const BeamError &error, const NumberLocale &locale)
{
    const std::string what = quoted(error.text);
    switch (error.reason) {
    case BeamError::Empty:
        return "the field is empty; enter a number.";
    case BeamError::NotANumber:
    case BeamError::ThousandsGroups:
    case BeamError::DecimalSeparator:
    case BeamError::NotFinite:
        return what + ' ' + numberAdvice(error, locale);
    case BeamError::UnitTyped:
        return what + ' ' + unitAdvice(error, locale);
    case BeamError::ZeroLength:
        break;
    }
    return what + " is zero; the beam needs a length.";
}

} // namespace

std::string notANumberAdvice(BeamError::Reason reason, const std::string &number, const NumberLocale &locale,
                             const std::string &unit)
{
    switch (reason) {
    case BeamError::ThousandsGroups:
        return thousandsAdvice(number, locale, unit);
    case BeamError::DecimalSeparator:
        return separatorAdvice(number, locale, unit);
    case BeamError::NotFinite:
        return "is too large to compute with.";
    default:
        return "is not a number.";
    }
}

std::string quoted(const std::string &text)
{
    std::string shown;
    std::size_t pos = 0;
    std::size_t count = 0;
    while (pos < text.size() && count < MaxQuotedLength) {
        const char32_t code = nextCodePoint(text, pos);
        appendUtf8(shown, shows(code) ? code : ReplacementCharacter);
        ++count;
    }
    if (pos < text.size())
        shown += Ellipsis;
    return '"' + shown + '"';
}

std::string refusalMessage(const BeamError &error, const NumberLocale &locale)
{
    return about(error.field, refusalSentence(error, locale));
}

std::string refusalMessage(const PlotError &error, const std::string &fieldText)
{
    if (error.reason == PlotError::CanvasTooSmall || !error.field)
        return "The drawing area is too small to draw the deflected shape.";

    const bool isLength = error.field == BeamField::Span;
    std::string sentence;
    if (error.reason == PlotError::Overflow)
        sentence = " makes the deflection too large to compute.";
    else if (error.reason == PlotError::TooLarge)
        sentence = isLength ? " is too long to draw." : " gives deflections too large to draw.";
    else
        sentence = isLength ? " is too short to draw." : " gives deflections too small to draw.";
    return about(*error.field, quoted(fieldText) + sentence);
}

namespace {

std::string saveFailure(const std::string &what, const std::string &path, const std::string &reason)
{
    // The whole path, unlike a field's text: which folder it was matters.
    return "Could not save " + what + " to \"" + path + "\": " + reason + ".";
}

} // namespace

std::string saveFailureMessage(const std::string &path, const std::string &reason)
{
    return saveFailure("the picture", path, reason);
}

std::string valuesSaveFailureMessage(const std::string &path, const std::string &reason)
{
    return saveFailure("the values", path, reason);
}

std::string copyFailureMessage(const std::string &reason)
{
    return "Could not copy the picture: " + reason + ".";
}

std::string shapeFunctionsRefusal(const PlotError &error)
{
    switch (error.reason) {
    case PlotError::CanvasTooSmall:
        return "The drawing area is too small to draw the shape functions.";
    case PlotError::TooSmall:
        return "The shape functions cannot be shown for these values: their terms are too small to draw.";
    case PlotError::Overflow:
    case PlotError::TooLarge:
        break;
    }
    return "The shape functions cannot be shown for these values: their terms are too large to draw, "
           "although their sum is not.";
}
