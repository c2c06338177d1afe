/*
 * Builds the picture's context menu and finds the command a shortcut stands for, both from one
 * fixed table of entries in menu order. Each entry holds its command, identifier, label, shortcut,
 * where the shortcut works, whether it is checkable or starts a group, an optional picture format
 * and the views that list it. MenuModel filters that table by its own view and by the formats the
 * face can write. items() then asks isChecked() and isEnabled() about each entry it keeps, reading
 * a MenuState snapshot, and commandForKey() walks the same table in order, so the first matching
 * entry wins.
 */
#include "menumodel.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The picture's menu, in order, with each entry's shortcut.
struct MenuEntry
{
    Command command;
    const char *name;
    const char *text;
    Key key;
    unsigned modifiers;
    // True when the shortcut fires wherever the window has the focus; false when it fires only
    // while the key goes to the picture.
    bool windowWide;
    bool checkable;
    // Marks the first entry of a group; items() carries the mark on to the next entry this view
    // shows.
    bool separatorBefore;
    // Set only on the save entries; an entry with a format is offered only where the face can
    // write that format.
    std::optional<PictureFormat> format;
    unsigned views; // the views whose menu has it
};

// One bit per view: Element is 0 and Member is 1, so InElement is 1, InMember is 2 and InBoth is
// 3.
constexpr unsigned InElement = 1u << unsigned(MenuOf::Element);
constexpr unsigned InMember = 1u << unsigned(MenuOf::Member);
constexpr unsigned InBoth = InElement | InMember;

// The array order is the menu order, not the Command enum's order. Each of the 18 commands has
// exactly one entry, so a new Command needs a new row here and a larger count.
constexpr std::array<MenuEntry, 18> MenuEntries{{
    {Command::CopyPicture, "copyPicture", "Copy picture", Key::C, ControlModifier, false, false, false, {}, InBoth},
    {Command::SavePng, "savePicture", "Save picture as PNG\u2026", Key::S, ControlModifier, true, false,
     false, PictureFormat::Png, InBoth},
    {Command::SaveSvg, "savePictureSvg", "Save picture as SVG\u2026", Key::Other, 0, false, false, false,
     PictureFormat::Svg, InBoth},
    {Command::SavePdf, "savePicturePdf", "Save picture as PDF\u2026", Key::Other, 0, false, false, false,
     PictureFormat::Pdf, InBoth},
    {Command::ValuesAtX, "valuesAt", "Values at x\u2026", Key::G, ControlModifier, true, false, true, {}, InBoth},
    {Command::CopyValues, "copyValues", "Copy values", Key::C, ControlModifier | ShiftModifier, true,
     false, false, {}, InBoth},
    {Command::SaveValues, "saveValues", "Save values as CSV\u2026", Key::Other, 0, false, false, false, {}, InBoth},
    {Command::ShowShapeFunctions, "showShapeFunctions", "Show shape functions", Key::Other, 0, false, true, true,
     {}, InElement},
    {Command::UnitShapeFunctions, "unitShapeFunctions", "Unit shape functions", Key::Other, 0, false, true, false,
     {}, InElement},
    {Command::ShowScale, "showScale", "Show scale", Key::Other, 0, false, true, false, {}, InBoth},
    {Command::LargerText, "largerText", "Larger text and lines", Key::Other, 0, false, true, false, {}, InBoth},
    {Command::OppositeRotations, "oppositeRotations", "Read rotations with the opposite sign", Key::Other, 0, false,
     true, false, {}, InMember},
    {Command::DragEnds, "dragEnds", "Drag the ends", Key::Other, 0, false, true, true, {}, InElement},
    {Command::PinCurve, "pinCurve", "Pin this curve", Key::Other, 0, false, false, false, {}, InElement},
    {Command::ClearPinnedCurve, "clearPinnedCurve", "Clear pinned curve", Key::Other, 0, false, false, false, {}, InElement},
    {Command::FullScreen, "fullScreen", "Full screen", Key::F11, NoModifier, true, true, true, {}, InElement},
    {Command::WholeMember, "wholeMember", "Whole member\u2026", Key::Other, 0, false, false, true, {}, InElement},
    {Command::OpenElement, "openElement", "Open this element", Key::Other, 0, false, false, true, {}, InMember},
}};

// The view's options that the menu turns on and off, each with its entry's command.
constexpr std::array<std::pair<Command, bool plot::PlotOptions::*>, 4> ViewSwitches{{
    {Command::ShowShapeFunctions, &plot::PlotOptions::shapeFunctions},
    {Command::UnitShapeFunctions, &plot::PlotOptions::unitShapeFunctions},
    {Command::ShowScale, &plot::PlotOptions::scale},
    {Command::DragEnds, &plot::PlotOptions::handles},
}};

// Each Command has a row in MenuEntries, so this search always ends on an entry.
const MenuEntry &entryFor(Command command)
{
    return *std::find_if(MenuEntries.begin(), MenuEntries.end(),
                         [&](const MenuEntry &e) { return e.command == command; });
}

