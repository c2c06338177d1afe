#pragma once

#include <array>
#include <cstddef>

// The files the picture can be saved as, in the order a save dialog offers them.
enum class PictureFormat { Png, Svg, Pdf };

struct PictureFormatInfo
{
    PictureFormat format;
    const char *suffix;
    const char *filter;      // as a file dialog lists it
    const char *mediaType;
    const char *defaultName; // what a save suggests, or a download is called
};

inline constexpr std::array<PictureFormatInfo, 3> PictureFormats{{
    {PictureFormat::Png, "png", "PNG image (*.png)", "image/png", "deflected-shape.png"},
    {PictureFormat::Svg, "svg", "SVG drawing (*.svg)", "image/svg+xml", "deflected-shape.svg"},
    {PictureFormat::Pdf, "pdf", "PDF document (*.pdf)", "application/pdf", "deflected-shape.pdf"},
}};

constexpr const PictureFormatInfo &formatInfo(PictureFormat format)
{
    return PictureFormats[std::size_t(format)];
}
