/*
 * A label that shows a message for StatusSeconds seconds, then either clears it in its own layout
 * row or hides it when it floats over the window's foot. Each say() restarts the single-shot
 * timer.
 */
#include "statusline.h"

#include "ui/valuestable.h"

#include <QTimer>

StatusLine::StatusLine(QWidget *window, Place place) : QLabel(window), place(place), hider(new QTimer(this))
{
    setObjectName(QStringLiteral("statusLine"));
    setTextFormat(Qt::PlainText);
    setAccessibleName(QStringLiteral("Status"));
    hider->setSingleShot(true);
    if (place == Place::OwnRow) {
        // One line high whether it says anything or not: the rows above keep their size.
        setMinimumHeight(fontMetrics().lineSpacing() + 2 * margin());
        connect(hider, &QTimer::timeout, this, &QLabel::clear);
        return;
    }
    setAutoFillBackground(true);
    connect(hider, &QTimer::timeout, this, &QWidget::hide);
}

void StatusLine::say(const QString &text)
{
    if (text.isEmpty())
        return;
    setText(text);
    // Floating, it is sized to the text and set at the parent's bottom-left corner, above its
    // siblings.
    if (place == Place::OverTheFoot) {
        adjustSize();
        move(0, parentWidget()->height() - height());
        show();
        raise();
    }
    hider->start(StatusSeconds * 1000);
}
