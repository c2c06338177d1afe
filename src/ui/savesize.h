#pragma once

#include "platform/numberlocale.h"

#include <array>
#include <string>
#include <variant>

// The sizes a raster picture is saved at, as both faces offer them before a PNG is saved:
// the screen's image as it stands, or the picture drawn anew at a scale of its size on
// screen or at a width typed in, its text and lines scaled with it.
enum class SaveSize { AsOnScreen, Double, Triple, Width };

struct SaveSizeChoice
{
    SaveSize size;
    const char *name; // an identifier for the choice
    const char *text;
    double scale;     // of the picture's width on screen, where the choice is a scale
};

inline constexpr std::array<SaveSizeChoice, 4> SaveSizes{{
    {SaveSize::AsOnScreen, "asOnScreen", "As on screen", 0},
    {SaveSize::Double, "double", "2\u00d7", 2},
    {SaveSize::Triple, "triple", "3\u00d7", 3},
    {SaveSize::Width, "width", "Width in pixels", 0},
}};

// The question's title, the typed width's field (its caption is the choice's text) and
// where its refusal shows, and the widths a picture may have: from the fewest columns a
// plot is drawn on to the most any face is asked to encode.
namespace savesize {
inline constexpr char Title[] = "Picture size";
inline constexpr char WidthObjectName[] = "widthTxt";
inline constexpr char MessageObjectName[] = "sizeMessage";
constexpr int LeastWidth = 2;
constexpr int MostWidth = 8000;
} // namespace savesize

// The width typed for a saved picture, in whole pixels, read as the five fields read
// their numbers under the locale (a "px" after it allowed), or why it is refused, naming
// the field.
[[nodiscard]] std::variant<int, std::string> readSaveWidth(const std::string &text, const NumberLocale &locale = {});

// The width a scale of the picture's width on screen comes to, or why it is too wide.
[[nodiscard]] std::variant<int, std::string> scaledSaveWidth(const SaveSizeChoice &choice, int widthOnScreen);
