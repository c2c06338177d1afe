/*
 * Turns mouse events on the picture frame into calls on the PictureView and emits the view's
 * reactions for the window to carry out. A left press goes to the view with the fields' texts and
 * the pointer's kind. Once the view is dragging, moves and releases go to it as well. Anything the
 * view does not take falls to the base frame.
 */
#include "picturebox.h"

#include <QMouseEvent>
#include <QToolTip>

#include <utility>

namespace {

// A finger on a touch screen is a coarse pointer; the picture is shown at its own pixels.
plot::Pointer pointerOf(const QMouseEvent *event)
{
    const QPointingDevice *device = event->pointingDevice();
    // Without a device, the pointer counts as fine.
    const bool finger = device && device->type() == QInputDevice::DeviceType::TouchScreen;
    return plot::Pointer{finger ? plot::PointerKind::Coarse : plot::PointerKind::Fine};
}

} // namespace

PictureBox::PictureBox(QWidget *parent) : ViewFrame(parent) {}

void PictureBox::fitCanvas()
{
    view().resize(insideSize());
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // With no fieldTexts reader set, the view gets empty BeamTexts.
        const Reaction reaction =
            view().pointerPress(canvasPoint(event), fieldTexts ? fieldTexts() : BeamTexts{}, pointerOf(event));
        // A handled press hides any tooltip and never reaches the base frame.
        if (reaction.handled) {
            QToolTip::hideText();
            emit reacted(reaction);
            return;
        }
    }
    CanvasFrame::mousePressEvent(event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && view().dragging()) {
        emit reacted(view().pointerRelease(canvasPoint(event)));
        return;
    }
    CanvasFrame::mouseReleaseEvent(event);
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    if (view().dragging()) {
        emit reacted(view().pointerMove(canvasPoint(event)));
        return;
    }
    // Over a handle the pointer shows that it drags up and down.
    const bool grabs = view().grabsAt(canvasPoint(event), pointerOf(event));
    // The cursor changes only when the grab state and the shown shape disagree.
    if (grabs != (cursor().shape() == Qt::SizeVerCursor)) {
        if (grabs)
            setCursor(Qt::SizeVerCursor);
        else
            unsetCursor();
    }
    ViewFrame::mouseMoveEvent(event);
}
