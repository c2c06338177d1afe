// The web page's way into the core, bound with embind: texts cross as strings with their
// length, structure as JavaScript objects made here. The page forwards its events to a
// PagePicture and paints what it answers; every decision is the core's.
#include "pageview.h"

#include "model/beamvalues.h"
#include "platform/canvas.h"
#include "platform/svgwriter.h"
#include "plot/deflectionplot.h"
#include "plot/readout.h"
#include "ui/facetexts.h"
#include "ui/pictureview.h"
#include "ui/refusalmessage.h"
#include "ui/touchmenu.h"
#include "ui/unitlabel.h"
#include "ui/windowdesign.h"

#include <emscripten/bind.h>
#include <emscripten/emscripten.h>
#include <emscripten/val.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using emscripten::val;

namespace {

// What the served page's status line says when the browser has kept a new version of it,
// which answers from the next visit on.
constexpr char NewVersionKept[] = "A new version is ready: it opens at the next visit";

val rectOf(const Rect &r)
{
    val rect = val::object();
    rect.set("left", r.left);
    rect.set("top", r.top);
    rect.set("width", r.width);
    rect.set("height", r.height);
    return rect;
}

// The window as designed, at 96 dpi: its size and title, every control in tab order with
// its place in its container, where the layout rule puts the canvas and the panel, the
// texts and sizes both faces share, the dash patterns, the five fields, and how the
// picture's menu opens on a touch screen.
val windowDesign()
{
    const Twips twips(96);
    static constexpr std::array<const char *, 6> Kinds{"canvas", "panel", "frame", "textbox", "label", "button"};
    val d = val::object();
    d.set("title", std::string(design::Title));
    d.set("width", twips.toPixels(design::ClientWidth));
    d.set("height", twips.toPixels(design::ClientHeight));
    d.set("controls", arrayOf(design::Controls, [&](const design::Control &c) {
              val control = rectOf(twips.toPixels(c.twips));
              control.set("name", std::string(c.name));
              control.set("kind", std::string(Kinds[std::size_t(c.kind)]));
              control.set("container", std::string(c.container));
              control.set("caption", std::string(c.caption));
              return control;
          }));
    const design::Layout laidOut = design::layoutRule(
        design::ClientWidth + 2 * design::FrameSide, design::ClientHeight + design::FrameTop + design::FrameSide,
        design::control("Picture1").twips, design::control("ctrlFrame").twips);
    val rule = val::object();
    rule.set("canvas", rectOf(twips.toPixels(laidOut.canvas)));
    rule.set("panel", rectOf(twips.toPixels(laidOut.panel)));
    d.set("laidOut", rule);
    d.set("canvasName", std::string(design::CanvasName));
    d.set("buttonToolTip", std::string(design::ButtonToolTip));
    d.set("pictureKeys", std::string(PictureKeys));
    d.set("fontFamilies", arrayOf(design::CanvasFontFamilies, [](const char *family) { return std::string(family); }));
    d.set("fontPixels", design::CanvasFontPixels);
    d.set("pictureBorder", design::PictureBorder);
    d.set("cursorOpacity", design::CursorOpacity / 255.0);
    d.set("dashPatterns", arrayOf(std::array{Dash::Solid, Dash::Dashed, Dash::Dotted, Dash::DashDot, Dash::LongDash},
                                  [](Dash dash) { return arrayOf(dashPattern(dash), [](double v) { return v; }); }));
    d.set("fields", arrayOf(BeamFields, [](const BeamFieldInfo &f) {
              val field = val::object();
              field.set("name", std::string(f.objectName));
              field.set("caption", std::string(f.caption));
              field.set("defaultText", std::string(f.defaultText));
              field.set("toolTip", std::string(f.toolTip));
              field.set("unit", std::string(f.unit));
              return field;
          }));
    d.set("unitLabels", arrayOf(UnitLabels, [](const UnitLabel &unit) {
              val label = val::object();
              label.set("control", std::string(unit.control));
              label.set("field", int(unit.field));
              return label;
          }));
    d.set("opLayout", opLayout());
    val panel = val::object();
    panel.set("title", std::string(valuespanel::Title));
    panel.set("entryName", std::string(valuespanel::EntryName));
    panel.set("entryId", std::string(valuespanel::EntryObjectName));
    panel.set("answerId", std::string(valuespanel::AnswerObjectName));
    panel.set("prompt", std::string(valuespanel::Prompt));
    panel.set("close", std::string(facetexts::CloseButton));
    d.set("valuesPanel", panel);
    val menuButton = val::object();
    menuButton.set("id", std::string(touchmenu::ButtonId));
    menuButton.set("text", std::string(touchmenu::ButtonText));
    menuButton.set("pressMilliseconds", touchmenu::LongPressMilliseconds);
    menuButton.set("pressReach", touchmenu::LongPressReach);
    d.set("menuButton", menuButton);
    val sizes = val::object();
    sizes.set("title", std::string(savesize::Title));
    sizes.set("widthId", std::string(savesize::WidthObjectName));
    sizes.set("messageId", std::string(savesize::MessageObjectName));
    sizes.set("save", std::string(facetexts::SaveButton));
    sizes.set("cancel", std::string(facetexts::CancelButton));
    sizes.set("choices", arrayOf(SaveSizes, [](const SaveSizeChoice &choice) {
                  val entry = val::object();
                  entry.set("name", std::string(choice.name));
                  entry.set("text", std::string(choice.text));
                  entry.set("typed", choice.size == SaveSize::Width);
                  return entry;
              }));
    d.set("saveSizes", sizes);
    val csv = val::object();
    csv.set("title", std::string(facetexts::CsvChoiceTitle));
    csv.set("close", std::string(facetexts::CloseButton));
    csv.set("copyBox", std::string(facetexts::CopyBoxName));
    csv.set("statusSeconds", StatusSeconds);
    d.set("csvChoice", csv);
    // Why the page could not do what it was asked, in its own words.
    val reasons = val::object();
    reasons.set("pictureNotDrawn", std::string(facetexts::PictureNotDrawn));
    reasons.set("pictureNotEncoded", std::string(facetexts::PictureNotEncoded));
    reasons.set("noTextClipboard", std::string(facetexts::NoTextClipboard));
    reasons.set("noPictureClipboard", std::string(facetexts::NoPictureClipboard));
    d.set("reasons", reasons);
    d.set("newVersion", std::string(NewVersionKept));
    return d;
}

// A browser's pointer type as the core knows it: a finger ("touch") is a coarse pointer,
// a mouse or a pen a fine one.
plot::Pointer pointerOf(const std::string &type, double scale)
{
    return plot::Pointer{type == "touch" ? plot::PointerKind::Coarse : plot::PointerKind::Fine, scale};
}

// The element's picture: what the member's view has too (PageView), the fields' texts,
// dragging, full screen and the plot as the tests read it.
class PagePicture : public PageView<PictureView>
{
public:
    // The five texts in the fields' order; `cause` is "start" or "click" ("resize" reads none).
    val redraw(val texts, const std::string &cause)
    {
        BeamTexts read;
        for (std::size_t k = 0; k < BeamFields.size(); ++k)
            read.texts[k] = texts[k].as<std::string>();
        const RedrawCause why = cause == "start"    ? RedrawCause::Start
                                : cause == "resize" ? RedrawCause::Resize
                                                    : RedrawCause::Click;
        return answer(view.redraw(read, why));
    }