// Shortcuts read Meta as Control.
unsigned shortcutModifiers(unsigned modifiers)
{
    // Meta is cleared and Control set in its place: Meta+Shift (8|1 = 9) becomes Control+Shift
    // (2|1 = 3), which then matches a Ctrl+Shift shortcut.
    return modifiers & MetaModifier ? (modifiers & ~unsigned(MetaModifier)) | ControlModifier : modifiers;
}

// A shortcut as menus write it, in the portable form both faces read ("Ctrl+Shift+C").
std::string shortcutText(Key key, unsigned modifiers)
{
    // Only the keys that some entry uses as a shortcut are listed; for any other key the text is
    // empty, so the entry shows no shortcut.
    static constexpr std::array<std::pair<Key, const char *>, 4> Letters{
        {{Key::C, "C"}, {Key::G, "G"}, {Key::S, "S"}, {Key::F11, "F11"}}};
    const auto letter =
        std::find_if(Letters.begin(), Letters.end(), [&](const auto &entry) { return entry.first == key; });
    if (letter == Letters.end())
        return {};
    std::string text;
    // Alt and Meta are never written, since no entry's shortcut uses them; Control comes before
    // Shift, as in "Ctrl+Shift+C".
    if (modifiers & ControlModifier)
        text += "Ctrl+";
    if (modifiers & ShiftModifier)
        text += "Shift+";
    return text + letter->second;
}

} // namespace

MenuModel::MenuModel(std::vector<PictureFormat> writable, MenuOf view) : writable(std::move(writable)), view(view) {}

std::optional<PictureFormat> MenuModel::formatOf(Command command)
{
    return entryFor(command).format;
}

bool plot::PlotOptions::*MenuModel::switchOf(Command command)
{
    // Only the plain on-off options are listed; for every other command this returns nullptr, and
    // isChecked() deals with that command on its own.
    const auto found = std::find_if(ViewSwitches.begin(), ViewSwitches.end(),
                                    [&](const auto &s) { return s.first == command; });
    return found == ViewSwitches.end() ? nullptr : found->second;
}

bool MenuModel::offers(Command command) const
{
    // An entry that does not list this view's bit is neither shown nor reachable by its shortcut.
    if (!(entryFor(command).views & (1u << unsigned(view))))
        return false;
    const std::optional<PictureFormat> format = formatOf(command);
    // Entries with no format are always offered; a save entry is offered only when the face's
    // writable list holds its format.
    return !format || std::find(writable.begin(), writable.end(), *format) != writable.end();
}

bool MenuModel::isChecked(Command command, const MenuState &state) const
{
    if (bool plot::PlotOptions::*flag = switchOf(command))
        return state.options.*flag;
    switch (command) {
    case Command::LargerText:
        // Checked for any zoom other than 1, not just the zoom this command sets.
        return state.options.zoom != 1;
    case Command::FullScreen:
        return state.fullScreen;
    case Command::OppositeRotations:
        return state.rotationsNegated;
    default:
        return false;
    }
}

bool MenuModel::isEnabled(Command command, const MenuState &state) const
{
    switch (command) {
    // The unit shape functions are drawn in place of the curve: its scale, handles and
    // pinned curve wait until they are off.
    case Command::ShowScale:
    case Command::DragEnds:
        return !state.options.unitShapeFunctions;
    case Command::PinCurve:
        // Pinning also needs a plot on show, since there is no curve to pin without one.
        return state.plotShown && !state.options.unitShapeFunctions;
    case Command::ClearPinnedCurve:
        return state.options.pinned.has_value();
    case Command::OpenElement:
        return state.elementAtMenu;
    // The member being written stays as it is until it is written.
    case Command::OppositeRotations:
        return !state.exporting;
    default:
        return true;
    }
}

std::vector<MenuItem> MenuModel::items(const MenuState &state) const
{
    std::vector<MenuItem> items;
    // A group whose first entry this view leaves out still starts after a separator.
    bool separator = false;
    for (const MenuEntry &entry : MenuEntries) {
        // The group mark is kept across entries this view leaves out. In the member view, "Show
        // shape functions" starts a group but is skipped, so "Show scale" takes its separator.
        separator = separator || entry.separatorBefore;
        if (!offers(entry.command))
            continue;
        // The first item shown never gets a separator, even when its entry starts a group.
        items.push_back(MenuItem{entry.command, entry.name, entry.text, shortcutText(entry.key, entry.modifiers),
                                 entry.windowWide, entry.checkable, separator && !items.empty(),
                                 isChecked(entry.command, state), isEnabled(entry.command, state)});
        // The mark is used up by the item just added, so later items in the group get none.
        separator = false;
    }
    return items;
}

std::optional<Command> MenuModel::commandForKey(Key key, unsigned modifiers, KeyTarget target) const
{
    const unsigned asShortcut = shortcutModifiers(modifiers);
    for (const MenuEntry &entry : MenuEntries) {
        // Entries with Key::Other have no shortcut and never match. The modifiers must be exactly
        // equal, so Ctrl+Shift+C never finds "Copy picture". An entry that is not window-wide
        // fires only on the picture, and an entry this view does not offer never fires.
        if (entry.key != Key::Other && entry.key == key && entry.modifiers == asShortcut
            && (entry.windowWide || target == KeyTarget::Picture) && offers(entry.command))
            return entry.command;
    }
    return std::nullopt;
}
