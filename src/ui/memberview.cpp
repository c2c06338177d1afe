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
    const std::span<const FieldUnit> units = fieldInfo(field).units;
    const double typed = value / std::pow(10.0, units.front().shift);
    for (int digits = 1; digits <= 17; ++digits) {
        std::string text = formatAtLeastSignificant(typed, digits, locale);
        const auto read = readField(field, text, locale);
        if (const double *back = std::get_if<double>(&read); back && *back == value)
            return text;
    }
    const auto exact = std::find_if(units.begin(), units.end(),
                                    [](const FieldUnit &unit) { return unit.shift == 0 && unit.factor == 1; });
    return formatRoundTrip(value, locale) + ' ' + std::string(exact->symbol);
}

// The member a table read, or why it was refused: its rotations with the opposite sign
// where the view reads them so.
std::variant<Member, MemberTableError> memberOf(MemberTableReading &table, bool rotationsNegated)
{
    std::variant<std::vector<MemberRow>, MemberTableError> rows = table.result();
    if (MemberTableError *error = std::get_if<MemberTableError>(&rows))
        return std::move(*error);
    std::vector<MemberRow> &read = std::get<std::vector<MemberRow>>(rows);
    if (rotationsNegated)
        for (MemberRow &row : read)
            row.rotation = -row.rotation;
    return Member(read, table.namesUnit(MemberColumn::X));
}

} // namespace

struct MemberView::Export
{
    std::variant<TableWriting, SvgWriting> work;
    std::optional<CsvKind> csv; // of a values table; none for the copy's text
};

struct MemberView::Reading
{
    MemberTableReading table;
    // Once the table is read, the member is built in a step of its own, so that the
    // face's events run between the reading and the drawing.
    std::optional<std::variant<Member, MemberTableError>> read;
    bool stepped = false;
};

MemberView::MemberView(const TextMetrics *metrics, std::vector<PictureFormat> writable)
    : metrics(metrics), picture(Size{}, metrics), menuModel(std::move(writable), MenuOf::Member)
{
    picture.setKeepsVectors(false);
}

MemberView::MemberView(MemberView &&) noexcept = default;
MemberView &MemberView::operator=(MemberView &&) noexcept = default;
MemberView::~MemberView() = default;

void MemberView::resize(Size size)
{
    if (picture.size() == size)
        return;
    if (shown && onShow)
        walk.keepPlaceOn(MemberCurve(*shown, *onShow, numbers));
    picture.resize(size);
    shown.reset();
}

Reaction MemberView::redrawAtNewSize()
{
    if (onShow) {
        const auto drawn = plot::drawMember(picture, *onShow, numbers, options);
        if (const auto *member = std::get_if<plot::DrawnMember>(&drawn)) {
            shown = *member;
            walk.follow(MemberCurve(*shown, *onShow, numbers));
        }
    }
    return handled();
}

Reaction MemberView::draw(std::string_view table)
{
    pending.reset();
    writing.reset();
    MemberTableReading reading(std::string(table), numbers);
    return drawRead(memberOf(reading, rotationsNegated));
}

void MemberView::startDrawing(std::string table)
{
    writing.reset();
    pending = std::make_unique<Reading>(Reading{MemberTableReading(std::move(table), numbers), std::nullopt, false});
}

bool MemberView::drawingStep()
{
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
    return pending && !pending->read && secondsSinceStart >= memberview::ProgressAfterSeconds;
}

Reaction MemberView::finishDrawing()
{
    if (!pending)
        return {};
    std::unique_ptr<Reading> reading = std::move(pending);
    if (reading->read)
        return drawRead(std::move(*reading->read));
    return drawRead(memberOf(reading->table, rotationsNegated));
}

Reaction MemberView::drawRead(std::variant<Member, MemberTableError> read)
{
    if (const MemberTableError *error = std::get_if<MemberTableError>(&read)) {
        resultLine = memberRefusalMessage(*error, numbers);
        resultRefused = true;
        Reaction reaction = handled(face::Refuse{resultLine, std::nullopt});
        if (error->line > 0)
            reaction.actions.emplace_back(face::SelectTableLine{error->line});
        return reaction;
    }
    auto member = std::make_unique<Member>(std::move(std::get<Member>(read)));
    const auto drawn = plot::drawMember(picture, *member, numbers, options);
    if (const PlotError *error = std::get_if<PlotError>(&drawn)) {
        resultLine = memberDrawingRefusal(*error, *member, numbers);
        resultRefused = true;
        return handled(face::Refuse{resultLine, std::nullopt});
    }
    onShow = std::move(member);
    shown = std::get<plot::DrawnMember>(drawn);
    walk.hide();
    resultLine = memberResultText(*onShow, numbers);
    if (const std::string doubts = memberDoubtsText(*onShow, rotationsNegated); !doubts.empty())
        resultLine += ". " + doubts;
    resultRefused = false;
    menuColumn.reset();
    if (question)
        valuesAt(*question);
    return handled(face::Announce{resultLine});
}

