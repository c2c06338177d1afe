#pragma once

#include "ui/menumodel.h"

#include <functional>
#include <vector>

class QAction;
class QWidget;

// A picture's menu as its view offers it: one action of the picture's widget per entry,
// in order, showing its shortcut, with the separators the view asks for. The keys
// themselves go to the view, which decides where each works; the actions' shortcuts never
// fire (see addShortcutAction()). Choosing an entry runs its command.
class ViewMenu
{
public:
    void build(QWidget *owner, const std::vector<MenuItem> &items, const std::function<void(Command)> &run);
    // The checks and availability as the view now has them, for the same entries.
    void follow(const std::vector<MenuItem> &items);

private:
    std::vector<QAction *> actions;
};
