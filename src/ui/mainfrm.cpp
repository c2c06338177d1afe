#include "mainfrm.h"

#include "appicon.h"
#include "picturebox.h"
#include "picturefile.h"
#include "platform/forms.h"
#include "plot/deflectionplot.h"
#include "refusalmessage.h"
#include "shortcutaction.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QWindow>

#include <limits>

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

QLabel *addLabel(QWidget *parent, const char *name, const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QLatin1StringView(name));
    return label;
}

} // namespace

MainFrm::MainFrm(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      twips(screen()->logicalDotsPerInchY())
{
    setObjectName(QStringLiteral("MainFrm"));
    setWindowTitle(QStringLiteral("Function Graphs"));
    setWindowIcon(appIcon());
    // The layout is measured for the classic 8 pt dialog face; controls without a font of
    // their own use it too.
    setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25, false));
    createControls();
    createActions();
    placeControls();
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

void MainFrm::setDesignGeometry(QWidget *control, const QRectF &rect)
{
    designGeometry.emplace_back(control, rect);
}

QLineEdit *MainFrm::addTextBox(QWidget *parent, BeamField field, const QRectF &rect)
{
    const BeamFieldInfo &info = fieldInfo(field);
    auto *box = new QLineEdit(QString::fromLatin1(info.defaultText), parent);
    box->setObjectName(QLatin1StringView(info.objectName));
    // Any length of text is taken: a pasted number of many digits is read, not cut.
    box->setMaxLength(std::numeric_limits<int>::max());
    setDesignGeometry(box, rect);
    textBoxes[std::size_t(field)] = box;
    return box;
}

void MainFrm::addNodeFrame(const NodeFrame &design)
{
    auto *frame = new QGroupBox(QString::fromLatin1(design.title), ctrlFrame);
    frame->setObjectName(QLatin1StringView(design.name));
    setDesignGeometry(frame, QRectF(design.left, 1080, 2295, 1335));
    addTextBox(frame, design.translation, QRectF(1320, 360, 735, 285));
    addTextBox(frame, design.rotation, QRectF(1320, 840, 735, 285));
    setDesignGeometry(addLabel(frame, design.translationLabel, QStringLiteral("Translation")),
                      QRectF(120, 360, 975, 255));
    setDesignGeometry(addLabel(frame, design.rotationLabel, QStringLiteral("Rotation")),
                      QRectF(120, 840, 975, 255));
}

void MainFrm::createControls()
{
    Picture1 = new PictureBox(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    picture1Twips = QRectF(165, 135, 6510, 3480);

    ctrlFrame = new QFrame(this);
    ctrlFrame->setObjectName(QStringLiteral("ctrlFrame"));
    ctrlFrame->setFrameStyle(QFrame::NoFrame);
    ctrlFrameTwips = QRectF(360, 3720, 6135, 3255);

    addNodeFrame({"Frame2", "Node j", 3360, BeamField::Def_j, BeamField::Rot_j, "Label4", "Label3"});
    addNodeFrame({"Frame1", "Node i", 240, BeamField::Def_i, BeamField::Rot_i, "Label1", "Label2"});

    Command1 = new QPushButton(QStringLiteral("Draw function"), ctrlFrame);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(designFont(QStringLiteral("Tahoma"), 9.75, false));
    // Enter in a field must not redraw: only a click does.
    Command1->setAutoDefault(false);
    Command1->setDefault(false);
    setDesignGeometry(Command1, QRectF(1920, 360, 2085, 405));
    connect(Command1, &QPushButton::clicked, this, &MainFrm::Command1_Click);

    QLineEdit *spanTxt = addTextBox(ctrlFrame, BeamField::Span, QRectF(2940, 2685, 615, 420));
    spanTxt->setAlignment(Qt::AlignCenter);
    spanTxt->setFont(designFont(QStringLiteral("MS Sans Serif"), 13.5, true));

    const QFont lengthFont = designFont(QStringLiteral("MS Sans Serif"), 12, true);
    QLabel *Label5 = addLabel(ctrlFrame, "Label5", QStringLiteral("Beam Length"));
    Label5->setFont(lengthFont);
    setDesignGeometry(Label5, QRectF(1230, 2760, 1635, 375));
    QLabel *Label6 = addLabel(ctrlFrame, "Label6", QStringLiteral("m"));
    Label6->setFont(lengthFont);
    setDesignGeometry(Label6, QRectF(3660, 2760, 375, 255));

    describeControls();

    // The design's order, not the reading order: the canvas, node j's fields, node i's
    // from the bottom up, the button, then the length. Users of the design know it.
    setTabOrder(Picture1, textBox(BeamField::Def_j));
    setTabOrder(textBox(BeamField::Def_j), textBox(BeamField::Rot_j));
    setTabOrder(textBox(BeamField::Rot_j), textBox(BeamField::Rot_i));
    setTabOrder(textBox(BeamField::Rot_i), textBox(BeamField::Def_i));
    setTabOrder(textBox(BeamField::Def_i), Command1);
    setTabOrder(Command1, spanTxt);
    Picture1->setFocus();
}

void MainFrm::createActions()
{
    // Ctrl+S anywhere in the window; also in the canvas's context menu.
    QAction *save = addShortcutAction(this, "savePictureAction", QStringLiteral("Save picture as\u2026"),
                                      QKeySequence::Save, Qt::WindowShortcut);
    connect(save, &QAction::triggered, this, &MainFrm::savePictureAs);
    Picture1->addAction(save);
}

void MainFrm::describeControls()
{
    for (const BeamFieldInfo &info : BeamFields) {
        textBox(info.field)->setAccessibleName(fieldCaption(info.field));
        textBox(info.field)->setToolTip(QString::fromLatin1(info.toolTip));
    }
    Command1->setAccessibleName(Command1->text());
    Command1->setToolTip(QStringLiteral("Draw the deflected shape from the five fields"));
    Picture1->setAccessibleName(QStringLiteral("Deflected shape"));
    Picture1->setAccessibleDescription(
        QStringLiteral("Positive deflection is drawn below the axis; the red line marks the largest."));
}

void MainFrm::placeControls()
{
    setFixedSize(twips.toPixels(ClientWidth), twips.toPixels(ClientHeight));
    for (const auto &[control, rect] : designGeometry)
        control->setGeometry(twips.toPixels(rect));
    placeCanvasAndPanel();
}

void MainFrm::placeCanvasAndPanel()
{
    Picture1->setGeometry(twips.toPixels(picture1Twips));
    ctrlFrame->setGeometry(twips.toPixels(ctrlFrameTwips));
}

double MainFrm::outerWidth() const
{
    return twips.fromPixels(width()) + 2 * FrameSide;
}

double MainFrm::outerHeight() const
{
    return twips.fromPixels(height()) + FrameTop + FrameSide;
}

void MainFrm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!followingScreen && windowHandle()) {
        followingScreen = true;
        connect(windowHandle(), &QWindow::screenChanged, this, &MainFrm::followScreen);
    }
}

