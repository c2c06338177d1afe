#include "picturebox.h"

#include "ui/windowdesign.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <utility>

namespace {

// A finger on a touch screen is a coarse pointer; the picture is shown at its own pixels.
plot::Pointer pointerOf(const QMouseEvent *event)
{
    const QPointingDevice *device = event->pointingDevice();
    const bool finger = device && device->type() == QInputDevice::DeviceType::TouchScreen;
    return plot::Pointer{finger ? plot::PointerKind::Coarse : plot::PointerKind::Fine};
}

} // namespace

PictureBox::PictureBox(QWidget *parent)
    : CanvasFrame(parent), pictureView(&metrics, {PictureFormat::Png, PictureFormat::Svg, PictureFormat::Pdf})
{
}

void PictureBox::fitCanvas()
{
    pictureView.resize(insideSize());
}

void PictureBox::showView()
{
    update();
    // Screen readers hear of a new result, or of the cursor's readout, through the
    // description's change event: only when it changes.
    const QString description = QString::fromStdString(pictureView.description());
    if (description != accessibleDescription())
        setAccessibleDescription(description);
    showCursorReadout(pictureView.cursorColumn(), pictureView.cursorReadoutPlace(), pictureView.cursorReadout());
}

void PictureBox::contextMenuEvent(QContextMenuEvent *event)
{
    emit reacted(pictureView.contextMenu(menuPointer(event)));
}

void PictureBox::paintOver(QPainter &painter)
{
    paintCursor(painter, pictureView.cursorColumn());
}

void PictureBox::keyPressEvent(QKeyEvent *event)
{
    const Reaction reaction = pictureView.key(viewKey(event->key()), viewModifiers(event->modifiers()));
    if (!reaction.handled) {
        CanvasFrame::keyPressEvent(event);
        return;
    }
    emit reacted(reaction);
}

void PictureBox::focusOutEvent(QFocusEvent *event)
{
    CanvasFrame::focusOutEvent(event);
    const Reaction reaction = pictureView.focusLost();
    if (reaction.handled)
        emit reacted(reaction);
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const Reaction reaction =
            pictureView.pointerPress(canvasPoint(event), fieldTexts ? fieldTexts() : BeamTexts{}, pointerOf(event));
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
    if (event->button() == Qt::LeftButton && pictureView.dragging()) {
        emit reacted(pictureView.pointerRelease(canvasPoint(event)));
        return;
    }
    CanvasFrame::mouseReleaseEvent(event);
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    if (pictureView.dragging()) {
        emit reacted(pictureView.pointerMove(canvasPoint(event)));
        return;
    }
    CanvasFrame::mouseMoveEvent(event);
    // Over a handle the pointer shows that it drags up and down.
    const bool grabs = pictureView.grabsAt(canvasPoint(event), pointerOf(event));
    if (grabs != (cursor().shape() == Qt::SizeVerCursor)) {
        if (grabs)
            setCursor(Qt::SizeVerCursor);
        else
            unsetCursor();
    }
    showReadout(event, pictureView.readoutAt(canvasPoint(event).x));
}
