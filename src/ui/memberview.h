#pragma once

#include "cursorwalk.h"
#include "menumodel.h"
#include "model/member.h"
#include "pictureformats.h"
#include "platform/canvas.h"
#include "platform/drawingpieces.h"
#include "platform/numberlocale.h"
#include "platform/svgwriter.h"
#include "plot/memberplot.h"
#include "reaction.h"
#include "savesize.h"
#include "valuestable.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The member view's window or page section, and its parts' names and texts, in both faces.
namespace memberview {
inline constexpr char Title[] = "Whole member";
inline constexpr char SectionName[] = "memberView";    // the page's section, and the address's #member
inline constexpr char Address[] = "member";
inline constexpr char TableObjectName[] = "memberTable";
inline constexpr char TableName[] = "Member table"; // for screen readers
inline constexpr char DrawObjectName[] = "drawMember";
inline constexpr char DrawCaption[] = "Draw member";
inline constexpr char PictureObjectName[] = "memberPicture";
inline constexpr char ResultObjectName[] = "memberResult";
inline constexpr char TableHint[] =
    "One node per line: x (m), translation (mm), rotation (rad: the slope dv/dx, in the sense of the "
    "translation); optionally the uniform load w (kN/m) and "
    "the bending stiffness EI (kN\u00b7m\u00b2) of the element that starts there. Paste from a spreadsheet "
    "or type; a first line may name the columns with their units.";
// What the table holds when the view first opens: a continuous beam of three spans, 5, 6
// and 5 m, under 20 kN/m, its supports' rotations as an analysis gives them.
inline constexpr char StartTable[] = "x (m)\ttranslation (mm)\trotation (rad)\tw (kN/m)\tEI (kN\u00b7m\u00b2)\n"
                                     "0\t0\t0.00267113\t20\t20000\n"
                                     "5\t0\t-0.000133929\t20\t20000\n"
                                     "11\t0\t0.000133929\t20\t20000\n"
                                     "16\t0\t-0.00267113\n";
// The result line before the first drawing.
inline constexpr char ResultBeforeDrawing[] = "Paste or type a table and click \"Draw member\".";
// Reading a table shows its progress once it has taken this long.
inline constexpr double ProgressAfterSeconds = 0.5;
inline constexpr char ProgressText[] = "Reading the table\u2026";
inline constexpr char ValuesProgressText[] = "Writing the values\u2026";
// A print holds the picture as vectors up to this many elements; beyond, the screen's
// image: a print must have its picture at once, and a vector drawing of more elements
// takes megabytes and a noticeable time to write.
inline constexpr std::size_t PrintedElements = 20000;
inline constexpr char PictureProgressText[] = "Writing the picture\u2026";
inline constexpr char OutOfMemoryText[] =
    "There is not enough memory for this here; the table and the picture on show stay as they were.";
// The values panel over the member: x is along the member, as the table gives it.
inline constexpr char ValuesEntryName[] = "x along the member";
inline constexpr char ValuesPrompt[] = "Type an x along the member in metres, or with mm, m or %, several of them "
                                       "(\"2; 4.5; 7\") or a step (\"every 0.5 m\"), and press Enter.";
} // namespace memberview

// What is on show in the member view, and every decision about it, for both faces: the
// table last drawn, the view's options, reading a long table in steps. A face forwards its
// events here and paints the canvas's drawing list, as for the element's picture; the menu,
// the save sizes, the values table and its CSV files are the same parts.
class MemberView
{
public:
    // `writable`: the formats the face can save; the menu offers only those.
    MemberView(const TextMetrics *metrics, std::vector<PictureFormat> writable);
    MemberView(MemberView &&) noexcept;
    MemberView &operator=(MemberView &&) noexcept;
    ~MemberView();

    void setLocale(const NumberLocale &given) { locale = given; }

    Canvas &canvas() { return picture; }
    const Canvas &canvas() const { return picture; }
    // A new size starts a blank canvas: redrawAtNewSize() draws the member on show on it.
    void resize(Size size);
    Reaction redrawAtNewSize();

    // "Draw member": reads the table and draws it. Refused, the picture and the member on
    // show stay, the result line says why, and the face selects the line named.
    Reaction draw(std::string_view table);

    // The same in steps, for a long table: startDrawing() takes the text; each
    // drawingStep() reads some more of it (a few hundredths of a second's work), or once
    // it is read builds the member, and says whether finishDrawing() is next; the face
    // lets its events run between steps, so the building and the drawing are tasks of
    // their own, and shows the progress (0 to 1) once showsProgress() says so. A table
    // read in one step is done in that step. finishDrawing() draws what was read, or
    // refuses it, as draw() does. A new startDrawing() drops a reading in progress.
    void startDrawing(std::string table);
    bool drawingStep();
    bool reading() const;
    double progress() const;
    bool showsProgress(double secondsSinceStart) const;
    Reaction finishDrawing();

