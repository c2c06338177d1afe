#pragma once

#include "platform/canvas.h"
#include "platform/numberlocale.h"
#include "plot/deflectionplot.h"
#include "savesize.h"

#include <optional>
#include <string>
#include <variant>

// Export of a drawn plot, for any view that shows one.

// The width a PNG is drawn at for a size chosen before it is saved and the width typed,
// the picture being `widthOnScreen` pixels wide on screen: none for the screen's image as
// it stands, or why it cannot be.
std::variant<std::optional<int>, std::string> chosenSaveWidth(SaveSize size, const std::string &typedWidth,
                                                              int widthOnScreen, const NumberLocale &locale);

// A canvas `width` pixels wide in the proportions of one `onScreen`, for a picture drawn
// anew on it: its zoom is the screen's `zoom` times as much as it is wider.
Canvas canvasAtWidth(Size onScreen, int width, double zoom, const TextMetrics *metrics);

// The plot drawn anew on a fresh canvas `width` pixels wide, its height in proportion to
// `onScreen`, one sample per column, with the options it is shown with, its text and lines
// scaled with the width as on a screen of that pixel ratio. None where the plot is refused
// at that size.
std::optional<Canvas> pictureAt(const plot::DrawnPlot &plot, Size onScreen, const plot::PlotOptions &options,
                                int width, const TextMetrics *metrics, const NumberLocale &locale);
