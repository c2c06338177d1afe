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

// "1.000" read the two ways a user may have meant it.
std::string thousandsAdvice(const std::string &text, const NumberLocale &locale)
{
    const std::string trimmed(trimmedText(text));
    const std::string &group = locale.groupSeparator;
    std::string whole;
    std::string decimal;
    int groups = 0;
    for (std::size_t k = 0; k < trimmed.size();) {
        if (trimmed.compare(k, group.size(), group) == 0) {
            decimal += locale.decimalPoint;
            k += group.size();
            ++groups;
        } else {
            whole += trimmed[k];
            decimal += trimmed[k];
            ++k;
        }
    }
    if (groups > 1)
        return "uses thousands separators; write " + quoted(whole) + ".";
    return "is ambiguous; write " + quoted(decimal) + " for the decimal number or " + quoted(whole)
           + " for the whole number.";
}

// "1,5" as the locale writes it.
std::string separatorAdvice(const std::string &text, const NumberLocale &locale)
{
    std::string written(trimmedText(text));
    written.replace(written.find(','), 1, locale.decimalPoint);
    return "is not a number; the decimal separator here is " + quoted(locale.decimalPoint) + ": write "
           + quoted(written) + ".";
}

} // namespace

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
    const std::string what = quoted(error.text);
    switch (error.reason) {
    case BeamError::Empty:
        return about(error.field, "the field is empty; enter a number.");
    case BeamError::NotANumber:
        return about(error.field, what + " is not a number.");
    case BeamError::ThousandsGroups:
        return about(error.field, what + ' ' + thousandsAdvice(error.text, locale));
    case BeamError::DecimalSeparator:
        return about(error.field, what + ' ' + separatorAdvice(error.text, locale));
    case BeamError::UnitTyped:
        return about(error.field, what + " is not a number; enter the number alone; this field is in "
                                      + fieldInfo(error.field).unitName + ".");
    case BeamError::NotFinite:
        return about(error.field, what + " is too large to compute with.");
    case BeamError::ZeroLength:
        break;
    }
    return about(error.field, what + " is zero; the beam needs a length.");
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

std::string saveFailureMessage(const std::string &path, const std::string &reason)
{
    // The whole path, unlike a field's text: which folder it was matters.
    return "Could not save the picture to \"" + path + "\": " + reason + ".";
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
