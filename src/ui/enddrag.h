#pragma once

#include "model/beamvalues.h"
#include "platform/canvas.h"
#include "platform/numberlocale.h"
#include "plot/deflectionplot.h"

#include <optional>
#include <string>
#include <vector>

// A field's new text, for the face to show without drawing anything itself.
struct FieldText
{
    BeamField field;
    std::string text;

    bool operator==(const FieldText &) const = default;
};

// One drag of a handle, from the press to the release or Escape: the value it changes,
// what the pointer's movement makes of it, and the fields' texts before and during it.
// The values start as those on show; the pointer moving down a pixel adds the handle's
// value per pixel on the view held at the press, so that a drag back to where it
// started gives the values it started with, bit for bit.
class EndDrag
{
public:
    // A drag of the handle at a point of the canvas (logical pixels) on the plot on show,
    // or none where the pointer reaches no handle; `texts` are the fields' texts at the press.
    static std::optional<EndDrag> startAt(const plot::DrawnPlot &plot, PointF pixel, const BeamTexts &texts,
                                          const NumberLocale &locale, const plot::Pointer &pointer);

    BeamField field() const { return dragged; }
    const BeamValues &startValues() const { return start; }
    // The view to hold while dragging: the one the press was on.
    const plot::VerticalView &heldView() const { return held; }
    double valuePerPixel() const { return perPixel; }

    // The values with the pointer at a row of the canvas (logical pixels).
    BeamValues valuesAt(double row) const;

    // The values last drawn for the drag.
    const BeamValues &values() const { return current; }
    void setValues(const BeamValues &values) { current = values; }

    // The texts of the fields the drag writes, for these values: the dragged one and any
    // whose text did not read as the value on show, so that fields and picture agree. A
    // text from before the drag stays where it reads as its value.
    std::vector<FieldText> textsFor(const BeamValues &values) const;
    // The same fields' texts as they were at the press.
    std::vector<FieldText> textsBefore() const;

    // What a screen reader hears of the dragged value: "Node i Translation 12.5 mm."
    std::string valueSentence(const BeamValues &values) const;

private:
    EndDrag() = default;
    std::string textFor(BeamField field, const BeamValues &values) const;

    BeamField dragged = BeamField::Def_i;
    double startRow = 0;
    double perPixel = 0;
    BeamValues start;
    BeamValues current;
    plot::VerticalView held;
    BeamTexts texts;
    std::vector<BeamField> written;
    NumberLocale locale;
};

// The shortest text, plain digits with the locale's decimal separator, that a field
// reads as exactly this value (in the internal unit, as readField gives it).
std::string fieldText(BeamField field, double value, const NumberLocale &locale = {});
