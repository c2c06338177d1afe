#include "picturebox.h"

#include "ui/windowdesign.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QToolTip>

#include <array>
#include <cmath>
#include <utility>


// The view's name for a key of Qt's.
Key PictureBox::viewKey(int qtKey)
{
    static constexpr std::array<std::pair<int, Key>, 12> Keys{{
        {Qt::Key_Left, Key::ArrowLeft},
        {Qt::Key_Right, Key::ArrowRight},
        {Qt::Key_Home, Key::Home},
        {Qt::Key_End, Key::End},
        {Qt::Key_M, Key::M},
        {Qt::Key_Escape, Key::Escape},
        {Qt::Key_F10, Key::F10},
        {Qt::Key_F11, Key::F11},
        {Qt::Key_Menu, Key::ContextMenu},
        {Qt::Key_C, Key::C},
        {Qt::Key_G, Key::G},
        {Qt::Key_S, Key::S},
    }};
    for (const auto &[qt, key] : Keys) {
        if (qt == qtKey)
            return key;
    }
    return Key::Other;
}

unsigned PictureBox::viewModifiers(Qt::KeyboardModifiers modifiers)
{
    // The keypad's keys are the same keys.
    unsigned bits = NoModifier;
    if (modifiers & Qt::ShiftModifier)
        bits |= ShiftModifier;
    if (modifiers & Qt::ControlModifier)
        bits |= ControlModifier;
    if (modifiers & Qt::AltModifier)
        bits |= AltModifier;
    if (modifiers & Qt::MetaModifier)
        bits |= MetaModifier;
    return bits;
}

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
    : QFrame(parent), pictureView(&metrics, {PictureFormat::Png, PictureFormat::Svg, PictureFormat::Pdf})
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(design::PictureBorder);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // The view says where the menu opens; contextMenuEvent() asks it.
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

void PictureBox::fitCanvas()
{
    const QSize inner = contentsRect().size();
    pictureView.resize(Size{inner.width(), inner.height()});
}

const QImage &PictureBox::image()
{
    // The drawing list is in logical pixels: at another pixel ratio (another screen, or
    // the same screen set to another scale) the picture is painted anew from it, no redraw.
    const qreal ratio = devicePixelRatioF();
    const Canvas &picture = canvas();
    if (painted.isNull() || paintedRevision != picture.revision() || painted.devicePixelRatio() != ratio) {
        painted = canvasImage(picture, ratio);
        paintedRevision = picture.revision();
    }
    return painted;
}

void PictureBox::showView()
{
    update();
    // Screen readers hear of a new result, or of the cursor's readout, through the
    // description's change event: only when it changes.
    const QString description = QString::fromStdString(pictureView.description());
    if (description != accessibleDescription())
        setAccessibleDescription(description);
    const std::optional<double> column = pictureView.cursorColumn();
    if (!column) {
        QToolTip::hideText();
        return;
    }
    if (!isVisible())
        return;
    const PointF place = pictureView.cursorReadoutPlace();
    const QPoint at = contentsRect().topLeft() + QPoint(int(place.x), int(place.y));
    QToolTip::showText(mapToGlobal(at), QString::fromStdString(pictureView.cursorReadout()), this);
}

void PictureBox::copyPicture()
{
    QGuiApplication::clipboard()->setImage(image());
}

void PictureBox::openMenu(PointF corner)
{
    const QPoint at = contentsRect().topLeft() + QPoint(int(std::floor(corner.x)), int(std::floor(corner.y)));
    QMenu::exec(actions(), mapToGlobal(at), nullptr, this);
}

bool PictureBox::event(QEvent *event)
{
    // Every key comes here as a key press, for the view: no action's shortcut takes it first.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QFrame::event(event);
}

void PictureBox::contextMenuEvent(QContextMenuEvent *event)
{
    std::optional<PointF> pointer;
    if (event->reason() == QContextMenuEvent::Mouse) {
        const QPoint at = event->pos() - contentsRect().topLeft();
        pointer = PointF{double(at.x()), double(at.y())};
    }
    emit reacted(pictureView.contextMenu(pointer));
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    // The style's focus frame around the whole box; the picture then covers the inside,
    // so the focus shows on the border and never in the picture.
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // Shown whichever way the focus came: nothing else tells that the canvas has it.
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_HasFocus;
        focus.backgroundColor = palette().color(QPalette::Window);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
    painter.drawImage(contentsRect().topLeft(), image());
    if (const std::optional<double> column = pictureView.cursorColumn()) {
        const int x = contentsRect().left() + int(*column);
        painter.setPen(QColor(0, 0, 0, design::CursorOpacity));
        painter.drawLine(x, contentsRect().top(), x, contentsRect().bottom());
    }
}

void PictureBox::keyPressEvent(QKeyEvent *event)
{
    const Reaction reaction = pictureView.key(viewKey(event->key()), viewModifiers(event->modifiers()));
    if (!reaction.handled) {
        QFrame::keyPressEvent(event);
        return;
    }
    emit reacted(reaction);
}

void PictureBox::focusInEvent(QFocusEvent *event)
{
    QFrame::focusInEvent(event);
    update();
}

void PictureBox::focusOutEvent(QFocusEvent *event)
{
    QFrame::focusOutEvent(event);
    const Reaction reaction = pictureView.focusLost();
    if (reaction.handled)
        emit reacted(reaction);
    update();
}

PointF PictureBox::canvasPoint(const QMouseEvent *event) const
{
    const QPointF at = event->position() - contentsRect().topLeft();
    return PointF{at.x(), at.y()};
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
    QFrame::mousePressEvent(event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && pictureView.dragging()) {
        emit reacted(pictureView.pointerRelease(canvasPoint(event)));
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    if (pictureView.dragging()) {
        emit reacted(pictureView.pointerMove(canvasPoint(event)));
        return;
    }
    QFrame::mouseMoveEvent(event);
    // Over a handle the pointer shows that it drags up and down.
    const bool grabs = pictureView.grabsAt(canvasPoint(event), pointerOf(event));
    if (grabs != (cursor().shape() == Qt::SizeVerCursor)) {
        if (grabs)
            setCursor(Qt::SizeVerCursor);
        else
            unsetCursor();
    }
    const QString text =
        QString::fromStdString(pictureView.readoutAt(event->position().x() - contentsRect().left()));
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPosition().toPoint(), text, this);
}

void PictureBox::leaveEvent(QEvent *event)
{
    QFrame::leaveEvent(event);
    QToolTip::hideText();
}
