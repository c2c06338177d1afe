/*
 * Holds one handle drag and turns pointer rows into beam values and field texts. startAt finds the
 * handle under the pointer and records the beam, the texts at the press and which fields the drag
 * must write. valuesAt derives values from the row. textsFor and valueSentence reuse a press text
 * wherever it still reads as the value, else give a text that reads back exactly.
 */
#include "enddrag.h"

#include "platform/numberformat.h"
#include "plot/handles.h"

#include <cmath>
#include <variant>

namespace {

double &valueOf(BeamValues &values, BeamField field)
{
    return values.*fieldInfo(field).value;
}

double valueOf(const BeamValues &values, BeamField field)
{
    return values.*fieldInfo(field).value;
}

bool readsAs(BeamField field, const std::string &text, double value, const NumberLocale &locale)
{
    const auto read = readField(field, text, locale);
    // A text counts only if reading it gives exactly this double.
    return std::holds_alternative<double>(read) && std::get<double>(read) == value;
}

// The length is typed in metres and read times a thousand: of the numbers next to the
// value over a thousand, this many steps of the last digit either way, one reads back as it.
constexpr int LengthCandidates = 4;

} // namespace

std::string fieldText(BeamField field, double value, const NumberLocale &locale)
{
    if (field != BeamField::Span)
        return formatRoundTrip(value, locale);
    // Span is held in millimetres but typed in metres, so the divided value may not read back. The
    // neighbouring doubles are tried outwards, the value itself first, then up to four steps each
    // way.
    const double metres = value / 1000;
    double below = metres;
    double above = metres;
    for (int k = 0; k <= LengthCandidates; ++k) {
        for (const double candidate : {below, above}) {
            const std::string text = formatRoundTrip(candidate, locale);
            if (readsAs(field, text, value, locale))
                return text;
        }
        below = std::nextafter(below, -INFINITY);
        above = std::nextafter(above, INFINITY);
    }
    // No candidate read back: the plain metres text is given.
    return formatRoundTrip(metres, locale);
}

std::optional<EndDrag> EndDrag::startAt(const plot::DrawnPlot &plot, PointF pixel, const BeamTexts &texts,
                                        const NumberLocale &locale, const plot::Pointer &pointer)
{
    const std::optional<BeamField> field = plot::handleAt(plot, pixel, pointer);
    if (!field)
        return std::nullopt;
    EndDrag drag;
    drag.dragged = *field;
    drag.startRow = pixel.y;
    drag.perPixel = plot::valuePerPixel(plot, *field);
    drag.start = plot.beam;
    drag.current = plot.beam;
    drag.held = plot::verticalView(plot.mapping);
    drag.texts = texts;
    drag.locale = locale;
    for (const BeamFieldInfo &info : BeamFields) {
        // The dragged field is always written; another field is written only where its press text
        // already disagreed with the value on show.
        if (info.field == *field || !readsAs(info.field, texts[info.field], valueOf(plot.beam, info.field), locale))
            drag.written.push_back(info.field);
    }
    return drag;
}

BeamValues EndDrag::valuesAt(double row) const
{
    BeamValues values = start;
    // Plus zero: a value of -0 would read back as 0.
    valueOf(values, dragged) = valueOf(start, dragged) + (row - startRow) * perPixel + 0.0;
    return values;
}

std::string EndDrag::textFor(BeamField field, const BeamValues &values) const
{
    const double value = valueOf(values, field);
    return readsAs(field, texts[field], value, locale) ? texts[field] : fieldText(field, value, locale);
}

std::vector<FieldText> EndDrag::textsFor(const BeamValues &values) const
{
    std::vector<FieldText> result;
    for (const BeamField field : written)
        result.push_back(FieldText{field, textFor(field, values)});
    return result;
}

std::vector<FieldText> EndDrag::textsBefore() const
{
    std::vector<FieldText> result;
    for (const BeamField field : written)
        result.push_back(FieldText{field, texts[field]});
    return result;
}

std::string EndDrag::valueSentence(const BeamValues &values) const
{
    const BeamFieldInfo &info = fieldInfo(dragged);
    return std::string(info.caption) + ' ' + textFor(dragged, values) + ' ' + info.unit + '.';
}
