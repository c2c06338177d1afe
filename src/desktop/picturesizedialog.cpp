/*
 * Builds a modal dialog with one radio button per entry of SaveSizes, the Width entry sharing a
 * row with a line edit, plus a hidden message label and Save/Cancel buttons. On Save, accept()
 * passes the checked choice and the typed text to the Reader. A string answer is a refusal: it is
 * shown in the label and the dialog stays open. An optional width is kept for width() and closes
 * the dialog.
 */
#include "picturesizedialog.h"

#include "ui/facetexts.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Wide enough for a refusal's first clause on one line.
constexpr int MessageWidth = 300;

} // namespace

PictureSizeDialog::PictureSizeDialog(Reader read, QWidget *parent)
    : QDialog(parent), read(std::move(read)), choices(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("pictureSizeDialog"));
    setWindowTitle(QString::fromUtf8(savesize::Title));

    auto *layout = new QVBoxLayout(this);
    // The dialog takes its size hint, so it grows when the hidden message label is shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (const SaveSizeChoice &choice : SaveSizes) {
        auto *button = new QRadioButton(QString::fromUtf8(choice.text), this);
        button->setObjectName(QString::fromLatin1(choice.name));
        // Each button's id in the group is its SaveSize value, which chosen() casts back.
        choices->addButton(button, int(choice.size));
        if (choice.size != SaveSize::Width) {
            layout->addWidget(button);
            continue;
        }
        widthEdit = new QLineEdit(this);
        widthEdit->setObjectName(QString::fromLatin1(savesize::WidthObjectName));
        widthEdit->setAccessibleName(button->text());
        auto *row = new QHBoxLayout;
        row->addWidget(button);
        row->addWidget(widthEdit);
        layout->addLayout(row);
        // Typing a width chooses it.
        connect(widthEdit, &QLineEdit::textEdited, button, [button] { button->setChecked(true); });
    }
    // chosen() reads the group's checked id, so a choice is checked from the start.
    choices->button(int(SaveSize::AsOnScreen))->setChecked(true);

    message = new QLabel(this);
    message->setObjectName(QString::fromLatin1(savesize::MessageObjectName));
    message->setTextFormat(Qt::PlainText); // it quotes what was typed
    message->setWordWrap(true);
    message->setFixedWidth(MessageWidth);
    message->hide();
    layout->addWidget(message);

    // The buttons the page's panel has: the size is asked once the file is chosen.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QString::fromLatin1(facetexts::SaveButton));
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromLatin1(facetexts::CancelButton));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &PictureSizeDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PictureSizeDialog::reject);
}

SaveSize PictureSizeDialog::chosen() const
{
    return SaveSize(choices->checkedId());
}

void PictureSizeDialog::accept()
{
    // The typed text goes to the reader whatever the choice; the reader decides whether it counts.
    const Answer answer = read(chosen(), widthEdit->text().toStdString());
    if (const std::string *refusal = std::get_if<std::string>(&answer)) {
        message->setText(QString::fromStdString(*refusal));
        message->setAccessibleName(message->text());
        message->show();
        widthEdit->setFocus(Qt::OtherFocusReason);
        widthEdit->selectAll();
        return;
    }
    // Reached only when the answer is not a refusal, so it holds the optional width, which may be
    // empty for the screen's image.
    chosenWidth = std::get<std::optional<int>>(answer);
    QDialog::accept();
}
