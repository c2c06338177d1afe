#pragma once

#include <QString>

#include <optional>

// The five input fields, in the order they are read.
enum class BeamField { Def_i, Rot_i, Def_j, Rot_j, Span };

// The caption a user sees for a field, e.g. "Node i Translation" or "Beam Length".
QString fieldCaption(BeamField field);

// Why a redraw was refused: which field is at fault (where one is) and what it said.
struct BeamError
{
    enum Reason {
        Empty,
        NotANumber,
        NotFinite,
        ZeroLength,
        Overflow,       // the deflection leaves the double range
        TooLarge,       // beyond what the canvas's single-precision coordinates can hold
        TooSmall,       // too small to tell apart in single-precision coordinates
        CanvasTooSmall, // fewer than two pixel columns to sample
    };

    Reason reason;
    std::optional<BeamField> field;
    QString text;

    // One sentence for the user that names the field and quotes its text.
    QString message() const;
};
