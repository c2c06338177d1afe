#include "pictureview.h"

#include "plot/readout.h"
#include "refusalmessage.h"
#include "resulttext.h"
#include "valuetexts.h"
#include "windowdesign.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <variant>

namespace {

// Shift and an arrow move the cursor this many samples.
constexpr int LongStep = 10;

// "Larger text and lines" draws them this many times their size.
constexpr double LargerZoom = 2;

// The picture's menu, in order, with each entry's shortcut.
struct MenuEntry
{
    Command command;
    const char *name;
    const char *text;
    Key key;
    unsigned modifiers;
    bool windowWide;
    bool checkable;
    bool separatorBefore;
    std::optional<PictureFormat> format;
};

constexpr std::array<MenuEntry, 15> MenuEntries{{
    {Command::CopyPicture, "copyPicture", "Copy picture", Key::C, ControlModifier, false, false, false, {}},
    {Command::SavePng, "savePicture", "Save picture as PNG\u2026", Key::S, ControlModifier, true, false,
     false, PictureFormat::Png},
    {Command::SaveSvg, "savePictureSvg", "Save picture as SVG\u2026", Key::Other, 0, false, false, false,
     PictureFormat::Svg},
    {Command::SavePdf, "savePicturePdf", "Save picture as PDF\u2026", Key::Other, 0, false, false, false,
     PictureFormat::Pdf},
    {Command::ValuesAtX, "valuesAt", "Values at x\u2026", Key::G, ControlModifier, true, false, true, {}},
    {Command::CopyValues, "copyValues", "Copy values", Key::C, ControlModifier | ShiftModifier, true,
     false, false, {}},
    {Command::SaveValues, "saveValues", "Save values as CSV\u2026", Key::Other, 0, false, false, false, {}},
    {Command::ShowShapeFunctions, "showShapeFunctions", "Show shape functions", Key::Other, 0, false, true, true,
     {}},
    {Command::UnitShapeFunctions, "unitShapeFunctions", "Unit shape functions", Key::Other, 0, false, true, false,
     {}},
    {Command::ShowScale, "showScale", "Show scale", Key::Other, 0, false, true, false, {}},
    {Command::LargerText, "largerText", "Larger text and lines", Key::Other, 0, false, true, false, {}},
    {Command::DragEnds, "dragEnds", "Drag the ends", Key::Other, 0, false, true, true, {}},
    {Command::PinCurve, "pinCurve", "Pin this curve", Key::Other, 0, false, false, false, {}},
    {Command::ClearPinnedCurve, "clearPinnedCurve", "Clear pinned curve", Key::Other, 0, false, false, false, {}},
    {Command::FullScreen, "fullScreen", "Full screen", Key::F11, NoModifier, true, true, true, {}},
}};

// The view's options that the menu turns on and off, each with its entry's command.
struct ViewSwitch
{
    Command command;
    bool plot::PlotOptions::*flag;
};

constexpr std::array<ViewSwitch, 4> ViewSwitches{{
    {Command::ShowShapeFunctions, &plot::PlotOptions::shapeFunctions},
    {Command::UnitShapeFunctions, &plot::PlotOptions::unitShapeFunctions},
    {Command::ShowScale, &plot::PlotOptions::scale},
    {Command::DragEnds, &plot::PlotOptions::handles},
}};

const ViewSwitch *switchFor(Command command)
{
    const auto found = std::find_if(ViewSwitches.begin(), ViewSwitches.end(),
                                    [&](const ViewSwitch &s) { return s.command == command; });
    return found == ViewSwitches.end() ? nullptr : &*found;
}

const MenuEntry &entryFor(Command command)
{
    return *std::find_if(MenuEntries.begin(), MenuEntries.end(),
                         [&](const MenuEntry &e) { return e.command == command; });
}

// Shortcuts read Meta as Control; the walk reads Shift alone.
unsigned shortcutModifiers(unsigned modifiers)
{
    return modifiers & MetaModifier ? (modifiers & ~unsigned(MetaModifier)) | ControlModifier : modifiers;
}

int nearestSample(const plot::DrawnPlot &plot, double x)
{
    return std::clamp(int(std::lround(x / plot.beam.Span * plot.intervals)), 0, plot.lastSample);
}

// A shortcut as menus write it, in the portable form both faces read ("Ctrl+Shift+C").
std::string shortcutText(Key key, unsigned modifiers)
{
    static constexpr std::array<std::pair<Key, const char *>, 4> Letters{
        {{Key::C, "C"}, {Key::G, "G"}, {Key::S, "S"}, {Key::F11, "F11"}}};
    const auto letter =
        std::find_if(Letters.begin(), Letters.end(), [&](const auto &entry) { return entry.first == key; });
    if (letter == Letters.end())
        return {};
    std::string text;
    if (modifiers & ControlModifier)
        text += "Ctrl+";
    if (modifiers & ShiftModifier)
        text += "Shift+";
    return text + letter->second;
}

Reaction handled(FaceAction action = FaceAction::None)
{
    Reaction reaction;
    reaction.handled = true;
    reaction.action = action;
    return reaction;
}

Reaction refused(std::string message, std::optional<BeamField> field)
{
    Reaction reaction = handled();
    reaction.message = std::move(message);
    reaction.field = field;
    return reaction;
}

} // namespace

