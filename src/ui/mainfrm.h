#pragma once

#include "model/beamerror.h"
#include "model/beamvalues.h"
#include "platform/twips.h"

#include <QFont>
#include <QRectF>
#include <QWidget>

#include <optional>

class PictureBox;
class QFrame;
class QLineEdit;
class QPushButton;

// The program's window: the canvas above, the input panel below. Showing it lays it
// out and draws the first plot from the default texts; "Draw function" redraws from
// the texts as they stand. Refused input is reported and changes nothing.
class MainFrm : public QWidget
{
    Q_OBJECT

public:
    explicit MainFrm(QWidget *parent = nullptr);

    const BeamValues &beamValues() const { return beam; }

    // Width and height of the window with the border and title bar of the design, in
    // twips; the layout rule measures from these.
    double outerWidth() const;
    double outerHeight() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // One of the two framed groups of a node: its translation and rotation fields with
    // their captions, at the frame's left edge in the panel.
    struct NodeFrame
    {
        const char *name;
        const char *title;
        double left;
        const char *translationBox;
        const char *translation;
        const char *rotationBox;
        const char *rotation;
        const char *translationLabel;
        const char *rotationLabel;
    };

    void createControls();
    void addNodeFrame(const NodeFrame &design, QLineEdit *&translation, QLineEdit *&rotation);
    void describeControls();
    void Form_Resize();
    void Command1_Click();
    std::optional<BeamError> ReadInputs();
    void DrawFunction();
    void report(BeamError error);
    QLineEdit *textBox(BeamField field) const;
    void place(QWidget *control, const QRectF &twips) const;
    QFont designFont(const QString &family, qreal pointSize, bool bold) const;

    PictureBox *Picture1;
    QFrame *ctrlFrame;
    QLineEdit *Def_iTxt;
    QLineEdit *Rot_iTxt;
    QLineEdit *Def_jTxt;
    QLineEdit *Rot_jTxt;
    QLineEdit *spanTxt;
    QPushButton *Command1;

    Twips twips;
    BeamValues beam;
    QRectF picture1Twips;
    QRectF ctrlFrameTwips;
};
