#include "pictureview.h"

#include "pictureexport.h"
#include "plot/readout.h"
#include "refusalmessage.h"
#include "resulttext.h"
#include "valuetexts.h"
#include "windowdesign.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace {

Reaction refused(std::string message, std::optional<BeamField> field)
{
    return handled(face::Refuse{std::move(message), field});
}

void announce(Reaction &reaction, std::string text)
{
    reaction.actions.emplace_back(face::Announce{std::move(text)});
}

// Texts to set go first: the fields read as they should before anything else is done.
void setFieldTexts(Reaction &reaction, std::vector<FieldText> texts)
{
    reaction.actions.insert(reaction.actions.begin(), face::SetFieldTexts{std::move(texts)});
}

} // namespace

PictureView::PictureView(const TextMetrics *metrics, std::vector<PictureFormat> writable)
    : metrics(metrics), picture(Size{}, metrics), menuModel(std::move(writable))
{
}

void PictureView::resize(Size size)
{
    if (picture.size() == size)
        return;

    // The cursor stays where it stood along the beam, on the new canvas's samples.
    if (shown)
        walk.keepPlaceOn(*shown);
    picture.resize(size);
    shown.reset();
}

Reaction PictureView::redraw(const BeamTexts &given, RedrawCause cause, const std::function<void()> &yield)
{
    if (cause == RedrawCause::Resize)
        return redrawAtNewSize(yield);
    // Anything that draws anew ends a drag first, putting back what it changed: the
    // fields then read as they did before it.
    BeamTexts texts = given;
    const Reaction putBack = pointerCancel();
    for (const FieldText &fieldText : putBack.fieldTexts())
        texts[fieldText.field] = fieldText.text;
    Reaction reaction = redrawTexts(texts, cause, yield);
    if (!reaction.find<face::SetFieldTexts>() && putBack.find<face::SetFieldTexts>())
        setFieldTexts(reaction, putBack.fieldTexts());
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
            const auto read = readBeamValues(BeamTexts::defaults(), locale);
            if (const BeamValues *values = std::get_if<BeamValues>(&read)) {
                acceptedValues = *values;
                haveAccepted = true;
            }
        }
        drawAccepted();
    }
    reaction.handled = true;
    if (shown && walk.shown())
        announce(reaction, description());
    return reaction;
}

Reaction PictureView::redrawTexts(const BeamTexts &texts, RedrawCause cause, const std::function<void()> &yield)
{
    const std::variant<BeamValues, BeamError> read = readBeamValues(texts, locale);
    if (const BeamError *error = std::get_if<BeamError>(&read))
        return refused(refusalMessage(*error, locale), error->field);
    BeamValues values = std::get<BeamValues>(read);

    const std::uint64_t generation = ++redrawsStarted;
    if (yield)
        yield();
    if (acceptedGeneration > generation)
        values = acceptedValues;

    const auto drawn = plot::drawDeflection(picture, values, locale, options);
    if (const PlotError *error = std::get_if<PlotError>(&drawn))
        return refused(refusalMessage(*error, error->field ? texts[*error->field] : std::string()), error->field);
    acceptedValues = values;
    haveAccepted = true;
    acceptedGeneration = std::max(acceptedGeneration, generation);
    // New values: what is heard is the new result, not a readout of the old curve.
    if (cause == RedrawCause::Click)
        walk.hide();
    show(std::get<plot::DrawnPlot>(drawn));

    Reaction reaction = handled();
    if (cause == RedrawCause::Click || walk.shown())
        announce(reaction, description());
    return reaction;
}

void PictureView::drawAccepted()
{
    if (!haveAccepted)
        return;
    const auto drawn = plot::drawDeflection(picture, acceptedValues, locale, options);
    if (const auto *plot = std::get_if<plot::DrawnPlot>(&drawn))
        show(*plot);
}

void PictureView::show(const plot::DrawnPlot &plot)
{
    shown = plot;
    // A cursor the values panel placed stays at its abscissa while the question has an
    // answer on this plot; the walk's cursor stays on its sample, or near where it stood.
    const bool placedByPanel = walk.placedByPanel();
    const std::optional<double> x = question.answerAgain(plot, options.pinned, locale);
    if (placedByPanel && x)
        walk.placeAt(*x, plot);
    else if (placedByPanel && question.asked())
        walk.hide();
    walk.follow(plot);
}