    Reaction key(Key key, unsigned modifiers, KeyTarget target = KeyTarget::Picture);
    Reaction run(Command command);
    // The face's request for the menu: from a pointer at its point of the canvas, else
    // (the Menu key) none. "Open this element" opens the element there, or from the
    // keyboard the one in the picture's middle.
    Reaction contextMenu(std::optional<PointF> pointer);
    std::vector<MenuItem> menu() const;

    // The values panel's question, as for the element, with x along the member as the
    // table gives it (metres, or mm or %).
    Reaction valuesAt(const std::string &text);
    const std::string &valuesAnswer() const { return answer; }
    bool valuesRefused() const { return answerRefused; }
    ValuesTable valuesTableOnShow() const;
    std::vector<CsvFileType> valuesFileTypes() const { return csvFileTypes(locale); }
    std::string valuesCsv(CsvKind kind) const { return tableCsv(valuesTableOnShow(), kind, locale); }

    // What the face writes in steps, as a long table is read: "Copy values"
    // (face::CopyValues) and "Save values as CSV…" the values table, the copy's text (no
    // kind) or only the CSV file chosen; a saved or printed picture its SVG, drawn anew with
    // its exact curves, or the pieces of that drawing for a face that paints them (a PDF).
    // The face starts one, runs exportStep() between its events until it says all is
    // written, takes the text or the pieces as they come, and shows the progress (0 to 1) in
    // exportProgressText()'s words once showsExportProgress() says. A new drawing drops
    // it. finishExport() ends it: the status line's word for a copy, else empty.
    void startValues(std::optional<CsvKind> csv);
    // False where the picture cannot be drawn.
    bool startSvg(const SvgFont &font);
    // The drawing whose pieces come, or none where the picture cannot be drawn. It stays
    // until the export ends.
    const Canvas *startPieces();
    bool exportStep();
    bool exporting() const;
    double exportProgress() const;
    bool showsExportProgress(double secondsSinceStart) const;
    const char *exportProgressText() const;
    std::string takeExported();
    std::vector<DrawingPiece> takePieces();
    std::string finishExport();
    // Whether a print holds the picture as a vector drawing, or (drawn with a great many
    // parts, which a print must have at once) the screen's image.
    bool printsVectors() const;
    // The face found no memory for what was asked: the result line says so, and the
    // table, the member and the picture on show stay.
    Reaction outOfMemory();

    // What the pointer reads at a column of the canvas (logical pixels); empty in the margins.
    std::string readoutAt(double column) const;
    // The keyboard's cursor (arrows along the samples, ten with Shift, Home and End to the
    // member's ends, M to the largest deflection, Escape to stop), as on the element's
    // picture: the column it stands in and what it reads there, for the face to paint.
    std::optional<double> cursorColumn() const;
    std::string cursorReadout() const;
    // Where the cursor's readout shows: beside the cursor at its top, in the canvas's pixels.
    PointF cursorReadoutPlace() const;
    // The picture lost the keyboard's focus: the cursor goes, silently.
    Reaction focusLost();

    std::variant<std::optional<int>, std::string> saveWidth(SaveSize size, const std::string &typedWidth) const;
    std::optional<Canvas> pictureAt(int width) const;
    // The picture on show with its exact curves, for a file: the screen's canvas goes
    // without them. Drawn anew at each call.
    const Canvas &exportCanvas();

    const std::optional<plot::DrawnMember> &drawn() const { return drawnMember; }
    const Member *member() const { return memberOnShow.get(); }
    const plot::MemberOptions &plotOptions() const { return options; }

    // The result line: the largest deflection, or why the last table was refused, or
    // before the first drawing how to draw one.
    const std::string &result() const { return resultLine; }
    bool refused() const { return resultRefused; }
    // What the canvas is described as for screen readers: the cursor's readout while it
    // shows, else the result.
    std::string description() const;

private:
    Reaction drawRead(std::variant<Member, MemberTableError> read);
    Reaction redrawWith(const plot::MemberOptions &next);
    Reaction runCommand(Command command);
    Reaction openElement() const;
    // Reads the rotations with the other sign from now on, the member on show too: the
    // same command again undoes it.
    Reaction negateRotations();
    MenuState menuState() const;

    const TextMetrics *metrics;
    Canvas picture;
    Canvas exported;
    MenuModel menuModel;
    NumberLocale locale;
    // The view opens numbered: a member is read against its x and its deflections.
    plot::MemberOptions options{.scale = true};
    bool rotationsNegated = false;
    std::unique_ptr<Member> memberOnShow;
    std::optional<plot::DrawnMember> drawnMember;
    std::string resultLine = memberview::ResultBeforeDrawing;
    bool resultRefused = false;
    // Where the menu was opened: "Open this element" opens the element there.
    std::optional<double> menuColumn;
    CursorWalk walk;
    std::optional<std::string> question;
    std::optional<TablePlaces> askedPlaces;
    std::string answer;
    bool answerRefused = false;
    struct Reading;
    std::unique_ptr<Reading> pending;
    struct Export;
    std::unique_ptr<Export> writing;
};
