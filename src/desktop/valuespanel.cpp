#include "valuespanel.h"

#include "ui/pictureview.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Wide enough for an answer's first clause on one line.
constexpr int AnswerWidth = 340;

} // namespace

ValuesPanel::ValuesPanel(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("valuesPanel"));
    setWindowTitle(QString::fromUtf8(valuespanel::Title));
    setModal(false);

    auto *caption = new QLabel(QString::fromUtf8(valuespanel::EntryName) + u':', this);
    entry = new QLineEdit(this);
    entry->setObjectName(QString::fromUtf8(valuespanel::EntryObjectName));
    entry->setAccessibleName(QString::fromUtf8(valuespanel::EntryName));
    caption->setBuddy(entry);
    answerLabel = new QLabel(QString::fromUtf8(valuespanel::Prompt), this);
    answerLabel->setObjectName(QString::fromUtf8(valuespanel::AnswerObjectName));
    answerLabel->setTextFormat(Qt::PlainText); // it quotes what was typed
    answerLabel->setWordWrap(true);
    answerLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A fixed width, so that a longer answer makes the panel taller, never wider.
    answerLabel->setFixedWidth(AnswerWidth);

    auto *layout = new QVBoxLayout(this);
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
    if (answer == answerLabel->text())
        return;
    answerLabel->setText(answer);
    answerLabel->setAccessibleName(answer);
}

void ValuesPanel::selectEntry()
{
    entry->selectAll();
}
