#pragma once

#include "model/beamvalues.h"
#include "model/member.h"
#include "pictureformats.h"
#include "valuetexts.h"
#include "platform/numberlocale.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// The table of values along the beam that "Copy values" and "Save values as CSV…" both
// hold, and the values panel's questions of several places at once.

// A place the table has a row for: x in the internal unit (mm), what it is ("node i",
// "extreme", or the text it was asked as), and where x is a multiple of a round step,
// the fraction digits it is written with in metres ("1.5"), so that it reads as a person
// writes it rather than as the double's every digit.
struct TablePlace
{
    double x = 0;
    std::string point;
    std::optional<int> roundDecimals;
};

// The rows of a table: the default ones, or those a question asked for.
using TablePlaces = std::vector<TablePlace>;

// The table's rows when nothing is asked: every round step of 1, 2 or 5 × 10^k m that
// gives 20 to 200 of them, with node i, each extreme, the inflection point and node j
// named; a place that is two of these is one row naming both ("node j, extreme").
TablePlaces defaultPlaces(const BeamValues &beam);

// The values panel's question: one distance or a list of them ("0; 1.5; 3", the locale's
// decimals, `;` or blanks between, each as the panel reads one distance), in the order
// asked and each named as typed; or a step ("every 0.5 m", also in mm or %), node i and
// every step up to node j, and node j. The places, or the sentence that says why the
// question is refused.
std::variant<TablePlaces, std::string> readValuesQuestion(const std::string &text, double span,
                                                          const NumberLocale &locale = {},
                                                          const AbscissaScope &scope = {});

// Whether the question asks for a step ("every 0.5 m") rather than places.
bool isStepQuestion(const std::string &text);

// The most rows a question may ask for.
inline constexpr std::size_t MaxAskedRows = 1000;

// The table itself: the header, then a row per place, each cell a text; the numbers are
// written with a point and every face of the table (the copy, either CSV) writes the same
// cells. Columns: point, x (m), deflection (mm), rotation (rad), curvature (1/km), and
// Δ deflection (mm), now − pinned, while a curve is pinned (empty where the pinned
// element does not reach). A value that is zero within its column's rounding (twelve
// significant digits of the largest value the column is computed from) reads 0; x at a
// round step as a person writes it; every other number the fewest digits that read back
// as the value rounded so.
struct ValuesTable
{
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};
ValuesTable valuesTable(const BeamValues &beam, const std::optional<BeamValues> &pinned, const TablePlaces &places);

// The same for a whole member, x along it as its table gives x: every round step of 1, 2
// or 5 × 10^k m from the first node that gives 20 to 200 rows, with each node ("node 3"),
// the largest deflection and the inflection points named; and the table, in the member
// view's units: point, x (m), deflection (mm), rotation (mrad), curvature (1/km), and a
// last column naming the element each row is in (counted from 1; the one that starts
// there at a node). A member with a hinge has a column of the rotations left of its
// hinges after the rotation's, which at a hinge holds the rotation right of it. Each
// value is rounded to the decimal place its uncertainty allows (Member::uncertaintyAt:
// the digits the table was typed with, and rounding), a value within it of zero reads 0,
// and then as the element's table writes its numbers; a value computed only from whole
// numbers, which are exact, is written as the element's table writes it.
TablePlaces memberDefaultPlaces(const Member &member);
ValuesTable memberValuesTable(const Member &member, const TablePlaces &places);
// What the values panel answers for a member: one place in a sentence, several as the
// count and the first few rows.
std::string memberTableAnswer(const ValuesTable &table, const NumberLocale &locale = {});

// The table to paste into a spreadsheet: tab-separated, the locale's decimal separator,
// "\n" after every line.
std::string tableText(const ValuesTable &table, const NumberLocale &locale = {});

// The two CSV files the table is saved as: the one for the user's spreadsheet, offered
// first (semicolons and decimal commas where the decimal separator is a comma, which is
// what spreadsheets there open as numbers), and the one with commas and points. Where the
// locale's decimal separator is a point they are one file.
enum class CsvKind { Spreadsheet, CommaPoint };
struct CsvFileType
{
    CsvKind kind;
    FileType file;
};
std::vector<CsvFileType> csvFileTypes(const NumberLocale &locale = {});

// The table as a CSV file (RFC 4180 but for the separator: a cell holding it, a quote or
// a line break is quoted, "\r\n" after every line).
std::string tableCsv(const ValuesTable &table, CsvKind kind, const NumberLocale &locale = {});

// A values table written as text some rows at a time, for a face that shows its progress
// and answers its events between steps: the copy's text, or one of the CSV files (a kind),
// the same bytes as tableText() and tableCsv() write. Each row is made as it is written,
// so that what is held is the places and the text written, never the table's cells, and a
// face that saves takes the text as it comes.
class TableWriting
{
public:
    // The next place's cells: none once every place is written, no cells where the table
    // has no row for the place. And the share of the places given so far.
    using NextRow = std::function<std::optional<std::vector<std::string>>()>;
    using Share = std::function<double()>;

    TableWriting(const std::vector<std::string> &header, NextRow next, Share share, std::optional<CsvKind> csv,
                 const NumberLocale &locale = {});

    // Writes up to `places` more places' rows: whether the table is now written.
    bool step(std::size_t places);
    bool done() const { return finished; }
    // The share of the places written, from 0 to 1.
    double progress() const { return finished ? 1 : share(); }
    std::size_t rowsWritten() const { return rows; }
    // The text written since the last call.
    std::string take() { return std::exchange(text, std::string()); }

private:
    NextRow next;
    Share share;
    std::optional<CsvKind> csv;
    NumberLocale locale;
    bool finished = false;
    std::size_t rows = 0;
    std::string text;
};

// A member's values table at the places, or at its default places, written in steps: the
// member must outlive it. The default places are made as they are written, so that a
// million nodes need neither a sorted list of them nor a pause to make one.
TableWriting memberTableWriting(const Member &member, std::optional<TablePlaces> places, std::optional<CsvKind> csv,
                                const NumberLocale &locale = {});

// What the values panel answers to a question of several places: how many, then a line
// for each of the first few rows in the readout's words.
std::string tableAnswer(const ValuesTable &table, const NumberLocale &locale = {});

// "Copied 23 rows": the status line's confirmation of a copied table, shown this long.
std::string copiedMessage(const ValuesTable &table);
std::string copiedMessage(std::size_t rows);
inline constexpr int StatusSeconds = 5;

// A copy the browser refused: in plain words, and how to copy the table by hand, selected
// in a text box; but not a table so long that laying out the box would hold the page for
// minutes (a million rows take gigabytes and minutes there).
inline constexpr std::size_t LongestTableCopiedByHand = 1'000'000; // characters
inline constexpr char CopyRefusedMessage[] =
    "The browser did not allow the page to copy the values. The table is selected below: copy it with Ctrl+C.";
inline constexpr char LongCopyRefusedMessage[] =
    "The browser did not allow the page to copy the values, and the table is too long to show here to copy by "
    "hand: save it with \"Save values as CSV\u2026\" instead.";
constexpr bool copiedByHand(std::size_t characters)
{
    return characters <= LongestTableCopiedByHand;
}
constexpr const char *copyRefusedMessage(std::size_t characters)
{
    return copiedByHand(characters) ? CopyRefusedMessage : LongCopyRefusedMessage;
}
