#pragma once

#include "ui/valuesquestion.h"

#include <QDialog>

class QLabel;
class QLineEdit;

// A small window beside a picture's window that gives the values at a chosen abscissa:
// one entry, and the answer below it. Enter asks; what the answer says is the view's.
class ValuesPanel : public QDialog
{
    Q_OBJECT

public:
    // The entry's name and the prompt before the first answer: the element's, unless
    // another view gives its own.
    explicit ValuesPanel(QWidget *parent = nullptr, const QString &entryName = QString::fromUtf8(valuespanel::EntryName),
                         const QString &prompt = QString::fromUtf8(valuespanel::Prompt));

    // Shows the panel with the entry focused and its text selected.
    void open();
    // Opens it, placed beside the window the first time it shows.
    void openBeside(const QWidget *window);
    // The window's shortcuts work in the panel too: the keys the panel and its entry leave
    // go to `filter`, the window's own.
    void passKeysTo(QObject *filter);
    // Beside the window, where its picture stays in sight: on its right, else its left,
    // else below it, within the screen.
    void placeBeside(const QWidget *window);
    void setAnswer(const QString &answer);
    // After a refusal: the text selected, to be typed over.
    void selectEntry();

signals:
    void asked(const QString &text);

private:
    QLineEdit *entry;
    QLabel *answerLabel;
};
