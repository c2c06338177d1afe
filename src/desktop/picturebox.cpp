#include "picturebox.h"

#include "plot/readout.h"
#include "shortcutaction.h"
#include "ui/resulttext.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QKeyEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QToolTip>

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
    const qreal ratio = devicePixelRatioF();
    if (picture.size() != Size{inner.width(), inner.height()} || paintedRatio != ratio) {
        picture.resize(Size{inner.width(), inner.height()});
        paintedRatio = ratio;
    }
}

const QImage &PictureBox::image()
{
    if (painted.isNull() || paintedRevision != picture.revision()) {
        painted = canvasImage(picture, paintedRatio);
        paintedRevision = picture.revision();
    }
    return painted;
}

void PictureBox::setDrawnPlot(const plot::DrawnPlot &plot)
{
    drawn = plot;
    update();
    // Screen readers hear of the new result through the description's change event.
    setAccessibleDescription(QString::fromStdString(canvasDescription(plot)));
}

void PictureBox::copyPicture()
{
    QGuiApplication::clipboard()->setImage(image());
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    fitCanvas();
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
