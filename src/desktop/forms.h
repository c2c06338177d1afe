#pragma once

#include "platform/numberlocale.h"

#include <QLocale>

// Lets the window events that are waiting run once, then returns.
void DoEvents();

// The separators of the user's locale, as the program's number conversion takes them.
NumberLocale numberLocale(const QLocale &locale = QLocale());