PictureView::PictureView(const TextMetrics *metrics, std::vector<PictureFormat> writable)
    : metrics(metrics), picture(Size{}, metrics), writable(std::move(writable))
{
}

void PictureView::resize(Size size)
{
    if (picture.size() == size)
        return;

    // The cursor stays where it stood along the beam, on the new canvas's samples.
    if (cursor && shown && !cursorAbscissa)
        cursorNear = shown->abscissa(*cursor);
    picture.resize(size);
    shown.reset();
}

Reaction PictureView::redraw(const BeamTexts &given, RedrawCause cause, const std::function<void()> &yield)
{
    if (cause == RedrawCause::Resize)
        return redrawAtNewSize();
    // Anything that draws anew ends a drag first, putting back what it changed: the
    // fields then read as they did before it.
    BeamTexts texts = given;
    const Reaction putBack = pointerCancel();
    for (const FieldText &fieldText : putBack.fieldTexts)
        texts[fieldText.field] = fieldText.text;
    Reaction reaction = redrawTexts(texts, cause, yield);
    if (reaction.fieldTexts.empty())
        reaction.fieldTexts = putBack.fieldTexts;
    return reaction;
}

Reaction PictureView::redrawAtNewSize(const std::function<void()> &yield)
{
    // A drag in progress ends as Escape ends it, which draws the values from before it.
    Reaction reaction = pointerCancel();
    if (yield)
        yield();
    if (!reaction.handled) {
        if (!haveAccepted) {
            // The first showing of a face that lays itself out before it draws.
            const auto read = readBeamValues(BeamTexts::defaults(), numbers);
            if (const BeamValues *values = std::get_if<BeamValues>(&read)) {
                acceptedValues = *values;
                haveAccepted = true;
            }
        }
        drawAccepted();
    }
    reaction.handled = true;
    if (shown && cursor)
        reaction.announcement = description();
    return reaction;
}

