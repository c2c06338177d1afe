/*
 * Keeps one member read from a table: its drawing on the picture canvas, the result line, the
 * keyboard cursor walking the drawn curve, the menu's state and the answer to a values question. A
 * table is read either at once by draw(), or in steps: startDrawing() sets pending, drawingStep()
 * is called until it returns true, and finishDrawing() then draws through drawRead(). Exports
 * follow the same shape: startValues(), startSvg() or startPieces() set writing, exportStep() runs
 * until it returns true, and the result is taken with takeExported() or takePieces() and then
 * finishExport(). resize() drops drawnMember, and redrawAtNewSize() draws it again. While a table
 * is being read, menu commands and the context menu do nothing.
 */
#include "memberview.h"

#include "membertexts.h"
#include "pictureexport.h"
#include "pictureview.h"
#include "resulttext.h"
#include "platform/numberformat.h"
#include "plot/unitformat.h"
#include "valuetexts.h"
#include "windowdesign.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <type_traits>
#include <utility>

namespace {

// Lines read in one step of a long table: a few hundredths of a second's work.
constexpr std::size_t LinesPerStep = 20000;
// Rows of the values table, and parts of an SVG, written in one step: about as long.
constexpr std::size_t RowsPerStep = 10000;
constexpr std::size_t PartsPerStep = 20000;

// The shortest text that the element's field reads back as exactly `value`: the fewest
// significant digits of the value in the field's own unit (the length in metres) that do,
// or where none does (the metres times a thousand miss the millimetres by a bit), the
// value in the field's unit that holds it as it is (the length in millimetres).
std::string elementFieldText(BeamField field, double value, const NumberLocale &locale)
{
    // Example, for a field whose first unit has shift 3: a value of 4894 is typed as 4.894. With
    // one digit "5" reads back as 5000, and so on until four digits "4.894" read back exactly and
    // are returned.
    const std::span<const FieldUnit> units = fieldInfo(field).units;
    const double typed = value / std::pow(10.0, units.front().shift);
    for (int digits = 1; digits <= 17; ++digits) {
        std::string text = formatAtLeastSignificant(typed, digits, locale);
        const auto read = readField(field, text, locale);
        if (const double *back = std::get_if<double>(&read); back && *back == value)
            return text;
    }
    // Reached when no count of up to 17 digits reads back exactly. The value is then written as it
    // is, in the unit with no shift and factor 1, followed by that unit's symbol.
    const auto exact = std::find_if(units.begin(), units.end(),
                                    [](const FieldUnit &unit) { return unit.shift == 0 && unit.factor == 1; });
    return formatRoundTrip(value, locale) + ' ' + std::string(exact->symbol);
}

// The member a table read, or why it was refused: its rotations with the opposite sign
// where the view reads them so.
std::variant<Member, MemberTableError> memberOf(MemberTableReading &table, bool rotationsNegated)
{
    // The table's rows, or its error, which is moved out unchanged.
    std::variant<std::vector<MemberRow>, MemberTableError> rows = table.result();
    if (MemberTableError *error = std::get_if<MemberTableError>(&rows))
        return std::move(*error);
    std::vector<MemberRow> &read = std::get<std::vector<MemberRow>>(rows);
    // The sign is flipped on the rows before the Member is built, so every quantity derived from
    // the rotations follows it.
    if (rotationsNegated)
        for (MemberRow &row : read)
            row.rotation = -row.rotation;
    return Member(read, table.namesUnit(MemberColumn::X));
}

} // namespace

// One export under way: a values table, an SVG, or the drawing's pieces.
struct MemberView::Export
{
    std::variant<TableWriting, SvgWriting, DrawingPieces> work;
    std::optional<CsvKind> csv; // of a values table; none for the copy's text
};

struct MemberView::Reading
{
    // Holds the partly read table. It stays in pending until finishDrawing() takes it.
    MemberTableReading table;
    // Once the table is read, the member is built in a step of its own, so that the
    // face's events run between the reading and the drawing.
    std::optional<std::variant<Member, MemberTableError>> read;
    // Set by the first drawingStep(), so a table that finishes in that step can be built at once.
    bool stepped = false;
};

