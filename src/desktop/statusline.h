#pragma once

#include <QLabel>

class QTimer;

// A window's status, for a few seconds. Over the window's foot, the controls staying where
// they are; or, in a window whose foot says something of its own (the member's result
// line), in a row of the window's layout kept for it, empty between messages, so that it
// neither covers nor moves anything.
class StatusLine : public QLabel
{
    Q_OBJECT

public:
    enum class Place { OverTheFoot, OwnRow };
    explicit StatusLine(QWidget *window, Place place = Place::OverTheFoot);

    // Shows the text; nothing for an empty one.
    void say(const QString &text);

private:
    Place place;
    QTimer *hider;
};
