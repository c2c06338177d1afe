#pragma once

#include "menumodel.h"
#include "pictureformats.h"
#include "platform/canvas.h"
#include "platform/numberlocale.h"
#include "reaction.h"
#include "savesize.h"
#include "valuestable.h"

#include <concepts>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// What a face asks of a picture's view, the element's (PictureView) and the member's
// (MemberView) alike: made with the face's text metrics and the formats it can save, it
// takes the face's events and answers each with a Reaction, and the face reads back what
// is on show. Each face binds any such view the same way, once.
template <typename View>
concept FaceView =
    std::constructible_from<View, const TextMetrics *, std::vector<PictureFormat>> &&
    requires(View view, const View shown, const std::string text, std::optional<PointF> pointer) {
        view.setLocale(NumberLocale{});
        view.resize(Size{});
        { view.canvas() } -> std::same_as<Canvas &>;
        { shown.canvas() } -> std::same_as<const Canvas &>;

        { view.redrawAtNewSize() } -> std::same_as<Reaction>;
        { view.key(Key::Other, NoModifier, KeyTarget::Picture) } -> std::same_as<Reaction>;
        { view.run(Command{}) } -> std::same_as<Reaction>;
        { view.focusLost() } -> std::same_as<Reaction>;
        { view.contextMenu(pointer) } -> std::same_as<Reaction>;
        { shown.menu() } -> std::same_as<std::vector<MenuItem>>;

        { view.valuesAt(text) } -> std::same_as<Reaction>;
        { shown.valuesAnswer() } -> std::convertible_to<std::string>;
        { shown.valuesRefused() } -> std::same_as<bool>;
        { shown.valuesFileTypes() } -> std::same_as<std::vector<CsvFileType>>;
        { shown.valuesCsv(CsvKind::Spreadsheet) } -> std::same_as<std::string>;

        { shown.readoutAt(0.0) } -> std::same_as<std::string>;
        { shown.cursorColumn() } -> std::same_as<std::optional<double>>;
        { shown.cursorReadout() } -> std::same_as<std::string>;
        { shown.cursorReadoutPlace() } -> std::same_as<PointF>;
        { shown.description() } -> std::same_as<std::string>;

        { shown.saveWidth(SaveSize::AsOnScreen, text) } -> std::same_as<std::variant<std::optional<int>, std::string>>;
        { shown.pictureAt(0) } -> std::same_as<std::optional<Canvas>>;
    };