Reaction PictureView::redrawTexts(const BeamTexts &texts, RedrawCause cause, const std::function<void()> &yield)
{
    const std::variant<BeamValues, BeamError> read = readBeamValues(texts, numbers);
    if (const BeamError *error = std::get_if<BeamError>(&read))
        return refused(refusalMessage(*error, numbers), error->field);
    BeamValues values = std::get<BeamValues>(read);

    const std::uint64_t generation = ++redrawsStarted;
    if (yield)
        yield();
    if (acceptedGeneration > generation)
        values = acceptedValues;

    const auto drawn = plot::drawDeflection(picture, values, numbers, options);
    if (const PlotError *error = std::get_if<PlotError>(&drawn))
        return refused(refusalMessage(*error, error->field ? texts[*error->field] : std::string()), error->field);
    acceptedValues = values;
    haveAccepted = true;
    acceptedGeneration = std::max(acceptedGeneration, generation);
    // New values: what is heard is the new result, not a readout of the old curve.
    if (cause == RedrawCause::Click) {
        cursor.reset();
        cursorAbscissa.reset();
    }
    show(std::get<plot::DrawnPlot>(drawn));

    Reaction reaction = handled();
    if (cause == RedrawCause::Click || cursor)
        reaction.announcement = description();
    return reaction;
}

void PictureView::drawAccepted()
{
    if (!haveAccepted)
        return;
    const auto drawn = plot::drawDeflection(picture, acceptedValues, numbers, options);
    if (const auto *plot = std::get_if<plot::DrawnPlot>(&drawn))
        show(*plot);
}

void PictureView::show(const plot::DrawnPlot &plot)
{
    shown = plot;
    // A cursor the values panel placed stays at its abscissa while the question has an
    // answer on this plot; the walk's cursor stays on its sample, or near where it stood.
    const bool placedByPanel = cursorAbscissa.has_value();
    if (askedText && !answerValues(placedByPanel) && placedByPanel) {
        cursor.reset();
        cursorAbscissa.reset();
    }
    if (cursor && cursorNear)
        cursor = nearestSample(plot, *cursorNear);
    if (cursor)
        cursor = std::clamp(*cursor, 0, plot.lastSample);
    cursorNear.reset();
}

Reaction PictureView::key(Key key, unsigned modifiers, KeyTarget target)
{
    if (drag && key == Key::Escape)
        return pointerCancel();
    const unsigned asShortcut = shortcutModifiers(modifiers);
    for (const MenuEntry &entry : MenuEntries) {
        if (entry.key != Key::Other && entry.key == key && entry.modifiers == asShortcut
            && (entry.windowWide || target == KeyTarget::Picture) && (!entry.format || writes(*entry.format)))
            return run(entry.command);
    }
    if (target != KeyTarget::Picture)
        return {};
    if ((key == Key::F10 && modifiers == ShiftModifier) || (key == Key::ContextMenu && modifiers == NoModifier))
        return contextMenu(std::nullopt);
    // Escape stops the walk first; with no cursor, it leaves full screen.
    if (key == Key::Escape && modifiers == NoModifier && inFullScreen && !cursor)
        return toggleFullScreen();
    if (!shown || (modifiers & ~unsigned(ShiftModifier)))
        return {};

    // A walk along the curve: arrows a sample at a time (ten with Shift), Home and End to
    // the nodes, M to the marked extreme, Escape to stop. The first arrow starts at the
    // marked extreme, and Right moves rightwards whichever way the samples run on screen.
    const plot::DrawnPlot &plot = *shown;
    const int step = modifiers & ShiftModifier ? LongStep : 1;
    const int marked = plot.markedSamples.empty() ? 0 : plot.markedSamples.front();
    const int direction = plot::columnOfSample(plot, plot.lastSample) < plot::columnOfSample(plot, 0) ? -1 : 1;
    switch (key) {
    case Key::ArrowRight:
        return moveCursor(cursor ? *cursor + direction * step : marked);
    case Key::ArrowLeft:
        return moveCursor(cursor ? *cursor - direction * step : marked);
    case Key::Home:
        return moveCursor(0);
    case Key::End:
        return moveCursor(plot.lastSample);
    case Key::M:
        return plot.markedSamples.empty() ? Reaction{} : moveCursor(marked);
    case Key::Escape:
        return cursor ? hideCursor(true) : Reaction{};
    default:
        return {};
    }
}

Reaction PictureView::moveCursor(int sample)
{
    cursorAbscissa.reset();
    cursor = std::clamp(sample, 0, shown->lastSample);
    Reaction reaction = handled();
    reaction.announcement = description();
    return reaction;
}

