#pragma once

#include "filesaver.h"
#include "model/beamvalues.h"
#include "pictureactions.h"
#include "platform/twips.h"
#include "ui/pictureview.h"
#include "viewmenu.h"

#include <QFont>
#include <QWidget>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class MemberWindow;
class PictureBox;
class StatusLine;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScreen;

// The program's window: the canvas above, the input panel below. Showing it lays it
// out and draws the first plot from the default texts; "Draw function" redraws from
// the texts as they stand. Refused input is reported and changes nothing.
class MainFrm : public QWidget, private PictureActions
{
    Q_OBJECT

public:
    explicit MainFrm(QWidget *parent = nullptr);
    ~MainFrm() override;

    // The values of the picture on show: the last texts that were drawn.
    const BeamValues &beamValues() const;

    // Width and height of the window with the border and title bar of the design, in
    // twips; the layout rule measures from these.
    double outerWidth() const;
    double outerHeight() const;

    // Asks where to save the picture on show, offering the format first, and saves it there;
    // once the format is known, a raster picture's size is asked, as the core says.
    void savePictureAs(PictureFormat format = PictureFormat::Png) override;
    // Asks where to save the table of values along the beam, and in which CSV (the one
    // for the user's spreadsheet offered first), and saves it there.
    void saveValuesAs() override;

    // The member view's window, once "Whole member…" has opened it.
    MemberWindow *memberWindow() const { return members; }

signals:
    // After every redraw, drawn or refused.
    void redrawn();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // One of the two framed groups of a node: its translation and rotation fields with
    // their captions, at the frame's left edge in the panel.
    struct NodeFrame
    {
        const char *name;
        BeamField translation;
        BeamField rotation;
        const char *translationLabel;
        const char *rotationLabel;
    };

    void createControls();
    void addNodeFrame(const NodeFrame &design);
    QLineEdit *addTextBox(QWidget *parent, BeamField field);
    QLabel *addLabel(QWidget *parent, const char *name);
    void createActions();
    void describeControls();
    void setDesignTabOrder();
    // Records where a control sits in the design, in twips; placeControls() puts it there.
    void setDesignGeometry(QWidget *control, const RectF &twips);
    void placeControls();
    // The two controls the layout rule moves, at their current twips.
    void placeCanvasAndPanel();
    void watchScreen(QScreen *screen);
    void followScreen();
    double screenDpi() const;
    void Form_Resize();
    void Command1_Click();
    BeamTexts ReadInputs() const;
    void DrawFunction(RedrawCause cause = RedrawCause::Click);
    // The picture's view, reading with the user's locale as it is now.
    PictureView &view();
    // Does what the picture's view asks after an event, and shows what it now holds.
    void apply(const Reaction &reaction);
    CanvasFrame &actedPicture() override;
    bool askValues(const std::string &text) override;
    // The picture alone on the whole screen, drawn anew at that size, and back.
    void enterFullScreen() override;
    void leaveFullScreen() override;
    void showMemberView() override;
    // From the member's window too: its element drawn here as "Draw function" draws it.
    void openElement(const std::vector<FieldText> &texts) override;
    // The canvas takes the size it now has and the values on show are drawn on it.
    void redrawAtNewSize();
    // A key no control of the window took, given to the view as one of the window's:
    // whether it was the view's.
    bool windowKey(QKeyEvent *event);
    void showStatus(const QString &text) override;
    void report(const std::string &message, std::optional<BeamField> field) override;
    void warn(const QString &message);
    QLineEdit *textBox(BeamField field) const { return textBoxes[std::size_t(field)]; }
    QFont designFont(const QString &family, qreal pointSize, bool bold) const;

    PictureBox *Picture1;
    QFrame *ctrlFrame;
    std::array<QLineEdit *, BeamFields.size()> textBoxes{};
    QPushButton *Command1;

    Twips twips;
    RectF picture1Twips;
    RectF ctrlFrameTwips;
    // Every other control at its design rectangle, to lay out again at another DPI.
    std::vector<std::pair<QWidget *, RectF>> designGeometry;
    bool followingScreen = false;
    QMetaObject::Connection screenDpiConnection;
    FileSaver saver; // shared with the member's window
    ViewMenu pictureMenu;
    QWidget *fullScreenHost = nullptr; // the window the picture fills the screen in
    StatusLine *statusLine = nullptr;
    MemberWindow *members = nullptr; // a window of its own, not above this one
};
