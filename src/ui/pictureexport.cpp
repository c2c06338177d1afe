/*
 * Works out the pixel width a saved picture is drawn at, then draws the plot anew on a canvas of
 * that width, scaling its height and zoom in proportion.
 */
#include "pictureexport.h"

#include <algorithm>
#include <cmath>

std::variant<std::optional<int>, std::string> chosenSaveWidth(SaveSize size, const std::string &typedWidth,
                                                              int widthOnScreen, const NumberLocale &locale)
{
    const SaveSizeChoice &choice = SaveSizes[std::size_t(size)];
    // No width means the screen's image is used as it stands.
    if (choice.size == SaveSize::AsOnScreen)
        return std::nullopt;
    const std::variant<int, std::string> width = choice.size == SaveSize::Width
                                                     ? readSaveWidth(typedWidth, locale)
                                                     : scaledSaveWidth(choice, widthOnScreen);
    if (const std::string *refusal = std::get_if<std::string>(&width))
        return *refusal;
    return std::get<int>(width);
}

Canvas canvasAtWidth(Size onScreen, int width, double zoom, const TextMetrics *metrics)
{
    // An 800×500 picture saved 1600 wide gives a scale of 2: the canvas is 1600×1000 and a zoom of
    // 1 becomes 2. The height is kept at one pixel or more.
    const double scale = double(width) / onScreen.width;
    Canvas sized(Size{width, std::max(1, int(std::lround(onScreen.height * scale)))}, metrics);
    sized.Zoom = zoom * scale;
    return sized;
}

std::optional<Canvas> pictureAt(const plot::DrawnPlot &plot, Size onScreen, const plot::PlotOptions &options,
                                int width, const TextMetrics *metrics, const NumberLocale &locale)
{
    // A picture with no width on screen has no proportions to scale by, which also keeps
    // canvasAtWidth() from dividing by zero.
    if (onScreen.width < 1)
        return std::nullopt;
    Canvas sized = canvasAtWidth(onScreen, width, options.zoom, metrics);
    plot::PlotOptions sizedOptions = options;
    // The canvas's scaled zoom replaces the screen's, so text and lines grow with the width.
    sizedOptions.zoom = sized.Zoom;
    if (!std::holds_alternative<plot::DrawnPlot>(plot::drawDeflection(sized, plot.beam, locale, sizedOptions)))
        return std::nullopt;
    return sized;
}
