#include "memberpicture.h"

namespace {

// The picture of the element's window, for a window that opens at the size it asks.
constexpr QSize PreferredSize(610, 300);

} // namespace

MemberPicture::MemberPicture(QWidget *parent) : ViewFrame(parent)
{
    setObjectName(QString::fromLatin1(memberview::PictureObjectName));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize MemberPicture::sizeHint() const
{
    return PreferredSize;
}

void MemberPicture::resizeEvent(QResizeEvent *event)
{
    CanvasFrame::resizeEvent(event);
    view().resize(insideSize());
    emit resized();
}