MemberView::MemberView(const TextMetrics *metrics, std::vector<PictureFormat> writable)
    : metrics(metrics), picture(Size{}, metrics), menuModel(std::move(writable), MenuOf::Member)
{
    // The on-screen picture keeps no vectors. SVG and piece exports redraw onto exported instead
    // (see exportCanvas).
    picture.setKeepsVectors(false);
}

MemberView::MemberView(MemberView &&) noexcept = default;
MemberView &MemberView::operator=(MemberView &&) noexcept = default;
MemberView::~MemberView() = default;

void MemberView::resize(Size size)
{
    // The same size changes nothing and keeps the drawing.
    if (picture.size() == size)
        return;
    // The cursor notes its place on the current curve before the drawing goes, so it can follow
    // the redrawn one.
    if (drawnMember && memberOnShow)
        walk.keepPlaceOn(MemberCurve(*drawnMember, *memberOnShow, locale));
    picture.resize(size);
    // The old drawing no longer fits the canvas. Until redrawAtNewSize() runs, there is no
    // drawing, so commands that need one do nothing.
    drawnMember.reset();
}

Reaction MemberView::redrawAtNewSize()
{
    if (memberOnShow) {
        // A refused redraw leaves drawnMember empty and reports nothing: the member stays on show
        // without a picture.
        const auto drawn = plot::drawMember(picture, *memberOnShow, locale, options);
        if (const auto *member = std::get_if<plot::DrawnMember>(&drawn)) {
            drawnMember = *member;
            walk.follow(MemberCurve(*drawnMember, *memberOnShow, locale));
        }
    }
    return handled();
}

Reaction MemberView::draw(std::string_view table)
{
    // Any stepped reading and any export in progress are dropped, then the whole table is read
    // within this call.
    pending.reset();
    writing.reset();
    MemberTableReading reading(std::string(table), locale);
    return drawRead(memberOf(reading, rotationsNegated));
}

void MemberView::startDrawing(std::string table)
{
    writing.reset();
    // Replaces any earlier pending reading. Nothing is drawn until drawingStep() and
    // finishDrawing() run.
    pending = std::make_unique<Reading>(Reading{MemberTableReading(std::move(table), locale), std::nullopt, false});
}

bool MemberView::drawingStep()
{
    // Nothing to step, or the member is already built: finishDrawing() is next.
    if (!pending || pending->read)
        return true;
    // A table read in one step is drawn at once; a longer one's member is built in the
    // step after its last lines, and drawn in the step after that: each is a step of its
    // own, between which the face's events run.
    const bool first = !std::exchange(pending->stepped, true);
    if (!pending->table.done()) {
        if (!pending->table.step(LinesPerStep) || !first)
            return false;
    }
    pending->read = memberOf(pending->table, rotationsNegated);
    return first;
}

bool MemberView::reading() const
{
    return pending != nullptr;
}

double MemberView::progress() const
{
    return pending ? pending->table.progress() : 1;
}

bool MemberView::showsProgress(double secondsSinceStart) const
{
    // Progress shows only while the member is not yet built, and only after the delay.
    return pending && !pending->read && secondsSinceStart >= memberview::ProgressAfterSeconds;
}

Reaction MemberView::finishDrawing()
{
    if (!pending)
        return {};
    // Ownership moves out of pending first, so reading() is already false while drawRead() runs.
    std::unique_ptr<Reading> reading = std::move(pending);
    if (reading->read)
        return drawRead(std::move(*reading->read));
    return drawRead(memberOf(reading->table, rotationsNegated));
}

