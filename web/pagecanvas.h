// What both of the page's modules (facade.cpp, the whole core's; firstplot.cpp, the first
// plot's) have alike: text measured with the canvas's own font, the drawing list as
// numbers the page reads in place from the module's memory, the browser's key names, the
// formats the page writes.
#pragma once

#include "platform/canvas.h"
#include "ui/menumodel.h"
#include "ui/pictureformats.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The page measures text with the canvas's own font (Module.measureText), bound with
// EM_JS once in each module: firstplot.cpp in the first, pageparts.cpp in the whole core.
extern "C" double pageTextWidth(const char *text, std::size_t length);

class PageTextMetrics : public TextMetrics
{
public:
    double width(std::string_view text) const override { return pageTextWidth(text.data(), text.size()); }
    double height() const override { return lineHeight; }

    double lineHeight = 13;
};

// Each operation's fields in this order, then its points; the page learns the order from
// the design's opLayout. Writing the numbers as text and parsing them again took most of
// a redraw.
enum OpField { Kind, Color, Width, DashKind, FromX, FromY, ToX, ToY, Zoom, Fine, PointCount, OpFields };

// A canvas's drawing list for a screen of the given pixel ratio, placed on its pixels as
// screenPoint() says, into `numbers`.
inline void writeScreenOps(const Canvas &canvas, double ratio, std::vector<double> &numbers)
{
    numbers.clear();
    for (const DrawOp &op : canvas.operations()) {
        if (!paintedOnScreen(op))
            continue;
        const PointF from = screenPoint(op, op.from, ratio);
        const PointF to = screenPoint(op, op.to, ratio);
        numbers.insert(numbers.end(), {double(op.kind), double(op.color & 0xffffff), double(op.width),
                                       double(op.dash), from.x, from.y, to.x, to.y, op.zoom,
                                       double(drawnAtDeviceResolution(op, ratio)), double(op.points.size())});
        for (const PointF &p : op.points) {
            const PointF at = screenPoint(op, p, ratio);
            numbers.insert(numbers.end(), {at.x, at.y});
        }
    }
}

// A browser's key names for the keys the picture answers to.
inline Key keyNamed(const std::string &name)
{
    static constexpr std::array<std::pair<std::string_view, Key>, 18> Names{{
        {"ArrowLeft", Key::ArrowLeft}, {"ArrowRight", Key::ArrowRight}, {"Home", Key::Home}, {"End", Key::End},
        {"m", Key::M}, {"M", Key::M}, {"Escape", Key::Escape}, {"F10", Key::F10}, {"F11", Key::F11}, {"ContextMenu", Key::ContextMenu},
        {"c", Key::C}, {"C", Key::C}, {"g", Key::G}, {"G", Key::G}, {"s", Key::S}, {"S", Key::S},
        {"Esc", Key::Escape}, {"Apps", Key::ContextMenu},
    }};
    for (const auto &[keyName, key] : Names) {
        if (name == keyName)
            return key;
    }
    return Key::Other;
}

// A browser's modifier flags, as the core counts them.
inline unsigned modifiersOf(bool shift, bool control, bool alt, bool meta)
{
    return (shift ? ShiftModifier : 0) | (control ? ControlModifier : 0) | (alt ? AltModifier : 0)
           | (meta ? MetaModifier : 0);
}

// The formats the page writes a picture in.
inline const std::vector<PictureFormat> PageFormats{PictureFormat::Png, PictureFormat::Svg};

