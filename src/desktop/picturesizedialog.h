#pragma once

#include "ui/savesize.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <variant>

class QButtonGroup;
class QLabel;
class QLineEdit;

// Asks the size a PNG is saved at, once the file and its format are chosen: the sizes of the core's table,
// one with a width typed in. What a choice comes to, or why it is refused, is the view's;
// a refusal shows in the dialog, which stays open with the width selected to type over.
class PictureSizeDialog : public QDialog
{
    Q_OBJECT

public:
    using Answer = std::variant<std::optional<int>, std::string>;
    // Reads a choice and the width typed, as PictureView::saveWidth() does.
    using Reader = std::function<Answer(SaveSize, const std::string &)>;

    explicit PictureSizeDialog(Reader read, QWidget *parent = nullptr);

    // Once accepted: the width to draw the picture at, or none for the screen's image.
    std::optional<int> width() const { return chosenWidth; }

    void accept() override;

private:
    SaveSize chosen() const;

    Reader read;
    QButtonGroup *choices;
    QLineEdit *widthEdit;
    QLabel *message;
    std::optional<int> chosenWidth;
};
