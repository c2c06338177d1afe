#pragma once

#include "beamerror.h"
#include "platform/numberlocale.h"

#include <array>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

// The five numbers that describe one beam element. Translations and the length share
// one internal unit, a thousandth of the unit the length is typed in (millimetres for
// a length in metres); rotations are slopes in radians.
struct BeamValues
{
    double Def_i = 0;
    double Rot_i = 0;
    double Def_j = 0;
    double Rot_j = 0;
    double Span = 0;

    bool operator==(const BeamValues &) const = default;
};

// A unit a field's number may be typed in ("5 mm"), and what a number in it is in the
// field's internal unit: the number with its decimal point moved `shift` places (read as
// that decimal text, so that "3.91507E-02 m" is the double nearest to 39.1507 mm; in the
// field's own unit, the number times 10^shift as ever), times `factor`.
struct FieldUnit
{
    std::string_view symbol;
    int shift;
    double factor = 1;
    std::string_view alias{}; // another spelling that means it
};

// The units of a kind of number; the first is the one a number alone is in.
inline constexpr std::array<FieldUnit, 3> LengthUnits{{{"m", 3}, {"mm", 0}, {"cm", 1}}};
inline constexpr std::array<FieldUnit, 3> TranslationUnits{{{"mm", 0}, {"cm", 1}, {"m", 3}}};
inline constexpr std::array<FieldUnit, 3> RotationUnits{
    {{"rad", 0}, {"mrad", -3}, {"\u00b0", 0, std::numbers::pi / 180, "deg"}}};

// A number typed in `unit`, one of `units`, in their internal unit: in the first of them,
// the number read times 10^shift, as a number alone has always been read ("10" and "10 m"
// are one length); in another, the number as typed with its decimal point moved, so that
// "9" mrad is the double nearest to 0.009 rad. `read` is `number` as readNumber() reads it.
[[nodiscard]] double numberInUnit(std::string_view number, double read, std::span<const FieldUnit> units,
                                  const FieldUnit &unit, const NumberLocale &locale = {});

// Units as a sentence lists them ("mm, cm or m").
[[nodiscard]] std::string unitList(std::span<const FieldUnit> units);

// Everything the program knows about one input field, in the order the fields are read.
struct BeamFieldInfo
{
    BeamField field;
    const char *caption;     // what a user calls the field, in messages and for screen readers
    const char *objectName;  // the text box's name in the window
    const char *defaultText; // the text the field starts with
    const char *toolTip;     // also the field's accessible description: it names the units
    const char *unit;        // of the number as typed
    const char *unitName;    // the unit in words
    double BeamValues::*value;
    std::span<const FieldUnit> units; // that may follow the number; the first is `unit`
};

inline constexpr std::array<BeamFieldInfo, 5> BeamFields{{
    {BeamField::Def_i, "Node i Translation", "Def_iTxt", "10",
     "Transverse displacement of node i, in millimetres (mm); or type cm or m after the number", "mm",
     "millimetres", &BeamValues::Def_i, TranslationUnits},
    {BeamField::Rot_i, "Node i Rotation", "Rot_iTxt", "0.005",
     "Rotation of node i: the slope of the beam there, in radians (rad); or type mrad or \u00b0 after the number",
     "rad", "radians", &BeamValues::Rot_i, RotationUnits},
    {BeamField::Def_j, "Node j Translation", "Def_jTxt", "-5",
     "Transverse displacement of node j, in millimetres (mm); or type cm or m after the number", "mm",
     "millimetres", &BeamValues::Def_j, TranslationUnits},
    {BeamField::Rot_j, "Node j Rotation", "Rot_jTxt", "-0.008",
     "Rotation of node j: the slope of the beam there, in radians (rad); or type mrad or \u00b0 after the number",
     "rad", "radians", &BeamValues::Rot_j, RotationUnits},
    {BeamField::Span, "Beam Length", "spanTxt", "10",
     "Length of the element, in metres (m); or type mm or cm after the number", "m", "metres", &BeamValues::Span,
     LengthUnits},
}};

constexpr const BeamFieldInfo &fieldInfo(BeamField field)
{
    return BeamFields[std::size_t(field)];
}

inline std::string fieldCaption(BeamField field)
{
    return fieldInfo(field).caption;
}

// The texts of the five input fields, as typed (UTF-8).
struct BeamTexts
{
    std::array<std::string, BeamFields.size()> texts;

    std::string &operator[](BeamField field) { return texts[std::size_t(field)]; }
    const std::string &operator[](BeamField field) const { return texts[std::size_t(field)]; }

    // The texts the window starts with.
    static BeamTexts defaults();
};

// Converts all five texts into a new set of values, or names the first field that is
// not a usable number, and why. The length is multiplied by 10^3 into the internal unit.
[[nodiscard]] std::variant<BeamValues, BeamError> readBeamValues(const BeamTexts &texts,
                                                                 const NumberLocale &locale = {});

// A text read as every field reads its number, before the field's unit and limits: the
// number as typed, perhaps an infinity where it is beyond the double range, or why it is
// not one.
[[nodiscard]] std::variant<double, BeamError::Reason> readNumber(std::string_view text,
                                                                 const NumberLocale &locale = {});

// One field's text read as readBeamValues reads it: the value in the internal unit, or
// why it is refused.
[[nodiscard]] std::variant<double, BeamError> readField(BeamField field, std::string_view text,
                                                        const NumberLocale &locale = {});

// Where a unit was typed after a number ("5 mm", or "1,5 mm" with a number that is itself
// a near miss), the number before it without blanks around.
[[nodiscard]] std::optional<std::string_view> numberBeforeUnit(std::string_view text,
                                                               const NumberLocale &locale = {});

// A text split into a number and the unit typed after it: the number without blanks
// around, the unit as typed, and all that follows the number (the unit with the blank
// before it, as a proposal keeps it: " mm").
struct UnitSplit
{
    std::string_view number;
    std::string_view unit;
    std::string_view suffix;
};
[[nodiscard]] std::optional<UnitSplit> splitUnit(std::string_view text, const NumberLocale &locale = {});

// The units a field takes after its number, as a sentence lists them ("mm, cm or m").
[[nodiscard]] std::string fieldUnitList(BeamField field);
