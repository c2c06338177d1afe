#pragma once

#include "canvaspainter.h"
#include "platform/canvas.h"
#include "plot/deflectionplot.h"

#include <QFrame>
#include <QImage>

#include <optional>

// The canvas widget: a sunken frame whose inside shows the canvas's picture. Drawing goes
// to the canvas only; the widget paints its picture from the canvas's drawing list when
// that has changed, and repaints from the picture on exposure. Resting the pointer on it
// reads values off the plot; Ctrl+C and the context menu copy the picture.
class PictureBox : public QFrame
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent = nullptr);

    Canvas &canvas() { return picture; }
    const Canvas &canvas() const { return picture; }

    // The picture on show, at the screen's pixel ratio.
    const QImage &image();

    // Sizes the canvas to the inside of the frame, if it is not so already, which starts
    // a blank canvas. The window calls it when it lays out, just before it redraws.
    void fitCanvas();

    // The plot now on the canvas: what the readout reads and screen readers are told.
    void setDrawnPlot(const plot::DrawnPlot &plot);
    const std::optional<plot::DrawnPlot> &drawnPlot() const { return drawn; }

    // Puts the picture on the clipboard, in device pixels.
    void copyPicture();

    // The sample the keyboard's readout cursor stands on, while it is shown.
    std::optional<int> cursorSample() const { return cursor; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void moveCursor(int sample);
    void hideCursor();
    void showCursorReadout();

    QtTextMetrics metrics;
    Canvas picture;
    QImage painted;
    std::uint64_t paintedRevision = 0;
    std::optional<plot::DrawnPlot> drawn;
    std::optional<int> cursor;
};