Reaction MemberView::drawRead(std::variant<Member, MemberTableError> read)
{
    // A refused table leaves the member and drawing on show untouched. When the error knows its
    // line, the face is also asked to select that line of the table.
    if (const MemberTableError *error = std::get_if<MemberTableError>(&read)) {
        resultLine = memberRefusalMessage(*error, locale);
        resultRefused = true;
        Reaction reaction = handled(face::Refuse{resultLine, std::nullopt});
        if (error->line > 0)
            reaction.actions.emplace_back(face::SelectTableLine{error->line});
        return reaction;
    }
    // The member is drawn before it replaces memberOnShow. A drawing refusal therefore keeps the
    // previous member and drawing, but the refusal still overwrites resultLine.
    auto member = std::make_unique<Member>(std::move(std::get<Member>(read)));
    const auto drawn = plot::drawMember(picture, *member, locale, options);
    if (const PlotError *error = std::get_if<PlotError>(&drawn)) {
        resultLine = memberDrawingRefusal(*error, *member, locale);
        resultRefused = true;
        return handled(face::Refuse{resultLine, std::nullopt});
    }
    memberOnShow = std::move(member);
    drawnMember = std::get<plot::DrawnMember>(drawn);
    // The cursor starts hidden on a new member, and any column saved for the menu is forgotten.
    walk.hide();
    resultLine = memberResultText(*memberOnShow, locale);
    if (const std::string doubts = memberDoubtsText(*memberOnShow, rotationsNegated); !doubts.empty())
        resultLine += ". " + doubts;
    resultRefused = false;
    menuColumn.reset();
    // A values question asked of the previous member is asked again of this one.
    if (question)
        valuesAt(*question);
    return handled(face::Announce{resultLine});
}

Reaction MemberView::key(Key key, unsigned modifiers, KeyTarget target)
{
    // Menu shortcuts are tried first, for any key target. The other keys act only on the picture.
    if (const std::optional<Command> command = menuModel.commandForKey(key, modifiers, target))
        return run(*command);
    if (target != KeyTarget::Picture)
        return {};
    // Shift+F10 or the context-menu key opens the menu at the picture's centre.
    if ((key == Key::F10 && modifiers == ShiftModifier) || (key == Key::ContextMenu && modifiers == NoModifier))
        return contextMenu(std::nullopt);
    // The keyboard's cursor walks the member's samples as the element's does.
    if (drawnMember && memberOnShow &&
        walk.key(key, modifiers, MemberCurve(*drawnMember, *memberOnShow, locale)) != CursorWalk::Step::NotTheWalks)
        return handled(face::Announce{description()});
    return {};
}

std::optional<double> MemberView::cursorColumn() const
{
    return drawnMember && memberOnShow ? walk.column(MemberCurve(*drawnMember, *memberOnShow, locale)) : std::nullopt;
}

std::string MemberView::cursorReadout() const
{
    return drawnMember && memberOnShow ? walk.readout(MemberCurve(*drawnMember, *memberOnShow, locale)) : std::string();
}

MenuState MemberView::menuState() const
{
    // Only the scale and zoom go into the menu's options.
    plot::PlotOptions shownOptions;
    shownOptions.scale = options.scale;
    shownOptions.zoom = options.zoom;
    MenuState state{shownOptions, drawnMember.has_value(), false};
    state.rotationsNegated = rotationsNegated;
    state.exporting = writing != nullptr;
    // The element entry is enabled only when the menu's column maps to an x on the drawn member.
    state.elementAtMenu = drawnMember && menuColumn && plot::memberAbscissaAtColumn(*drawnMember, *menuColumn);
    return state;
}

std::vector<MenuItem> MemberView::menu() const
{
    return menuModel.items(menuState());
}

Reaction MemberView::contextMenu(std::optional<PointF> pointer)
{
    // While a table is read, the picture on show is about to go: nothing is done with it.
    if (reading())
        return {};
    const Size size = picture.size();
    // A keyboard-opened menu sits at the centre with no offset. A pointer-opened menu is moved by
    // MenuPointerOffset. Either way, its column is kept for OpenElement.
    const PointF at = pointer.value_or(PointF{size.width / 2.0, size.height / 2.0});
    menuColumn = at.x;
    if (pointer)
        return handled(face::OpenMenu{PointF{at.x + design::MenuPointerOffset, at.y + design::MenuPointerOffset}});
    return handled(face::OpenMenu{at});
}

