#pragma once

#include "model/beamvalues.h"
#include "platform/twips.h"

#include <QFont>
#include <QRectF>
#include <QWidget>

#include <array>
#include <optional>
#include <variant>
#include <vector>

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

    // The values of the picture on show: the last texts that were drawn.
    const BeamValues &beamValues() const { return beam; }

    // Width and height of the window with the border and title bar of the design, in
    // twips; the layout rule measures from these.
    double outerWidth() const;
    double outerHeight() const;

    // Asks where to save the picture on show, and saves it there.
    void savePictureAs();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // One of the two framed groups of a node: its translation and rotation fields with
    // their captions, at the frame's left edge in the panel.
    struct NodeFrame
    {
        const char *name;
        const char *title;
        double left;
        BeamField translation;
        BeamField rotation;
        const char *translationLabel;
        const char *rotationLabel;
    };

    // Whether a redraw follows a change of the window's size, where a refused input must
    // not leave the freshly cleared canvas blank.
    enum class Redraw { OnClick, AfterResize };

    void createControls();
    void addNodeFrame(const NodeFrame &design);
    QLineEdit *addTextBox(QWidget *parent, BeamField field, const QRectF &twips);
    void createActions();
    void describeControls();
    // Records where a control sits in the design, in twips; placeControls() puts it there.
    void setDesignGeometry(QWidget *control, const QRectF &twips);
    void placeControls();
    // The two controls the layout rule moves, at their current twips.
    void placeCanvasAndPanel();
    void followScreen();
    void Form_Resize();
    void Command1_Click();
    [[nodiscard]] std::variant<BeamValues, BeamError> ReadInputs() const;
    void DrawFunction(Redraw redraw = Redraw::OnClick);
    void drawAcceptedValues();
    void report(const QString &message, std::optional<BeamField> field);
    QLineEdit *textBox(BeamField field) const { return textBoxes[std::size_t(field)]; }
    QFont designFont(const QString &family, qreal pointSize, bool bold) const;

    PictureBox *Picture1;
    QFrame *ctrlFrame;
    std::array<QLineEdit *, BeamFields.size()> textBoxes{};
    QPushButton *Command1;

    Twips twips;
    BeamValues beam;
    QRectF picture1Twips;
    QRectF ctrlFrameTwips;
    // Every other control at its design rectangle, to lay out again at another DPI.
    std::vector<std::pair<QWidget *, QRectF>> designGeometry;
    bool followingScreen = false;
    QString lastSaveFolder; // for this run only: the program keeps no settings

};
