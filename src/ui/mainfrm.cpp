#include "mainfrm.h"

#include "appicon.h"
#include "picturebox.h"
#include "platform/forms.h"
#include "plot/deflectionplot.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <limits>
#include <utility>

namespace {

// The design's client area, and the border and title bar around it, in twips. The layout
// rule works from the outer size, taken from these so it comes out the same under every
// window system.
constexpr double ClientWidth = 6855;
constexpr double ClientHeight = 7200;
constexpr double FrameSide = 45;
constexpr double FrameTop = 330;

// The layout rule: the canvas is this much narrower than the window and shorter than the
// window less the panel; the panel sits this far below the canvas's height.
constexpr double CanvasInset = 800;
constexpr double PanelGap = 200;

double screenDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

QLabel *addLabel(QWidget *parent, const char *name, const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QLatin1StringView(name));
    return label;
}

QLineEdit *addTextBox(QWidget *parent, const char *name, const QString &text)
{
    auto *box = new QLineEdit(text, parent);
    box->setObjectName(QLatin1StringView(name));
    box->setMaxLength(std::numeric_limits<int>::max());
    return box;
}

} // namespace

MainFrm::MainFrm(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      twips(screenDpi())
{
    setObjectName(QStringLiteral("MainFrm"));
    setWindowTitle(QStringLiteral("Function Graphs"));
    setWindowIcon(appIcon());
    setFixedSize(twips.toPixels(ClientWidth), twips.toPixels(ClientHeight));
    // The layout is measured for the classic 8 pt dialog face; controls without a font of
    // their own use it too.
    setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25, false));
    createControls();
}

