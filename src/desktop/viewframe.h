#pragma once

#include "canvasframe.h"
#include "ui/faceview.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QString>

// A canvas frame that shows a view's canvas: the element's picture and the member's are
// both one. It forwards its keys, its menu requests and the focus leaving to the view and
// hands the view's answers on (reacted()), shows what the pointer reads, and shows what
// the view holds: the picture, the keyboard's cursor and its readout, the description.
template <FaceView View>
class ViewFrame : public CanvasFrame
{
public:
    View &view() { return shownView; }
    const View &view() const { return shownView; }

    // Shows what the view now holds: the picture, the cursor and its readout, the description.
    void showView()
    {
        update();
        // Screen readers hear of a new result, or of the cursor's readout, through the
        // description's change event: only when it changes.
        const QString description = QString::fromStdString(shownView.description());
        if (description != accessibleDescription())
            setAccessibleDescription(description);
        showCursorReadout(shownView.cursorColumn(), shownView.cursorReadoutPlace(), shownView.cursorReadout());
    }

protected:
    explicit ViewFrame(QWidget *parent)
        : CanvasFrame(parent), shownView(&metrics, {PictureFormat::Png, PictureFormat::Svg, PictureFormat::Pdf})
    {
    }

    const Canvas &shownCanvas() const override { return shownView.canvas(); }

    // The keyboard's cursor.
    void paintOver(QPainter &painter) override { paintCursor(painter, shownView.cursorColumn()); }

    void contextMenuEvent(QContextMenuEvent *event) override
    {
        emit reacted(shownView.contextMenu(menuPointer(event)));
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        CanvasFrame::mouseMoveEvent(event);
        showReadout(event, shownView.readoutAt(canvasPoint(event).x));
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        const Reaction reaction = shownView.key(viewKey(event->key()), viewModifiers(event->modifiers()));
        if (!reaction.handled) {
            CanvasFrame::keyPressEvent(event);
            return;
        }
        emit reacted(reaction);
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        CanvasFrame::focusOutEvent(event);
        const Reaction reaction = shownView.focusLost();
        if (reaction.handled)
            emit reacted(reaction);
    }

private:
    View shownView;
};
