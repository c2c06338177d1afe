#pragma once

#include "model/beamerror.h"
#include "plot/ploterror.h"

#include <QLocale>
#include <QString>

// The sentences a user reads when a redraw is refused: they name the field by its
// caption and quote what it holds.
QString refusalMessage(const BeamError &error, const QLocale &locale = QLocale());
QString refusalMessage(const PlotError &error, const QString &fieldText);
