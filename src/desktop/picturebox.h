#pragma once

#include "canvaspainter.h"
#include "platform/canvas.h"
#include "plot/deflectionplot.h"
#include "ui/pictureview.h"

#include <QFrame>
#include <QImage>

#include <functional>
#include <optional>

// The canvas widget: a sunken frame whose inside shows the picture of the core's view.
// It forwards its keys, pointer and focus to the view, paints the canvas's drawing list
// when that has changed, and shows what the view says: the cursor, the readouts, the
// description for screen readers. What only the window can do (menus, files, messages)
// it hands on as the view's reaction.
class PictureBox : public QFrame
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent = nullptr);

    PictureView &view() { return pictureView; }
    const PictureView &view() const { return pictureView; }
    Canvas &canvas() { return pictureView.canvas(); }
    const Canvas &canvas() const { return pictureView.canvas(); }

    // The picture on show, at the screen's pixel ratio.
    const QImage &image();

    // Sizes the canvas to the inside of the frame, if it is not so already, which starts
    // a blank canvas. The window calls it when it lays out, just before it redraws.
    void fitCanvas();

    // Shows what the view now holds: the picture, the cursor and its readout, the description.
    void showView();

    // Puts the picture on the clipboard, in device pixels.
    void copyPicture();

    // Opens the context menu with its corner at a point of the canvas, as the view says.
    void openMenu(PointF corner);

    // The view's name for a key of Qt's, and its bits for Qt's modifiers.
    static Key viewKey(int qtKey);
    static unsigned viewModifiers(Qt::KeyboardModifiers modifiers);

    // Where the fields' texts are read from when a press takes a handle.
    void setFieldTexts(std::function<BeamTexts()> read) { fieldTexts = std::move(read); }

    const std::optional<plot::DrawnPlot> &drawnPlot() const { return pictureView.drawn(); }
    std::optional<int> cursorSample() const { return pictureView.cursorSample(); }

signals:
    // After the view answered one of this widget's events.
    void reacted(const Reaction &reaction);

protected:
    bool event(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // The pointer's place in the canvas, in logical pixels.
    PointF canvasPoint(const QMouseEvent *event) const;

    QtTextMetrics metrics;
    PictureView pictureView;
    QImage painted;
    std::uint64_t paintedRevision = 0;
    std::function<BeamTexts()> fieldTexts;
};