    // What the unit label beside a field (its index in the fields' order) shows for its text.
    std::string unitLabel(int field, const std::string &text) const { return view.unitLabel(BeamField(field), text); }

    // The size of the canvas the plot on show was drawn on, or null before the first plot.
    val drawnSize() const
    {
        if (!view.drawn())
            return val::null();
        val size = val::object();
        size.set("width", view.drawn()->canvasSize.width);
        size.set("height", view.drawn()->canvasSize.height);
        return size;
    }

    // The browser left full screen by its own means.
    void leftFullScreen() { view.leftFullScreen(); }

    // The pointer's button on the picture, at a point in its logical pixels; a press gets
    // the five texts in the fields' order, for a drag to start from and put back.
    val pointerPress(double x, double y, val texts, const std::string &type, double scale)
    {
        BeamTexts read;
        for (std::size_t k = 0; k < BeamFields.size(); ++k)
            read.texts[k] = texts[k].as<std::string>();
        return answer(view.pointerPress(PointF{x, y}, read, pointerOf(type, scale)));
    }
    val pointerMove(double x, double y) { return answer(view.pointerMove(PointF{x, y})); }
    val pointerRelease(double x, double y) { return answer(view.pointerRelease(PointF{x, y})); }
    val pointerCancel() { return answer(view.pointerCancel()); }
    bool grabsAt(double x, double y, const std::string &type, double scale) const
    {
        return view.grabsAt(PointF{x, y}, pointerOf(type, scale));
    }
    bool dragging() const { return view.dragging(); }
    bool handlesShown() const { return view.handlesOnShow(); }

