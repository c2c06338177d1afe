#pragma once

#include "canvaspainter.h"
#include "platform/canvas.h"
#include "ui/menumodel.h"
#include "ui/reaction.h"

#include <QFrame>
#include <QImage>

#include <cstdint>
#include <optional>
#include <string>

class QContextMenuEvent;
class QMouseEvent;

// What every picture of the program is on screen: a sunken frame whose inside shows a
// canvas of the core's, painted anew only when its drawing list or the pixel ratio has
// changed. It shows its focus on the border, takes every key before any shortcut, opens
// the menu where the view says and puts the picture on the clipboard. The element's
// picture and the member's are both one.
class CanvasFrame : public QFrame
{
    Q_OBJECT

public:
    explicit CanvasFrame(QWidget *parent = nullptr);

    // The picture on show, at the screen's pixel ratio.
    const QImage &image();

    // Puts the picture on the clipboard, in device pixels.
    void copyPicture();

    // Opens the context menu (the frame's actions) with its corner at a point of the
    // canvas, as the view says.
    void openMenu(PointF corner);

    // The view's name for a key of Qt's, and its bits for Qt's modifiers.
    static Key viewKey(int qtKey);
    static unsigned viewModifiers(Qt::KeyboardModifiers modifiers);

signals:
    // After the view answered one of this frame's events.
    void reacted(const Reaction &reaction);

protected:
    virtual const Canvas &shownCanvas() const = 0;
    // Painted over the picture, in the frame's coordinates.
    virtual void paintOver(QPainter &) {}

    // The inside of the frame, which the canvas fills.
    Size insideSize() const;
    // The pointer's place in the canvas, in logical pixels.
    PointF canvasPoint(const QMouseEvent *event) const;
    // Where the pointer asked for the menu, in the canvas; none for the keyboard's Menu key.
    std::optional<PointF> menuPointer(const QContextMenuEvent *event) const;
    // What the pointer reads there, beside it; nothing for an empty text.
    void showReadout(const QMouseEvent *event, const std::string &text);
    // The keyboard's cursor: a line down the picture in a column of the canvas, and what it
    // reads shown at a place of the canvas; none hides the readout.
    void paintCursor(QPainter &painter, std::optional<double> column) const;
    void showCursorReadout(std::optional<double> column, PointF place, const std::string &text);

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

    QtTextMetrics metrics;

private:
    QImage painted;
    std::uint64_t paintedRevision = 0;
};