Reaction PictureView::key(Key key, unsigned modifiers, KeyTarget target)
{
    if (drag && key == Key::Escape)
        return pointerCancel();
    if (const std::optional<Command> command = menuModel.commandForKey(key, modifiers, target))
        return run(*command);
    if (target != KeyTarget::Picture)
        return {};
    if ((key == Key::F10 && modifiers == ShiftModifier) || (key == Key::ContextMenu && modifiers == NoModifier))
        return contextMenu(std::nullopt);
    // Escape stops the walk first; with no cursor, it leaves full screen.
    if (key == Key::Escape && modifiers == NoModifier && inFullScreen && !walk.shown())
        return toggleFullScreen();
    if (!shown)
        return {};
    switch (walk.key(key, modifiers, *shown)) {
    case CursorWalk::Step::Moved:
    case CursorWalk::Step::Hidden:
        return announced();
    case CursorWalk::Step::NotTheWalks:
        break;
    }
    return {};
}

Reaction PictureView::announced()
{
    return handled(face::Announce{description()});
}

Reaction PictureView::focusLost()
{
    // A drag the focus leaves in the middle is put back, as with Escape.
    if (drag)
        return pointerCancel();
    if (!walk.shown())
        return {};
    walk.hide();
    return handled();
}

Reaction PictureView::run(Command command)
{
    // A command ends a drag as Escape does; what it does then starts from the values
    // and texts before the drag.
    Reaction putBack = pointerCancel();
    Reaction reaction = runCommand(command);
    if (!putBack.fieldTexts().empty()) {
        reaction.handled = true;
        setFieldTexts(reaction, putBack.fieldTexts());
    }
    return reaction;
}

