#include "mainfrm.h"

#include "appicon.h"
#include "forms.h"
#include "memberwindow.h"
#include "picturebox.h"
#include "statusline.h"
#include "ui/unitlabel.h"
#include "ui/windowdesign.h"
#include "valuespanel.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <limits>

namespace {

// Where no screen can be asked, the resolution the design was drawn at.
constexpr double DesignDpi = 96;

RectF designRect(const char *name)
{
    return design::control(name).twips;
}

QString designCaption(const char *name)
{
    return QString::fromLatin1(design::control(name).caption);
}

QRect toQRect(const Rect &r)
{
    return QRect(r.left, r.top, r.width, r.height);
}

} // namespace

MainFrm::MainFrm(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      PictureActions(this), twips(screenDpi())
{
    setObjectName(QStringLiteral("MainFrm"));
    setWindowTitle(QString::fromLatin1(design::Title));
    setWindowIcon(appIcon());
    // The layout is measured for the classic 8 pt dialog face; controls without a font of
    // their own use it too.
    setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25, false));
    createControls();
    createActions();
    placeControls();
}

double MainFrm::screenDpi() const
{
    const QScreen *now = screen();
    return now ? now->logicalDotsPerInchY() : DesignDpi;
}

QLabel *MainFrm::addLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(designCaption(name), parent);
    label->setObjectName(QLatin1StringView(name));
    setDesignGeometry(label, designRect(name));
    return label;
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

void MainFrm::setDesignGeometry(QWidget *control, const RectF &rect)
{
    designGeometry.emplace_back(control, rect);
}

namespace {

// A field not being edited shows the start of its text, where a number's sign and first
// digits are.
void showStart(QLineEdit *box)
{
    if (!box->hasFocus())
        box->setCursorPosition(0);
}

} // namespace

QLineEdit *MainFrm::addTextBox(QWidget *parent, BeamField field)
{
    const BeamFieldInfo &info = fieldInfo(field);
    auto *box = new QLineEdit(QString::fromLatin1(info.defaultText), parent);
    box->setObjectName(QLatin1StringView(info.objectName));
    // Any length of text is taken: a pasted number of many digits is read, not cut.
    box->setMaxLength(std::numeric_limits<int>::max());
    // The window's shortcuts before the field's keys, as in the page (windowKey()).
    box->installEventFilter(this);
    setDesignGeometry(box, designRect(info.objectName));
    textBoxes[std::size_t(field)] = box;
    return box;
}

void MainFrm::addNodeFrame(const NodeFrame &design)
{
    auto *frame = new QGroupBox(designCaption(design.name), ctrlFrame);
    frame->setObjectName(QLatin1StringView(design.name));
    setDesignGeometry(frame, designRect(design.name));
    addTextBox(frame, design.translation);
    addTextBox(frame, design.rotation);
    addLabel(frame, design.translationLabel);
    addLabel(frame, design.rotationLabel);
}

