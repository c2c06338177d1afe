#pragma once

#include "model/beamerror.h"

#include <cstddef>
#include <optional>

// Why a redraw was refused although every field held a number: the picture cannot be
// drawn on this canvas. Names the field that most likely caused it, where one did: for a
// member, the length (Span) where its x are the cause, with the element (from 0) where
// one element is.
struct PlotError
{
    enum Reason {
        CanvasTooSmall, // fewer than two pixel columns to sample
        Overflow,       // the deflection leaves the double range
        TooLarge,       // beyond what the canvas's single-precision coordinates can hold
        TooSmall,       // too small to tell apart in single-precision coordinates
    };

    Reason reason;
    std::optional<BeamField> field;
    std::optional<std::size_t> element{};
};
