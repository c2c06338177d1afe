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

// What follows a quoted text that is not a number: why, and where it was nearly one, the
// number meant written as the locale reads it, with `unit` as it was typed after the
// number ("is not a number; the decimal separator here is \".\": write \"1.5 m\".").
std::string notANumberAdvice(BeamError::Reason reason, const std::string &number, const NumberLocale &locale = {},
                             const std::string &unit = {});

// The text as a message quotes it.
std::string quoted(const std::string &text);