void MainFrm::createControls()
{
    Picture1 = new PictureBox(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    picture1Twips = designRect("Picture1");

    ctrlFrame = new QFrame(this);
    ctrlFrame->setObjectName(QStringLiteral("ctrlFrame"));
    ctrlFrame->setFrameStyle(QFrame::NoFrame);
    ctrlFrameTwips = designRect("ctrlFrame");

    addNodeFrame({"Frame2", BeamField::Def_j, BeamField::Rot_j, "Label4", "Label3"});
    addNodeFrame({"Frame1", BeamField::Def_i, BeamField::Rot_i, "Label1", "Label2"});

    Command1 = new QPushButton(designCaption("Command1"), ctrlFrame);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(designFont(QStringLiteral("Tahoma"), 9.75, false));
    // Enter in a field must not redraw: only a click does.
    Command1->setAutoDefault(false);
    Command1->setDefault(false);
    setDesignGeometry(Command1, designRect("Command1"));
    connect(Command1, &QPushButton::clicked, this, &MainFrm::Command1_Click);

    QLineEdit *spanTxt = addTextBox(ctrlFrame, BeamField::Span);
    spanTxt->setAlignment(Qt::AlignCenter);
    spanTxt->setFont(designFont(QStringLiteral("MS Sans Serif"), 13.5, true));

    const QFont lengthFont = designFont(QStringLiteral("MS Sans Serif"), 12, true);
    addLabel(ctrlFrame, "Label5")->setFont(lengthFont);
    addLabel(ctrlFrame, "Label6")->setFont(lengthFont);
    // A unit label follows its field's text, as the core words it.
    for (const UnitLabel &unit : UnitLabels) {
        auto *label = ctrlFrame->findChild<QLabel *>(QLatin1StringView(unit.control));
        connect(textBox(unit.field), &QLineEdit::textChanged, label, [label, field = unit.field](const QString &text) {
            label->setText(QString::fromStdString(unitLabelText(field, text.toStdString(), numberLocale())));
        });
    }

    describeControls();
    setDesignTabOrder();
    Picture1->setFocus();
}

void MainFrm::setDesignTabOrder()
{
    // The design's order, not the reading order: the canvas, node j's fields, node i's
    // from the bottom up, the button, then the length. Users of the design know it.
    QLineEdit *spanTxt = textBox(BeamField::Span);
    setTabOrder(Picture1, textBox(BeamField::Def_j));
    setTabOrder(textBox(BeamField::Def_j), textBox(BeamField::Rot_j));
    setTabOrder(textBox(BeamField::Rot_j), textBox(BeamField::Rot_i));
    setTabOrder(textBox(BeamField::Rot_i), textBox(BeamField::Def_i));
    setTabOrder(textBox(BeamField::Def_i), Command1);
    setTabOrder(Command1, spanTxt);
}

void MainFrm::createActions()
{
    // The picture's menu as the view offers it, each entry showing its shortcut. The keys
    // themselves go to the view, which decides where each works (Ctrl+S anywhere in the
    // window, Ctrl+C on the picture only, Meta as Ctrl): the canvas forwards its own, the
    // window those its controls leave, and the shortcuts of the actions never fire.
    pictureMenu.build(Picture1, Picture1->view().menu(), [this](Command command) { apply(view().run(command)); });
    connect(Picture1, &PictureBox::reacted, this, &MainFrm::apply);
    Picture1->setFieldTexts([this] { return ReadInputs(); });
}

void MainFrm::describeControls()
{
    for (const BeamFieldInfo &info : BeamFields) {
        textBox(info.field)->setAccessibleName(QString::fromLatin1(info.caption));
        textBox(info.field)->setToolTip(QString::fromUtf8(info.toolTip));
        textBox(info.field)->setAccessibleDescription(QString::fromUtf8(info.toolTip));
    }
    Command1->setAccessibleName(Command1->text());
    Command1->setToolTip(QString::fromLatin1(design::ButtonToolTip));
    Picture1->setAccessibleName(QString::fromLatin1(design::CanvasName));
    Picture1->setAccessibleDescription(QString::fromStdString(Picture1->view().resultDescription()));
}

void MainFrm::placeControls()
{
    setFixedSize(twips.toPixels(design::ClientWidth), twips.toPixels(design::ClientHeight));
    for (const auto &[control, rect] : designGeometry)
        control->setGeometry(toQRect(twips.toPixels(rect)));
    placeCanvasAndPanel();
}

void MainFrm::placeCanvasAndPanel()
{
    Picture1->setGeometry(toQRect(twips.toPixels(picture1Twips)));
    ctrlFrame->setGeometry(toQRect(twips.toPixels(ctrlFrameTwips)));
}

double MainFrm::outerWidth() const
{
    return twips.fromPixels(width()) + 2 * design::FrameSide;
}

double MainFrm::outerHeight() const
{
    return twips.fromPixels(height()) + design::FrameTop + design::FrameSide;
}

void MainFrm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!followingScreen && windowHandle()) {
        followingScreen = true;
        connect(windowHandle(), &QWindow::screenChanged, this, &MainFrm::watchScreen);
        watchScreen(windowHandle()->screen());
    }
}

