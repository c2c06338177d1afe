#pragma once

#include "model/beamerror.h"
#include "platform/numberlocale.h"
#include "plot/ploterror.h"

#include <string>

// The sentences a user reads when something is refused, the same in every face. A
// refused redraw names the field by its caption and quotes what it holds, with a way
// forward where the text was nearly a number; a failed save names the path and the
// reason. Quoted text is cut to a length that fits a message, and characters that
// would not show (controls, bidirectional overrides) are shown as marks.
std::string refusalMessage(const BeamError &error, const NumberLocale &locale = {});
std::string refusalMessage(const PlotError &error, const std::string &fieldText);
// Why the four terms cannot be drawn where their sum was.
std::string shapeFunctionsRefusal(const PlotError &error);
std::string saveFailureMessage(const std::string &path, const std::string &reason);
std::string valuesSaveFailureMessage(const std::string &path, const std::string &reason);
std::string copyFailureMessage(const std::string &reason);
std::string valuesCopyFailureMessage(const std::string &reason);

// The text as a message quotes it.
std::string quoted(const std::string &text);
