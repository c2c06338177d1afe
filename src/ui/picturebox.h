#pragma once

#include "platform/canvas.h"
#include "plot/deflectionplot.h"

#include <QFrame>

#include <optional>

// The canvas widget: a sunken frame whose inside shows the canvas's persistent image.
// Drawing goes to the image only; the widget repaints from it on exposure. Resting the
// pointer on it reads values off the plot; Ctrl+C and the context menu copy the picture.
class PictureBox : public QFrame
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent = nullptr);

    Canvas &canvas() { return picture; }

    // Sizes the canvas to the inside of the frame at the screen's pixel ratio, if it is
    // not so already. The window calls it as soon as it has placed the frame, since a
    // hidden widget hears of its new size only when it is shown.
    void fitCanvas();

    // The plot now on the canvas: what the readout reads and screen readers are told.
    void setDrawnPlot(const plot::DrawnPlot &plot);
    const std::optional<plot::DrawnPlot> &drawnPlot() const { return drawn; }

    // Puts the canvas image on the clipboard, in device pixels.
    void copyPicture();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    Canvas picture;
    std::optional<plot::DrawnPlot> drawn;
};