void MainFrm::watchScreen(QScreen *now)
{
    // A screen's DPI may change while the window stays on it, and with it the pixel ratio.
    disconnect(screenDpiConnection);
    if (now)
        screenDpiConnection = connect(now, &QScreen::logicalDotsPerInchChanged, this, &MainFrm::followScreen);
    followScreen();
}

void MainFrm::followScreen()
{
    // Another DPI: lay out in the screen's pixels, which resizes the window, and the
    // resize redraws once, as at start-up. Another pixel ratio alone needs no redraw: the
    // canvas paints its picture anew at the ratio it is shown at.
    twips = Twips(screenDpi());
    placeControls();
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
    const design::Layout layout = design::layoutRule(outerWidth(), outerHeight(), picture1Twips, ctrlFrameTwips);
    picture1Twips = layout.canvas;
    ctrlFrameTwips = layout.panel;
    placeCanvasAndPanel();
    Picture1->fitCanvas();
    DrawFunction(RedrawCause::Resize);
}

void MainFrm::Command1_Click()
{
    DrawFunction();
}

PictureView &MainFrm::view()
{
    // The user's locale may have changed since the last event; the view reads with it.
    PictureView &view = Picture1->view();
    view.setLocale(numberLocale());
    return view;
}

const BeamValues &MainFrm::beamValues() const
{
    return Picture1->view().accepted();
}

BeamTexts MainFrm::ReadInputs() const
{
    BeamTexts texts;
    for (const BeamFieldInfo &info : BeamFields)
        texts[info.field] = textBox(info.field)->text().toStdString();
    return texts;
}

void MainFrm::DrawFunction(RedrawCause cause)
{
    const auto done = qScopeGuard([this] { emit redrawn(); });
    // A new size draws the values on show: what is typed waits for "Draw function".
    if (cause == RedrawCause::Resize) {
        apply(view().redrawAtNewSize(DoEvents));
        return;
    }
    // The one yield of a redraw is the window's waiting events, run once.
    apply(view().redraw(ReadInputs(), cause, DoEvents));
}

void MainFrm::apply(const Reaction &reaction)
{
    // A dragged handle's value: the fields follow, which draws nothing by itself.
    for (const FieldText &text : reaction.fieldTexts()) {
        const QString typed = QString::fromStdString(text.text);
        if (textBox(text.field)->text() != typed)
            textBox(text.field)->setText(typed);
        showStart(textBox(text.field));
    }
    Picture1->showView();
    // Every plot answers the panel's question again, for its own values.
    if (valuesPanel)
        valuesPanel->setAnswer(QString::fromStdString(Picture1->view().valuesAnswer()));
    // The menu's checks as the view has them: the actions were made from its menu, in order.
    pictureMenu.follow(Picture1->view().menu());
    // Screen readers hear the canvas's description change (showView()); the fields are set.
    act(reaction);
}

CanvasFrame &MainFrm::actedPicture()
{
    return *Picture1;
}

void MainFrm::showMemberView()
{
    if (!members) {
        members = new MemberWindow(saver);
        connect(members, &MemberWindow::elementOpened, this,
                [this](const std::vector<FieldText> &texts) { openElement(texts); });
    }
    members->open();
}

void MainFrm::openElement(const std::vector<FieldText> &texts)
{
    for (const FieldText &text : texts) {
        textBox(text.field)->setText(QString::fromStdString(text.text));
        showStart(textBox(text.field));
    }
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    DrawFunction();
}

MainFrm::~MainFrm()
{
    delete members;
    // The picture is the window's, wherever it is shown.
    if (fullScreenHost) {
        fullScreenHost->removeEventFilter(this);
        Picture1->setParent(this);
        delete fullScreenHost;
    }
}

void MainFrm::enterFullScreen()
{
    if (fullScreenHost)
        return;
    fullScreenHost = new QWidget(nullptr, Qt::Window);
    fullScreenHost->setAttribute(Qt::WA_DeleteOnClose);
    fullScreenHost->setWindowTitle(windowTitle());
    fullScreenHost->setWindowIcon(windowIcon());
    auto *layout = new QVBoxLayout(fullScreenHost);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Picture1);
    fullScreenHost->installEventFilter(this);
    // The screen the window is on, whole, even where no window manager sizes it.
    fullScreenHost->setGeometry(screen()->geometry());
    fullScreenHost->showFullScreen();
    Picture1->setFocus(Qt::OtherFocusReason);
}