Reaction PictureView::runCommand(Command command)
{
    if (!menuModel.offers(command) || !menuModel.isEnabled(command, menuState()))
        return {};
    if (const std::optional<PictureFormat> format = MenuModel::formatOf(command)) {
        // Whether a size is asked is known only with the format the file gets (asksSize()).
        return handled(face::SavePicture{*format});
    }
    if (bool plot::PlotOptions::*flag = MenuModel::switchOf(command)) {
        plot::PlotOptions next = options;
        next.*flag = !(options.*flag);
        return redrawWith(next);
    }
    switch (command) {
    case Command::CopyPicture:
        return handled(face::CopyPicture{});
    case Command::LargerText: {
        plot::PlotOptions next = options;
        next.zoom = next.zoom == 1 ? LargerTextZoom : 1;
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
    case Command::WholeMember:
        return handled(face::ShowMemberView{});
    case Command::ValuesAtX:
        return shown ? handled(face::ShowValuesPanel{}) : Reaction{};
    case Command::CopyValues:
    case Command::SaveValues: {
        if (!shown)
            return {};
        if (command == Command::SaveValues)
            return handled(face::SaveValues{});
        const ValuesTable table = valuesTableOnShow();
        return handled(face::CopyText{tableText(table, locale), copiedMessage(table)});
    }
    default:
        return {};
    }
}

ValuesTable PictureView::valuesTableOnShow() const
{
    if (!shown)
        return {};
    const std::optional<TablePlaces> &asked = question.places();
    return valuesTable(shown->beam, options.pinned, asked ? *asked : defaultPlaces(shown->beam));
}

Reaction PictureView::valuesAt(const std::string &text)
{
    if (!shown)
        return {};
    // A refusal changes nothing else: the cursor stays where it was.
    if (const std::optional<double> x = question.ask(text, *shown, options.pinned, locale))
        walk.placeAt(*x, *shown);
    return handled();
}

MenuState PictureView::menuState() const
{
    return MenuState{options, shown.has_value(), inFullScreen};
}

Reaction PictureView::redrawWith(const plot::PlotOptions &next)
{
    // A change of view draws the values on show again; the texts are read only by
    // "Draw function".
    if (!haveAccepted) {
        options = next;
        return handled();
    }
    const auto drawn = plot::drawDeflection(picture, acceptedValues, locale, next);
    if (const PlotError *error = std::get_if<PlotError>(&drawn))
        return refused(shapeFunctionsRefusal(*error), std::nullopt);
    options = next;
    show(std::get<plot::DrawnPlot>(drawn));
    return announced();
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
    return handled(face::OpenMenu{corner});
}

Reaction PictureView::toggleFullScreen()
{
    inFullScreen = !inFullScreen;
    return inFullScreen ? handled(face::EnterFullScreen{}) : handled(face::LeaveFullScreen{});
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

bool PictureView::grabsAt(PointF at, const plot::Pointer &pointer) const
{
    return handlesOnShow() && plot::handleAt(*shown, at, pointer);
}

Reaction PictureView::pointerPress(PointF at, const BeamTexts &texts, const plot::Pointer &pointer)
{
    if (drag)
        return handled();
    if (!handlesOnShow())
        return {};
    drag = DragSession::start(*shown, at, texts, locale, description(), resultDescription(), pointer);
    return drag ? handled() : Reaction{};
}

Reaction PictureView::pointerMove(PointF at)
{
    if (!drag)
        return {};
    EndDrag &dragged = drag->drag();
    const BeamValues values = dragged.valuesAt(at.y);
    if (values != dragged.values() || !shown)
        drawDragged(values);
    Reaction reaction = handled();
    setFieldTexts(reaction, dragged.textsFor(dragged.values()));
    return reaction;
}

void PictureView::drawDragged(const BeamValues &values)
{
    plot::PlotOptions held = options;
    held.heldView = drag->drag().heldView();
    const auto drawn = plot::drawDeflection(picture, values, locale, held);
    if (const auto *plot = std::get_if<plot::DrawnPlot>(&drawn)) {
        drag->drag().setValues(values);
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
    if (drag->drag().values() == drag->drag().startValues())
        return pointerCancel();
    const DragSession session = *drag;
    const EndDrag &ended = session.drag();
    drag.reset();
    const BeamValues values = ended.values();
    // The values kept are drawn as a click would draw them: the view fits them again.
    const auto drawn = plot::drawDeflection(picture, values, locale, options);
    if (!std::holds_alternative<plot::DrawnPlot>(drawn)) {
        drag = session;
        return pointerCancel();
    }
    acceptedValues = values;
    haveAccepted = true;
    // Like a redraw that was drawn: one the release interrupted draws these values.
    acceptedGeneration = ++redrawsStarted;
    show(std::get<plot::DrawnPlot>(drawn));
    Reaction reaction = handled();
    setFieldTexts(reaction, ended.textsFor(values));
    if (values != ended.startValues())
        announce(reaction, ended.valueSentence(values) + ' ' + description());
    return reaction;
}

Reaction PictureView::pointerCancel()
{
    if (!drag)
        return {};
    const DragSession ended = *drag;
    drag.reset();
    drawAccepted();
    Reaction reaction = handled();
    setFieldTexts(reaction, ended.drag().textsBefore());
    return reaction;
}

std::vector<MenuItem> PictureView::menu() const
{
    return menuModel.items(menuState());
}

std::variant<std::optional<int>, std::string> PictureView::saveWidth(SaveSize size,
                                                                   const std::string &typedWidth) const
{
    return chosenSaveWidth(size, typedWidth, picture.size().width, locale);
}

std::optional<Canvas> PictureView::pictureAt(int width) const
{
    if (!shown)
        return std::nullopt;
    return ::pictureAt(*shown, picture.size(), options, width, metrics, locale);
}

std::optional<double> PictureView::cursorColumn() const
{
    return shown ? walk.column(*shown) : std::nullopt;
}

std::string PictureView::cursorReadout() const
{
    return shown ? walk.readout(*shown) : std::string();
}

PointF PictureView::cursorReadoutPlace() const
{
    return PointF{cursorColumn().value_or(0) + design::CursorReadoutOffset, design::CursorReadoutOffset};
}

std::string PictureView::resultDescription() const
{
    if (drag)
        return drag->resultBefore();
    return shown ? canvasDescription(*shown) : std::string(design::CanvasDescriptionBeforePlot);
}

std::string PictureView::description() const
{
    if (drag)
        return drag->descriptionBefore();
    return walk.shown() && shown ? readoutSentence(cursorReadout()) : resultDescription();
}
