// What the page's two bound views, the element's picture and the member's, share: the
// canvas's font and locale as the page gives them, the keys, the menu, the values panel,
// the pointer's readout, the drawing list and the picture drawn anew for a save. Each view
// binds these once (bindPageView) as the base of its own class, which adds what only it has.
#pragma once

#include "pageparts.h"
#include "platform/svgwriter.h"
#include "ui/faceview.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <string>
#include <vector>

template <FaceView View>
class PageView
{
public:
    PageView() : view(&metrics, PageFormats) {}

    void setLocale(const std::string &decimalPoint, const std::string &groupSeparator)
    {
        view.setLocale(NumberLocale{decimalPoint, groupSeparator});
    }

    // The canvas's font as the page draws it: families for a saved SVG, its size in
    // pixels, and its ascent and line height as the page measured them.
    void setFont(const std::string &families, double pixelSize, double ascent, double lineHeight)
    {
        font = SvgFont{families, pixelSize, ascent};
        metrics.lineHeight = lineHeight;
    }

    void resize(int width, int height) { view.resize(Size{width, height}); }

    // The canvas took a new size: the values on show are drawn on it; no text is read.
    emscripten::val redrawAtNewSize() { return answer(view.redrawAtNewSize()); }

    emscripten::val key(const std::string &name, bool shift, bool control, bool alt, bool meta, bool onPicture)
    {
        return answer(view.key(keyNamed(name), modifiersOf(shift, control, alt, meta),
                               onPicture ? KeyTarget::Picture : KeyTarget::Window));
    }

    // A menu entry chosen by its name.
    emscripten::val run(const std::string &name)
    {
        for (const MenuItem &item : view.menu()) {
            if (name == item.name)
                return answer(view.run(item.command));
        }
        return answer(Reaction{});
    }

    emscripten::val focusLost() { return answer(view.focusLost()); }

    // The menu asked for by a pointer at a point of the picture, or by the keyboard.
    emscripten::val contextMenu(double x, double y, bool fromPointer)
    {
        return answer(view.contextMenu(fromPointer ? std::optional<PointF>(PointF{x, y}) : std::nullopt));
    }
    emscripten::val menu() const { return menuOf(view.menu()); }
    std::string menuState() const { return menuStateOf(view.menu()); }

    emscripten::val valuesAt(const std::string &text) { return answer(view.valuesAt(text)); }
    std::string valuesAnswer() const { return view.valuesAnswer(); }
    bool valuesRefused() const { return view.valuesRefused(); }

    // The CSV file of the values chosen, by its kind as the save's answer names it.
    std::string valuesCsv(int kind) const { return view.valuesCsv(CsvKind(kind)); }

    std::string readoutAt(double column) const { return view.readoutAt(column); }

    double revision() const { return double(view.canvas().revision()); }

    // The drawing list for a screen of the given pixel ratio, placed on its pixels as
    // screenPoint() says, as numbers in this module's memory laid out as opLayout() says,
    // valid until the next call; the texts in opTexts().
    emscripten::val screenOps(double ratio) { return opsOf(view.canvas(), ratio, opNumbers); }
    emscripten::val opTexts() const { return textsOf(view.canvas()); }

    // The size chosen before a PNG is saved, by its name in the size table, and the width
    // typed: {width} to draw it at, null for the screen's image, or {message}.
    emscripten::val saveWidth(const std::string &name, const std::string &typed) const
    {
        return saveWidthAnswer(view.saveWidth(saveSizeNamed(name), typed));
    }

    // Draws the picture on show anew `width` pixels wide, for a save: its size, or null
    // where it cannot be drawn; then its drawing list at ratio 1 as screenOps() gives one.
    emscripten::val drawAt(int width)
    {
        sized = view.pictureAt(width);
        if (!sized)
            return emscripten::val::null();
        emscripten::val size = emscripten::val::object();
        size.set("width", sized->size().width);
        size.set("height", sized->size().height);
        return size;
    }
    emscripten::val sizedOps() { return sized ? opsOf(*sized, 1, opNumbers) : emscripten::val::null(); }
    emscripten::val sizedTexts() const { return sized ? textsOf(*sized) : emscripten::val::array(); }

protected:
    emscripten::val answer(const Reaction &reaction) const
    {
        return answerOf(reaction, view.valuesFileTypes());
    }

    PageTextMetrics metrics;
    View view;
    SvgFont font;

private:
    std::vector<double> opNumbers; // the drawing list last given, as numbers
    std::optional<Canvas> sized; // the picture last drawn for a save
};

template <FaceView View>
void bindPageView(const char *name)
{
    using Bound = PageView<View>;
    emscripten::class_<Bound>(name)
        .function("setLocale", &Bound::setLocale)
        .function("setFont", &Bound::setFont)
        .function("resize", &Bound::resize)
        .function("redrawAtNewSize", &Bound::redrawAtNewSize)
        .function("key", &Bound::key)
        .function("run", &Bound::run)
        .function("focusLost", &Bound::focusLost)
        .function("contextMenu", &Bound::contextMenu)
        .function("menu", &Bound::menu)
        .function("menuState", &Bound::menuState)
        .function("valuesAt", &Bound::valuesAt)
        .function("valuesAnswer", &Bound::valuesAnswer)
        .function("valuesRefused", &Bound::valuesRefused)
        .function("valuesCsv", &Bound::valuesCsv)
        .function("readoutAt", &Bound::readoutAt)
        .function("revision", &Bound::revision)
        .function("screenOps", &Bound::screenOps)
        .function("opTexts", &Bound::opTexts)
        .function("saveWidth", &Bound::saveWidth)
        .function("drawAt", &Bound::drawAt)
        .function("sizedOps", &Bound::sizedOps)
        .function("sizedTexts", &Bound::sizedTexts);
}
