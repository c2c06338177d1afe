#pragma once

#include "pictureformats.h"
#include "plot/deflectionplot.h"

#include <optional>
#include <string>
#include <vector>

// The keys the picture answers to. A face maps its own key events onto these; they are
// named as a browser names them, so that the page maps them by name.
enum class Key { Other, ArrowLeft, ArrowRight, Home, End, M, Escape, F10, F11, ContextMenu, C, G, S };

// The keys the picture itself answers to, as a page announces them to assistive technology.
inline constexpr char PictureKeys[] = "Shift+F10 ArrowLeft ArrowRight Home End M Escape";

// Modifier keys held with a key, as bits. Meta counts as Control in shortcuts, so that
// Cmd+C copies where that is the habit.
enum Modifier : unsigned { NoModifier = 0, ShiftModifier = 1, ControlModifier = 2, AltModifier = 4, MetaModifier = 8 };

// Where a key was pressed: on the picture, or elsewhere in the window.
enum class KeyTarget { Picture, Window };

// What a menu entry, or its shortcut, does.
enum class Command {
    CopyPicture,
    SavePng,
    SaveSvg,
    SavePdf,
    ValuesAtX,
    CopyValues,
    SaveValues,
    ShowShapeFunctions,
    UnitShapeFunctions,
    ShowScale,
    LargerText,
    DragEnds,
    PinCurve,
    ClearPinnedCurve,
    FullScreen,
    WholeMember,
    OpenElement,
    OppositeRotations,
};

// One entry of the picture's menu, as both faces offer it.
struct MenuItem
{
    Command command;
    const char *name;     // an identifier for the entry
    const char *text;
    std::string shortcut; // portable text ("Ctrl+S"); empty for none
    bool windowWide;      // the shortcut works anywhere in the window, not just on the picture
    bool checkable;
    bool separatorBefore;
    bool checked;
    bool enabled;
};

// What the entries' checks and availability follow: the view's options, whether a plot
// is on show, whether the picture fills the screen.
struct MenuState
{
    plot::PlotOptions options;
    bool plotShown = false;
    bool fullScreen = false;
    bool elementAtMenu = false; // the member view's menu was opened over an element
    bool rotationsNegated = false; // the member's rotations are read with the opposite sign
    bool exporting = false;        // the member's values or picture are being written from it
};

// The entries a view's menu offers, of all the menu entries, in their order.
enum class MenuOf { Element, Member };

// The picture's menu for a face that writes some of the picture formats: its entries in
// order with their shortcuts, which are checked and available, and the command a key
// stands for. Every view of a picture builds its menu from the same entries.
class MenuModel
{
public:
    explicit MenuModel(std::vector<PictureFormat> writable, MenuOf view = MenuOf::Element);

    std::vector<MenuItem> items(const MenuState &state) const;
    bool isChecked(Command command, const MenuState &state) const;
    bool isEnabled(Command command, const MenuState &state) const;
    // Whether the face can do it at all: a format it cannot write is not offered.
    bool offers(Command command) const;
    // The command whose shortcut this is where the key was pressed (Meta read as Control).
    std::optional<Command> commandForKey(Key key, unsigned modifiers, KeyTarget target) const;

    // The format a save command writes, and the view's option a command turns on and off.
    static std::optional<PictureFormat> formatOf(Command command);
    static bool plot::PlotOptions::*switchOf(Command command);

private:
    std::vector<PictureFormat> writable;
    MenuOf view;
};