QFont MainFrm::designFont(const QString &family, qreal pointSize, bool bold) const
{
    // Where the designed face is missing, the closest sans face of the same size and weight.
    QFont f = font();
    f.setFamilies({family, QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

void MainFrm::place(QWidget *control, const QRectF &rect) const
{
    control->setGeometry(twips.toPixels(rect));
}

void MainFrm::addNodeFrame(const NodeFrame &design, QLineEdit *&translation, QLineEdit *&rotation)
{
    auto *frame = new QGroupBox(QString::fromLatin1(design.title), ctrlFrame);
    frame->setObjectName(QLatin1StringView(design.name));
    place(frame, QRectF(design.left, 1080, 2295, 1335));
    translation = addTextBox(frame, design.translationBox, QString::fromLatin1(design.translation));
    place(translation, QRectF(1320, 360, 735, 285));
    rotation = addTextBox(frame, design.rotationBox, QString::fromLatin1(design.rotation));
    place(rotation, QRectF(1320, 840, 735, 285));
    place(addLabel(frame, design.translationLabel, QStringLiteral("Translation")),
          QRectF(120, 360, 975, 255));
    place(addLabel(frame, design.rotationLabel, QStringLiteral("Rotation")), QRectF(120, 840, 975, 255));
}

void MainFrm::createControls()
{
    Picture1 = new PictureBox(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    picture1Twips = QRectF(165, 135, 6510, 3480);
    place(Picture1, picture1Twips);

    ctrlFrame = new QFrame(this);
    ctrlFrame->setObjectName(QStringLiteral("ctrlFrame"));
    ctrlFrame->setFrameStyle(QFrame::NoFrame);
    ctrlFrameTwips = QRectF(360, 3720, 6135, 3255);
    place(ctrlFrame, ctrlFrameTwips);

    addNodeFrame({"Frame2", "Node j", 3360, "Def_jTxt", "-5", "Rot_jTxt", "-0.008", "Label4", "Label3"},
                 Def_jTxt, Rot_jTxt);
    addNodeFrame({"Frame1", "Node i", 240, "Def_iTxt", "10", "Rot_iTxt", "0.005", "Label1", "Label2"},
                 Def_iTxt, Rot_iTxt);

    Command1 = new QPushButton(QStringLiteral("Draw function"), ctrlFrame);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(designFont(QStringLiteral("Tahoma"), 9.75, false));
    Command1->setAutoDefault(false);
    Command1->setDefault(false);
    place(Command1, QRectF(1920, 360, 2085, 405));
    connect(Command1, &QPushButton::clicked, this, &MainFrm::Command1_Click);

    spanTxt = addTextBox(ctrlFrame, "spanTxt", QStringLiteral("10"));
    spanTxt->setAlignment(Qt::AlignCenter);
    spanTxt->setFont(designFont(QStringLiteral("MS Sans Serif"), 13.5, true));
    place(spanTxt, QRectF(2940, 2685, 615, 420));

    const QFont lengthFont = designFont(QStringLiteral("MS Sans Serif"), 12, true);
    QLabel *Label5 = addLabel(ctrlFrame, "Label5", QStringLiteral("Beam Length"));
    Label5->setFont(lengthFont);
    place(Label5, QRectF(1230, 2760, 1635, 375));
    QLabel *Label6 = addLabel(ctrlFrame, "Label6", QStringLiteral("m"));
    Label6->setFont(lengthFont);
    place(Label6, QRectF(3660, 2760, 375, 255));

    describeControls();

    setTabOrder(Picture1, Def_jTxt);
    setTabOrder(Def_jTxt, Rot_jTxt);
    setTabOrder(Rot_jTxt, Rot_iTxt);
    setTabOrder(Rot_iTxt, Def_iTxt);
    setTabOrder(Def_iTxt, Command1);
    setTabOrder(Command1, spanTxt);
    Picture1->setFocus();
}

void MainFrm::describeControls()
{
    const std::pair<BeamField, const char *> tips[] = {
        {BeamField::Def_i, "Transverse displacement of node i, in millimetres"},
        {BeamField::Rot_i, "Rotation of node i: the slope of the beam there, in radians"},
        {BeamField::Def_j, "Transverse displacement of node j, in millimetres"},
        {BeamField::Rot_j, "Rotation of node j: the slope of the beam there, in radians"},
        {BeamField::Span, "Length of the element, in metres"},
    };
    for (const auto &[field, tip] : tips) {
        textBox(field)->setAccessibleName(fieldCaption(field));
        textBox(field)->setToolTip(QString::fromLatin1(tip));
    }
    Command1->setAccessibleName(Command1->text());
    Command1->setToolTip(QStringLiteral("Draw the deflected shape from the five fields"));
    Picture1->setAccessibleName(QStringLiteral("Deflected shape"));
    Picture1->setAccessibleDescription(
        QStringLiteral("Positive deflection is drawn below the axis; the red line marks the largest."));
}

double MainFrm::outerWidth() const
{
    return twips.fromPixels(width()) + 2 * FrameSide;
}

double MainFrm::outerHeight() const
{
    return twips.fromPixels(height()) + FrameTop + FrameSide;
}

void MainFrm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void MainFrm::Form_Resize()
{
    Picture1->canvas().Cls();
    const double H = outerHeight();
    const double W = outerWidth();
    const double FH = ctrlFrameTwips.height();
    const double FW = ctrlFrameTwips.width();
    picture1Twips.setHeight(H - FH - CanvasInset);
    picture1Twips.setWidth(W - CanvasInset);
    picture1Twips.moveLeft((W - picture1Twips.width()) / 2);
    ctrlFrameTwips.moveLeft((W - FW) / 2);
    ctrlFrameTwips.moveTop(picture1Twips.height() + PanelGap);
    place(Picture1, picture1Twips);
    place(ctrlFrame, ctrlFrameTwips);
    DrawFunction();
}

void MainFrm::Command1_Click()
{
    DrawFunction();
}

std::optional<BeamError> MainFrm::ReadInputs()
{
    const BeamTexts texts{Def_iTxt->text(), Rot_iTxt->text(), Def_jTxt->text(), Rot_jTxt->text(),
                          spanTxt->text()};
    return readBeamValues(texts, beam);
}

void MainFrm::DrawFunction()
{
    const BeamValues previous = beam;
    if (std::optional<BeamError> error = ReadInputs()) {
        report(*error);
        return;
    }
    DoEvents();
    if (std::optional<BeamError> error = plot::drawDeflection(Picture1->canvas(), beam)) {
        beam = previous;
        report(*error);
        return;
    }
    Picture1->update();
}

QLineEdit *MainFrm::textBox(BeamField field) const
{
    switch (field) {
    case BeamField::Def_i:
        return Def_iTxt;
    case BeamField::Rot_i:
        return Rot_iTxt;
    case BeamField::Def_j:
        return Def_jTxt;
    case BeamField::Rot_j:
        return Rot_jTxt;
    case BeamField::Span:
        break;
    }
    return spanTxt;
}

void MainFrm::report(BeamError error)
{
    QLineEdit *box = error.field ? textBox(*error.field) : nullptr;
    if (box && error.text.isEmpty())
        error.text = box->text();
    QMessageBox::warning(this, windowTitle(), error.message());
    if (box) {
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
    }
}
