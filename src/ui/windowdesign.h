#pragma once

#include "platform/twips.h"

#include <array>
#include <string_view>

// The window as designed: its client area, its sixteen controls with their places in
// twips of their container, in tab order, and the rule that lays out the canvas and
// the panel when the window is sized. Every face builds its window from this.
namespace design {

// The client area, and the border and title bar around it. The layout rule works from
// the outer size, taken from these so it comes out the same under every window system.
constexpr double ClientWidth = 6855;
constexpr double ClientHeight = 7200;
constexpr double FrameSide = 45;
constexpr double FrameTop = 330;

// The canvas is this much narrower than the window and shorter than the window less the
// panel; the panel sits this far below the canvas's height.
constexpr double CanvasInset = 800;
constexpr double PanelGap = 200;

enum class Kind { Canvas, Panel, Frame, TextBox, Label, Button };

struct Control
{
    const char *name;
    Kind kind;
    const char *container; // empty for the window itself
    RectF twips;
    const char *caption;   // none for text boxes: their texts are in the beam field table
};

inline constexpr std::array<Control, 16> Controls{{
    {"Picture1", Kind::Canvas, "", {165, 135, 6510, 3480}, ""},
    {"ctrlFrame", Kind::Panel, "", {360, 3720, 6135, 3255}, "Frame3"},
    {"Frame2", Kind::Frame, "ctrlFrame", {3360, 1080, 2295, 1335}, "Node j"},
    {"Def_jTxt", Kind::TextBox, "Frame2", {1320, 360, 735, 285}, ""},
    {"Rot_jTxt", Kind::TextBox, "Frame2", {1320, 840, 735, 285}, ""},
    {"Label4", Kind::Label, "Frame2", {120, 360, 975, 255}, "Translation"},
    {"Label3", Kind::Label, "Frame2", {120, 840, 975, 255}, "Rotation"},
    {"Frame1", Kind::Frame, "ctrlFrame", {240, 1080, 2295, 1335}, "Node i"},
    {"Rot_iTxt", Kind::TextBox, "Frame1", {1320, 840, 735, 285}, ""},
    {"Def_iTxt", Kind::TextBox, "Frame1", {1320, 360, 735, 285}, ""},
    {"Label2", Kind::Label, "Frame1", {120, 840, 975, 255}, "Rotation"},
    {"Label1", Kind::Label, "Frame1", {120, 360, 975, 255}, "Translation"},
    {"Command1", Kind::Button, "ctrlFrame", {1920, 360, 2085, 405}, "Draw function"},
    {"spanTxt", Kind::TextBox, "ctrlFrame", {2940, 2685, 615, 420}, ""},
    {"Label5", Kind::Label, "ctrlFrame", {1230, 2760, 1635, 375}, "Beam Length"},
    {"Label6", Kind::Label, "ctrlFrame", {3660, 2760, 375, 255}, "m"},
}};

constexpr const Control &control(std::string_view name)
{
    for (const Control &c : Controls) {
        if (name == c.name)
            return c;
    }
    return Controls.front();
}

inline constexpr char Title[] = "Function Graphs";

// What the canvas is called for screen readers, how it is described before the first
// plot, and what the button's tooltip says.
inline constexpr char CanvasName[] = "Deflected shape";
inline constexpr char CanvasDescriptionBeforePlot[] =
    "Positive deflection is drawn below the axis; the red line marks the largest.";
inline constexpr char ButtonToolTip[] = "Draw the deflected shape from the five fields";

// The canvas's text: its font families in order of preference, and its size in pixels at
// 96 dpi (the classic 8.25 pt).
inline constexpr std::array<const char *, 2> CanvasFontFamilies{"Liberation Sans", "DejaVu Sans"};
constexpr double CanvasFontPixels = 11;

// The canvas's sunken border, in pixels on each side of the picture.
constexpr int PictureBorder = 2;
// The keyboard's cursor is a thin line over the picture, never in it, in black at this
// opacity (of 255); its readout shows this many pixels right of it and below the top.
constexpr int CursorOpacity = 140;
constexpr double CursorReadoutOffset = 8;
// A menu opened by a pointer has its corner this far right of and below it, in pixels.
constexpr double MenuPointerOffset = 1;

struct Layout
{
    RectF canvas;
    RectF panel;
};

// Where the canvas and the panel go in a window of the given outer size: the canvas
// keeps its top, the panel keeps its size, both are centred on the outer width.
inline Layout layoutRule(double outerWidth, double outerHeight, RectF canvas, RectF panel)
{
    canvas.height = outerHeight - panel.height - CanvasInset;
    canvas.width = outerWidth - CanvasInset;
    canvas.left = (outerWidth - canvas.width) / 2;
    panel.left = (outerWidth - panel.width) / 2;
    panel.top = canvas.height + PanelGap;
    return Layout{canvas, panel};
}

} // namespace design
