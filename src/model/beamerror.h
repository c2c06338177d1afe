#pragma once

#include <QString>

// The five input fields, in the order they are read.
enum class BeamField { Def_i, Rot_i, Def_j, Rot_j, Span };

// Why the texts of the fields were refused: which field, and what it said.
struct BeamError
{
    enum Reason {
        Empty,
        NotANumber,
        ThousandsGroups, // "1.000" where "." groups thousands: one, or a thousand?
        NotFinite,       // beyond the double range
        ZeroLength,
    };

    Reason reason;
    BeamField field;
    QString text;
};
