#pragma once

#include "canvasframe.h"
#include "ui/memberview.h"

// The member's picture: a canvas frame that shows the member view's canvas. It forwards
// its keys and its menu requests to the view, shows what the pointer reads, and hands the
// view's reactions on to its window; a new size draws the member on show at that size.
class MemberPicture : public CanvasFrame
{
    Q_OBJECT

public:
    explicit MemberPicture(QWidget *parent = nullptr);

    MemberView &view() { return memberView; }
    const MemberView &view() const { return memberView; }
    const Canvas &canvas() const { return memberView.canvas(); }

    // Shows what the view now holds: the picture, and its description for screen readers.
    void showView();

    QSize sizeHint() const override;

signals:
    // After the view answered one of this widget's events.
    void reacted(const Reaction &reaction);
    // The canvas took a new size, blank: the window draws on it.
    void resized();

protected:
    const Canvas &shownCanvas() const override { return memberView.canvas(); }
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // The keyboard's cursor.
    void paintOver(QPainter &painter) override;

private:
    MemberView memberView;
};
