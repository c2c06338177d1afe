#include "pictureexport.h"

#include <algorithm>
#include <cmath>

std::variant<std::optional<int>, std::string> chosenSaveWidth(SaveSize size, const std::string &typedWidth,
                                                              int widthOnScreen, const NumberLocale &locale)
{
    const SaveSizeChoice &choice = SaveSizes[std::size_t(size)];
    if (choice.size == SaveSize::AsOnScreen)
        return std::nullopt;
    const std::variant<int, std::string> width = choice.size == SaveSize::Width
                                                     ? readSaveWidth(typedWidth, locale)
                                                     : scaledSaveWidth(choice, widthOnScreen);
    if (const std::string *refusal = std::get_if<std::string>(&width))
        return *refusal;
    return std::get<int>(width);
}

std::optional<Canvas> pictureAt(const plot::DrawnPlot &plot, Size onScreen, const plot::PlotOptions &options,
                                int width, const TextMetrics *metrics, const NumberLocale &locale)
{
    if (onScreen.width < 1)
        return std::nullopt;
    const double scale = double(width) / onScreen.width;
    Canvas sized(Size{width, std::max(1, int(std::lround(onScreen.height * scale)))}, metrics);
    plot::PlotOptions sizedOptions = options;
    sizedOptions.zoom = options.zoom * scale;
    sized.Zoom = sizedOptions.zoom;
    if (!std::holds_alternative<plot::DrawnPlot>(plot::drawDeflection(sized, plot.beam, locale, sizedOptions)))
        return std::nullopt;
    return sized;
}
