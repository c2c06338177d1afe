#include "statusline.h"

#include "ui/valuestable.h"

#include <QTimer>

StatusLine::StatusLine(QWidget *window) : QLabel(window), hider(new QTimer(this))
{
    setObjectName(QStringLiteral("statusLine"));
    setAutoFillBackground(true);
    setTextFormat(Qt::PlainText);
    setAccessibleName(QStringLiteral("Status"));
    hider->setSingleShot(true);
    connect(hider, &QTimer::timeout, this, &QWidget::hide);
}

void StatusLine::say(const QString &text)
{
    if (text.isEmpty())
        return;
    setText(text);
    adjustSize();
    move(0, parentWidget()->height() - height());
    show();
    raise();
    hider->start(StatusSeconds * 1000);
}
