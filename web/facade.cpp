// The web page's way into the core: plain C functions that take and give UTF-8 text,
// JSON where there is structure. The page keeps the texts and paints the drawing list;
// everything else happens here, as in the desktop window.
#include "model/beamvalues.h"
#include "platform/canvas.h"
#include "platform/svgwriter.h"
#include "plot/deflectionplot.h"
#include "plot/readout.h"
#include "ui/refusalmessage.h"
#include "ui/resulttext.h"
#include "ui/windowdesign.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <optional>
#include <variant>
#include <string>
#include <vector>

namespace {

// The page measures text with the canvas's own font.
EM_JS(double, pageTextWidth, (const char *text), { return Module.measureText(UTF8ToString(text)); });

class PageTextMetrics : public TextMetrics
{
public:
    double width(std::string_view text) const override { return pageTextWidth(std::string(text).c_str()); }
    double height() const override { return lineHeight; }

    double lineHeight = 13;
};

struct Page
{
    PageTextMetrics metrics;
    Canvas canvas{Size{}, &metrics};
    NumberLocale locale;
    SvgFont font;
    plot::PlotOptions options;
    BeamValues accepted;
    bool haveAccepted = false;
    std::optional<plot::DrawnPlot> drawn;
    std::vector<double> opsData; // the drawing list of the last answer that drew
    std::string reply;           // the last answer, alive until the next call
};

Page &page()
{
    static Page instance;
    return instance;
}

std::string quotedJson(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + '"';
}

// The drawing list as doubles in this module's memory, which the page reads in place:
// kind, colour, width, dash, from, to, the number of points, then the points. Writing
// the numbers as text and parsing them again took most of a redraw's time. The texts go
// with the JSON, in the order of the text operations.
constexpr int OpFields = 9;

std::string encodeOps(const Canvas &canvas, std::vector<double> &data)
{
    data.clear();
    std::string texts = "[";
    for (const DrawOp &op : canvas.operations()) {
        data.insert(data.end(), {double(op.kind), double(op.color & 0xffffff), double(op.width), double(op.dash),
                                 op.from.x, op.from.y, op.to.x, op.to.y, double(op.points.size())});
        for (const PointF &p : op.points)
            data.insert(data.end(), {p.x, p.y});
        if (op.kind == DrawOp::Text)
            texts += (texts.size() > 1 ? "," : "") + quotedJson(op.text);
    }
    static_assert(OpFields == 9);
    return texts + ']';
}

std::string plotJson(const plot::DrawnPlot &drawn, const Canvas &canvas, std::vector<double> &opsData)
{
    std::string marked = "[";
    for (const int sample : drawn.markedSamples)
        marked += (marked.size() > 1 ? "," : "") + std::to_string(sample);
    return "{\"drawn\":true,\"label\":" + quotedJson(drawn.label) + ",\"description\":"
           + quotedJson(canvasDescription(drawn)) + ",\"marked\":" + marked + "],\"lastSample\":"
           + std::to_string(drawn.lastSample) + ",\"texts\":" + encodeOps(canvas, opsData) + "}";
}

const char *answer(std::string text)
{
    page().reply = std::move(text);
    return page().reply.c_str();
}

// Draws the values on the page's canvas; on success they become the ones on show.
std::variant<plot::DrawnPlot, PlotError> draw(const BeamValues &values)
{
    Page &p = page();
    auto result = plot::drawDeflection(p.canvas, values, p.locale, p.options);
    if (const auto *drawn = std::get_if<plot::DrawnPlot>(&result)) {
        p.accepted = values;
        p.haveAccepted = true;
        p.drawn = *drawn;
    }
    return result;
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void fg_set_locale(const char *decimalPoint, const char *groupSeparator)
{
    page().locale = NumberLocale{decimalPoint, groupSeparator};
}

// The canvas's font as the page draws it: families for a saved SVG, its size in pixels,
// and its ascent and line height as the page measured them.
EMSCRIPTEN_KEEPALIVE void fg_set_font(const char *families, double pixelSize, double ascent, double lineHeight)
{
    page().font = SvgFont{families, pixelSize, ascent};
    page().metrics.lineHeight = lineHeight;
}

// The window's design: its size, every control in tab order with its place in pixels
// at 96 dpi in its container, where the layout rule puts the canvas and the panel, the
// canvas's name and the button's tooltip, the dash patterns, and the five fields with
// their captions, defaults, units and tooltips.
EMSCRIPTEN_KEEPALIVE const char *fg_design()
{
    const Twips twips(96);
    const char *kinds[] = {"canvas", "panel", "frame", "textbox", "label", "button"};
    std::string json = "{\"title\":\"Function Graphs\",\"width\":" + std::to_string(twips.toPixels(design::ClientWidth))
                       + ",\"height\":" + std::to_string(twips.toPixels(design::ClientHeight)) + ",\"controls\":[";
    for (std::size_t k = 0; k < design::Controls.size(); ++k) {
        const design::Control &c = design::Controls[k];
        const Rect r = twips.toPixels(c.twips);
        json += std::string(k ? "," : "") + "{\"name\":" + quotedJson(c.name) + ",\"kind\":\"" + kinds[int(c.kind)]
                + "\",\"container\":" + quotedJson(c.container) + ",\"left\":" + std::to_string(r.left)
                + ",\"top\":" + std::to_string(r.top) + ",\"width\":" + std::to_string(r.width)
                + ",\"height\":" + std::to_string(r.height) + ",\"caption\":" + quotedJson(c.caption) + "}";
    }
    // Where the layout rule puts the canvas and the panel in the window as designed.
    const design::Layout laidOut = design::layoutRule(
        design::ClientWidth + 2 * design::FrameSide, design::ClientHeight + design::FrameTop + design::FrameSide,
        design::control("Picture1").twips, design::control("ctrlFrame").twips);
    auto rectJson = [&](const RectF &twipsRect) {
        const Rect r = twips.toPixels(twipsRect);
        return "{\"left\":" + std::to_string(r.left) + ",\"top\":" + std::to_string(r.top) + ",\"width\":"
               + std::to_string(r.width) + ",\"height\":" + std::to_string(r.height) + "}";
    };
    json += "],\"laidOut\":{\"canvas\":" + rectJson(laidOut.canvas) + ",\"panel\":" + rectJson(laidOut.panel)
            + "},\"texts\":{\"canvasName\":" + quotedJson(design::CanvasName) + ",\"buttonToolTip\":"
            + quotedJson(design::ButtonToolTip) + "},\"dashPatterns\":[";
    for (int dash = 0; dash <= int(Dash::LongDash); ++dash) {
        json += dash ? ",[" : "[";
        const std::vector<double> &pattern = dashPattern(Dash(dash));
        for (std::size_t k = 0; k < pattern.size(); ++k) {
            if (k)
                json += ',';
            json += std::to_string(int(pattern[k]));
        }
        json += ']';
    }
    json += "],\"fields\":[";
    for (std::size_t k = 0; k < BeamFields.size(); ++k) {
        const BeamFieldInfo &f = BeamFields[k];
        json += std::string(k ? "," : "") + "{\"name\":" + quotedJson(f.objectName) + ",\"caption\":"
                + quotedJson(f.caption) + ",\"defaultText\":" + quotedJson(f.defaultText) + ",\"toolTip\":"
                + quotedJson(f.toolTip) + ",\"unit\":" + quotedJson(f.unit) + "}";
    }
    return answer(json + "]}");
}

// One click of "Draw function": the five texts in the fields' order, the canvas's size
// in CSS pixels. Either the plot drawn, or the refusal with the field to correct (null
// when no field is to blame) and the message; a refusal leaves the picture as it was.
EMSCRIPTEN_KEEPALIVE const char *fg_redraw(const char *defI, const char *rotI, const char *defJ, const char *rotJ,
                                           const char *span, int width, int height)
{
    Page &p = page();
    if (p.canvas.size() != Size{width, height}) {
        p.canvas.resize(Size{width, height});
        p.drawn.reset();
    }
    BeamTexts texts;
    texts.texts = {defI, rotI, defJ, rotJ, span};
    const auto read = readBeamValues(texts, p.locale);
    if (const BeamError *error = std::get_if<BeamError>(&read)) {
        return answer("{\"drawn\":false,\"field\":" + quotedJson(fieldInfo(error->field).objectName)
                      + ",\"message\":" + quotedJson(refusalMessage(*error, p.locale)) + "}");
    }
    const auto result = draw(std::get<BeamValues>(read));
    if (const PlotError *error = std::get_if<PlotError>(&result)) {
        const std::string field = error->field ? quotedJson(fieldInfo(*error->field).objectName) : "null";
        const std::string text = error->field ? texts[*error->field] : std::string();
        return answer("{\"drawn\":false,\"field\":" + field + ",\"message\":" + quotedJson(refusalMessage(*error, text))
                      + "}");
    }
    return answer(plotJson(std::get<plot::DrawnPlot>(result), p.canvas, p.opsData));
}

// Shows or hides the four shape-function terms, drawing the values on show again.
EMSCRIPTEN_KEEPALIVE const char *fg_set_shape_functions(int on)
{
    Page &p = page();
    p.options.shapeFunctions = on != 0;
    if (!p.haveAccepted)
        return answer("{\"drawn\":false,\"field\":null,\"message\":\"\"}");
    const auto result = draw(p.accepted);
    if (const auto *drawn = std::get_if<plot::DrawnPlot>(&result))
        return answer(plotJson(*drawn, p.canvas, p.opsData));
    return answer("{\"drawn\":false,\"field\":null,\"message\":\"\"}");
}

// Where the drawing list of the last answer that drew lies, and its length in doubles.
EMSCRIPTEN_KEEPALIVE const double *fg_ops_data()
{
    return page().opsData.data();
}

EMSCRIPTEN_KEEPALIVE int fg_ops_size()
{
    return int(page().opsData.size());
}

// What the pointer reads at a column of the canvas, in CSS pixels; empty in the margins.
EMSCRIPTEN_KEEPALIVE const char *fg_readout(double column)
{
    const Page &p = page();
    return answer(p.drawn ? plot::readoutText(*p.drawn, column) : std::string());
}

// The keyboard's walk: the readout at a sample, its column, and the same as a sentence.
EMSCRIPTEN_KEEPALIVE const char *fg_readout_at_sample(int sample)
{
    const Page &p = page();
    return answer(p.drawn ? plot::readoutForSample(*p.drawn, sample) : std::string());
}

EMSCRIPTEN_KEEPALIVE const char *fg_readout_sentence_at_sample(int sample)
{
    const Page &p = page();
    return answer(p.drawn ? readoutSentence(plot::readoutForSample(*p.drawn, sample)) : std::string());
}

EMSCRIPTEN_KEEPALIVE double fg_column_of_sample(int sample)
{
    const Page &p = page();
    return p.drawn ? plot::columnOfSample(*p.drawn, sample) : -1;
}

// The picture on show as an SVG document.
EMSCRIPTEN_KEEPALIVE const char *fg_svg()
{
    const Page &p = page();
    return answer(toSvg(p.canvas, p.font, "Deflected shape", p.drawn ? p.drawn->label : std::string()));
}

// The sentence for a failed save, the same as the desktop's.
EMSCRIPTEN_KEEPALIVE const char *fg_save_failure(const char *name, const char *reason)
{
    return answer(saveFailureMessage(name, reason));
}

} // extern "C"
