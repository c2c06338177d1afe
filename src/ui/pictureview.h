#pragma once

#include "cursorwalk.h"
#include "dragsession.h"
#include "menumodel.h"
#include "model/beamvalues.h"
#include "pictureformats.h"
#include "reaction.h"
#include "platform/canvas.h"
#include "platform/numberlocale.h"
#include "plot/deflectionplot.h"
#include "savesize.h"
#include "unitlabel.h"
#include "valuesquestion.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// "Larger text and lines" draws them this many times their size, in every view.
inline constexpr double LargerTextZoom = 2;

// What a redraw follows: the window's first showing, a click of "Draw function", or a
// new size of the canvas, which has cleared it, so that a refusal must not leave it blank.
enum class RedrawCause { Start, Click, Resize };

// What is on show in the picture, and every decision about it, for both faces: the
// values last drawn, the view's options, the redraws. A face forwards its events here and
// paints the canvas's drawing list. The menu, the keyboard's cursor, the values question,
// a drag and export are parts of their own, which this view coordinates.
class PictureView
{
public:
    // `writable`: the formats the face can save; the menu offers only those.
    PictureView(const TextMetrics *metrics, std::vector<PictureFormat> writable);

    void setLocale(const NumberLocale &given) { locale = given; }
    // What a field's unit label shows while the field holds `text` (see unitlabel.h).
    std::string unitLabel(BeamField field, std::string_view text) const { return unitLabelText(field, text, locale); }

    Canvas &canvas() { return picture; }
    const Canvas &canvas() const { return picture; }
    // A new size starts a blank canvas; the plot on it is gone until the next redraw.
    void resize(Size size);

    // Reads the five texts and draws them. Refused input changes nothing, but after a
    // resize the values on show are drawn again. `yield` runs the face's waiting events
    // once, before drawing: a redraw they start is complete, and this one then draws the
    // newest values drawn, so the picture that stays matches the texts.
    // A resize reads no text: it is redrawAtNewSize().
    Reaction redraw(const BeamTexts &texts, RedrawCause cause = RedrawCause::Click,
                    const std::function<void()> &yield = {});
    // The canvas has a new size (a window laid out again, full screen): the values on show
    // are drawn on it, before the first plot the fields' starting values. No field is
    // read and nothing is refused; what was typed and not drawn stays as typed. `yield`
    // runs before drawing, as in redraw(): a redraw it starts leaves the values to draw.
    Reaction redrawAtNewSize(const std::function<void()> &yield = {});

    Reaction key(Key key, unsigned modifiers, KeyTarget target = KeyTarget::Picture);
    Reaction run(Command command);
    // The picture lost the keyboard's focus: the cursor goes, silently, so as not to talk
    // over what the focus reaches next.
    Reaction focusLost();
    // The face's request for the picture's menu: from a pointer (a right button, a finger
    // held still) at its point of the canvas, else (the Menu key) none. The reaction says
    // where the menu opens.
    Reaction contextMenu(std::optional<PointF> pointer);

    // The values at the abscissa typed into the values panel: the answer, or why there is
    // none. An answer moves the keyboard's cursor to that abscissa. Every later plot
    // answers the same question again, for its own values.
    Reaction valuesAt(const std::string &text);
    const std::string &valuesAnswer() const { return question.answer(); }
    bool valuesRefused() const { return question.refused(); }
    // The table "Copy values" and "Save values as CSV…" hold: the rows the panel's last
    // question asked for where it was answered, else the default rows; and the CSV files
    // it is saved as, the one for the user's spreadsheet first.
    ValuesTable valuesTableOnShow() const;
    std::vector<CsvFileType> valuesFileTypes() const { return csvFileTypes(locale); }
    std::string valuesCsv(CsvKind kind) const { return tableCsv(valuesTableOnShow(), kind, locale); }

    // What the pointer reads at a column of the canvas (logical pixels); empty in the margins.
    std::string readoutAt(double column) const;

    // The pointer's button on the picture, at a point of the canvas (logical pixels). A
    // press on a handle starts a drag of its value, `texts` being the fields' texts then;
    // every move draws the values it gives on the view held since the press; the release
    // keeps them, Escape (or a cancelled pointer) puts back the values and texts from
    // before. Elsewhere a press is not the picture's.
    Reaction pointerPress(PointF at, const BeamTexts &texts, const plot::Pointer &pointer = {});
    Reaction pointerMove(PointF at);
    Reaction pointerRelease(PointF at);
    Reaction pointerCancel();
    bool dragging() const { return drag.has_value(); }
    // Whether a press here would take a handle: where the pointer shows it can drag.
    bool grabsAt(PointF at, const plot::Pointer &pointer = {}) const;

    std::vector<MenuItem> menu() const;

    // The width a PNG is drawn at for a size chosen before it is saved and the width typed:
    // none for the screen's image as it stands, or why it cannot be.
    std::variant<std::optional<int>, std::string> saveWidth(SaveSize size, const std::string &typedWidth) const;
    // The picture on show drawn anew on a fresh canvas `width` pixels wide, its height in
    // proportion, one sample per column, with the values and options on show, its text and
    // lines scaled with the width as on a screen of that pixel ratio. None before the first
    // plot, or where the plot is refused at that size.
    std::optional<Canvas> pictureAt(int width) const;

    const std::optional<plot::DrawnPlot> &drawn() const { return shown; }
    const BeamValues &accepted() const { return acceptedValues; }
    bool showsShapeFunctions() const { return options.shapeFunctions; }
    // Whether the drag handles are drawn, and a press may take one.
    bool handlesOnShow() const;
    const plot::PlotOptions &plotOptions() const { return options; }
    bool fullScreen() const { return inFullScreen; }
    // The face left full screen by its own means (the browser's Escape, the window
    // manager): the menu's check follows.
    void leftFullScreen() { inFullScreen = false; }

    // The keyboard's cursor: its sample (the nearest, where the values panel put it between
    // two), the column it is drawn in, its readout and where that shows (logical pixels of
    // the canvas, beside the cursor at its top).
    std::optional<int> cursorSample() const { return walk.sample(); }
    std::optional<double> cursorColumn() const;
    std::string cursorReadout() const;
    PointF cursorReadoutPlace() const;

    // The result in words; before the first plot, how to read one. While a handle is
    // dragged, both stay as they were at the press.
    std::string resultDescription() const;
    // What the canvas is described as now: the cursor's readout while it shows, else the result.
    std::string description() const;

private:
    Reaction announced();
    // Draws the values on show with other options; refused, the options and the picture
    // stay as they were and the reason is the reaction's message.
    Reaction redrawWith(const plot::PlotOptions &next);
    Reaction redrawTexts(const BeamTexts &texts, RedrawCause cause, const std::function<void()> &yield);
    Reaction runCommand(Command command);
    Reaction toggleFullScreen();
    Reaction openMenuAt(PointF corner);
    MenuState menuState() const;
    void drawAccepted();
    void show(const plot::DrawnPlot &plot);
    // Draws the dragged values on the held view; refused, the step is left out.
    void drawDragged(const BeamValues &values);

    const TextMetrics *metrics;
    Canvas picture;
    MenuModel menuModel;
    NumberLocale locale;
    plot::PlotOptions options;
    BeamValues acceptedValues;
    bool haveAccepted = false;
    bool inFullScreen = false;
    std::optional<plot::DrawnPlot> shown;
    CursorWalk walk;
    ValuesQuestion question;
    // Redraws are numbered as they start; a nested one that was drawn is newer.
    std::uint64_t redrawsStarted = 0;
    std::uint64_t acceptedGeneration = 0;
    std::optional<DragSession> drag;
};
