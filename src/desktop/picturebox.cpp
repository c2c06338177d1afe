#include "picturebox.h"

#include "plot/readout.h"
#include "shortcutaction.h"
#include "ui/resulttext.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QToolTip>

namespace {

// The keyboard's readout cursor: a thin line over the picture, never in it.
const QColor CursorColor(0, 0, 0, 140);
// Shift and an arrow move this many samples.
constexpr int LongStep = 10;
// The readout shows this far right of the cursor and below the top of the picture.
const QPoint ReadoutOffset(8, 8);

} // namespace

PictureBox::PictureBox(QWidget *parent) : QFrame(parent), picture(Size{}, &metrics)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);

    // Ctrl+C copies the picture only while the canvas has the focus; in a text field it
    // copies text as ever.
    QAction *copy = addShortcutAction(this, "copyPictureAction", QStringLiteral("Copy picture"),
                                      QKeySequence::Copy, Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &PictureBox::copyPicture);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void PictureBox::fitCanvas()
{
    const QSize inner = contentsRect().size();
    if (picture.size() != Size{inner.width(), inner.height()})
        picture.resize(Size{inner.width(), inner.height()});
}

const QImage &PictureBox::image()
{
    // The drawing list is in logical pixels: at another pixel ratio (another screen, or
    // the same screen set to another scale) the picture is painted anew from it, no redraw.
    const qreal ratio = devicePixelRatioF();
    if (painted.isNull() || paintedRevision != picture.revision() || painted.devicePixelRatio() != ratio) {
        painted = canvasImage(picture, ratio);
        paintedRevision = picture.revision();
    }
    return painted;
}

void PictureBox::setDrawnPlot(const plot::DrawnPlot &plot)
{
    drawn = plot;
    update();
    // Screen readers hear of the new result through the description's change event; with
    // the cursor shown, of the readout where it stands on the new curve.
    if (cursor)
        moveCursor(*cursor);
    else
        setAccessibleDescription(QString::fromStdString(canvasDescription(plot)));
}

void PictureBox::moveCursor(int sample)
{
    if (!drawn)
        return;
    cursor = std::clamp(sample, 0, drawn->lastSample);
    update();
    showCursorReadout();
    setAccessibleDescription(QString::fromStdString(readoutSentence(plot::readoutForSample(*drawn, *cursor))));
}

void PictureBox::showCursorReadout()
{
    if (!cursor || !drawn || !isVisible())
        return;
    const int x = contentsRect().left() + int(plot::columnOfSample(*drawn, *cursor));
    QToolTip::showText(mapToGlobal(QPoint(x, contentsRect().top()) + ReadoutOffset),
                       QString::fromStdString(plot::readoutForSample(*drawn, *cursor)), this);
}

void PictureBox::hideCursor()
{
    if (!cursor)
        return;
    cursor.reset();
    update();
    QToolTip::hideText();
    if (drawn)
        setAccessibleDescription(QString::fromStdString(canvasDescription(*drawn)));
}

void PictureBox::copyPicture()
{
    QGuiApplication::clipboard()->setImage(image());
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
    if (cursor && drawn) {
        const int x = contentsRect().left() + int(plot::columnOfSample(*drawn, *cursor));
        painter.setPen(CursorColor);
        painter.drawLine(x, contentsRect().top(), x, contentsRect().bottom());
    }
}

void PictureBox::keyPressEvent(QKeyEvent *event)
{
    // Shift+F10 opens the context menu, as the Menu key does, for keyboards without one.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        const QPoint middle = contentsRect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, middle, mapToGlobal(middle));
        QCoreApplication::sendEvent(this, &menu);
        return;
    }
    // A walk along the curve from the keyboard: arrows a sample at a time (ten with
    // Shift), Home and End to the nodes, M to the marked extreme, Escape to stop. The
    // keypad's arrows and Home and End walk too.
    if (drawn && (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier) {
        const int step = event->modifiers() & Qt::ShiftModifier ? LongStep : 1;
        const int from = cursor ? *cursor : drawn->markedSamples.empty() ? 0 : drawn->markedSamples.front();
        // Right moves the cursor rightwards, whichever way the samples run on screen.
        const int direction =
            plot::columnOfSample(*drawn, drawn->lastSample) < plot::columnOfSample(*drawn, 0) ? -1 : 1;
        switch (event->key()) {
        case Qt::Key_Right:
            moveCursor(cursor ? from + direction * step : from);
            return;
        case Qt::Key_Left:
            moveCursor(cursor ? from - direction * step : from);
            return;
        case Qt::Key_Home:
            moveCursor(0);
            return;
        case Qt::Key_End:
            moveCursor(drawn->lastSample);
            return;
        case Qt::Key_M:
            if (!drawn->markedSamples.empty())
                moveCursor(drawn->markedSamples.front());
            return;
        case Qt::Key_Escape:
            if (cursor) {
                hideCursor();
                return;
            }
            break;
        default:
            break;
        }
    }
    QFrame::keyPressEvent(event);
}

void PictureBox::focusInEvent(QFocusEvent *event)
{
    QFrame::focusInEvent(event);
    update();
}

void PictureBox::focusOutEvent(QFocusEvent *event)
{
    QFrame::focusOutEvent(event);
    hideCursor();
    update();
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    QFrame::mouseMoveEvent(event);
    const QString text = drawn ? QString::fromStdString(
                                     plot::readoutText(*drawn, event->position().x() - contentsRect().left()))
                               : QString();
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