void MainFrm::followScreen()
{
    // Another screen may have another DPI or pixel ratio: lay out in its pixels and redraw,
    // as at start-up.
    const Twips now(screen()->logicalDotsPerInchY());
    if (now.toPixels(ClientWidth) == width() && Picture1->canvas().devicePixelRatio() == devicePixelRatioF())
        return;
    twips = now;
    placeControls();
    Form_Resize();
}

void MainFrm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void MainFrm::Form_Resize()
{
    // Cleared before the layout, as designed: the canvas is about to take its new size.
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
    placeCanvasAndPanel();
    Picture1->fitCanvas();
    DrawFunction(Redraw::AfterResize);
}

void MainFrm::Command1_Click()
{
    DrawFunction();
}

std::variant<BeamValues, BeamError> MainFrm::ReadInputs() const
{
    BeamTexts texts;
    for (const BeamFieldInfo &info : BeamFields)
        texts[info.field] = textBox(info.field)->text();
    return readBeamValues(texts);
}

void MainFrm::DrawFunction(Redraw redraw)
{
    const std::variant<BeamValues, BeamError> read = ReadInputs();
    if (const BeamError *error = std::get_if<BeamError>(&read)) {
        if (redraw == Redraw::AfterResize)
            drawAcceptedValues();
        report(refusalMessage(*error), error->field);
        return;
    }
    const BeamValues values = std::get<BeamValues>(read);

    // The one yield of a redraw: waiting events run here, so a click queued meanwhile
    // redraws completely; this redraw then goes on and paints its own values over it.
    DoEvents();

    const auto drawn = plot::drawDeflection(Picture1->canvas(), values);
    if (const PlotError *error = std::get_if<PlotError>(&drawn)) {
        if (redraw == Redraw::AfterResize)
            drawAcceptedValues();
        report(refusalMessage(*error, error->field ? textBox(*error->field)->text() : QString()),
               error->field);
        return;
    }
    beam = values;
    Picture1->setDrawnPlot(std::get<plot::DrawnPlot>(drawn));
}

void MainFrm::drawAcceptedValues()
{
    const auto drawn = plot::drawDeflection(Picture1->canvas(), beam);
    if (const auto *plot = std::get_if<plot::DrawnPlot>(&drawn))
        Picture1->setDrawnPlot(*plot);
}

void MainFrm::report(const QString &message, std::optional<BeamField> field)
{
    QMessageBox::warning(this, windowTitle(), message);
    if (field) {
        QLineEdit *box = textBox(*field);
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
    }
}

void MainFrm::savePictureAs()
{
    const std::optional<plot::DrawnPlot> &plot = Picture1->drawnPlot();
    if (!plot)
        return;

    QStringList filters;
    for (const PictureFormatInfo &info : PictureFormats)
        filters << QString::fromLatin1(info.filter);
    QFileDialog dialog(this, QStringLiteral("Save picture as"));
    dialog.setObjectName(QStringLiteral("savePictureDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QString::fromLatin1(PictureFormats.front().suffix));
    // Where the last picture went, else the user's pictures folder, as file dialogs do.
    QString folder = lastSaveFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    dialog.setDirectory(folder);
    dialog.selectFile(QStringLiteral("deflected-shape.png"));
    connect(&dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog](const QString &filter) { dialog.setDefaultSuffix(pictureSuffixOf(filter)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;

    const QString path = withPictureSuffix(dialog.selectedFiles().constFirst(), dialog.selectedNameFilter());
    if (const std::optional<QString> reason = savePicture(path, Picture1->canvas().image(), *plot)) {
        QMessageBox::warning(this, windowTitle(), saveFailureMessage(path, *reason));
        return;
    }
    lastSaveFolder = QFileInfo(path).absolutePath();
}
