#include "memberpicture.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// The picture of the element's window, for a window that opens at the size it asks.
constexpr QSize PreferredSize(610, 300);

} // namespace

MemberPicture::MemberPicture(QWidget *parent)
    : CanvasFrame(parent), memberView(&metrics, {PictureFormat::Png, PictureFormat::Svg, PictureFormat::Pdf})
{
    setObjectName(QString::fromLatin1(memberview::PictureObjectName));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize MemberPicture::sizeHint() const
{
    return PreferredSize;
}

void MemberPicture::showView()
{
    update();
    const QString description = QString::fromStdString(memberView.description());
    if (description != accessibleDescription())
        setAccessibleDescription(description);
    showCursorReadout(memberView.cursorColumn(), memberView.cursorReadoutPlace(), memberView.cursorReadout());
}

void MemberPicture::paintOver(QPainter &painter)
{
    paintCursor(painter, memberView.cursorColumn());
}

void MemberPicture::focusOutEvent(QFocusEvent *event)
{
    CanvasFrame::focusOutEvent(event);
    const Reaction reaction = memberView.focusLost();
    if (reaction.handled)
        emit reacted(reaction);
}

void MemberPicture::resizeEvent(QResizeEvent *event)
{
    CanvasFrame::resizeEvent(event);
    memberView.resize(insideSize());
    emit resized();
}

void MemberPicture::contextMenuEvent(QContextMenuEvent *event)
{
    emit reacted(memberView.contextMenu(menuPointer(event)));
}

void MemberPicture::mouseMoveEvent(QMouseEvent *event)
{
    CanvasFrame::mouseMoveEvent(event);
    showReadout(event, memberView.readoutAt(canvasPoint(event).x));
}

void MemberPicture::keyPressEvent(QKeyEvent *event)
{
    const Reaction reaction = memberView.key(viewKey(event->key()), viewModifiers(event->modifiers()));
    if (!reaction.handled) {
        CanvasFrame::keyPressEvent(event);
        return;
    }
    emit reacted(reaction);
}
