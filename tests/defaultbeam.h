#pragma once

#include "model/beamvalues.h"

// The values the window starts with, read from the fields' default texts as the window
// reads them. The model's own test checks what they are.
inline const BeamValues Defaults = std::get<BeamValues>(readBeamValues(BeamTexts::defaults()));
