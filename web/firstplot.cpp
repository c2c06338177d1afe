// The page's first module: only what its first plot needs, so that the first plot waits
// for no more than that. It reads the five fields' texts, draws the design's picture with
// every option off, describes it and says why it refuses texts, with the same core code as
// the whole core (facade.cpp); the linker leaves out the rest of the core. It is bound by
// plain exported functions rather than embind, whose script would weigh as much again as
// this module's own: texts come in through buffers it hands out (fg_text), and answers go
// out as JSON texts in its memory, read as the whole core's objects are. The page loads the
// whole core after the first plot and hands it the texts drawn last (fg_accepted), which it
// draws the same.
#include "pagecanvas.h"

#include "model/beamvalues.h"
#include "plot/deflectionplot.h"
#include "ui/menumodel.h"
#include "ui/refusalmessage.h"
#include "ui/resulttext.h"
#include "ui/unitlabel.h"
#include "ui/windowdesign.h"

#include <emscripten/emscripten.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

EM_JS(double, pageTextWidth, (const char *text, std::size_t length),
      { return Module.measureText(UTF8ToString(text, length)); });

namespace {

// A JSON text written in order: the writer puts the commas.
class JsonText
{
public:
    JsonText &open(char bracket) { item(); text += bracket; fresh = true; return *this; }
    JsonText &close(char bracket) { text += bracket; fresh = false; return *this; }
    JsonText &key(std::string_view name) { string(name); text += ':'; fresh = true; return *this; }
    JsonText &null() { item(); text += "null"; return *this; }
    JsonText &boolean(bool value) { item(); text += value ? "true" : "false"; return *this; }
    // A number as JavaScript reads it back exactly; JSON has no infinities.
    JsonText &number(double value)
    {
        if (!std::isfinite(value))
            return null();
        item();
        char digits[32];
        text.append(digits, std::size_t(std::snprintf(digits, sizeof digits, "%.17g", value)));
        return *this;
    }
    JsonText &string(std::string_view value)
    {
        item();
        text += '"';
        for (const char ch : value) {
            if (ch == '"' || ch == '\\') {
                text += '\\';
                text += ch;
            } else if (static_cast<unsigned char>(ch) < 0x20) {
                static constexpr char Hex[] = "0123456789abcdef";
                text += "\\u00";
                text += Hex[ch >> 4];
                text += Hex[ch & 15];
            } else {
                text += ch;
            }
        }
        text += '"';
        return *this;
    }

    std::string text;

private:
    void item()
    {
        if (!fresh && !text.empty())
            text += ',';
        fresh = false;
    }

    bool fresh = true;
};

PageTextMetrics metrics;
Canvas picture{Size{}, &metrics};
NumberLocale numbers;
std::optional<plot::DrawnPlot> shown;
std::optional<BeamTexts> drawnTexts;
// The texts handed in: the five fields', then a key's name or the locale's separators.
std::array<std::string, BeamFields.size() + 2> given;
std::vector<double> opNumbers;
std::string answer; // the last JSON text or text handed out

const char *handOut(std::string text)
{
    answer = std::move(text);
    return answer.c_str();
}

std::string resultDescription()
{
    return shown ? canvasDescription(*shown) : std::string(design::CanvasDescriptionBeforePlot);
}

// A reaction as the page reads the whole core's: a refusal, or an announcement.
const char *reaction(const std::string &message, std::optional<BeamField> field, const std::string &announcement)
{
    JsonText json;
    json.open('{');
    json.key("handled").boolean(true);
    json.key("action").string("");
    json.key("text").string("");
    json.key("status").string("");
    json.key("announcement").string(announcement);
    json.key("message").string(message);
    json.key("field");
    if (field)
        json.string(fieldInfo(*field).objectName);
    else
        json.null();
    json.key("fieldTexts").open('[').close(']');
    json.close('}');
    return handOut(json.text);
}

} // namespace

