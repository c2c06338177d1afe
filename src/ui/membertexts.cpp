/*
 * Builds the member view's sentences: the result line naming the largest deflection and where it
 * lies, the doubts added when the table looks misread, why a table was refused and why its drawing
 * was refused. A table refusal is place() followed by sentence(): place() gives a "Line n, column
 * m (caption): " prefix or nothing, and sentence() gives the reason, handing number errors to
 * numberSentence(). A drawing refusal is looked up in DrawingRefusals by reason and by whether the
 * member's x are the cause, unless an element is named.
 */
#include "membertexts.h"

#include "platform/numberformat.h"
#include "plot/unitformat.h"
#include "refusalmessage.h"
#include "resulttext.h"

#include <algorithm>
#include <array>

namespace {

// Deflections are written to two decimals in millimetres and the x of a place to three decimals in
// metres.
constexpr int MillimetreDecimals = 2;
constexpr int MetreDecimals = 3;
// The x of a MemberExtreme is divided by this before it is written with " m", so it is held in
// millimetres.
constexpr double MillimetresPerMetre = 1000;
// Beyond this many places of one largest deflection (a member translated as a whole) the
// line names the first and counts the rest.
constexpr std::size_t MostPlacesNamed = 3;

// Gives nothing when no line is known or when too few nodes are the reason, so the sentence then
// stands alone. The column's caption is added only where error.what names a real column: a field
// past the last column (TooLong) and a header word that names no column (UnknownColumn) get the
// column number alone.
std::string place(const MemberTableError &error)
{
    if (error.line == 0 || error.reason == MemberTableError::TooFewNodes)
        return {};
    std::string where = "Line " + std::to_string(error.line);
    if (error.column > 0) {
        where += ", column " + std::to_string(error.column);
        if (error.reason != MemberTableError::TooLong && error.reason != MemberTableError::UnknownColumn)
            where += std::string(" (") + columnInfo(error.what).caption + ")";
    }
    return where + ": ";
}

std::string columnList()
{
    std::string list;
    for (std::size_t k = 0; k < MemberColumns.size(); ++k) {
        list += MemberColumns[k].caption;
        // Joins the captions with ", " and puts " and " before the last one: three captions A, B,
        // C give "A, B and C", and a single caption stands alone.
        list += k + 2 < MemberColumns.size() ? ", " : k + 2 == MemberColumns.size() ? " and " : "";
    }
    return list;
}

std::string numberSentence(const MemberTableError &error, const NumberLocale &locale)
{
    const std::string what = quoted(error.text);
    switch (error.number) {
    case BeamError::Empty:
        return "the field is empty; enter a number.";
    case BeamError::NotFinite:
        return what + " is not a finite number; enter the value itself.";
    case BeamError::UnitTyped:
        // Suggests the unit the error carries, or, if it carries none, the symbol of the column's
        // first unit.
        return what + " is not a number; enter the number alone, in "
               + (error.unit.empty() ? std::string(columnInfo(error.what).units.front().symbol) : error.unit)
               + ", or name the unit in a header line.";
    default:
        // Any other number error is explained by the shared advice, which gets the typed text and
        // the locale.
        return what + ' ' + notANumberAdvice(error.number, error.text, locale);
    }
}

std::string sentence(const MemberTableError &error, const NumberLocale &locale)
{
    const std::string what = quoted(error.text);
    const MemberColumnInfo &info = columnInfo(error.what);
    switch (error.reason) {
    // Too few nodes leaves the switch and gets the general sentence at the end, which spells out
    // the table's form.
    case MemberTableError::TooFewNodes:
        break;
    case MemberTableError::UnknownColumn:
        return (error.text.empty() ? std::string("the header names no column here")
                                   : what + " is not a column of the member table")
               + "; its columns are " + columnList() + ".";
    case MemberTableError::UnknownUnit:
        return (error.text.empty() ? std::string("the brackets hold no unit") : what + " is not a unit of this column")
               + "; write " + unitList(info.units) + ".";
    case MemberTableError::RepeatedColumn:
        return what + " names this column a second time.";
    case MemberTableError::MissingColumn:
        return std::string("the header has no column ") + info.caption + "; the table needs one.";
    case MemberTableError::TooShort:
        if (error.what == MemberColumn::Stiffness)
            return "the row has a load but no bending stiffness EI; write it in this column.";
        return "the row ends before this column; each row needs x, translation and rotation.";
    case MemberTableError::TooLong:
        return what + " is one field too many; the table has at most " + std::to_string(MemberColumns.size())
               + " columns: " + columnList() + ".";
    case MemberTableError::Number:
        return numberSentence(error, locale);
    case MemberTableError::XDecreasing:
        return what + " is less than the x above it; x must not decrease along the member.";
    case MemberTableError::ThirdRowAtX:
        return what + " is the x of the two rows above; a hinge is two rows at one x, no more.";
    case MemberTableError::HingeGap:
        return what + " differs from the translation on the hinge's other row; both sides of a hinge "
                      "have one translation.";
    case MemberTableError::HingeAtEnd:
        return what + " is the x of the row above, at an end of the member; a hinge needs an element on either "
                      "side.";
    case MemberTableError::NoStiffness:
        return what + " is not a positive bending stiffness; a load needs one.";
    case MemberTableError::LoadWithoutElement:
        return what + " is a load where no element starts; put it on the row of the node its element "
                      "starts at.";
    }
    return "The member table needs at least two nodes at different x, one per line: x (m), "
           "translation (mm), rotation (rad).";
}

// The member's drawing refused: for each reason, and whether the member's x (rather than
// its deflections) are the cause, the sentence. Every reason has one for its deflections.
struct DrawingRefusal
{
    PlotError::Reason reason;
    bool alongX;
    const char *sentence;
};

// Only TooLarge and TooSmall have a second sentence for the x. CanvasTooSmall and Overflow have
// only the deflection sentence, which memberDrawingRefusal falls back to.
constexpr std::array<DrawingRefusal, 6> DrawingRefusals{{
    {PlotError::CanvasTooSmall, false, "The drawing area is too small to draw the member; make the window larger."},
    {PlotError::Overflow, false,
     "The member's deflection is too large to compute; enter smaller translations, rotations or loads, or a "
     "larger EI."},
    {PlotError::TooLarge, false,
     "The member's deflections are too large to draw; enter smaller translations, rotations or loads, or a "
     "larger EI."},
    {PlotError::TooSmall, false,
     "The member's deflections are too small to draw; enter larger translations, rotations or loads."},
    {PlotError::TooLarge, true, "The member's x are too large to draw; enter x nearer to 0."},
    {PlotError::TooSmall, true, "The member is too short to draw; put its first and last x further apart."},
}};

} // namespace

