/*
 * Builds one action on the owner for each menu item, in the items' order, and keeps them so that
 * follow() can later update them by position.
 */
#include "viewmenu.h"

#include "shortcutaction.h"

#include <QAction>
#include <QSignalBlocker>
#include <QWidget>

#include <string>

void ViewMenu::build(QWidget *owner, const std::vector<MenuItem> &items, const std::function<void(Command)> &run)
{
    for (const MenuItem &item : items) {
        if (item.separatorBefore) {
            auto *separator = new QAction(owner);
            separator->setSeparator(true);
            owner->addAction(separator);
        }
        QAction *action = addShortcutAction(owner, (std::string(item.name) + "Action").c_str(),
                                            QString::fromUtf8(item.text),
                                            QKeySequence(QString::fromStdString(item.shortcut)));
        action->setCheckable(item.checkable);
        action->setChecked(item.checked);
        action->setEnabled(item.enabled);
        const Command command = item.command;
        // The command is copied into the slot, so the item vector need not outlive the menu.
        QObject::connect(action, &QAction::triggered, owner, [run, command] { run(command); });
        actions.push_back(action);
    }
}

void ViewMenu::follow(const std::vector<MenuItem> &items)
{
    // Items and actions are paired by index, stopping at the shorter list; the blocker keeps these
    // updates from emitting the actions' signals.
    for (std::size_t k = 0; k < items.size() && k < actions.size(); ++k) {
        const QSignalBlocker quiet(actions[k]);
        actions[k]->setChecked(items[k].checked);
        actions[k]->setEnabled(items[k].enabled);
    }
}