Reaction MemberView::key(Key key, unsigned modifiers, KeyTarget target)
{
    if (const std::optional<Command> command = menuModel.commandForKey(key, modifiers, target))
        return run(*command);
    if (target != KeyTarget::Picture)
        return {};
    if ((key == Key::F10 && modifiers == ShiftModifier) || (key == Key::ContextMenu && modifiers == NoModifier))
        return contextMenu(std::nullopt);
    // The keyboard's cursor walks the member's samples as the element's does.
    if (shown && onShow && walk.key(key, modifiers, MemberCurve(*shown, *onShow, numbers)) != CursorWalk::Step::NotTheWalks)
        return handled(face::Announce{description()});
    return {};
}

std::optional<double> MemberView::cursorColumn() const
{
    return shown && onShow ? walk.column(MemberCurve(*shown, *onShow, numbers)) : std::nullopt;
}

std::string MemberView::cursorReadout() const
{
    return shown && onShow ? walk.readout(MemberCurve(*shown, *onShow, numbers)) : std::string();
}

MenuState MemberView::menuState() const
{
    plot::PlotOptions shownOptions;
    shownOptions.scale = options.scale;
    shownOptions.zoom = options.zoom;
    MenuState state{shownOptions, shown.has_value(), false};
    state.rotationsNegated = rotationsNegated;
    state.elementAtMenu = shown && menuColumn && plot::memberAbscissaAtColumn(*shown, *menuColumn);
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
    if (!menuModel.offers(command) || !menuModel.isEnabled(command, menuState()))
        return {};
    return runCommand(command);
}

