// What the page's bound views share: the page's text measure, arrays of structure for the
// page, the drawing list as numbers in this module's memory, and a reaction as the page
// reads it.
#pragma once

#include "pagecanvas.h"
#include "platform/canvas.h"
#include "ui/menumodel.h"
#include "ui/savesize.h"
#include "ui/reaction.h"
#include "ui/valuestable.h"

#include <emscripten/val.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

template <typename Items, typename Convert>
emscripten::val arrayOf(const Items &items, Convert convert)
{
    emscripten::val array = emscripten::val::array();
    for (const auto &item : items)
        array.call<void>("push", convert(item));
    return array;
}

// The drawing list's fields as the page reads them, in the order opsOf() writes them.
emscripten::val opLayout();

// The drawing list for a screen of the given pixel ratio, placed on its pixels as
// screenPoint() says, as numbers in `numbers` laid out as opLayout() says, valid until
// they change; its texts in order.
emscripten::val opsOf(const Canvas &canvas, double ratio, std::vector<double> &numbers);
emscripten::val textsOf(const Canvas &canvas);

// A reaction as the page reads it: what only the page can do named in `action`, with its
// file, text or place, and what is said and set. A save of the values names the view's CSV
// files (`valuesFiles`, the one for the user's spreadsheet first) without their text: the
// page asks for the one chosen.
emscripten::val answerOf(const Reaction &reaction, const std::vector<CsvFileType> &valuesFiles);


// A picture's menu as the page builds it, and its entries' checks and availability in one
// short text, which changes when they do: the page asks for the whole menu only then.
emscripten::val menuOf(const std::vector<MenuItem> &items);
std::string menuStateOf(const std::vector<MenuItem> &items);

// A PNG's size by its name in the size table (the screen's for an unknown name), and the
// width a view answers for it: {width} to draw it at, null for the screen's image, or {message}.
SaveSize saveSizeNamed(const std::string &name);
emscripten::val saveWidthAnswer(const std::variant<std::optional<int>, std::string> &width);
