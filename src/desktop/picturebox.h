#pragma once

#include "canvasframe.h"
#include "platform/canvas.h"
#include "plot/deflectionplot.h"
#include "ui/pictureview.h"

#include <functional>
#include <optional>

// The canvas widget: a canvas frame whose inside shows the picture of the core's view.
// It forwards its keys, pointer and focus to the view, paints the canvas's drawing list
// when that has changed, and shows what the view says: the cursor, the readouts, the
// description for screen readers. What only the window can do (menus, files, messages)
// it hands on as the view's reaction.
class PictureBox : public CanvasFrame
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent = nullptr);

    PictureView &view() { return pictureView; }
    const PictureView &view() const { return pictureView; }
    Canvas &canvas() { return pictureView.canvas(); }
    const Canvas &canvas() const { return pictureView.canvas(); }

    // Sizes the canvas to the inside of the frame, if it is not so already, which starts
    // a blank canvas. The window calls it when it lays out, just before it redraws.
    void fitCanvas();

    // Shows what the view now holds: the picture, the cursor and its readout, the description.
    void showView();

    // Where the fields' texts are read from when a press takes a handle.
    void setFieldTexts(std::function<BeamTexts()> read) { fieldTexts = std::move(read); }

    const std::optional<plot::DrawnPlot> &drawnPlot() const { return pictureView.drawn(); }
    std::optional<int> cursorSample() const { return pictureView.cursorSample(); }

signals:
    // After the view answered one of this widget's events.
    void reacted(const Reaction &reaction);

protected:
    const Canvas &shownCanvas() const override { return pictureView.canvas(); }
    // The keyboard's cursor.
    void paintOver(QPainter &painter) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    PictureView pictureView;
    std::function<BeamTexts()> fieldTexts;
};