extern "C" {

// Room for a text of `length` bytes in UTF-8, the `index`th handed in.
EMSCRIPTEN_KEEPALIVE char *fg_text(int index, int length)
{
    std::string &text = given[std::size_t(index)];
    text.assign(std::size_t(length), '\0');
    return text.data();
}

// The decimal point and the group separator, handed in as texts 5 and 6.
EMSCRIPTEN_KEEPALIVE void fg_set_locale()
{
    numbers = NumberLocale{given[BeamFields.size()], given[BeamFields.size() + 1]};
}

// As the whole core's: only the line height is needed for drawing.
EMSCRIPTEN_KEEPALIVE void fg_set_font(double lineHeight)
{
    metrics.lineHeight = lineHeight;
}

EMSCRIPTEN_KEEPALIVE void fg_resize(int width, int height)
{
    if (picture.size() == Size{width, height})
        return;
    picture.resize(Size{width, height});
    shown.reset();
}

// The five texts handed in, drawn as the whole core draws them with every option off and
// no cursor on show; a click's plot is announced.
EMSCRIPTEN_KEEPALIVE const char *fg_redraw(bool click)
{
    BeamTexts read;
    for (std::size_t k = 0; k < BeamFields.size(); ++k)
        read.texts[k] = given[k];
    const std::variant<BeamValues, BeamError> values = readBeamValues(read, numbers);
    if (const BeamError *error = std::get_if<BeamError>(&values))
        return reaction(refusalMessage(*error, numbers), error->field, {});
    const auto drawn = plot::drawDesignDeflection(picture, std::get<BeamValues>(values), numbers);
    if (const PlotError *error = std::get_if<PlotError>(&drawn))
        return reaction(refusalMessage(*error, error->field ? read[*error->field] : std::string()), error->field, {});
    shown = std::get<plot::DrawnPlot>(drawn);
    drawnTexts = read;
    return reaction({}, std::nullopt, click ? resultDescription() : std::string());
}

// What the unit label beside a field (its index) shows for the text handed in as text 5.
EMSCRIPTEN_KEEPALIVE const char *fg_unit_label(int field)
{
    return handOut(unitLabelText(BeamField(field), given[BeamFields.size()], numbers));
}

// The texts of the plot on show, for the whole core to draw, or null before the first.
EMSCRIPTEN_KEEPALIVE const char *fg_accepted()
{
    JsonText json;
    if (!drawnTexts) {
        json.null();
        return handOut(json.text);
    }
    json.open('[');
    for (const std::string &text : drawnTexts->texts)
        json.string(text);
    json.close(']');
    return handOut(json.text);
}

// The plot on show as the whole core's plot() gives it, or null before the first.
EMSCRIPTEN_KEEPALIVE const char *fg_plot()
{
    JsonText json;
    if (!shown) {
        json.null();
        return handOut(json.text);
    }
    json.open('{');
    json.key("label").string(shown->label);
    json.key("marked").open('[');
    for (const int sample : shown->markedSamples)
        json.number(sample);
    json.close(']');
    json.key("lastSample").number(shown->lastSample);
    json.key("viewTop").number(shown->mapping.top);
    json.key("viewHeight").number(shown->mapping.height);
    json.close('}');
    return handOut(json.text);
}

EMSCRIPTEN_KEEPALIVE const char *fg_result_description()
{
    return handOut(resultDescription());
}

EMSCRIPTEN_KEEPALIVE double fg_revision()
{
    return double(picture.revision());
}

// The drawing list for a screen of the given pixel ratio, valid until the next call; its
// length in fg_screen_ops_size().
EMSCRIPTEN_KEEPALIVE const double *fg_screen_ops(double ratio)
{
    writeScreenOps(picture, ratio, opNumbers);
    return opNumbers.data();
}

EMSCRIPTEN_KEEPALIVE int fg_screen_ops_size()
{
    return int(opNumbers.size());
}

// The drawing list's texts, in its order.
EMSCRIPTEN_KEEPALIVE const char *fg_op_texts()
{
    JsonText json;
    json.open('[');
    for (const DrawOp &op : picture.operations()) {
        if (op.kind == DrawOp::Text && paintedOnScreen(op))
            json.string(op.text);
    }
    json.close(']');
    return handOut(json.text);
}

// Whether a key pressed before the whole core is in, its name handed in as text 5, is one
// it answers to, which the page then keeps for it: on the picture, any key the picture
// knows; elsewhere, a window-wide command's.
EMSCRIPTEN_KEEPALIVE bool fg_awaits_core(bool shift, bool control, bool alt, bool meta, bool onPicture)
{
    const Key key = keyNamed(given[BeamFields.size()]);
    if (onPicture)
        return key != Key::Other;
    return MenuModel(PageFormats).commandForKey(key, modifiersOf(shift, control, alt, meta), KeyTarget::Window).has_value();
}

} // extern "C"
