/*
 * A non-modal dialog whose entry reports each Enter through asked(), and whose answer label shows
 * what setAnswer() is given. openBeside() places the panel only while it is hidden; open() then
 * shows it, brings it forward and selects the entry's text. passKeysTo() lets a window's filter
 * see the keys of both the dialog and its entry.
 */
#include "valuespanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Wide enough for an answer's first clause on one line.
constexpr int AnswerWidth = 340;

} // namespace

ValuesPanel::ValuesPanel(QWidget *parent, const QString &entryName, const QString &prompt) : QDialog(parent)
{
    setObjectName(QStringLiteral("valuesPanel"));
    setWindowTitle(QString::fromUtf8(valuespanel::Title));
    setModal(false);

    auto *caption = new QLabel(entryName + u':', this);
    entry = new QLineEdit(this);
    entry->setObjectName(QString::fromUtf8(valuespanel::EntryObjectName));
    entry->setAccessibleName(entryName);
    caption->setBuddy(entry);
    answerLabel = new QLabel(prompt, this);
    answerLabel->setObjectName(QString::fromUtf8(valuespanel::AnswerObjectName));
    answerLabel->setTextFormat(Qt::PlainText); // it quotes what was typed
    answerLabel->setWordWrap(true);
    answerLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A fixed width, so that a longer answer makes the panel taller, never wider.
    answerLabel->setFixedWidth(AnswerWidth);

    auto *layout = new QVBoxLayout(this);
    // The dialog keeps the layout's size hint, so it grows and shrinks with the answer and cannot
    // be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(caption);
    layout->addWidget(entry);
    layout->addWidget(answerLabel);
    connect(entry, &QLineEdit::returnPressed, this, [this] { emit asked(entry->text()); });
}

void ValuesPanel::open()
{
    show();
    raise();
    activateWindow();
    entry->setFocus(Qt::OtherFocusReason);
    entry->selectAll();
}

void ValuesPanel::setAnswer(const QString &answer)
{
    // The same answer again changes nothing, so the accessible name is set only when the text is
    // new.
    if (answer == answerLabel->text())
        return;
    answerLabel->setText(answer);
    answerLabel->setAccessibleName(answer);
}

void ValuesPanel::selectEntry()
{
    entry->selectAll();
}

void ValuesPanel::openBeside(const QWidget *window)
{
    // Placed only when hidden: a panel already on screen stays where it is.
    if (!isVisible())
        placeBeside(window);
    open();
}

void ValuesPanel::passKeysTo(QObject *filter)
{
    installEventFilter(filter);
    entry->installEventFilter(filter);
}

void ValuesPanel::placeBeside(const QWidget *window)
{
    adjustSize();
    const QRect frame = window->frameGeometry();
    const QSize size = frameGeometry().size();
    // Without a screen, the area is three times the window's size from its top-left. A window of
    // 400 by 300 at (100, 100) then has room on its right and below, never on its left.
    const QRect screenArea = window->screen() ? window->screen()->availableGeometry()
                                              : QRect(frame.topLeft(), frame.size() * 3);
    constexpr int Gap = 8;
    const QList<QPoint> places{frame.topRight() + QPoint(Gap, 0), frame.topLeft() - QPoint(size.width() + Gap, 0),
                               frame.bottomLeft() + QPoint(0, Gap)};
    for (const QPoint &place : places) {
        if (screenArea.contains(QRect(place, size))) {
            move(place);
            return;
        }
    }
    move(places.front());
}
