#pragma once

#include "model/member.h"
#include "platform/numberlocale.h"
#include "plot/ploterror.h"

#include <string>

// The member view's result line: the largest deflection in mm, where it is in m as the
// table gives x, and in which element, counted from 1 ("Largest deflection 47.04 mm at
// 4.894 m, element 2"; "… at 2.125 m and 13.875 m, elements 1 and 3" where the table's
// digits cannot tell two places apart), with the locale's decimal separator.
std::string memberResultText(const Member &member, const NumberLocale &locale = {});

// The sentences the result line adds where the table looks wrong, with how to say
// otherwise; the numbers stand as read. `rotationsNegated`: the rotations are read with the
// opposite sign, which they then say. Empty where nothing is in doubt.
std::string memberDoubtsText(const Member &member, bool rotationsNegated);

// Why a member table was refused, naming the line and the column as the user counts them
// and quoting what was typed there, with the way forward.
std::string memberRefusalMessage(const MemberTableError &error, const NumberLocale &locale = {});

// Why the member's picture cannot be drawn, in its own words for each reason, naming the
// element where one is the cause, and what to change: only a drawing area too small is
// mended by a larger window.
std::string memberDrawingRefusal(const PlotError &error, const Member &member, const NumberLocale &locale = {});
