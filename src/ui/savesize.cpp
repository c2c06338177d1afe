#include "savesize.h"

#include "model/beamvalues.h"
#include "platform/numberconversion.h"
#include "refusalmessage.h"

#include <cmath>
#include <string_view>

namespace {

constexpr std::string_view PixelsSuffix = "px";

std::string widthEntry()
{
    return "Enter a whole number of pixels from " + std::to_string(savesize::LeastWidth) + " to "
           + std::to_string(savesize::MostWidth) + '.';
}

std::string refused(const std::string &sentence)
{
    return std::string(SaveSizes[std::size_t(SaveSize::Width)].text) + ": " + sentence + ' ' + widthEntry();
}

} // namespace

std::variant<int, std::string> readSaveWidth(const std::string &text, const NumberLocale &locale)
{
    std::string_view number = trimmedText(text);
    if (number.empty())
        return refused("the field is empty.");
    if (number.size() > PixelsSuffix.size() && number.ends_with(PixelsSuffix))
        number = trimmedText(number.substr(0, number.size() - PixelsSuffix.size()));
    const auto read = readNumber(number, locale);
    if (const BeamError::Reason *reason = std::get_if<BeamError::Reason>(&read)) {
        if (*reason == BeamError::UnitTyped)
            return refused(quoted(text) + " is not a number.");
        return refused(quoted(text) + ' ' + notANumberAdvice(*reason, std::string(number), locale, {}));
    }
    const double width = std::get<double>(read);
    if (width != std::floor(width))
        return refused(quoted(text) + " is not a whole number.");
    if (width < savesize::LeastWidth || width > savesize::MostWidth)
        return refused(quoted(text) + (width < savesize::LeastWidth ? " is too narrow." : " is too wide."));
    return int(width);
}

std::variant<int, std::string> scaledSaveWidth(const SaveSizeChoice &choice, int widthOnScreen)
{
    const double width = std::round(choice.scale * widthOnScreen);
    if (width > savesize::MostWidth)
        return std::string(choice.text) + " is " + std::to_string(long(width))
               + " pixels wide here, wider than a saved picture may be. Choose a width of at most "
               + std::to_string(savesize::MostWidth) + " pixels.";
    return int(std::max(width, double(savesize::LeastWidth)));
}
