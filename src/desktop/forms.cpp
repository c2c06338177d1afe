/*
 * Bridges Qt to the core: one pass of waiting events, and the locale's number separators.
 */
#include "forms.h"

#include <QCoreApplication>

void DoEvents()
{
    QCoreApplication::processEvents();
}

NumberLocale numberLocale(const QLocale &locale)
{
    // Both separators go over as UTF-8, so one of several bytes stays whole.
    return NumberLocale{locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
}