Reaction PictureView::hideCursor(bool announced)
{
    cursor.reset();
    cursorAbscissa.reset();
    Reaction reaction = handled();
    if (announced)
        reaction.announcement = description();
    return reaction;
}

Reaction PictureView::focusLost()
{
    // A drag the focus leaves in the middle is put back, as with Escape.
    if (drag)
        return pointerCancel();
    return cursor ? hideCursor(false) : Reaction{};
}

Reaction PictureView::run(Command command)
{
    // A command ends a drag as Escape does; what it does then starts from the values
    // and texts before the drag.
    Reaction putBack = pointerCancel();
    Reaction reaction = runCommand(command);
    if (!putBack.fieldTexts.empty()) {
        reaction.handled = true;
        reaction.fieldTexts = std::move(putBack.fieldTexts);
    }
    return reaction;
}

Reaction PictureView::runCommand(Command command)
{
    if (!isEnabled(command))
        return {};
    const MenuEntry &entry = entryFor(command);
    if (entry.format) {
        if (!writes(*entry.format))
            return {};
        // Whether a size is asked is known only with the format the file gets (asksSize()).
        Reaction reaction = handled(FaceAction::SavePicture);
        reaction.format = *entry.format;
        return reaction;
    }
    if (const ViewSwitch *option = switchFor(command)) {
        plot::PlotOptions next = options;
        next.*option->flag = !(options.*option->flag);
        return redrawWith(next);
    }
    switch (command) {
    case Command::CopyPicture:
        return handled(FaceAction::CopyPicture);
    case Command::LargerText: {
        plot::PlotOptions next = options;
        next.zoom = next.zoom == 1 ? LargerZoom : 1;
        return redrawWith(next);
    }
    case Command::PinCurve: {
        if (!shown)
            return {};
        plot::PlotOptions next = options;
        next.pinned = shown->beam;
        return redrawWith(next);
    }
    case Command::ClearPinnedCurve: {
        if (!options.pinned)
            return {};
        plot::PlotOptions next = options;
        next.pinned.reset();
        return redrawWith(next);
    }
    case Command::FullScreen:
        return toggleFullScreen();
    case Command::ValuesAtX:
        return shown ? handled(FaceAction::ShowValuesPanel) : Reaction{};
    case Command::CopyValues:
    case Command::SaveValues: {
        if (!shown)
            return {};
        Reaction reaction = handled(command == Command::CopyValues ? FaceAction::CopyText : FaceAction::SaveValues);
        reaction.text = command == Command::CopyValues ? valuesTable(shown->beam, numbers) : valuesCsv(*shown);
        return reaction;
    }
    default:
        return {};
    }
}

Reaction PictureView::valuesAt(const std::string &text)
{
    if (!shown)
        return {};
    askedText = text;
    // A refusal changes nothing else: the cursor stays where it was.
    answerValues(true);
    return handled();
}

bool PictureView::writes(PictureFormat format) const
{
    return std::find(writable.begin(), writable.end(), format) != writable.end();
}

bool PictureView::answerValues(bool placeCursor)
{
    const std::variant<double, std::string> read = readAbscissa(*askedText, shown->beam.Span, numbers);
    answerRefused = std::holds_alternative<std::string>(read);
    if (answerRefused) {
        answer = std::get<std::string>(read);
        return false;
    }
    const double x = std::get<double>(read);
    answer = valuesAtText(shown->beam, x, numbers);
    if (placeCursor) {
        cursor = nearestSample(*shown, x);
        cursorAbscissa = x;
    }
    return true;
}