Reaction MemberView::run(Command command)
{
    if (reading())
        return {};
    // Commands the menu does not offer, or has disabled for the current state, are ignored,
    // including commands that come from keys.
    if (!menuModel.offers(command) || !menuModel.isEnabled(command, menuState()))
        return {};
    return runCommand(command);
}

Reaction MemberView::runCommand(Command command)
{
    // Each picture format saves only when there is a drawing.
    if (const std::optional<PictureFormat> format = MenuModel::formatOf(command))
        return drawnMember ? handled(face::SavePicture{*format}) : Reaction{};
    switch (command) {
    case Command::CopyPicture:
        return drawnMember ? handled(face::CopyPicture{}) : Reaction{};
    case Command::ShowScale: {
        plot::MemberOptions next = options;
        next.scale = !next.scale;
        return redrawWith(next);
    }
    case Command::LargerText: {
        plot::MemberOptions next = options;
        // Toggles between no zoom and LargerTextZoom. Any other zoom goes back to 1.
        next.zoom = next.zoom == 1 ? LargerTextZoom : 1;
        return redrawWith(next);
    }
    case Command::ValuesAtX:
        return drawnMember ? handled(face::ShowValuesPanel{}) : Reaction{};
    case Command::CopyValues:
        return drawnMember ? handled(face::CopyValues{}) : Reaction{};
    case Command::SaveValues:
        return drawnMember ? handled(face::SaveValues{}) : Reaction{};
    case Command::OpenElement:
        return openElement();
    case Command::OppositeRotations:
        return negateRotations();
    default:
        return {};
    }
}

Reaction MemberView::negateRotations()
{
    rotationsNegated = !rotationsNegated;
    // With no member, only the flag changes, and it applies to the next table read.
    if (!memberOnShow)
        return handled();
    const std::string line = resultLine;
    const bool wasRefused = resultRefused;
    // On success, drawRead() puts the negated member on show, and its doubts now say that the
    // rotations are read negated.
    Reaction reaction = drawRead(memberOnShow->withRotationsNegated());
    // Refused, the member on show stays as it was read, with its result line, and so does
    // the sign; the refusal is said apart.
    if (resultRefused) {
        rotationsNegated = !rotationsNegated;
        resultLine = line;
        resultRefused = wasRefused;
    }
    return reaction;
}

// Options change only when the member draws with them. A refusal keeps the old options and
// drawing, and leaves resultLine as it was.
Reaction MemberView::redrawWith(const plot::MemberOptions &next)
{
    if (!memberOnShow) {
        options = next;
        return handled();
    }
    const auto drawn = plot::drawMember(picture, *memberOnShow, locale, next);
    if (const PlotError *error = std::get_if<PlotError>(&drawn))
        return handled(face::Refuse{memberDrawingRefusal(*error, *memberOnShow, locale), std::nullopt});
    options = next;
    drawnMember = std::get<plot::DrawnMember>(drawn);
    walk.follow(MemberCurve(*drawnMember, *memberOnShow, locale));
    return handled(face::Announce{description()});
}

Reaction MemberView::openElement() const
{
    // Needs the column where the menu opened, an x on the member at that column, and an element
    // containing that x.
    if (!drawnMember || !memberOnShow || !menuColumn)
        return {};
    const std::optional<double> x = plot::memberAbscissaAtColumn(*drawnMember, *menuColumn);
    if (!x)
        return {};
    const std::optional<std::size_t> index = memberOnShow->elementAt(*x);
    if (!index)
        return {};
    const BeamValues &beam = memberOnShow->elements()[*index].beam;
    // The element's five values are sent as texts that its own fields read back exactly.
    return handled(face::OpenElement{{
        {BeamField::Def_i, elementFieldText(BeamField::Def_i, beam.Def_i, locale)},
        {BeamField::Rot_i, elementFieldText(BeamField::Rot_i, beam.Rot_i, locale)},
        {BeamField::Def_j, elementFieldText(BeamField::Def_j, beam.Def_j, locale)},
        {BeamField::Rot_j, elementFieldText(BeamField::Rot_j, beam.Rot_j, locale)},
        {BeamField::Span, elementFieldText(BeamField::Span, beam.Span, locale)},
    }});
}

