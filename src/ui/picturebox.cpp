/*
 * A Qt frame that shows the canvas image inside its border. It keeps the canvas the size of the
 * frame's inside at the screen's pixel ratio and repaints by copying the image. As the pointer
 * moves over a drawn plot it shows that plot's readout in a tooltip.
 */
#include "picturebox.h"

#include "plot/readout.h"
#include "shortcutaction.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// The length is typed in metres and held in millimetres.
constexpr double MillimetresPerMetre = 1000;

} // namespace

PictureBox::PictureBox(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setFocusPolicy(Qt::StrongFocus);
    // The paint event covers the whole inside with the image, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Move events then arrive without a button held, which the readout tooltip needs.
    setMouseTracking(true);

    // Ctrl+C copies the picture only while the canvas has the focus; in a text field it
    // copies text as ever.
    QAction *copy = addShortcutAction(this, "copyPictureAction", QStringLiteral("Copy picture"),
                                      QKeySequence::Copy, Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &PictureBox::copyPicture);
    // The context menu lists the widget's actions, here the copy action added above.
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void PictureBox::fitCanvas()
{
    const QSize inner = contentsRect().size();
    const qreal ratio = devicePixelRatioF();
    // The canvas is resized only when the inner size or the pixel ratio has changed.
    if (picture.size() != inner || picture.devicePixelRatio() != ratio)
        picture.resize(inner, ratio);
}

void PictureBox::setDrawnPlot(const plot::DrawnPlot &plot)
{
    drawn = plot;
    update();
    // Screen readers hear of the new result through the description's change event.
    setAccessibleDescription(
        QStringLiteral("%1. The deflected shape of the beam over %2 m, positive deflection drawn "
                       "below the axis; the red line marks the largest.")
            .arg(plot.label, QLocale().toString(plot.beam.Span / MillimetresPerMetre, 'g', 6)));
}

void PictureBox::copyPicture()
{
    QGuiApplication::clipboard()->setImage(picture.image());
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
    painter.drawImage(contentsRect().topLeft(), picture.image());
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    QFrame::mouseMoveEvent(event);
    // The pointer's x is taken from the inside's left edge, so it matches the canvas's column.
    // With no plot drawn the text is empty and the tooltip is hidden.
    const QString text =
        drawn ? plot::readoutText(*drawn, event->position().x() - contentsRect().left()) : QString();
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
