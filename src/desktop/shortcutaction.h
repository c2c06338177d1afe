#pragma once

#include <QKeySequence>
#include <QString>

class QAction;
class QWidget;

// An action added to the widget that owns it, showing a keyboard shortcut in the widget's
// context menu. The shortcut only shows: the key reaches the widget as a key press, and
// what it does is the core's decision, the same in every face.
QAction *addShortcutAction(QWidget *owner, const char *name, const QString &text, const QKeySequence &shortcut);