Reaction MemberView::valuesAt(const std::string &text)
{
    if (!memberOnShow)
        return {};
    // The question is kept, so that drawRead() asks it again of the next member drawn.
    question = text;
    askedPlaces.reset();
    // Places along the member as its table gives x; a percentage and a step count from its
    // first node, wherever that is.
    const bool step = isStepQuestion(text);
    const AbscissaScope scope = memberAbscissaScope(memberOnShow->first());
    std::variant<TablePlaces, std::string> read = readValuesQuestion(text, memberOnShow->length(), locale, scope);
    // A refused question becomes the answer text, and any places asked before are dropped.
    if (const std::string *refusal = std::get_if<std::string>(&read)) {
        answer = *refusal;
        answerRefused = true;
        return handled();
    }
    TablePlaces &places = std::get<TablePlaces>(read);
    if (step) {
        for (TablePlace &place : places) {
            // A labelled point of a step question is renamed to the node it falls on: "node 1" at
            // the first x, otherwise the last node's number.
            if (!place.point.empty())
                place.point =
                    place.x == memberOnShow->first() ? "node 1" : "node " + std::to_string(memberOnShow->nodes().size());
            // The step's digits write x only where the steps start at a whole metre.
            const double first = memberOnShow->first();
            // Example, with x in millimetres: a first x of 2500 rounds to 3000, which differs, so
            // the rounding is dropped. A first x of 3000 keeps it.
            if (first != std::round(first / plot::MillimetresPerMetre) * plot::MillimetresPerMetre)
                place.roundDecimals.reset();
        }
    }
    askedPlaces = std::move(places);
    answer = memberTableAnswer(memberValuesTable(*memberOnShow, *askedPlaces), locale);
    answerRefused = false;
    return handled();
}

ValuesTable MemberView::valuesTableOnShow() const
{
    if (!memberOnShow)
        return {};
    // Without an accepted question, the member's default places are used.
    return memberValuesTable(*memberOnShow, askedPlaces ? *askedPlaces : memberDefaultPlaces(*memberOnShow));
}

void MemberView::startValues(std::optional<CsvKind> csv)
{
    writing.reset();
    if (!memberOnShow)
        return;
    // Replaces any export in progress. With no member, nothing is started.
    writing = std::make_unique<Export>(Export{
        memberTableWriting(*memberOnShow, askedPlaces, csv, locale), csv});
}

bool MemberView::startSvg(const SvgFont &font)
{
    writing.reset();
    const Canvas &drawing = exportCanvas();
    // exportCanvas() hands back exported only when the fresh drawing succeeded. Otherwise no SVG
    // is started and false is returned.
    if (&drawing != &exported)
        return false;
    const std::string label = drawnMember ? drawnMember->label : std::string();
    writing = std::make_unique<Export>(Export{SvgWriting(exported, font, memberview::Title, label), std::nullopt});
    return true;
}

const Canvas *MemberView::startPieces()
{
    writing.reset();
    const Canvas &drawing = exportCanvas();
    if (&drawing != &exported)
        return nullptr;
    writing = std::make_unique<Export>(Export{DrawingPieces(exported), std::nullopt});
    return &exported;
}

bool MemberView::exportStep()
{
    // With nothing to write, the export counts as finished. Tables step by rows, and SVGs and
    // pieces by parts.
    if (!writing)
        return true;
    return std::visit(
        [](auto &work) {
            if constexpr (std::is_same_v<std::decay_t<decltype(work)>, TableWriting>)
                return work.step(RowsPerStep);
            else
                return work.step(PartsPerStep);
        },
        writing->work);
}

bool MemberView::exporting() const
{
    return writing != nullptr;
}

double MemberView::exportProgress() const
{
    return writing ? std::visit([](const auto &work) { return work.progress(); }, writing->work) : 1;
}

bool MemberView::showsExportProgress(double secondsSinceStart) const
{
    return writing && !std::visit([](const auto &work) { return work.done(); }, writing->work)
           && secondsSinceStart >= memberview::ProgressAfterSeconds;
}

