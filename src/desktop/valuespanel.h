#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// A small window beside the main one that gives the values at a chosen abscissa: one
// entry, and the answer below it. Enter asks; what the answer says is the view's.
class ValuesPanel : public QDialog
{
    Q_OBJECT

public:
    explicit ValuesPanel(QWidget *parent = nullptr);

    // Shows the panel with the entry focused and its text selected.
    void open();
    void setAnswer(const QString &answer);
    // After a refusal: the text selected, to be typed over.
    void selectEntry();

signals:
    void asked(const QString &text);

private:
    QLineEdit *entry;
    QLabel *answerLabel;
};
