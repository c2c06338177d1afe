#pragma once

#include "platform/canvas.h"
#include "plot/deflectionplot.h"
#include "ui/pictureview.h"
#include "viewframe.h"

#include <functional>
#include <optional>

// The canvas widget: the frame whose inside shows the picture of the core's view. Beyond
// what every view's frame does, it forwards the pointer's presses and drags to the view
// and shows where a handle can be dragged. What only the window can do (menus, files,
// messages) it hands on as the view's reaction.
class PictureBox : public ViewFrame<PictureView>
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent = nullptr);

    Canvas &canvas() { return view().canvas(); }
    const Canvas &canvas() const { return view().canvas(); }

    // Sizes the canvas to the inside of the frame, if it is not so already, which starts
    // a blank canvas. The window calls it when it lays out, just before it redraws.
    void fitCanvas();

    // Where the fields' texts are read from when a press takes a handle.
    void setFieldTexts(std::function<BeamTexts()> read) { fieldTexts = std::move(read); }

    const std::optional<plot::DrawnPlot> &drawnPlot() const { return view().drawn(); }
    std::optional<int> cursorSample() const { return view().cursorSample(); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<BeamTexts()> fieldTexts;
};
