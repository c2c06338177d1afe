#include "picturebox.h"

#include <QPainter>

PictureBox::PictureBox(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

Canvas &PictureBox::canvas()
{
    const QSize inner = contentsRect().size();
    const qreal ratio = devicePixelRatioF();
    if (picture.size() != inner || picture.devicePixelRatio() != ratio)
        picture.resize(inner, ratio);
    return picture;
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), canvas().image());
}
