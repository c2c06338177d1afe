/*
 * A thin wrapper: one pass of Qt's event processing.
 */
#include "forms.h"

#include <QCoreApplication>

void DoEvents()
{
    QCoreApplication::processEvents();
}