Reaction PictureView::redrawWith(const plot::PlotOptions &next)
{
    // A change of view draws the values on show again; the texts are read only by
    // "Draw function".
    if (!haveAccepted) {
        options = next;
        return handled();
    }
    const auto drawn = plot::drawDeflection(picture, acceptedValues, numbers, next);
    if (const PlotError *error = std::get_if<PlotError>(&drawn))
        return refused(shapeFunctionsRefusal(*error), std::nullopt);
    options = next;
    show(std::get<plot::DrawnPlot>(drawn));
    Reaction reaction = handled();
    reaction.announcement = description();
    return reaction;
}

Reaction PictureView::contextMenu(std::optional<PointF> pointer)
{
    // At the pointer, just below and right of it so that the pointer does not rest on the
    // first entry; from the keyboard, in the picture's middle.
    if (pointer)
        return openMenuAt(PointF{pointer->x + design::MenuPointerOffset, pointer->y + design::MenuPointerOffset});
    return openMenuAt(PointF{picture.size().width / 2.0, picture.size().height / 2.0});
}

Reaction PictureView::openMenuAt(PointF corner)
{
    Reaction reaction = handled(FaceAction::OpenMenu);
    reaction.menuAt = corner;
    return reaction;
}

Reaction PictureView::toggleFullScreen()
{
    inFullScreen = !inFullScreen;
    return handled(inFullScreen ? FaceAction::EnterFullScreen : FaceAction::LeaveFullScreen);
}

bool PictureView::isChecked(Command command) const
{
    if (const ViewSwitch *option = switchFor(command))
        return options.*option->flag;
    switch (command) {
    case Command::LargerText:
        return options.zoom != 1;
    case Command::FullScreen:
        return inFullScreen;
    default:
        return false;
    }
}

bool PictureView::isEnabled(Command command) const
{
    switch (command) {
    // The unit shape functions are drawn in place of the curve: its scale, handles and
    // pinned curve wait until they are off.
    case Command::ShowScale:
    case Command::DragEnds:
        return !options.unitShapeFunctions;
    case Command::PinCurve:
        return shown.has_value() && !options.unitShapeFunctions;
    case Command::ClearPinnedCurve:
        return options.pinned.has_value();
    default:
        return true;
    }
}

std::string PictureView::readoutAt(double column) const
{
    return shown ? plot::readoutText(*shown, column) : std::string();
}

bool PictureView::handlesOnShow() const
{
    // The unit shape functions are drawn in place of the curve and its handles.
    return options.handles && !options.unitShapeFunctions && shown;
}

bool PictureView::grabsAt(PointF at) const
{
    return handlesOnShow() && plot::handleAt(*shown, at);
}

Reaction PictureView::pointerPress(PointF at, const BeamTexts &texts)
{
    if (drag)
        return handled();
    if (!handlesOnShow())
        return {};
    std::string before = description();
    std::string resultBefore = resultDescription();
    drag = EndDrag::startAt(*shown, at, texts, numbers);
    if (!drag)
        return {};
    descriptionBeforeDrag = std::move(before);
    resultBeforeDrag = std::move(resultBefore);
    return handled();
}

Reaction PictureView::pointerMove(PointF at)
{
    if (!drag)
        return {};
    const BeamValues values = drag->valuesAt(at.y);
    if (values != drag->values() || !shown)
        drawDragged(values);
    Reaction reaction = handled();
    reaction.fieldTexts = drag->textsFor(drag->values());
    return reaction;
}

void PictureView::drawDragged(const BeamValues &values)
{
    plot::PlotOptions held = options;
    held.heldView = drag->heldView();
    const auto drawn = plot::drawDeflection(picture, values, numbers, held);
    if (const auto *plot = std::get_if<plot::DrawnPlot>(&drawn)) {
        drag->setValues(values);
        show(*plot);
    }
}

