#pragma once

#include "ui/memberview.h"
#include "viewframe.h"

// The member's picture: the frame that shows the member view's canvas; a new size draws
// the member on show at that size.
class MemberPicture : public ViewFrame<MemberView>
{
    Q_OBJECT

public:
    explicit MemberPicture(QWidget *parent = nullptr);

    const Canvas &canvas() const { return view().canvas(); }

    QSize sizeHint() const override;

signals:
    // The canvas took a new size, blank: the window draws on it.
    void resized();

protected:
    void resizeEvent(QResizeEvent *event) override;
};