std::string memberDrawingRefusal(const PlotError &error, const Member &member, const NumberLocale &locale)
{
    // A known element index takes precedence over the reason. It is shown counted from 1, at its
    // start x.
    if (error.element && *error.element < member.elements().size()) {
        const MemberElement &element = member.elements()[*error.element];
        return "Element " + std::to_string(*error.element + 1) + ", at x = " + plot::metresText(element.start, locale)
               + " m, is too short to draw; put its nodes further apart.";
    }
    // The x are taken as the cause only when the error names the Span field.
    const bool alongX = error.field == BeamField::Span;
    const auto find = [&](bool x) {
        return std::find_if(DrawingRefusals.begin(), DrawingRefusals.end(),
                            [&](const DrawingRefusal &r) { return r.reason == error.reason && r.alongX == x; });
    };
    auto found = find(alongX);
    // When no row has the reason for the x, the reason's deflection sentence is used. For example,
    // CanvasTooSmall with field Span finds no x row and gives the window sentence.
    if (found == DrawingRefusals.end())
        found = find(false);
    return found->sentence;
}

std::string memberResultText(const Member &member, const NumberLocale &locale)
{
    const auto millimetres = [&](double deflection) {
        return formatDecimal(deflection, MillimetreDecimals, locale) + " mm";
    };
    // The largest deflection as text. Places are compared with it by their text, so each place
    // that rounds to the same two decimals counts as equally large.
    const std::string largest = millimetres(member.largestDeflection().deflection);
    // The places the table's digits cannot tell apart that also read the same here.
    std::size_t places = 0;
    std::vector<std::string> xs, elements;
    const std::vector<MemberExtreme> &found = member.largestDeflectionPlaces();
    // Past those named, the places are counted, not written: a member translated as a whole
    // has one at every node.
    std::size_t unwritten = 0;
    // The check comes before each place is handled, so the loop stops once four places are kept.
    // All places not yet visited are then counted as unwritten, including any the filter below
    // would have skipped.
    for (std::size_t k = 0; k < found.size(); ++k) {
        const MemberExtreme &place = found[k];
        if (places > MostPlacesNamed) {
            unwritten = found.size() - k;
            break;
        }
        const std::string x = formatDecimal(place.x / MillimetresPerMetre, MetreDecimals, locale) + " m";
        // Skips a place whose deflection reads differently at two decimals, or whose x text
        // repeats the last kept x, as the two rows of a hinge at one x would.
        if (millimetres(place.deflection) != largest || (!xs.empty() && xs.back() == x))
            continue;
        ++places;
        xs.push_back(x);
        const std::string element = std::to_string(place.element + 1);
        // Element numbers are only compared with the one before them, so repeats are dropped only
        // when they are next to each other.
        if (elements.empty() || elements.back() != element)
            elements.push_back(element);
    }
    const std::string text = "Largest deflection " + largest + " at ";
    // Example: ten equal places at distinct x. The first four are kept and places becomes 4, then
    // unwritten becomes 6 at k = 4, which gives "… element 1, and 9 more places of the same size".
    if (places > MostPlacesNamed)
        return text + xs.front() + ", element " + elements.front() + ", and "
               + std::to_string(places + unwritten - 1) + " more places of the same size";
    return text + listed(xs) + (elements.size() > 1 ? ", elements " : ", element ") + listed(elements);
}

std::string memberDoubtsText(const Member &member, bool rotationsNegated)
{
    std::vector<std::string> doubts;
    // A member longer than LongestLikelyMember is taken as x typed in millimetres. Otherwise the
    // doubt is a deflection larger than the member.
    if (member.looksMisread())
        doubts.push_back(member.length() > LongestLikelyMember
                             ? "x looks like millimetres: read in metres, the member is over a kilometre long. If it "
                               "is in mm, name the columns in a first line: x (mm), translation (mm), rotation (rad)."
                             : "The largest deflection is larger than the member: check the units of x, translation "
                               "and rotation, and name them in a first line: x (m), translation (mm), rotation (rad).");
    // The two rotation sentences exclude each other: once the rotations are read negated, the line
    // says so and gives no advice to negate them.
    if (rotationsNegated)
        doubts.push_back("Rotations read with the opposite sign.");
    else if (member.rotationsLookOpposite())
        doubts.push_back("The rotations fit the translations only with the opposite sign, as a program whose "
                         "rotations turn the other way writes them. To read them so, choose \"Read rotations with "
                         "the opposite sign\" on the picture's menu.");
    std::string text;
    // Doubts are joined with single spaces, so two doubts read as two sentences.
    for (const std::string &doubt : doubts)
        text += (text.empty() ? "" : " ") + doubt;
    return text;
}

std::string memberRefusalMessage(const MemberTableError &error, const NumberLocale &locale)
{
    return place(error) + sentence(error, locale);
}