Reaction MemberView::runCommand(Command command)
{
    if (const std::optional<PictureFormat> format = MenuModel::formatOf(command))
        return shown ? handled(face::SavePicture{*format}) : Reaction{};
    switch (command) {
    case Command::CopyPicture:
        return shown ? handled(face::CopyPicture{}) : Reaction{};
    case Command::ShowScale: {
        plot::MemberOptions next = options;
        next.scale = !next.scale;
        return redrawWith(next);
    }
    case Command::LargerText: {
        plot::MemberOptions next = options;
        next.zoom = next.zoom == 1 ? LargerTextZoom : 1;
        return redrawWith(next);
    }
    case Command::ValuesAtX:
        return shown ? handled(face::ShowValuesPanel{}) : Reaction{};
    case Command::CopyValues:
        return shown ? handled(face::CopyValues{}) : Reaction{};
    case Command::SaveValues:
        return shown ? handled(face::SaveValues{}) : Reaction{};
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
    if (!onShow)
        return handled();
    const std::string line = resultLine;
    const bool wasRefused = resultRefused;
    Reaction reaction = drawRead(onShow->withRotationsNegated());
    // Refused, the member on show stays as it was read, with its result line, and so does
    // the sign; the refusal is said apart.
    if (resultRefused) {
        rotationsNegated = !rotationsNegated;
        resultLine = line;
        resultRefused = wasRefused;
    }
    return reaction;
}

Reaction MemberView::redrawWith(const plot::MemberOptions &next)
{
    if (!onShow) {
        options = next;
        return handled();
    }
    const auto drawn = plot::drawMember(picture, *onShow, numbers, next);
    if (const PlotError *error = std::get_if<PlotError>(&drawn))
        return handled(face::Refuse{memberDrawingRefusal(*error, *onShow, numbers), std::nullopt});
    options = next;
    shown = std::get<plot::DrawnMember>(drawn);
    walk.follow(MemberCurve(*shown, *onShow, numbers));
    return handled(face::Announce{description()});
}

Reaction MemberView::openElement() const
{
    if (!shown || !onShow || !menuColumn)
        return {};
    const std::optional<double> x = plot::memberAbscissaAtColumn(*shown, *menuColumn);
    if (!x)
        return {};
    const std::optional<std::size_t> index = onShow->elementAt(*x);
    if (!index)
        return {};
    const BeamValues &beam = onShow->elements()[*index].beam;
    return handled(face::OpenElement{{
        {BeamField::Def_i, elementFieldText(BeamField::Def_i, beam.Def_i, numbers)},
        {BeamField::Rot_i, elementFieldText(BeamField::Rot_i, beam.Rot_i, numbers)},
        {BeamField::Def_j, elementFieldText(BeamField::Def_j, beam.Def_j, numbers)},
        {BeamField::Rot_j, elementFieldText(BeamField::Rot_j, beam.Rot_j, numbers)},
        {BeamField::Span, elementFieldText(BeamField::Span, beam.Span, numbers)},
    }});
}

Reaction MemberView::valuesAt(const std::string &text)
{
    if (!onShow)
        return {};
    question = text;
    askedPlaces.reset();
    // Places along the member as its table gives x; a percentage and a step count from its
    // first node, wherever that is.
    const bool step = isStepQuestion(text);
    const AbscissaScope scope = memberAbscissaScope(onShow->first());
    std::variant<TablePlaces, std::string> read = readValuesQuestion(text, onShow->length(), numbers, scope);
    if (const std::string *refusal = std::get_if<std::string>(&read)) {
        answer = *refusal;
        answerRefused = true;
        return handled();
    }
    TablePlaces &places = std::get<TablePlaces>(read);
    if (step) {
        for (TablePlace &place : places) {
            if (!place.point.empty())
                place.point = place.x == onShow->first() ? "node 1" : "node " + std::to_string(onShow->nodes().size());
            // The step's digits write x only where the steps start at a whole metre.
            if (onShow->first() != std::round(onShow->first() / plot::MillimetresPerMetre) * plot::MillimetresPerMetre)
                place.roundDecimals.reset();
        }
    }
    askedPlaces = std::move(places);
    answer = memberTableAnswer(memberValuesTable(*onShow, *askedPlaces), numbers);
    answerRefused = false;
    return handled();
}

ValuesTable MemberView::valuesTableOnShow() const
{
    if (!onShow)
        return {};
    return memberValuesTable(*onShow, askedPlaces ? *askedPlaces : memberDefaultPlaces(*onShow));
}

void MemberView::startValues(std::optional<CsvKind> csv)
{
    writing.reset();
    if (!onShow)
        return;
    writing = std::make_unique<Export>(Export{
        memberTableWriting(*onShow, askedPlaces, csv, numbers), csv});
}

bool MemberView::startSvg(const SvgFont &font)
{
    writing.reset();
    const Canvas &drawing = exportCanvas();
    if (&drawing != &exported)
        return false;
    const std::string label = shown ? shown->label : std::string();
    writing = std::make_unique<Export>(Export{SvgWriting(exported, font, memberview::Title, label), std::nullopt});
    return true;
}

bool MemberView::exportStep()
{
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
    return writing && std::holds_alternative<SvgWriting>(writing->work) ? memberview::PictureProgressText
                                                                         : memberview::ValuesProgressText;
}

std::string MemberView::takeExported()
{
    return writing ? std::visit([](auto &work) { return work.take(); }, writing->work) : std::string();
}

std::string MemberView::finishExport()
{
    if (!writing)
        return {};
    const std::unique_ptr<Export> written = std::move(writing);
    const TableWriting *table = std::get_if<TableWriting>(&written->work);
    return table && !written->csv ? copiedMessage(table->rowsWritten()) : std::string();
}

bool MemberView::printsVectors() const
{
    return onShow && onShow->elements().size() <= memberview::PrintedElements;
}

Reaction MemberView::outOfMemory()
{
    writing.reset();
    pending.reset();
    resultLine = memberview::OutOfMemoryText;
    resultRefused = true;
    return handled(face::Refuse{resultLine, std::nullopt});
}

std::string MemberView::readoutAt(double column) const
{
    return shown && onShow ? plot::memberReadoutText(*shown, *onShow, column, numbers) : std::string();
}

std::variant<std::optional<int>, std::string> MemberView::saveWidth(SaveSize size, const std::string &typedWidth) const
{
    return chosenSaveWidth(size, typedWidth, picture.size().width, numbers);
}

std::optional<Canvas> MemberView::pictureAt(int width) const
{
    const Size onScreen = picture.size();
    if (!shown || !onShow || onScreen.width < 1)
        return std::nullopt;
    Canvas sized = canvasAtWidth(onScreen, width, options.zoom, metrics);
    plot::MemberOptions sizedOptions = options;
    sizedOptions.zoom = sized.Zoom;
    sized.setKeepsVectors(false); // a PNG
    if (!std::holds_alternative<plot::DrawnMember>(plot::drawMember(sized, *onShow, numbers, sizedOptions)))
        return std::nullopt;
    return sized;
}

const Canvas &MemberView::exportCanvas()
{
    // An SVG under way is written from the drawing about to be replaced.
    writing.reset();
    if (!onShow || !shown)
        return picture;
    exported = Canvas(picture.size(), metrics);
    if (!std::holds_alternative<plot::DrawnMember>(plot::drawMember(exported, *onShow, numbers, options)))
        return picture;
    return exported;
}

std::string MemberView::description() const
{
    if (walk.shown())
        return readoutSentence(cursorReadout());
    return std::string(memberview::Title) + ": " + resultLine;
}

PointF MemberView::cursorReadoutPlace() const
{
    return PointF{cursorColumn().value_or(0) + design::CursorReadoutOffset, design::CursorReadoutOffset};
}

Reaction MemberView::focusLost()
{
    if (!walk.shown())
        return {};
    walk.hide();
    return handled();
}
