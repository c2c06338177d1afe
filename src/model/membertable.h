#pragma once

#include "beamerror.h"
#include "beamvalues.h"
#include "platform/numberlocale.h"

#include <array>
#include <cstddef>
#include <string>
#include <memory>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

// The columns of a member table, in the order they are read when no header names them.
enum class MemberColumn { X, Translation, Rotation, Load, Stiffness };

// The units of a member's load and bending stiffness; the first is the one a number alone
// is in. Its lengths, translations and rotations take the element's fields' units.
inline constexpr std::array<FieldUnit, 3> LoadUnits{{{"kN/m", 0}, {"N/mm", 0}, {"N/m", -3}}};
inline constexpr std::array<FieldUnit, 3> StiffnessUnits{
    {{"kN\u00b7m\u00b2", 0}, {"N\u00b7mm\u00b2", -9}, {"MN\u00b7m\u00b2", 3}}};

// Everything the program knows about one column: what a user calls it in a header and in
// messages, and the units a header may give it, the first being the one a number is in
// without a header.
struct MemberColumnInfo
{
    MemberColumn column;
    const char *caption; // in messages: "column 2 (translation)"
    std::span<const FieldUnit> units;
    bool optional;
};

inline constexpr std::array<MemberColumnInfo, 5> MemberColumns{{
    {MemberColumn::X, "x", LengthUnits, false},
    {MemberColumn::Translation, "translation", TranslationUnits, false},
    {MemberColumn::Rotation, "rotation", RotationUnits, false},
    {MemberColumn::Load, "w", LoadUnits, true},
    {MemberColumn::Stiffness, "EI", StiffnessUnits, true},
}};

constexpr const MemberColumnInfo &columnInfo(MemberColumn column)
{
    return MemberColumns[std::size_t(column)];
}

// One node's row, in the units the element model computes in: x and the translation in
// millimetres, the rotation in radians; the load (kN/m) and bending stiffness (kN·m²) of
// the element that starts at the node, 0 where none was given.
struct MemberRow
{
    double x = 0;
    double translation = 0;
    double rotation = 0;
    double load = 0;
    double stiffness = 0;
    std::size_t line = 0; // where it was typed, from 1

    // Half a unit of the last digit typed in each field, in the unit the row holds the value in:
    // how far the true value may lie from the number read. 0 where the number was written
    // without a decimal separator (a support's 0, an EI of 1e4): such a number is taken as exact.
    struct Resolution
    {
        double translation = 0, rotation = 0, load = 0, stiffness = 0;
        bool operator==(const Resolution &) const = default;
    };
    Resolution resolution{};

    bool operator==(const MemberRow &) const = default;
};

// Why a table was refused, and where: the line (from 1) and the column (from 1, as the
// user counts the fields of that line; 0 where the whole line or table is meant).
struct MemberTableError
{
    enum Reason {
        TooFewNodes,        // fewer than two nodes, or all at one x
        UnknownColumn,      // a header names a column the table does not have
        UnknownUnit,        // a header gives a unit the column cannot be converted from
        RepeatedColumn,     // a header names a column twice
        MissingColumn,      // a header leaves out a column the table needs
        TooShort,           // fewer fields than the columns the row needs
        TooLong,            // more fields than the table has columns
        Number,             // a field that is not a usable number: see `number`
        XDecreasing,        // x smaller than the row above
        ThirdRowAtX,        // a hinge is two rows at one x, not more
        HingeGap,           // the two rows of a hinge with different translations
        HingeAtEnd,         // two rows at the first or the last x: one rotation would go unused
        NoStiffness,        // a load without a positive bending stiffness
        LoadWithoutElement, // a load on a row where no element starts
    };

    Reason reason;
    std::size_t line = 0;
    int column = 0;
    MemberColumn what = MemberColumn::X;
    std::string text{}; // the field as typed, or the header's name or unit
    BeamError::Reason number = BeamError::NotANumber;
    std::string unit{}; // of the column's numbers as its header names it; empty for its own

    bool operator==(const MemberTableError &) const = default;
};

// Reads a member table: one node per line, its fields separated by tabs (a spreadsheet's
// paste), semicolons, commas where the locale's decimal separator is a point, or blanks;
// each number as the element's fields read theirs. An optional first line names the
// columns in any order, with units in parentheses. Blank lines are skipped. The rows
// come back in order, checked: x never decreasing, at most two rows at one x (a hinge,
// with one translation), a load only with a positive stiffness and where an element
// starts; a hinge with an element on either side. Linear in the length of the text.
[[nodiscard]] std::variant<std::vector<MemberRow>, MemberTableError> readMemberTable(std::string_view text,
                                                                                   const NumberLocale &locale = {});

// The same reading a number of lines at a time, for a face that shows its progress and
// answers its events between steps. It owns the text.
class MemberTableReading
{
public:
    explicit MemberTableReading(std::string text, const NumberLocale &locale = {});
    MemberTableReading(MemberTableReading &&) noexcept;
    MemberTableReading &operator=(MemberTableReading &&) noexcept;
    ~MemberTableReading();

    // Reads up to `lines` more lines: whether the table is now read or refused.
    bool step(std::size_t lines);
    bool done() const;
    // The share of the text read, from 0 to 1.
    double progress() const;
    // The rows, or where the table was refused; what is left is read first.
    [[nodiscard]] std::variant<std::vector<MemberRow>, MemberTableError> result();
    // Whether a header line named the unit of a column's numbers.
    bool namesUnit(MemberColumn column) const;

    struct State;

private:
    std::unique_ptr<State> state;
};