    // The column a sample of the plot on show is drawn in, or -1 before the first plot.
    double columnOfSample(int sample) const
    {
        return view.drawn() ? plot::columnOfSample(*view.drawn(), sample) : -1;
    }

    // The cursor of the keyboard's walk, or null while it is hidden.
    val cursor() const
    {
        // A cursor whose plot was not drawn anew at a new size has no column to show in.
        const std::optional<int> sample = view.cursorSample();
        const std::optional<double> column = view.cursorColumn();
        if (!sample || !column)
            return val::null();
        const PointF place = view.cursorReadoutPlace();
        val cursor = val::object();
        cursor.set("sample", *sample);
        cursor.set("column", *column);
        cursor.set("readout", view.cursorReadout());
        cursor.set("readoutX", place.x);
        cursor.set("readoutY", place.y);
        return cursor;
    }

    // The plot on show, or null before the first.
    val plot() const
    {
        if (!view.drawn())
            return val::null();
        const plot::DrawnPlot &drawn = *view.drawn();
        val plot = val::object();
        plot.set("label", drawn.label);
        plot.set("marked", arrayOf(drawn.markedSamples, [](int sample) { return sample; }));
        plot.set("lastSample", drawn.lastSample);
        plot.set("viewTop", drawn.mapping.top);
        plot.set("viewHeight", drawn.mapping.height);
        return plot;
    }

    std::string resultDescription() const { return view.resultDescription(); }
    std::string svg() const
    {
        return toSvg(view.canvas(), font, design::CanvasName, view.drawn() ? view.drawn()->label : std::string());
    }
};

} // namespace

EMSCRIPTEN_BINDINGS(function_graphs)
{
    emscripten::function("design", &windowDesign);
    emscripten::function("saveFailure", &saveFailureMessage);
    emscripten::function("copyFailure", &copyFailureMessage);
    emscripten::function("valuesSaveFailure", &valuesSaveFailureMessage);
    emscripten::function("valuesCopyRefused",
                         +[](double characters) { return std::string(copyRefusedMessage(std::size_t(characters))); });
    emscripten::function("valuesCopiedByHand", +[](double characters) { return copiedByHand(std::size_t(characters)); });
    bindPageView<PictureView>("PagePictureView");
    emscripten::class_<PagePicture, emscripten::base<PageView<PictureView>>>("PagePicture")
        .constructor<>()
        .function("redraw", &PagePicture::redraw)
        .function("unitLabel", &PagePicture::unitLabel)
        .function("pointerPress", &PagePicture::pointerPress)
        .function("pointerMove", &PagePicture::pointerMove)
        .function("pointerRelease", &PagePicture::pointerRelease)
        .function("pointerCancel", &PagePicture::pointerCancel)
        .function("grabsAt", &PagePicture::grabsAt)
        .function("dragging", &PagePicture::dragging)
        .function("handlesShown", &PagePicture::handlesShown)
        .function("columnOfSample", &PagePicture::columnOfSample)
        .function("cursor", &PagePicture::cursor)
        .function("plot", &PagePicture::plot)
        .function("resultDescription", &PagePicture::resultDescription)
        .function("leftFullScreen", &PagePicture::leftFullScreen)
        .function("drawnSize", &PagePicture::drawnSize)
        .function("svg", &PagePicture::svg);
}