const char *MemberView::exportProgressText() const
{
    // Every export other than a values table, SVG or pieces, gets the picture text. The values
    // text is given for tables and when nothing is being written.
    return writing && !std::holds_alternative<TableWriting>(writing->work) ? memberview::PictureProgressText
                                                                            : memberview::ValuesProgressText;
}

std::string MemberView::takeExported()
{
    if (!writing)
        return {};
    return std::visit(
        [](auto &work) {
            // Pieces give no text: they are taken with takePieces().
            if constexpr (std::is_same_v<std::decay_t<decltype(work)>, DrawingPieces>)
                return std::string();
            else
                return work.take();
        },
        writing->work);
}

std::vector<DrawingPiece> MemberView::takePieces()
{
    DrawingPieces *pieces = writing ? std::get_if<DrawingPieces>(&writing->work) : nullptr;
    return pieces ? pieces->take() : std::vector<DrawingPiece>();
}

std::string MemberView::finishExport()
{
    if (!writing)
        return {};
    const std::unique_ptr<Export> written = std::move(writing);
    const TableWriting *table = std::get_if<TableWriting>(&written->work);
    // Only a copy gives a message, that is a table written without a CSV kind, and the message
    // counts its rows. A saved CSV or a picture gives none.
    return table && !written->csv ? copiedMessage(table->rowsWritten()) : std::string();
}

bool MemberView::printsVectors() const
{
    return memberOnShow && memberOnShow->elements().size() <= memberview::PrintedElements;
}

Reaction MemberView::outOfMemory()
{
    // Both jobs are dropped. The member and drawing on show stay, under the out-of-memory line.
    writing.reset();
    pending.reset();
    resultLine = memberview::OutOfMemoryText;
    resultRefused = true;
    return handled(face::Refuse{resultLine, std::nullopt});
}

std::string MemberView::readoutAt(double column) const
{
    return drawnMember && memberOnShow ? plot::memberReadoutText(*drawnMember, *memberOnShow, column, locale)
                                       : std::string();
}

std::variant<std::optional<int>, std::string> MemberView::saveWidth(SaveSize size, const std::string &typedWidth) const
{
    return chosenSaveWidth(size, typedWidth, picture.size().width, locale);
}

std::optional<Canvas> MemberView::pictureAt(int width) const
{
    const Size onScreen = picture.size();
    // There must be a drawing, and the on-screen canvas must be at least one pixel wide.
    if (!drawnMember || !memberOnShow || onScreen.width < 1)
        return std::nullopt;
    Canvas sized = canvasAtWidth(onScreen, width, options.zoom, metrics);
    plot::MemberOptions sizedOptions = options;
    // The sized canvas picks its own zoom for the width, and the drawing uses that zoom.
    sizedOptions.zoom = sized.Zoom;
    sized.setKeepsVectors(false); // a PNG
    if (!std::holds_alternative<plot::DrawnMember>(plot::drawMember(sized, *memberOnShow, locale, sizedOptions)))
        return std::nullopt;
    return sized;
}

const Canvas &MemberView::exportCanvas()
{
    // An SVG under way is written from the drawing about to be replaced.
    writing.reset();
    if (!memberOnShow || !drawnMember)
        return picture;
    exported = Canvas(picture.size(), metrics);
    if (!std::holds_alternative<plot::DrawnMember>(plot::drawMember(exported, *memberOnShow, locale, options)))
        return picture;
    return exported;
}

std::string MemberView::description() const
{
    // With the cursor shown, the description is its readout. Otherwise it is the title with the
    // result line.
    if (walk.shown())
        return readoutSentence(cursorReadout());
    return std::string(memberview::Title) + ": " + resultLine;
}

PointF MemberView::cursorReadoutPlace() const
{
    // With no cursor column, the readout is placed as if at column 0.
    return PointF{cursorColumn().value_or(0) + design::CursorReadoutOffset, design::CursorReadoutOffset};
}

Reaction MemberView::focusLost()
{
    // Only a shown cursor is hidden. Otherwise the event is not handled.
    if (!walk.shown())
        return {};
    walk.hide();
    return handled();
}