void MainFrm::leaveFullScreen()
{
    if (!fullScreenHost)
        return;
    QWidget *host = std::exchange(fullScreenHost, nullptr);
    host->removeEventFilter(this);
    Picture1->setParent(this);
    // Back in its place in the window and in the design's tab order.
    setDesignTabOrder();
    placeCanvasAndPanel();
    Picture1->show();
    host->close();
    activateWindow();
    Picture1->setFocus(Qt::OtherFocusReason);
    redrawAtNewSize();
}

void MainFrm::redrawAtNewSize()
{
    Picture1->canvas().Cls();
    Picture1->fitCanvas();
    DrawFunction(RedrawCause::Resize);
}

bool MainFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        auto *box = qobject_cast<QLineEdit *>(watched);
        // Still being edited while a menu or another window has the focus for a moment.
        if (box && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            QMetaObject::invokeMethod(box, [box] { showStart(box); }, Qt::QueuedConnection);
    }
    // A text field hears a key only when it is no shortcut of the window's; the values
    // panel hears those its entry left.
    const bool textField = std::find(textBoxes.begin(), textBoxes.end(), watched) != textBoxes.end()
                           || (valuesPanel && watched == valuesPanel->findChild<QLineEdit *>());
    if ((textField || watched == valuesPanel) && event->type() == QEvent::KeyPress
        && windowKey(static_cast<QKeyEvent *>(event)))
        return true;
    if (watched == fullScreenHost) {
        if (event->type() == QEvent::Resize)
            QMetaObject::invokeMethod(this, [this] { if (fullScreenHost) redrawAtNewSize(); }, Qt::QueuedConnection);
        // Closed by the window manager: the picture comes home.
        if (event->type() == QEvent::Close && fullScreenHost) {
            view().leftFullScreen();
            apply(Reaction{});
            leaveFullScreen();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainFrm::report(const std::string &message, std::optional<BeamField> field)
{
    warn(QString::fromStdString(message));
    if (field) {
        QLineEdit *box = textBox(*field);
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
    }
}

void MainFrm::showStatus(const QString &text)
{
    // The window's status: a line along its foot, over the panel, for a few seconds; the
    // controls stay where they are.
    if (text.isEmpty())
        return;
    if (!statusLine)
        statusLine = new StatusLine(this);
    statusLine->say(text);
}

void MainFrm::warn(const QString &message)
{
    showWarning(this, message);
}

bool MainFrm::askValues(const std::string &text)
{
    apply(view().valuesAt(text));
    return Picture1->view().valuesRefused();
}

void MainFrm::keyPressEvent(QKeyEvent *event)
{
    if (!windowKey(event))
        QWidget::keyPressEvent(event);
}

bool MainFrm::windowKey(QKeyEvent *event)
{
    const Reaction reaction = view().key(PictureBox::viewKey(event->key()), PictureBox::viewModifiers(event->modifiers()),
                                         KeyTarget::Window);
    if (!reaction.handled)
        return false;
    event->accept();
    apply(reaction);
    return true;
}

void MainFrm::savePictureAs(PictureFormat format)
{
    const std::optional<plot::DrawnPlot> &plot = Picture1->drawnPlot();
    if (!plot)
        return;
    saver.savePicture(this, format,
                      PictureToSave{[this]() -> const Canvas & { return Picture1->canvas(); }, Picture1->devicePixelRatioF(), design::CanvasName, plot->label,
                                    [this](SaveSize size, const std::string &typed) { return view().saveWidth(size, typed); },
                                    [this](int width) { return Picture1->view().pictureAt(width); }});
}

void MainFrm::saveValuesAs()
{
    saver.saveValues(this, view().valuesFileTypes(), [this](CsvKind kind) { return view().valuesCsv(kind); });
}
