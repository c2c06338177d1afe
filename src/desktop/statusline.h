#pragma once

#include <QLabel>

class QTimer;

// A window's status: a line along its foot, over what is there, for a few seconds; the
// controls stay where they are.
class StatusLine : public QLabel
{
    Q_OBJECT

public:
    explicit StatusLine(QWidget *window);

    // Shows the text; nothing for an empty one.
    void say(const QString &text);

private:
    QTimer *hider;
};