Reaction PictureView::pointerRelease(PointF at)
{
    if (!drag)
        return {};
    pointerMove(at);
    // A press and release that moved nothing changes nothing, not even a text typed
    // and not yet drawn.
    if (drag->values() == drag->startValues())
        return pointerCancel();
    const EndDrag ended = *drag;
    drag.reset();
    const BeamValues values = ended.values();
    // The values kept are drawn as a click would draw them: the view fits them again.
    const auto drawn = plot::drawDeflection(picture, values, numbers, options);
    if (!std::holds_alternative<plot::DrawnPlot>(drawn)) {
        drag = ended;
        return pointerCancel();
    }
    acceptedValues = values;
    haveAccepted = true;
    // Like a redraw that was drawn: one the release interrupted draws these values.
    acceptedGeneration = ++redrawsStarted;
    show(std::get<plot::DrawnPlot>(drawn));
    Reaction reaction = handled();
    reaction.fieldTexts = ended.textsFor(values);
    if (values != ended.startValues())
        reaction.announcement = ended.valueSentence(values) + ' ' + description();
    return reaction;
}

Reaction PictureView::pointerCancel()
{
    if (!drag)
        return {};
    const EndDrag ended = *drag;
    drag.reset();
    drawAccepted();
    Reaction reaction = handled();
    reaction.fieldTexts = ended.textsBefore();
    return reaction;
}

std::vector<MenuItem> PictureView::menu() const
{
    std::vector<MenuItem> items;
    for (const MenuEntry &entry : MenuEntries) {
        if (entry.format && !writes(*entry.format))
            continue;
        items.push_back(MenuItem{entry.command, entry.name, entry.text, shortcutText(entry.key, entry.modifiers),
                                 entry.windowWide, entry.checkable, entry.separatorBefore,
                                 isChecked(entry.command), isEnabled(entry.command)});
    }
    return items;
}

std::variant<std::optional<int>, std::string> PictureView::saveWidth(SaveSize size,
                                                                   const std::string &typedWidth) const
{
    const SaveSizeChoice &choice = SaveSizes[std::size_t(size)];
    std::variant<int, std::string> width;
    if (choice.size == SaveSize::AsOnScreen)
        return std::nullopt;
    if (choice.size == SaveSize::Width)
        width = readSaveWidth(typedWidth, numbers);
    else
        width = scaledSaveWidth(choice, picture.size().width);
    if (const std::string *refusal = std::get_if<std::string>(&width))
        return *refusal;
    return std::get<int>(width);
}

std::optional<Canvas> PictureView::pictureAt(int width) const
{
    if (!shown || picture.size().width < 1)
        return std::nullopt;
    const double scale = double(width) / picture.size().width;
    Canvas sized(Size{width, std::max(1, int(std::lround(picture.size().height * scale)))}, metrics);
    plot::PlotOptions sizedOptions = options;
    sizedOptions.zoom = options.zoom * scale;
    sized.Zoom = sizedOptions.zoom;
    if (!std::holds_alternative<plot::DrawnPlot>(plot::drawDeflection(sized, shown->beam, numbers, sizedOptions)))
        return std::nullopt;
    return sized;
}

std::optional<double> PictureView::cursorColumn() const
{
    if (!cursor || !shown)
        return std::nullopt;
    return cursorAbscissa ? plot::columnOfAbscissa(*shown, *cursorAbscissa) : plot::columnOfSample(*shown, *cursor);
}

std::string PictureView::cursorReadout() const
{
    if (!cursor || !shown)
        return {};
    return cursorAbscissa ? plot::readoutForAbscissa(*shown, *cursorAbscissa) : plot::readoutForSample(*shown, *cursor);
}

PointF PictureView::cursorReadoutPlace() const
{
    return PointF{cursorColumn().value_or(0) + design::CursorReadoutOffset, design::CursorReadoutOffset};
}

std::string PictureView::resultDescription() const
{
    if (drag)
        return resultBeforeDrag;
    return shown ? canvasDescription(*shown) : std::string(design::CanvasDescriptionBeforePlot);
}

std::string PictureView::description() const
{
    if (drag)
        return descriptionBeforeDrag;
    return cursor && shown ? readoutSentence(cursorReadout()) : resultDescription();
}
