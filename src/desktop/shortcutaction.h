#pragma once

#include <QKeySequence>
#include <QString>

class QAction;
class QWidget;

// An action with a keyboard shortcut, added to the widget that owns it: its shortcut
// works where the context says, and it shows in the widget's context menu.
QAction *addShortcutAction(QWidget *owner, const char *name, const QString &text,
                           const QKeySequence &shortcut, Qt::ShortcutContext context);
