#include "shortcutaction.h"

#include <QAction>
#include <QWidget>

QAction *addShortcutAction(QWidget *owner, const char *name, const QString &text,
                           const QKeySequence &shortcut, Qt::ShortcutContext context)
{
    auto *action = new QAction(text, owner);
    action->setObjectName(QLatin1StringView(name));
    action->setShortcut(shortcut);
    action->setShortcutContext(context);
    owner->addAction(action);
    return action;
}
