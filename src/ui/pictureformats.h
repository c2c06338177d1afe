#pragma once

#include <array>
#include <cstddef>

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
};

inline constexpr std::array<PictureFormatInfo, 3> PictureFormats{{
    {{"png", "PNG image (*.png)", "image/png", "deflected-shape.png"}, PictureFormat::Png},
    {{"svg", "SVG drawing (*.svg)", "image/svg+xml", "deflected-shape.svg"}, PictureFormat::Svg},
    {{"pdf", "PDF document (*.pdf)", "application/pdf", "deflected-shape.pdf"}, PictureFormat::Pdf},
}};

constexpr const PictureFormatInfo &formatInfo(PictureFormat format)
{
    return PictureFormats[std::size_t(format)];
}

// The table of values along the beam.
inline constexpr FileType ValuesFile{"csv", "CSV table (*.csv)", "text/csv", "deflection-values.csv"};
