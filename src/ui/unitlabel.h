#pragma once

#include "model/beamvalues.h"
#include "platform/numberlocale.h"

#include <array>
#include <string>
#include <string_view>

// The fixed unit labels the window places beside fields ("m" beside the length), by the
// design's control name.
struct UnitLabel
{
    const char *control;
    BeamField field;
};
inline constexpr std::array<UnitLabel, 1> UnitLabels{{{"Label6", BeamField::Span}}};

// What a unit label shows while its field holds `text`: the field's own unit, which a
// number alone is in; nothing while a unit is typed after the number ("4000 mm"), so that
// the label never names another unit than the one the number is read in.
[[nodiscard]] std::string unitLabelText(BeamField field, std::string_view text, const NumberLocale &locale = {});
