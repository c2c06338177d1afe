// The member view's way into the core for the page, bound with embind as the element's
// picture is: the page forwards the member section's events to a PageMember and paints
// what it answers; every decision is the core's.
#include "pageparts.h"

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

class PageMember
{
public:
    PageMember() : view(&metrics, PageFormats) {}

    void setLocale(const std::string &decimalPoint, const std::string &groupSeparator)
    {
        view.setLocale(NumberLocale{decimalPoint, groupSeparator});
    }

    // The canvas's font as the page draws it, as for the element's picture.
    void setFont(const std::string &families, double pixelSize, double ascent, double lineHeight)
    {
        font = SvgFont{families, pixelSize, ascent};
        metrics.lineHeight = lineHeight;
    }

    void resize(int width, int height) { view.resize(Size{width, height}); }
    val redrawAtNewSize() { return answer(view.redrawAtNewSize()); }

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

    val key(const std::string &name, bool shift, bool control, bool alt, bool meta, bool onPicture)
    {
        return answer(view.key(keyNamed(name), modifiersOf(shift, control, alt, meta),
                               onPicture ? KeyTarget::Picture : KeyTarget::Window));
    }

    val run(const std::string &name)
    {
        for (const MenuItem &item : view.menu()) {
            if (name == item.name)
                return answer(view.run(item.command));
        }
        return answer(Reaction{});
    }

    val contextMenu(double x, double y, bool fromPointer)
    {
        return answer(view.contextMenu(fromPointer ? std::optional<PointF>(PointF{x, y}) : std::nullopt));
    }
    val menu() const { return menuOf(view.menu()); }
    std::string menuState() const { return menuStateOf(view.menu()); }

    val valuesAt(const std::string &text) { return answer(view.valuesAt(text)); }
    std::string valuesAnswer() const { return view.valuesAnswer(); }
    bool valuesRefused() const { return view.valuesRefused(); }

    std::string readoutAt(double column) const { return view.readoutAt(column); }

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
    val focusLost() { return answer(view.focusLost()); }

    bool drawn() const { return view.drawn().has_value(); }
    std::string result() const { return view.result(); }
    bool refused() const { return view.refused(); }
    std::string description() const { return view.description(); }
    double revision() const { return double(view.canvas().revision()); }

    val screenOps(double ratio) { return opsOf(view.canvas(), ratio, numbers); }
    val opTexts() const { return textsOf(view.canvas()); }

    val saveWidth(const std::string &name, const std::string &typed) const
    {
        return saveWidthAnswer(view.saveWidth(saveSizeNamed(name), typed));
    }
    val drawAt(int width)
    {
        sized = view.pictureAt(width);
        if (!sized)
            return val::null();
        val size = val::object();
        size.set("width", sized->size().width);
        size.set("height", sized->size().height);
        return size;
    }
    val sizedOps() { return sized ? opsOf(*sized, 1, numbers) : val::null(); }
    val sizedTexts() const { return sized ? textsOf(*sized) : val::array(); }

    std::string svg()
    {
        return toSvg(view.exportCanvas(), font, memberview::Title, view.drawn() ? view.drawn()->label : std::string());
    }

private:
    val answer(const Reaction &reaction) const
    {
        return answerOf(reaction, [this] {
            return ValuesFiles{view.valuesFileTypes(), [this](CsvKind kind) { return view.valuesCsv(kind); }};
        });
    }

    PageTextMetrics metrics;
    MemberView view;
    SvgFont font;
    std::vector<double> numbers;
    std::optional<Canvas> sized; // the picture last drawn for a save
    std::string incoming;        // the table as the page writes it, before it is read
};

} // namespace

EMSCRIPTEN_BINDINGS(function_graphs_member)
{
    emscripten::function("memberDesign", &memberDesign);
    emscripten::class_<PageMember>("PageMember")
        .constructor<>()
        .function("setLocale", &PageMember::setLocale)
        .function("setFont", &PageMember::setFont)
        .function("resize", &PageMember::resize)
        .function("redrawAtNewSize", &PageMember::redrawAtNewSize)
        .function("tableBuffer", &PageMember::tableBuffer)
        .function("startDrawing", &PageMember::startDrawing)
        .function("drawingStep", &PageMember::drawingStep)
        .function("reading", &PageMember::reading)
        .function("progress", &PageMember::progress)
        .function("showsProgress", &PageMember::showsProgress)
        .function("finishDrawing", &PageMember::finishDrawing)
        .function("key", &PageMember::key)
        .function("run", &PageMember::run)
        .function("contextMenu", &PageMember::contextMenu)
        .function("menu", &PageMember::menu)
        .function("menuState", &PageMember::menuState)
        .function("valuesAt", &PageMember::valuesAt)
        .function("valuesAnswer", &PageMember::valuesAnswer)
        .function("valuesRefused", &PageMember::valuesRefused)
        .function("readoutAt", &PageMember::readoutAt)
        .function("cursor", &PageMember::cursor)
        .function("focusLost", &PageMember::focusLost)
        .function("drawn", &PageMember::drawn)
        .function("result", &PageMember::result)
        .function("refused", &PageMember::refused)
        .function("description", &PageMember::description)
        .function("revision", &PageMember::revision)
        .function("screenOps", &PageMember::screenOps)
        .function("opTexts", &PageMember::opTexts)
        .function("saveWidth", &PageMember::saveWidth)
        .function("drawAt", &PageMember::drawAt)
        .function("sizedOps", &PageMember::sizedOps)
        .function("sizedTexts", &PageMember::sizedTexts)
        .function("svg", &PageMember::svg);
}
