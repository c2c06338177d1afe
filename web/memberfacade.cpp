// The member view's way into the core for the page, bound with embind as the element's
// picture is: the page forwards the member section's events to a PageMember and paints
// what it answers; every decision is the core's.
#include "pageview.h"

#include "platform/svgwriter.h"
#include "ui/memberview.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <cstddef>
#include <string>
#include <utility>

using emscripten::val;

namespace {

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
    val tableBuffer(std::size_t bytes)
    {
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
    bool drawn() const { return view.drawn().has_value(); }
    std::string result() const { return view.result(); }
    bool refused() const { return view.refused(); }
    std::string description() const { return view.description(); }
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
        .function("drawn", &PageMember::drawn)
        .function("result", &PageMember::result)
        .function("refused", &PageMember::refused)
        .function("description", &PageMember::description)
        .function("svg", &PageMember::svg);
}
