// The member view's way into the core for the page, bound with embind as the element's
// picture is: the page forwards the member section's events to a PageMember and paints
// what it answers; every decision is the core's.
#include "pageview.h"

#include "platform/svgwriter.h"
#include "ui/memberview.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstddef>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <utility>

using emscripten::val;

namespace {

// What the module must find room for, checked before it is asked for: where memory runs
// out, an allocation would end the module, and the page with it. Reading a table holds
// its text, its rows and then the member and its drawing, many times the text; the values
// table holds a place per node and a step's text; an SVG the drawing with its exact
// curves and a step's text. Generous: a refusal where it would have fitted is far better
// than the end.
constexpr std::size_t TableBytesFactor = 12;
constexpr std::size_t ValuesBaseRows = 1000;
constexpr std::size_t ValuesBytesPerRow = 160;
constexpr std::size_t SvgBytesPerElement = 400;

// Whether `count` × `each` bytes can be had now. The block is taken and given back at
// once: the module's memory grows to hold it, as it would for the work itself.
bool roomFor(std::size_t count, std::size_t each)
{
    if (each != 0 && count > std::numeric_limits<std::size_t>::max() / each)
        return false;
    void *volatile block = std::malloc(count * each);
    if (!block)
        return false;
    std::free(block);
    return true;
}

// The member section's names and texts.
val memberDesign()
{
    val d = val::object();
    d.set("title", std::string(memberview::Title));
    d.set("sectionId", std::string(memberview::SectionName));
    d.set("address", std::string(memberview::Address));
    d.set("tableId", std::string(memberview::TableObjectName));
    d.set("tableName", std::string(memberview::TableName));
    d.set("tableHint", std::string(memberview::TableHint));
    d.set("startTable", std::string(memberview::StartTable));
    d.set("drawId", std::string(memberview::DrawObjectName));
    d.set("drawCaption", std::string(memberview::DrawCaption));
    d.set("pictureId", std::string(memberview::PictureObjectName));
    d.set("resultId", std::string(memberview::ResultObjectName));
    d.set("progressText", std::string(memberview::ProgressText));
    return d;
}

// The member's view: what the element's picture has too (PageView), the table read in
// steps and the member's result line.
class PageMember : public PageView<MemberView>
{
public:
    // "Draw member", read in steps: the page writes the table's UTF-8 into tableBuffer()
    // (a view of this module's memory, valid until the next call), which then becomes the
    // reading's own text without another copy; a long table took longer to cross as a
    // string than to read.
    // Null where the module has no room for the table and what is read from it.
    val tableBuffer(std::size_t bytes)
    {
        incoming.clear();
        incoming.shrink_to_fit();
        if (!roomFor(bytes, TableBytesFactor))
            return val::null();
        incoming.assign(bytes, '\0');
        return val(emscripten::typed_memory_view(incoming.size(), reinterpret_cast<unsigned char *>(incoming.data())));
    }
    void startDrawing() { view.startDrawing(std::exchange(incoming, std::string())); }
    bool drawingStep() { return view.drawingStep(); }
    bool reading() const { return view.reading(); }
    double progress() const { return view.progress(); }
    bool showsProgress(double seconds) const { return view.showsProgress(seconds); }
    val finishDrawing() { return answer(view.finishDrawing()); }

    // The keyboard's cursor as the element's picture gives it: its column and readout.
    val cursor() const
    {
        const std::optional<double> column = view.cursorColumn();
        if (!column)
            return val::null();
        const PointF place = view.cursorReadoutPlace();
        val cursor = val::object();
        cursor.set("column", *column);
        cursor.set("readout", view.cursorReadout());
        cursor.set("readoutX", place.x);
        cursor.set("readoutY", place.y);
        return cursor;
    }
    // What is written in steps: the values table (kind -1 for the copy's text, else the
    // CSV file chosen) or the picture's SVG; false where the module has no room for it (the
    // page then asks outOfMemory()) or the picture cannot be drawn.
    bool startValues(int kind)
    {
        const Member *member = view.member();
        if (!member || !roomFor(member->nodes().size() + ValuesBaseRows, ValuesBytesPerRow))
            return false;
        view.startValues(kind < 0 ? std::nullopt : std::optional<CsvKind>(CsvKind(kind)));
        return true;
    }
    bool startSvg()
    {
        const Member *member = view.member();
        return member && roomFor(member->elements().size() + 1, SvgBytesPerElement) && view.startSvg(font);
    }
    bool exportStep() { return view.exportStep(); }
    bool exporting() const { return view.exporting(); }
    double exportProgress() const { return view.exportProgress(); }
    bool showsExportProgress(double seconds) const { return view.showsExportProgress(seconds); }
    std::string exportProgressText() const { return view.exportProgressText(); }
    std::string takeExported() { return view.takeExported(); }
    std::string finishExport() { return view.finishExport(); }
    bool printsVectors() const { return view.printsVectors(); }
    val outOfMemory() { return answer(view.outOfMemory()); }

    bool drawn() const { return view.drawn().has_value(); }
    std::string result() const { return view.result(); }
    bool refused() const { return view.refused(); }
    std::string description() const { return view.description(); }
    // The picture's SVG at once, for a print, which must have it then: printsVectors() says
    // whether it is small enough.
    std::string svg()
    {
        return toSvg(view.exportCanvas(), font, memberview::Title, view.drawn() ? view.drawn()->label : std::string());
    }

private:
    std::string incoming; // the table as the page writes it, before it is read
};

} // namespace

EMSCRIPTEN_BINDINGS(function_graphs_member)
{
    emscripten::function("memberDesign", &memberDesign);
    bindPageView<MemberView>("PageMemberView");
    emscripten::class_<PageMember, emscripten::base<PageView<MemberView>>>("PageMember")
        .constructor<>()
        .function("tableBuffer", &PageMember::tableBuffer)
        .function("startDrawing", &PageMember::startDrawing)
        .function("drawingStep", &PageMember::drawingStep)
        .function("reading", &PageMember::reading)
        .function("progress", &PageMember::progress)
        .function("showsProgress", &PageMember::showsProgress)
        .function("finishDrawing", &PageMember::finishDrawing)
        .function("cursor", &PageMember::cursor)
        .function("startValues", &PageMember::startValues)
        .function("startSvg", &PageMember::startSvg)
        .function("exportStep", &PageMember::exportStep)
        .function("exporting", &PageMember::exporting)
        .function("exportProgress", &PageMember::exportProgress)
        .function("showsExportProgress", &PageMember::showsExportProgress)
        .function("exportProgressText", &PageMember::exportProgressText)
        .function("takeExported", &PageMember::takeExported)
        .function("finishExport", &PageMember::finishExport)
        .function("printsVectors", &PageMember::printsVectors)
        .function("outOfMemory", &PageMember::outOfMemory)
        .function("drawn", &PageMember::drawn)
        .function("result", &PageMember::result)
        .function("refused", &PageMember::refused)
        .function("description", &PageMember::description)
        .function("svg", &PageMember::svg);
}
