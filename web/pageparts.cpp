/*
 * Turns the core's results into JavaScript values the page reads: the drawing list's field layout,
 * its numbers and its texts, a reaction's answer object, a menu and its compact state, and the
 * answer for a PNG's size. answerOf first sets empty text and status, then lets Describe fill in
 * what each page-only action needs, then adds what is said and which field is set. opsOf gives the
 * page a view over the numbers vector itself, so the page must read it before that vector is
 * written again. The text measure for the whole core's module is bound here.
 */
#include "pageparts.h"

#include "model/beamvalues.h"
#include "ui/pictureformats.h"

#include <emscripten/bind.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <utility>
#include <variant>

using emscripten::val;

// The length is passed because a string_view's data need not end with a null byte.
EM_JS(double, pageTextWidth, (const char *text, std::size_t length),
      { return Module.measureText(UTF8ToString(text, length)); });

namespace {

void describeFile(val &answer, const FileType &file)
{
    answer.set("format", std::string(file.suffix));
    answer.set("fileName", std::string(file.defaultName));
    answer.set("mediaType", std::string(file.mediaType));
}

val fieldTextsOf(const std::vector<FieldText> &texts)
{
    return arrayOf(texts, [](const FieldText &text) {
        val entry = val::object();
        entry.set("field", std::string(fieldInfo(text.field).objectName));
        entry.set("text", text.text);
        return entry;
    });
}

// One overload for each action the page carries out; any other action falls to the template and
// sets nothing. Since answerOf visits every action in turn, a later action's field of the same
// name replaces an earlier one's.
struct Describe
{
    val &answer;
    const std::vector<CsvFileType> &valuesFiles;

    void operator()(const face::SavePicture &save) const
    {
        describeFile(answer, formatInfo(save.format));
        // The page's format is the entry's: it is known at once.
        answer.set("askSize", asksSize(save.format));
    }
    void operator()(const face::SaveValues &) const
    {
        // A values save needs at least one CSV file type, since front() reads the first one.
        describeFile(answer, valuesFiles.front().file);
        answer.set("csvFiles", arrayOf(valuesFiles, [&](const CsvFileType &type) {
                       val file = val::object();
                       file.set("filter", std::string(type.file.filter));
                       file.set("kind", int(type.kind));
                       return file;
                   }));
    }
    void operator()(const face::CopyText &copy) const
    {
        answer.set("text", copy.text);
        answer.set("status", copy.copied);
    }
    void operator()(const face::OpenMenu &menu) const
    {
        answer.set("menuX", menu.at.x);
        answer.set("menuY", menu.at.y);
    }
    void operator()(const face::OpenElement &open) const { answer.set("elementTexts", fieldTextsOf(open.texts)); }
    void operator()(const face::SelectTableLine &select) const { answer.set("line", double(select.line)); }
    template <typename Other>
    void operator()(const Other &) const
    {
    }
};

} // namespace

val opLayout()
{
    val layout = val::object();
    // Twelve field indices, then the five operation kinds, all in one object; the array's count
    // must equal the entries listed.
    const std::array<std::pair<const char *, int>, 17> names{{
        {"kind", Kind}, {"color", Color}, {"width", Width}, {"dash", DashKind}, {"fromX", FromX},
        {"fromY", FromY}, {"toX", ToX}, {"toY", ToY}, {"zoom", Zoom}, {"fine", Fine},
        {"points", PointCount}, {"fields", OpFields},
        {"fill", DrawOp::Fill}, {"dot", DrawOp::Dot}, {"line", DrawOp::Line}, {"text", DrawOp::Text},
        {"polyline", DrawOp::Polyline},
    }};
    for (const auto &[name, value] : names)
        layout.set(name, value);
    return layout;
}

val opsOf(const Canvas &canvas, double ratio, std::vector<double> &numbers)
{
    writeScreenOps(canvas, ratio, numbers);
    // The view does not copy the numbers: it stays valid only until `numbers` is written again or
    // reallocated.
    return val(emscripten::typed_memory_view(numbers.size(), numbers.data()));
}

val textsOf(const Canvas &canvas)
{
    val texts = val::array();
    for (const DrawOp &op : canvas.operations()) {
        // The test matches the one writeScreenOps uses, so the n-th text here belongs to the n-th
        // Text operation in the numbers.
        if (op.kind == DrawOp::Text && paintedOnScreen(op))
            texts.call<void>("push", op.text);
    }
    return texts;
}

val answerOf(const Reaction &reaction, const std::vector<CsvFileType> &valuesFiles)
{
    val answer = val::object();
    answer.set("handled", reaction.handled);
    answer.set("action", std::string(reaction.deed()));
    // These defaults mean the page always finds both keys; a CopyText action overwrites them.
    answer.set("text", std::string());
    answer.set("status", std::string());
    for (const FaceAction &action : reaction.actions)
        std::visit(Describe{answer, valuesFiles}, action);
    answer.set("announcement", reaction.announcement());
    answer.set("message", reaction.message());
    const std::optional<BeamField> field = reaction.field();
    // The field is null when the reaction names none.
    answer.set("field", field ? val(std::string(fieldInfo(*field).objectName)) : val::null());
    answer.set("fieldTexts", fieldTextsOf(reaction.fieldTexts()));
    return answer;
}

val menuOf(const std::vector<MenuItem> &items)
{
    return arrayOf(items, [](const MenuItem &item) {
        val entry = val::object();
        entry.set("name", std::string(item.name));
        entry.set("text", std::string(item.text));
        entry.set("shortcut", item.shortcut);
        entry.set("checkable", item.checkable);
        entry.set("checked", item.checked);
        entry.set("enabled", item.enabled);
        entry.set("separatorBefore", item.separatorBefore);
        return entry;
    });
}

std::string menuStateOf(const std::vector<MenuItem> &items)
{
    std::string state;
    for (const MenuItem &item : items)
        state += char('0' + (item.checked ? 1 : 0) + (item.enabled ? 2 : 0));
    return state;
}

SaveSize saveSizeNamed(const std::string &name)
{
    const auto choice = std::find_if(SaveSizes.begin(), SaveSizes.end(),
                                     [&](const SaveSizeChoice &c) { return name == c.name; });
    // An unknown name falls back to the screen's size.
    return choice == SaveSizes.end() ? SaveSize::AsOnScreen : choice->size;
}

val saveWidthAnswer(const std::variant<std::optional<int>, std::string> &width)
{
    val result = val::object();
    // A string is a refusal; otherwise the optional holds a width, or is empty for the screen's
    // image.
    if (const std::string *refusal = std::get_if<std::string>(&width))
        result.set("message", *refusal);
    else if (const std::optional<int> pixels = std::get<std::optional<int>>(width))
        result.set("width", *pixels);
    else
        result.set("width", val::null());
    return result;
}
