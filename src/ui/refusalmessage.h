#pragma once

#include "model/beamerror.h"
#include "plot/ploterror.h"

#include <QLocale>
#include <QString>

// The sentences a user reads when something is refused. A refused redraw names the field
// by its caption and quotes what it holds; a failed save names the path and the reason.
QString refusalMessage(const BeamError &error, const QLocale &locale = QLocale());
QString refusalMessage(const PlotError &error, const QString &fieldText);
QString saveFailureMessage(const QString &path, const QString &reason);
