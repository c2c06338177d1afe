#pragma once

#include <string>

// The five input fields, in the order they are read.
enum class BeamField { Def_i, Rot_i, Def_j, Rot_j, Span };

// Why the texts of the fields were refused: which field, and what it said.
struct BeamError
{
    enum Reason {
        Empty,
        NotANumber,
        ThousandsGroups,  // "1.000" where "." groups thousands: one, or a thousand?
        DecimalSeparator, // "1,5" where the locale's decimal separator is a point
        UnitTyped,        // "5 rad" in a translation field: a unit the field does not take
        NotFinite,        // beyond the double range
        ZeroLength,
    };

    Reason reason;
    BeamField field;
    std::string text; // as typed, UTF-8

    bool operator==(const BeamError &) const = default;
};
