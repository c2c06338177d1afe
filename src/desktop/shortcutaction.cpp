#include "shortcutaction.h"

#include <QAction>
#include <QWidget>

QAction *addShortcutAction(QWidget *owner, const char *name, const QString &text, const QKeySequence &shortcut)
{
    auto *action = new QAction(text, owner);
    action->setObjectName(QLatin1StringView(name));
    action->setShortcut(shortcut);
    // Matched only while the owner has the focus, and the owner takes every key first
    // (it accepts the shortcut override), so the shortcut never fires by itself.
    action->setShortcutContext(Qt::WidgetShortcut);
    owner->addAction(action);
    return action;
}
