#include "canvasframe.h"

#include "ui/windowdesign.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QToolTip>

#include <array>
#include <cmath>
#include <utility>

Key CanvasFrame::viewKey(int qtKey)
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

unsigned CanvasFrame::viewModifiers(Qt::KeyboardModifiers modifiers)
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

CanvasFrame::CanvasFrame(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(design::PictureBorder);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // The view says where the menu opens; contextMenuEvent() asks it.
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

Size CanvasFrame::insideSize() const
{
    const QSize inner = contentsRect().size();
    return Size{inner.width(), inner.height()};
}

const QImage &CanvasFrame::image()
{
    // The drawing list is in logical pixels: at another pixel ratio (another screen, or
    // the same screen set to another scale) the picture is painted anew from it, no redraw.
    const qreal ratio = devicePixelRatioF();
    const Canvas &picture = shownCanvas();
    if (painted.isNull() || paintedRevision != picture.revision() || painted.devicePixelRatio() != ratio) {
        painted = canvasImage(picture, ratio);
        paintedRevision = picture.revision();
    }
    return painted;
}

void CanvasFrame::copyPicture()
{
    QGuiApplication::clipboard()->setImage(image());
}

void CanvasFrame::openMenu(PointF corner)
{
    const QPoint at = contentsRect().topLeft() + QPoint(int(std::floor(corner.x)), int(std::floor(corner.y)));
    QMenu::exec(actions(), mapToGlobal(at), nullptr, this);
}

bool CanvasFrame::event(QEvent *event)
{
    // Every key comes here as a key press, for the view: no action's shortcut takes it first.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QFrame::event(event);
}

void CanvasFrame::paintEvent(QPaintEvent *event)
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
    paintOver(painter);
}

PointF CanvasFrame::canvasPoint(const QMouseEvent *event) const
{
    const QPointF at = event->position() - contentsRect().topLeft();
    return PointF{at.x(), at.y()};
}

std::optional<PointF> CanvasFrame::menuPointer(const QContextMenuEvent *event) const
{
    if (event->reason() != QContextMenuEvent::Mouse)
        return std::nullopt;
    const QPoint at = event->pos() - contentsRect().topLeft();
    return PointF{double(at.x()), double(at.y())};
}

void CanvasFrame::showReadout(const QMouseEvent *event, const std::string &text)
{
    if (text.empty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPosition().toPoint(), QString::fromStdString(text), this);
}

void CanvasFrame::paintCursor(QPainter &painter, std::optional<double> column) const
{
    if (!column)
        return;
    const int x = contentsRect().left() + int(*column);
    painter.setPen(QColor(0, 0, 0, design::CursorOpacity));
    painter.drawLine(x, contentsRect().top(), x, contentsRect().bottom());
}

void CanvasFrame::showCursorReadout(std::optional<double> column, PointF place, const std::string &text)
{
    if (!column) {
        QToolTip::hideText();
        return;
    }
    if (!isVisible())
        return;
    const QPoint at = contentsRect().topLeft() + QPoint(int(place.x), int(place.y));
    QToolTip::showText(mapToGlobal(at), QString::fromStdString(text), this);
}

void CanvasFrame::leaveEvent(QEvent *event)
{
    QFrame::leaveEvent(event);
    QToolTip::hideText();
}

void CanvasFrame::focusInEvent(QFocusEvent *event)
{
    QFrame::focusInEvent(event);
    update();
}

void CanvasFrame::focusOutEvent(QFocusEvent *event)
{
    QFrame::focusOutEvent(event);
    update();
}
