#pragma once

#include "platform/canvas.h"

#include <QFrame>

// The canvas widget: a sunken frame whose inside shows the canvas's persistent image.
// Drawing goes to the image only; the widget repaints from it on exposure.
class PictureBox : public QFrame
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent = nullptr);

    // The canvas, sized to the inside of the frame at the screen's pixel ratio. It is
    // kept in step with the geometry even while the widget is hidden, so the first plot
    // can be drawn before the window appears.
    Canvas &canvas();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Canvas picture;
};
