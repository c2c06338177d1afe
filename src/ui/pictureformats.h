#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <optional>
#include <string_view>

// A file the program writes: its suffix, how a save dialog lists it, its media type, and
// the name a save suggests or a download is given.
struct FileType
{
    const char *suffix;
    const char *filter;
    const char *mediaType;
    const char *defaultName;
};

// The files the picture can be saved as, in the order a save dialog offers them.
enum class PictureFormat { Png, Svg, Pdf };

struct PictureFormatInfo : FileType
{
    PictureFormat format;
    bool raster; // drawn anew at a size asked for; a vector drawing has every size
};

inline constexpr std::array<PictureFormatInfo, 3> PictureFormats{{
    {{"png", "PNG image (*.png)", "image/png", "deflected-shape.png"}, PictureFormat::Png, true},
    {{"svg", "SVG drawing (*.svg)", "image/svg+xml", "deflected-shape.svg"}, PictureFormat::Svg, false},
    {{"pdf", "PDF document (*.pdf)", "application/pdf", "deflected-shape.pdf"}, PictureFormat::Pdf, false},
}};

constexpr const PictureFormatInfo &formatInfo(PictureFormat format)
{
    return PictureFormats[std::size_t(format)];
}

// Whether a save in this format asks the size first: only a raster picture's, and only
// once its format is known.
constexpr bool asksSize(PictureFormat format)
{
    return formatInfo(format).raster;
}

// The format a picture saved under this name is written in: the one its suffix names, in
// any letter case; with no suffix, the file type chosen in the dialog; none for another
// suffix, which no format writes.
inline std::optional<PictureFormat> savedFormat(std::string_view fileName, PictureFormat chosenType)
{
    const std::size_t slash = fileName.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == name.size())
        return chosenType;
    const std::string_view suffix = name.substr(dot + 1);
    for (const PictureFormatInfo &info : PictureFormats) {
        const std::string_view known = info.suffix;
        if (std::equal(suffix.begin(), suffix.end(), known.begin(), known.end(),
                       [](char a, char b) { return std::tolower((unsigned char)a) == b; }))
            return info.format;
    }
    return std::nullopt;
}

// The titles of the save dialogs a face opens.
inline constexpr char SavePictureTitle[] = "Save picture as";
inline constexpr char SaveValuesTitle[] = "Save values as";

// The table of values along the beam.
inline constexpr FileType ValuesFile{"csv", "CSV table (*.csv)", "text/csv", "deflection-values.csv"};
