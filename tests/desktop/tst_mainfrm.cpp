#include "defaultbeam.h"
#include "desktop/canvaspainter.h"
#include "desktop/forms.h"
#include "desktop/mainfrm.h"
#include "desktop/picturebox.h"
#include "plot/deflectionplot.h"
#include "plot/handles.h"
#include "plot/readout.h"
#include "sharedcases.h"
#include "testlocale.h"
#include "ui/resulttext.h"
#include "ui/valuestable.h"
#include "ui/valuetexts.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <memory>

Q_DECLARE_METATYPE(BeamValues)
Q_DECLARE_METATYPE(BeamField)

namespace {

// The canvas's context menu, a separator's text empty.
const QStringList MenuEntries{"Copy picture",       "Save picture as PNG\u2026", "Save picture as SVG\u2026",
                              "Save picture as PDF\u2026", "",                          "Values at x\u2026",
                              "Copy values",         "Save values as CSV\u2026",  "",
                              "Show shape functions", "Unit shape functions", "Show scale",
                              "Larger text and lines", "", "Drag the ends", "Pin this curve",
                              "Clear pinned curve", "", "Full screen", "", "Whole member\u2026"};

// What the plot draws for these values on a canvas of the given size, with no window.
QImage expectedPicture(const BeamValues &beam, QSize size, qreal ratio, const plot::PlotOptions &options = {})
{
    const QtTextMetrics metrics;
    Canvas canvas(Size{size.width(), size.height()}, &metrics);
    if (!std::holds_alternative<plot::DrawnPlot>(plot::drawDeflection(canvas, beam, numberLocale(), options)))
        return QImage();
    return canvasImage(canvas, ratio);
}

// Answers every message box that opens, keeping its text, so that a test never blocks;
// types the next of `paths` into a file dialog and presses Enter, as a user would; in the
// size asked before a PNG, chooses the next of `sizes` (as on screen when none is left; a
// name of the size table's, or a width typed in) and presses OK, keeping any refusal.
// An answer that opens another dialog (a file dialog's question whether to replace a file)
// runs from a moment of its own, so that the timer is free to answer the inner one; a
// question is answered Yes, as the user who typed that name would. A dialog left without an
// answer for a few seconds is closed and named in `unanswered`, so that no test hangs.
class MessageBoxAnswerer : public QObject
{
public:
    static constexpr int GiveUpMs = 5000;

    MessageBoxAnswerer()
    {
        connect(&timer, &QTimer::timeout, this, [this] { answer(QApplication::activeModalWidget()); });
        timer.start(10);
    }

    QStringList texts;
    QStringList sizes;
    QStringList sizeRefusals;
    QList<QMessageBox::Icon> icons;
    QList<bool> plain; // whether each message showed its text as plain text
    QStringList paths;
    QStringList dialogs;
    QStringList filters;            // the file type to choose in each file dialog, if any
    QList<QStringList> nameFilters; // the file types each file dialog offered
    QStringList unanswered;         // dialogs closed for want of an answer

private:
    void answer(QWidget *modal)
    {
        if (modal != waitingOn) {
            waitingOn = modal;
            waiting.start();
        }
        if (!modal)
            return;
        if (answered.contains(modal)) {
            // Its answer is under way, or left it open.
            if (waiting.elapsed() > GiveUpMs) {
                unanswered << modal->windowTitle();
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
            return;
        }
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            texts << box->text();
            icons << box->icon();
            auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            plain << (box->textFormat() == Qt::PlainText && label && label->textFormat() == Qt::PlainText);
            if (QAbstractButton *yes = box->button(QMessageBox::Yes))
                yes->click();
            else
                box->accept();
        } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
            if (paths.isEmpty() || !name) {
                dialog->reject();
                return;
            }
            dialogs << dialog->windowTitle();
            nameFilters << dialog->nameFilters();
            if (!filters.isEmpty())
                dialog->selectNameFilter(filters.takeFirst());
            answered << dialog;
            const QString path = paths.takeFirst();
            QTimer::singleShot(0, name, [name, path] {
                // Typed with the focus there, as by hand: the dialog then drops the name it
                // proposed (which a used home may hold already) for the one typed.
                name->setFocus();
                name->setText(path);
                QTest::keyClick(name, Qt::Key_Return);
            });
        } else if (modal->objectName() == QLatin1StringView("pictureSizeDialog")) {
            answered << modal;
            auto *dialog = qobject_cast<QDialog *>(modal);
            QTimer::singleShot(0, dialog, [this, dialog] { answerSize(dialog); });
        }
    }

    void answerSize(QDialog *dialog)
    {
        const QString size = sizes.isEmpty() ? QStringLiteral("asOnScreen") : sizes.takeFirst();
        auto *width = dialog->findChild<QLineEdit *>("widthTxt");
        if (auto *choice = dialog->findChild<QAbstractButton *>(size)) {
            choice->click();
        } else {
            width->setFocus();
            width->selectAll();
            QTest::keyClicks(width, size);
        }
        QTest::keyClick(width, Qt::Key_Return);
        if (dialog->isVisible()) {
            sizeRefusals << dialog->findChild<QLabel *>("sizeMessage")->text();
            if (sizes.isEmpty())
                dialog->reject();
            else
                answered.removeAll(dialog); // asked again
        }
    }

    QTimer timer;
    QList<QPointer<QWidget>> answered;
    QPointer<QWidget> waitingOn;
    QElapsedTimer waiting;
};

} // namespace

class TestMainFrm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startupDrawsTheDefaultPlot();
    void editingWithoutClickKeepsThePicture();
    void clickRedrawsFromTheEditedTexts();
    void twoClicksDrawTheSamePicture();
    void nestedRedrawDuringTheYieldIsSafe();
    void designGeometryAtDefaultDpi();
    void canvasImageFollowsThePixelRatio();
    void tabOrderAndFocus();
    void accessibleNames();
    void unusualInputStillPlots_data();
    void unusualInputStillPlots();
    void badInputIsReportedAndChangesNothing_data();
    void badInputIsReportedAndChangesNothing();
    void aNewSizeReadsNoField_data();
    void aNewSizeReadsNoField();
    void movingToADenserScreenRepaints();
    void pointerReadsValuesOffThePlot();
    void copyPutsThePictureOnTheClipboard();
    void saveThroughTheDialog_data();
    void saveThroughTheDialog();
    void savingOverAFileAsksAndReplacesIt();
    void theSizeIsAskedOnceTheFormatIsKnown_data();
    void theSizeIsAskedOnceTheFormatIsKnown();
    void pngIsDrawnAnewAtTheChosenSize_data();
    void pngIsDrawnAnewAtTheChosenSize();
    void screenReadersHearTheResult();
    void sharedCases_data();
    void sharedCases();
    void messagesShowTextAsTyped();
    void aScreenChangeRedrawsOnce();
    void shiftF10OpensTheCanvasMenu();
    void canvasShowsItsFocus();
    void nearMissNumbersGetAHint_data();
    void nearMissNumbersGetAHint();
    void shapeFunctionsOnAndOff();
    void shapeFunctionsRefusedAreSaidAndLeftOff();
    void keyboardWalksAlongTheCurve();
    void valuesPanelAnswersAndMovesTheCursor_data();
    void valuesPanelAnswersAndMovesTheCursor();
    void valuesAreCopiedAndSaved();
    void fullScreenShowsThePictureAloneAndComesBack_data();
    void fullScreenShowsThePictureAloneAndComesBack();
    void csvForTheUsersSpreadsheet();
    void fieldsShowTheStartOfTheirText();
    void dragTheEndsWithTheMouse_data();
    void dragTheEndsWithTheMouse();
    void escapeDuringADragPutsBackTheTexts();

private:
    PictureBox *canvasBox() { return window->findChild<PictureBox *>("Picture1"); }
    QImage picture() { return canvasBox()->image().copy(); }
    QImage expected(const BeamValues &beam)
    {
        return expectedPicture(beam, innerSize(), window->devicePixelRatioF());
    }
    QSize innerSize() { return window->findChild<PictureBox *>("Picture1")->contentsRect().size(); }
    QLineEdit *field(const char *name) { return window->findChild<QLineEdit *>(name); }
    void click() { QTest::mouseClick(window->findChild<QPushButton *>("Command1"), Qt::LeftButton); }
    QStringList texts();
    // Where a handle of the plot on show is, as a point of the canvas widget.
    QPoint handlePoint(BeamField field)
    {
        const plot::DrawnPlot &drawn = *canvasBox()->drawnPlot();
        const PointF at = plot::handleFor(drawn.beam, field).at;
        const PointF pixel = drawn.mapping.toPixel(float(at.x), float(at.y));
        return canvasBox()->contentsRect().topLeft() + QPoint(int(pixel.x), int(pixel.y));
    }
    QImage expectedWithHandles(const BeamValues &beam)
    {
        const QtTextMetrics metrics;
        Canvas canvas(Size{innerSize().width(), innerSize().height()}, &metrics);
        plot::PlotOptions options;
        options.handles = true;
        if (!std::holds_alternative<plot::DrawnPlot>(plot::drawDeflection(canvas, beam, numberLocale(), options)))
            return QImage();
        return canvasImage(canvas, window->devicePixelRatioF());
    }

    std::unique_ptr<MainFrm> window;
    std::unique_ptr<MessageBoxAnswerer> answerer;
};

QStringList TestMainFrm::texts()
{
    QStringList all;
    for (const BeamFieldInfo &info : BeamFields)
        all << field(info.objectName)->text();
    return all;
}

void TestMainFrm::initTestCase()
{
    // The same verdict under every locale of the machine: the window reads the default
    // locale, which the tests fix; the comma locale has tests of its own.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestMainFrm::init()
{
    answerer = std::make_unique<MessageBoxAnswerer>();
    window = std::make_unique<MainFrm>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestMainFrm::cleanup()
{
    const QStringList unanswered = answerer->unanswered;
    window.reset();
    answerer.reset();
    QVERIFY2(unanswered.isEmpty(), qPrintable(QStringLiteral("gave up after %1 ms waiting for an answer to: %2")
                                                  .arg(MessageBoxAnswerer::GiveUpMs)
                                                  .arg(unanswered.join(QStringLiteral(", ")))));
}

void TestMainFrm::startupDrawsTheDefaultPlot()
{
    QVERIFY(window->beamValues() == Defaults);
    QCOMPARE(picture(), expected(Defaults));
    QVERIFY(answerer->texts.isEmpty());
    QCOMPARE(window->windowTitle(), QStringLiteral("Function Graphs"));
    QVERIFY(!window->windowIcon().isNull());
}

void TestMainFrm::editingWithoutClickKeepsThePicture()
{
    const QImage before = picture();
    QTest::keyClicks(field("Def_iTxt"), "5");
    QCOMPARE(field("Def_iTxt")->text(), QStringLiteral("105"));
    QApplication::processEvents();
    QCOMPARE(picture(), before);
    QVERIFY(window->beamValues() == Defaults);
}

void TestMainFrm::clickRedrawsFromTheEditedTexts()
{
    field("Def_iTxt")->setText("-3");
    field("spanTxt")->setText(" 2.5 ");
    click();
    const BeamValues edited{-3, 0.005, -5, -0.008, 2500};
    QVERIFY(window->beamValues() == edited);
    QCOMPARE(picture(), expected(edited));
    QVERIFY(answerer->texts.isEmpty());
}

void TestMainFrm::twoClicksDrawTheSamePicture()
{
    click();
    const QImage first = picture();
    click();
    QCOMPARE(picture(), first);
    QCOMPARE(first, expected(Defaults));
}

void TestMainFrm::nestedRedrawDuringTheYieldIsSafe()
{
    // A second click queued before the first redraw runs is handled inside that redraw's
    // yield; the outer redraw then finishes and its picture stands.
    // The queued click comes after an edit, so the two redraws read different texts: the
    // picture that stays is the one of the texts as they now stand.
    auto *button = window->findChild<QPushButton *>("Command1");
    field("Rot_jTxt")->setText("0.002");
    QMetaObject::invokeMethod(
        button,
        [this, button] {
            field("Def_jTxt")->setText("3");
            button->click();
        },
        Qt::QueuedConnection);
    QSignalSpy redraws(window.get(), &MainFrm::redrawn);
    click();
    QCOMPARE(redraws.count(), 2);
    const BeamValues edited{10, 0.005, 3, 0.002, 1.0e4};
    QVERIFY(window->beamValues() == edited);
    QCOMPARE(picture(), expected(edited));
}

void TestMainFrm::designGeometryAtDefaultDpi()
{
    if (window->logicalDpiY() != 96)
        QSKIP("the design geometry in pixels is for 96 dpi");

    QCOMPARE(window->size(), QSize(457, 480));
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(!(window->windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint)));
    QCOMPARE(window->outerWidth(), 6945.0);
    QCOMPARE(window->outerHeight(), 7575.0);

    // Canvas: left 400, top 135, 6145 x 3520 twips; panel: left 405, top 3720, 6135 x 3255.
    auto *canvas = window->findChild<PictureBox *>("Picture1");
    QCOMPARE(canvas->geometry(), QRect(27, 9, 410, 235));
    QCOMPARE(innerSize(), QSize(406, 231));
    QCOMPARE(window->findChild<QWidget *>("ctrlFrame")->geometry(), QRect(27, 248, 409, 217));

    QCOMPARE(field("Def_iTxt")->parentWidget()->objectName(), QStringLiteral("Frame1"));
    QCOMPARE(field("Def_jTxt")->parentWidget()->objectName(), QStringLiteral("Frame2"));
    QCOMPARE(field("Def_iTxt")->geometry(), QRect(88, 24, 49, 19));
    QCOMPARE(field("spanTxt")->geometry(), QRect(196, 179, 41, 28));
    QCOMPARE(field("spanTxt")->alignment(), Qt::AlignCenter);

    auto *button = window->findChild<QPushButton *>("Command1");
    QCOMPARE(button->text(), QStringLiteral("Draw function"));
    QVERIFY(!button->isDefault() && !button->autoDefault());
}

void TestMainFrm::canvasImageFollowsThePixelRatio()
{
    // Run once more with QT_SCALE_FACTOR=2: the picture is drawn at the screen's pixel
    // density while the plot still sees the canvas in logical pixels.
    Canvas &canvas = canvasBox()->canvas();
    const qreal ratio = window->devicePixelRatioF();
    QVERIFY(canvas.size() == (Size{innerSize().width(), innerSize().height()}));
    QCOMPARE(canvasBox()->image().devicePixelRatio(), ratio);
    QCOMPARE(canvasBox()->image().size(), (QSizeF(innerSize()) * ratio).toSize());
    QCOMPARE(canvas.ScaleWidth(), 1.1f * 1.0e4f - -0.1f * 1.0e4f);
    // What the window shows is that image, the curve at the screen's own resolution.
    const QImage shown = canvasBox()->grab(canvasBox()->contentsRect()).toImage();
    QCOMPARE(shown.convertToFormat(QImage::Format_RGB32), canvasImage(canvas, ratio));
}

void TestMainFrm::tabOrderAndFocus()
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Picture1"));

    QStringList order;
    QWidget *w = QApplication::focusWidget();
    for (int k = 0; k < 7; ++k) {
        order << w->objectName();
        QTest::keyClick(w, Qt::Key_Tab);
        w = QApplication::focusWidget();
    }
    QCOMPARE(order, QStringList({"Picture1", "Def_jTxt", "Rot_jTxt", "Rot_iTxt", "Def_iTxt",
                                 "Command1", "spanTxt"}));
    QCOMPARE(w->objectName(), QStringLiteral("Picture1"));

    // Enter in a field does not press the button.
    field("Def_iTxt")->setText("20");
    QTest::keyClick(field("Def_iTxt"), Qt::Key_Return);
    QVERIFY(window->beamValues() == Defaults);
}

void TestMainFrm::accessibleNames()
{
    const QList<QPair<const char *, QString>> names{
        {"Def_iTxt", "Node i Translation"}, {"Rot_iTxt", "Node i Rotation"},
        {"Def_jTxt", "Node j Translation"}, {"Rot_jTxt", "Node j Rotation"},
        {"spanTxt", "Beam Length"}};
    for (const auto &[name, accessible] : names) {
        QCOMPARE(field(name)->accessibleName(), accessible);
        QVERIFY(!field(name)->toolTip().isEmpty());
    }
    auto *button = window->findChild<QPushButton *>("Command1");
    QCOMPARE(button->accessibleName(), QStringLiteral("Draw function"));
    QVERIFY(!button->toolTip().isEmpty());
}

void TestMainFrm::unusualInputStillPlots_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<BeamValues>("beam");

    QTest::newRow("negative zero rotation") << "Rot_iTxt" << "-0" << BeamValues{10, -0.0, -5, -0.008, 1.0e4};
    QTest::newRow("tiny translation") << "Def_iTxt" << "1e-300" << BeamValues{1.0e-300, 0.005, -5, -0.008, 1.0e4};
    QTest::newRow("blanks and exponent") << "Def_jTxt" << "  -5E0\t" << Defaults;
    QTest::newRow("negative length") << "spanTxt" << "-10" << BeamValues{10, 0.005, -5, -0.008, -1.0e4};
}

void TestMainFrm::unusualInputStillPlots()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(BeamValues, beam);

    field(qPrintable(name))->setText(text);
    click();
    QVERIFY(answerer->texts.isEmpty());
    QVERIFY(window->beamValues() == beam);
    QCOMPARE(picture(), expected(beam));
}

void TestMainFrm::badInputIsReportedAndChangesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    QTest::newRow("not a number") << "Def_iTxt" << "abc"
                                  << R"(Node i Translation: "abc" is not a number.)";
    QTest::newRow("empty") << "Rot_jTxt" << ""
                           << "Node j Rotation: the field is empty; enter a number.";
    QTest::newRow("zero length") << "spanTxt" << "0"
                                 << R"(Beam Length: "0" is zero; the beam needs a length.)";
    QTest::newRow("not finite") << "Def_jTxt" << "1e400"
                                << R"(Node j Translation: "1e400" is too large to compute with.)";
    QTest::newRow("nan") << "Rot_iTxt" << "nan" << R"(Node i Rotation: "nan" is not a number.)";
    QTest::newRow("length too short to draw") << "spanTxt" << "1e-40"
                                              << R"(Beam Length: "1e-40" is too short to draw.)";
    QTest::newRow("deflection too large to draw")
        << "Def_iTxt" << "1e35" << R"(Node i Translation: "1e35" gives deflections too large to draw.)";
    QTest::newRow("near the double range") << "Def_iTxt" << "1e300"
        << R"(Node i Translation: "1e300" gives deflections too large to draw.)";
    QTest::newRow("100000 characters") << "Def_jTxt" << QString(100000, u'9')
        << QString("Node j Translation: \"%1\u2026\" is too large to compute with.").arg(QString(40, u'9'));
    QTest::newRow("control characters") << "Rot_iTxt" << QString("0.0\a5")
        << QString("Node i Rotation: \"0.0\uFFFD5\" is not a number.");
    QTest::newRow("overflow") << "Def_iTxt" << "1e308"
                              << R"(Node i Translation: "1e308" makes the deflection too large to compute.)";
}

void TestMainFrm::badInputIsReportedAndChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, message);

    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    const QImage before = picture();
    field("Def_jTxt")->setText("-1e308"); // with 1e308 at node i the difference overflows
    if (name != "Def_iTxt" || text != "1e308")
        field("Def_jTxt")->setText("-5");
    QLineEdit *bad = field(qPrintable(name));
    bad->setText(text);
    const QStringList typed = texts();

    click();
    QTRY_COMPARE(answerer->texts, QStringList{message});
    QCOMPARE(answerer->icons, QList<QMessageBox::Icon>{QMessageBox::Warning});
    QVERIFY(window->beamValues() == Defaults);
    QCOMPARE(picture(), before);
    QCOMPARE(texts(), typed);
    QCOMPARE(window->focusWidget(), bad);
    QCOMPARE(bad->selectedText(), text);
    QVERIFY(window->isVisible());

    // The program goes on: mending the field and clicking draws again.
    bad->setText(name == "spanTxt" ? "10" : name == "Def_iTxt" ? "10" : name == "Def_jTxt" ? "-5"
                 : name == "Rot_iTxt"                         ? "0.005"
                                                              : "-0.008");
    field("Def_jTxt")->setText("-5");
    click();
    QCOMPARE(answerer->texts.size(), 1);
    QCOMPARE(picture(), before);
}

void TestMainFrm::aNewSizeReadsNoField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("fullScreen"); // F11 and back, else the window laid out again
    for (const bool fullScreen : {false, true}) {
        const char *how = fullScreen ? "F11" : "resize";
        QTest::addRow("%s after \"20\"", how) << "20" << fullScreen;
        QTest::addRow("%s after \"abc\"", how) << "abc" << fullScreen;
    }
}

void TestMainFrm::aNewSizeReadsNoField()
{
    // Typed and not drawn: a new size of the canvas draws the values on show, refuses
    // nothing and leaves the fields as typed.
    QFETCH(QString, typed);
    QFETCH(bool, fullScreen);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    const QImage before = picture();
    field("Def_iTxt")->setText(typed);
    const QStringList typedTexts = texts();
    PictureBox *box = canvasBox();
    if (fullScreen) {
        field("Def_iTxt")->setFocus();
        QTest::keyClick(field("Def_iTxt"), Qt::Key_F11);
        QVERIFY(box->window() != window.get());
        QTRY_COMPARE(box->drawnPlot()->canvasSize, Size(box->contentsRect().width(), box->contentsRect().height()));
        QCOMPARE(box->image().copy(), expectedPicture(Defaults, box->contentsRect().size(), box->devicePixelRatioF()));
        QTest::keyClick(box, Qt::Key_F11);
        QCOMPARE(box->window(), window.get());
    } else {
        QResizeEvent resize(window->size(), window->size());
        QApplication::sendEvent(window.get(), &resize);
    }
    QTest::qWait(50);
    QVERIFY2(answerer->texts.isEmpty(), qPrintable(answerer->texts.join('\n')));
    QCOMPARE(picture(), before);
    QCOMPARE(texts(), typedTexts);
    QVERIFY(window->beamValues() == Defaults);
}

void TestMainFrm::movingToADenserScreenRepaints()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        QSKIP("needs the two-screen offscreen configuration");
    const auto other = std::find_if(screens.begin(), screens.end(), [this](QScreen *screen) {
        return screen->devicePixelRatio() > window->devicePixelRatioF();
    });
    QVERIFY(other != screens.end());
    QScreen *dense = *other;

    QSignalSpy redraws(window.get(), &MainFrm::redrawn);
    window->windowHandle()->setScreen(dense);
    QTRY_COMPARE(window->devicePixelRatioF(), dense->devicePixelRatio());
    // Shown at the new ratio at once: no click, no blank canvas, and no redraw, since
    // only the pixel ratio changed: the picture is painted anew from its drawing.
    QTRY_COMPARE(canvasBox()->image().devicePixelRatio(), dense->devicePixelRatio());
    QVERIFY(canvasBox()->canvas().size() == (Size{innerSize().width(), innerSize().height()}));
    QCOMPARE(picture(), expected(Defaults));
    QApplication::processEvents();
    QCOMPARE(redraws.count(), 0);

    // With bad text in a field, moving back reads no field and opens no message.
    field("Def_iTxt")->setText("abc");
    QScreen *plain = screens.first() == dense ? screens.last() : screens.first();
    window->windowHandle()->setScreen(plain);
    QTRY_COMPARE(canvasBox()->image().devicePixelRatio(), plain->devicePixelRatio());
    QTest::qWait(50);
    QVERIFY(answerer->texts.isEmpty());
    QCOMPARE(redraws.count(), 0);
    QCOMPARE(picture(), expected(Defaults));
}

void TestMainFrm::pointerReadsValuesOffThePlot()
{
    PictureBox *box = canvasBox();
    const QImage before = picture();
    const QPoint inner = box->contentsRect().topLeft();
    const int middle = box->contentsRect().height() / 2;

    // Column 164 of the inner area holds the red line at the default peak. (Under a
    // scale factor the pointer may land a column or two off; the readout is the same kind.)
    QTest::mouseMove(box, inner + QPoint(164, middle));
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY2(QToolTip::text().startsWith(QStringLiteral("x = 3"))
                 && QToolTip::text().endsWith(QStringLiteral("\nexact 19.62 mm @ 3846.15 mm")),
             qPrintable(QToolTip::text()));
    if (window->devicePixelRatioF() == 1)
        QCOMPARE(QToolTip::text(), qstr(plot::readoutText(*box->drawnPlot(), 164)));

    QTest::mouseMove(box, inner + QPoint(100, middle));
    QTRY_VERIFY(!QToolTip::text().contains(QStringLiteral("exact ")));
    QVERIFY(QToolTip::text().startsWith(QStringLiteral("x = ")));

    // In the margin there is nothing to read.
    QTest::mouseMove(box, inner + QPoint(5, middle));
    QTRY_VERIFY(!QToolTip::isVisible());
    QCOMPARE(picture(), before);
}

void TestMainFrm::copyPutsThePictureOnTheClipboard()
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();

    canvasBox()->setFocus();
    QTest::keyClick(canvasBox(), Qt::Key_C, Qt::ControlModifier);
    // Exactly the pixels on show, at the screen's density.
    auto pixels = [](const QImage &image) {
        QImage plain = image.convertToFormat(QImage::Format_RGB32);
        plain.setDevicePixelRatio(1);
        return plain;
    };
    const QImage copied = clipboard->image();
    QVERIFY(!copied.isNull());
    QCOMPARE(pixels(copied), pixels(picture()));

    // In a text field Ctrl+C copies text, as everywhere.
    field("Rot_jTxt")->setFocus();
    field("Rot_jTxt")->selectAll();
    QTest::keyClick(field("Rot_jTxt"), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("-0.008"));

    // Meta counts as Ctrl, as in the page: the rule is the core's, not the actions'.
    clipboard->clear();
    canvasBox()->setFocus();
    QTest::keyClick(canvasBox(), Qt::Key_C, Qt::MetaModifier);
    QVERIFY(!clipboard->image().isNull());
    QCOMPARE(pixels(clipboard->image()), pixels(picture()));

    // The canvas's context menu offers copying and saving, and shows the shortcuts.
    QCOMPARE(canvasBox()->findChild<QAction *>("copyPictureAction")->shortcut(), QKeySequence("Ctrl+C"));
    QCOMPARE(canvasBox()->findChild<QAction *>("savePictureAction")->shortcut(), QKeySequence("Ctrl+S"));
    QStringList entries;
    for (const QAction *action : canvasBox()->actions())
        entries << action->text();
    QCOMPARE(entries, MenuEntries);
}

void TestMainFrm::saveThroughTheDialog_data()
{
    QTest::addColumn<QString>("entry"); // the menu entry chosen; none for Ctrl+S, or the keys
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QByteArray>("magic");

    QTest::newRow("png") << "" << "beam.png" << "beam.png" << QByteArray("\x89PNG");
    QTest::newRow("svg") << "" << "beam.svg" << "beam.svg" << QByteArray("<?xml");
    QTest::newRow("pdf") << "" << "beam.pdf" << "beam.pdf" << QByteArray("%PDF");
    QTest::newRow("no suffix: the filter's") << "" << "beam" << "beam.png" << QByteArray("\x89PNG");
    QTest::newRow("no suffix from the SVG entry") << "savePictureSvgAction" << "beam" << "beam.svg"
                                                  << QByteArray("<?xml");
    QTest::newRow("no suffix from the PDF entry") << "savePicturePdfAction" << "beam" << "beam.pdf"
                                                  << QByteArray("%PDF");
    QTest::newRow("missing folder") << "" << "gone/beam.png" << "" << QByteArray();
    QTest::newRow("Meta+S") << "Meta+S" << "beam.svg" << "beam.svg" << QByteArray("<?xml");
    QTest::newRow("Ctrl+S in the values panel") << "in the values panel" << "beam.svg" << "beam.svg"
                                                << QByteArray("<?xml");
}

void TestMainFrm::saveThroughTheDialog()
{
    QFETCH(QString, entry);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QFETCH(QByteArray, magic);

    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTemporaryDir dir;
    const QImage before = picture();
    const QStringList typedTexts = texts();
    answerer->paths << dir.filePath(typed);

    if (entry.isEmpty() || entry == "Meta+S") {
        // Ctrl+S works wherever the focus is in the window, and Meta counts as Ctrl.
        field("spanTxt")->setFocus();
        QTest::keyClick(field("spanTxt"), Qt::Key_S, entry.isEmpty() ? Qt::ControlModifier : Qt::MetaModifier);
    } else if (entry == "in the values panel") {
        canvasBox()->findChild<QAction *>("valuesAtAction")->trigger();
        auto *panel = window->findChild<QDialog *>("valuesPanel");
        QVERIFY(panel && panel->isVisible());
        QLineEdit *x = panel->findChild<QLineEdit *>("xTxt");
        x->setFocus();
        QTest::keyClick(x, Qt::Key_S, Qt::ControlModifier);
    } else {
        canvasBox()->findChild<QAction *>(entry)->trigger();
    }
    QCOMPARE(answerer->dialogs, QStringList{"Save picture as"});

    if (saved.isEmpty()) {
        QCOMPARE(answerer->texts.size(), 1);
        QVERIFY2(answerer->texts.first().startsWith(
                     QString("Could not save the picture to \"%1\": ").arg(dir.filePath(typed))),
                 qPrintable(answerer->texts.first()));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    } else {
        QVERIFY(answerer->texts.isEmpty());
        QFile file(dir.filePath(saved));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(magic.size()) == magic);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{saved});
    }
    // Saving changes nothing on show.
    QCOMPARE(picture(), before);
    QCOMPARE(texts(), typedTexts);
    QCOMPARE(window->beamValues(), Defaults);
}

void TestMainFrm::savingOverAFileAsksAndReplacesIt()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("beam.svg");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    answerer->paths << path;
    canvasBox()->findChild<QAction *>("savePictureSvgAction")->trigger();
    // The file dialog's question comes while its Enter is being answered.
    QCOMPARE(answerer->dialogs, QStringList{"Save picture as"});
    QCOMPARE(answerer->texts.size(), 1);
    QVERIFY2(answerer->texts.first().contains("beam.svg") && answerer->texts.first().contains("replace"),
             qPrintable(answerer->texts.first()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(5), QByteArray("<?xml"));
}

void TestMainFrm::theSizeIsAskedOnceTheFormatIsKnown_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("asked");

    QTest::newRow("a PNG's name from the SVG entry") << "savePictureSvgAction" << "beam.png" << true;
    QTest::newRow("a PNG's name from the PDF entry") << "savePicturePdfAction" << "beam.PNG" << true;
    QTest::newRow("an SVG's name from the PNG entry") << "savePictureAction" << "beam.svg" << false;
    QTest::newRow("a PDF's name from the PNG entry") << "savePictureAction" << "beam.pdf" << false;
    QTest::newRow("no suffix from the SVG entry") << "savePictureSvgAction" << "beam" << false;
}

void TestMainFrm::theSizeIsAskedOnceTheFormatIsKnown()
{
    // The size dialog answers "2×" when it opens: a PNG then is twice the screen's width.
    QFETCH(QString, entry);
    QFETCH(QString, typed);
    QFETCH(bool, asked);
    QTemporaryDir dir;
    answerer->sizes = QStringList{"double"};
    answerer->paths << dir.filePath(typed);
    canvasBox()->findChild<QAction *>(entry)->trigger();
    QCOMPARE(answerer->dialogs, QStringList{"Save picture as"});
    QCOMPARE(answerer->sizes.isEmpty(), asked);
    QVERIFY(answerer->texts.isEmpty());
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    if (asked) {
        QImage image;
        QVERIFY(image.load(dir.filePath(files.first()), "PNG"));
        QCOMPARE(image.width(), 2 * innerSize().width());
    }
}

void TestMainFrm::pngIsDrawnAnewAtTheChosenSize_data()
{
    QTest::addColumn<QStringList>("sizes"); // answered in turn in the size dialog
    QTest::addColumn<QSize>("saved");       // none: nothing saved
    QTest::addColumn<QStringList>("refusals");

    const QString notANumber = QString::fromUtf8(
        "Width in pixels: \"wide\" is not a number. Enter a whole number of pixels from 2 to 8000.");
    QTest::newRow("twice the size") << QStringList{"double"} << QSize(812, 462) << QStringList();
    QTest::newRow("a width typed in") << QStringList{"1200"} << QSize(1200, 683) << QStringList();
    QTest::newRow("refused, then a width") << QStringList{"wide", "1000 px"} << QSize(1000, 569)
                                          << QStringList{notANumber};
    QTest::newRow("refused, then cancelled") << QStringList{"wide"} << QSize() << QStringList{notANumber};
}

void TestMainFrm::pngIsDrawnAnewAtTheChosenSize()
{
    QFETCH(QStringList, sizes);
    QFETCH(QSize, saved);
    QFETCH(QStringList, refusals);

    QTemporaryDir dir;
    const QImage before = picture();
    answerer->sizes = sizes;
    answerer->paths << dir.filePath("beam.png");
    canvasBox()->findChild<QAction *>("savePictureAction")->trigger();
    QCOMPARE(answerer->sizeRefusals, refusals);
    // The file first: its format decides whether a size is asked.
    QCOMPARE(answerer->dialogs, QStringList{"Save picture as"});
    if (saved.isEmpty()) {
        // Cancelled: nothing saved.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
        return;
    }
    QImage image;
    QVERIFY(image.load(dir.filePath("beam.png")));
    QCOMPARE(image.size(), saved);
    // The picture drawn anew at that size, one sample per column, not the screen's stretched.
    const std::optional<Canvas> sized = canvasBox()->view().pictureAt(saved.width());
    QVERIFY(sized);
    QCOMPARE(sized->operations().front().zoom, double(saved.width()) / innerSize().width());
    QCOMPARE(image.convertToFormat(QImage::Format_RGB32), canvasImage(*sized));
    QVERIFY(image.convertToFormat(QImage::Format_RGB32)
            != before.scaled(saved, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32));
    QCOMPARE(picture(), before);
}

void TestMainFrm::screenReadersHearTheResult()
{
    // On a desktop with an accessibility bus (the AT-SPI run of this test) Qt's bridge is
    // active and passes the change events on to screen readers; offscreen there is no
    // bridge, and only the description itself can be checked.
    const bool bridged = QGuiApplication::platformName() != QLatin1StringView("offscreen");
    if (bridged)
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
    static QList<QObject *> changed;
    changed.clear();
    QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
        if (event->type() == QAccessible::DescriptionChanged)
            changed << event->object();
    });
    auto restore = qScopeGuard([] { QAccessible::installUpdateHandler(nullptr); });

    PictureBox *box = canvasBox();
    QAccessibleInterface *canvas = QAccessible::queryAccessibleInterface(box);
    QVERIFY(canvas);
    QCOMPARE(canvas->text(QAccessible::Name), QStringLiteral("Deflected shape"));
    QVERIFY(canvas->text(QAccessible::Description)
                .startsWith(QStringLiteral("Largest deflection 19.62 mm at 3846.15 mm from node i. ")));

    field("Def_jTxt")->setText("20");
    click();
    const QString after = canvas->text(QAccessible::Description);
    QVERIFY2(after.startsWith(QStringLiteral("Largest deflection ")) && !after.contains(QStringLiteral("19.62 mm")),
             qPrintable(after));
    if (bridged)
        QVERIFY(changed.contains(box));

    // A refused redraw leaves the description as it was, and says nothing.
    changed.clear();
    field("Def_jTxt")->setText("abc");
    click();
    QTRY_COMPARE(answerer->texts.size(), 1);
    QCOMPARE(canvas->text(QAccessible::Description), after);
    QVERIFY(!changed.contains(box));
}

namespace {

// A field's text typed as a person types it: the old text selected and typed over, a
// key for each character, also for those beyond ASCII.
void typeInto(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(box, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace

void TestMainFrm::sharedCases_data()
{
    addSharedCases("cases");
}

void TestMainFrm::sharedCases()
{
    // The table the web page's tests read too: both faces give the same answers.
    QFETCH(QJsonObject, testCase);
    QLocale::setDefault(QLocale(testCase["locale"].toString()));
    auto restore = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));

    for (const QJsonValue &entry : testCase["menu"].toArray())
        canvasBox()->findChild<QAction *>(entry.toString() + "Action")->trigger();
    const QImage before = picture();
    const QJsonObject texts = testCase["texts"].toObject();
    for (auto it = texts.begin(); it != texts.end(); ++it)
        field(qPrintable(it.key()))->setText(it.value().toString());
    const QStringList typed = this->texts();
    click();

    if (testCase.contains("refusal")) {
        const QJsonObject refusal = testCase["refusal"].toObject();
        QTRY_COMPARE(answerer->texts, QStringList{refusal["message"].toString()});
        QCOMPARE(answerer->plain, QList<bool>{true});
        QCOMPARE(window->focusWidget(), field(qPrintable(refusal["field"].toString())));
        QCOMPARE(picture(), before);
        QVERIFY(window->beamValues() == Defaults);
        QCOMPARE(this->texts(), typed);
        return;
    }
    QVERIFY2(answerer->texts.isEmpty(), qPrintable(answerer->texts.join('\n')));
    const std::optional<plot::DrawnPlot> &drawn = canvasBox()->drawnPlot();
    QVERIFY(drawn);
    QCOMPARE(qstr(drawn->label), testCase["label"].toString());
    QList<int> marked;
    for (const QJsonValue &v : testCase["marked"].toArray())
        marked << v.toInt();
    QCOMPARE(QList<int>(drawn->markedSamples.begin(), drawn->markedSamples.end()), marked);
    QCOMPARE(picture(), expectedPicture(window->beamValues(), innerSize(), window->devicePixelRatioF(), drawn->options));

    if (testCase.contains("valuesAt")) {
        const QJsonObject values = testCase["valuesAt"].toObject();
        canvasBox()->findChild<QAction *>("valuesAtAction")->trigger();
        auto *panel = window->findChild<QDialog *>("valuesPanel");
        auto *entry = panel->findChild<QLineEdit *>("xTxt");
        typeInto(entry, values["x"].toString());
        QTest::keyClick(entry, Qt::Key_Return);
        QCOMPARE(panel->findChild<QLabel *>("valuesAtX")->text(), values["answer"].toString());
        QCOMPARE(canvasBox()->cursorSample().has_value(), !values["refused"].toBool());
        panel->close();
    }
    if (testCase.contains("table")) {
        canvasBox()->findChild<QAction *>("copyValuesAction")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), testCase["table"].toString());
    }
    // The CSV offered first, and where there is a second file type, that one.
    const QStringList csvKeys{"csv", "csvCommaPoint"};
    for (qsizetype k = 0; k < csvKeys.size(); ++k) {
        if (!testCase.contains(csvKeys[k]))
            continue;
        QTemporaryDir dir;
        answerer->paths << dir.filePath("values.csv");
        answerer->filters << (k == 0 ? QString() : qstr(csvFileTypes(numberLocale())[std::size_t(k)].file.filter));
        canvasBox()->findChild<QAction *>("saveValuesAction")->trigger();
        QFile file(dir.filePath("values.csv"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), testCase[csvKeys[k]].toString());
    }
}

void TestMainFrm::fullScreenShowsThePictureAloneAndComesBack_data()
{
    QTest::addColumn<int>("leaveKey");
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("F11") << int(Qt::Key_F11);
}

void TestMainFrm::fullScreenShowsThePictureAloneAndComesBack()
{
    // F11 puts the picture alone on the screen, drawn anew at that size; Escape or F11
    // brings it back to its place, size, picture and tab order.
    QFETCH(int, leaveKey);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    PictureBox *box = canvasBox();
    QAction *action = box->findChild<QAction *>("fullScreenAction");
    const QSize designSize = innerSize();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_F11);
    QWidget *host = box->window();
    QVERIFY(host != window.get());
    QVERIFY(host->isFullScreen());
    QVERIFY(action->isChecked());
    QTRY_COMPARE(box->drawnPlot()->canvasSize, Size(box->contentsRect().width(), box->contentsRect().height()));
    QVERIFY(box->contentsRect().size() != designSize);
    QCOMPARE(box->image().copy(),
             expectedPicture(Defaults, box->contentsRect().size(), box->devicePixelRatioF()));

    QTest::keyClick(box, Qt::Key(leaveKey));
    QCOMPARE(box->window(), window.get());
    QVERIFY(!action->isChecked());
    QCOMPARE(innerSize(), designSize);
    QCOMPARE(picture(), expected(Defaults));
    QCOMPARE(QApplication::focusWidget(), box);
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), field("Def_jTxt"));
}

void TestMainFrm::messagesShowTextAsTyped()
{
    // Markup in a field is shown as typed, not rendered; likewise in a path to save to.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    typeInto(field("Def_iTxt"), "<b>5</b><u>x</u>");
    click();
    QTRY_COMPARE(answerer->texts, QStringList{R"(Node i Translation: "<b>5</b><u>x</u>" is not a number.)"});
    QCOMPARE(answerer->plain, QList<bool>{true});

    QTemporaryDir dir;
    answerer->paths << dir.filePath("<img src=x>/beam.png");
    field("Def_iTxt")->setText("10");
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    field("spanTxt")->setFocus();
    QTest::keyClick(field("spanTxt"), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(answerer->dialogs, QStringList{"Save picture as"});
    QTRY_COMPARE(answerer->texts.size(), 2);
    QVERIFY2(answerer->texts.last().contains("<img src=x>/beam.png"), qPrintable(answerer->texts.last()));
    QCOMPARE(answerer->plain, QList<bool>({true, true}));
}

void TestMainFrm::aScreenChangeRedrawsOnce()
{
    // A change of the screen's DPI that leaves the window as it is draws nothing anew; the
    // move to another screen is in movingToADenserScreenRepaints.
    QSignalSpy redraws(window.get(), &MainFrm::redrawn);
    QScreen *screen = window->screen();
    QVERIFY(screen);
    emit screen->logicalDotsPerInchChanged(screen->logicalDotsPerInch());
    QApplication::processEvents();
    QCOMPARE(redraws.count(), 0);
    QCOMPARE(picture(), expected(Defaults));
}

void TestMainFrm::shiftF10OpensTheCanvasMenu()
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    canvasBox()->setFocus();
    QStringList entries;
    bool opened = false;
    // The menu runs its own loop: look at it from there, then close it as a user would.
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(QApplication::activePopupWidget());
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        opened = menu != nullptr;
        if (menu) {
            for (const QAction *action : menu->actions())
                entries << action->text();
        }
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    });
    QTest::keyClick(canvasBox(), Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(opened);
    QCOMPARE(entries, MenuEntries);
    QVERIFY(!QApplication::activePopupWidget());
}

void TestMainFrm::canvasShowsItsFocus()
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    PictureBox *box = canvasBox();
    field("spanTxt")->setFocus();
    QTRY_VERIFY(!box->hasFocus());
    const QImage unfocused = box->grab().toImage();
    const QImage canvasBefore = picture();
    // Reached with the keyboard, as the focus is first in the tab order.
    QTest::keyClick(field("spanTxt"), Qt::Key_Tab);
    QTRY_VERIFY(box->hasFocus());
    const QImage focused = box->grab().toImage();

    // The focus shows around the picture, never in it.
    const qreal ratio = focused.devicePixelRatio();
    const QRect inner(box->contentsRect().topLeft() * ratio, box->contentsRect().size() * ratio);
    bool frameChanged = false;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            const bool differs = focused.pixel(x, y) != unfocused.pixel(x, y);
            if (inner.contains(x, y))
                QVERIFY2(!differs, qPrintable(QString("pixel %1, %2 of the picture changed").arg(x).arg(y)));
            else
                frameChanged = frameChanged || differs;
        }
    }
    QVERIFY(frameChanged);
    QCOMPARE(picture(), canvasBefore);
}

void TestMainFrm::nearMissNumbersGetAHint_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");

    // A unit of the field's is read: the same values as the number alone.
    QTest::newRow("millimetres typed") << "Def_iTxt" << "10 mm" << "";
    QTest::newRow("metres typed") << "spanTxt" << "10m" << "";
    QTest::newRow("milliradians typed") << "Rot_iTxt" << "5 mrad" << "";
    QTest::newRow("a unit the field does not take") << "Rot_iTxt" << "0.005 mm"
        << R"(Node i Rotation: "0.005 mm" has the unit "mm", which this field does not take; it is in radians, and takes rad, mrad or )"
           "\u00b0 after the number.";
    QTest::newRow("decimal comma") << "Rot_jTxt" << "-0,008"
        << R"(Node j Rotation: "-0,008" is not a number; the decimal separator here is ".": write "-0.008".)";
    QTest::newRow("typographic minus is a minus") << "Def_jTxt" << "\u22125" << "";
}

void TestMainFrm::nearMissNumbersGetAHint()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, message);

    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    const QImage before = picture();
    typeInto(field(qPrintable(name)), typed);
    QCOMPARE(field(qPrintable(name))->text(), typed);
    QTest::mouseClick(window->findChild<QPushButton *>("Command1"), Qt::LeftButton);
    if (message.isEmpty()) {
        QVERIFY(answerer->texts.isEmpty());
        QVERIFY(window->beamValues() == Defaults);
    } else {
        QTRY_COMPARE(answerer->texts, QStringList{message});
        QCOMPARE(window->focusWidget(), field(qPrintable(name)));
        QCOMPARE(field(qPrintable(name))->selectedText(), typed);
    }
    QCOMPARE(picture(), before);
}

void TestMainFrm::shapeFunctionsOnAndOff()
{
    // Asked for from the canvas's menu, the four terms are drawn for the values on show,
    // whatever the fields hold now; copying takes what is on show; off again, the
    // picture is the design's own.
    const QImage plain = picture();
    auto *terms = canvasBox()->findChild<QAction *>("showShapeFunctionsAction");
    QVERIFY(terms && terms->isCheckable() && !terms->isChecked());
    field("Def_iTxt")->setText("abc");
    terms->trigger();
    QVERIFY(answerer->texts.isEmpty());
    QVERIFY(picture() != plain);
    const QtTextMetrics metrics;
    Canvas canvas(Size{innerSize().width(), innerSize().height()}, &metrics);
    QVERIFY(std::holds_alternative<plot::DrawnPlot>(
        plot::drawDeflection(canvas, Defaults, numberLocale(), plot::PlotOptions{true})));
    QCOMPARE(picture(), canvasImage(canvas, window->devicePixelRatioF()));
    QVERIFY(canvasBox()->accessibleDescription().contains("the four terms it is the sum of"));

    canvasBox()->copyPicture();
    QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    QImage shown = picture().convertToFormat(QImage::Format_RGB32);
    copied.setDevicePixelRatio(1);
    shown.setDevicePixelRatio(1);
    QCOMPARE(copied, shown);

    terms->trigger();
    QCOMPARE(picture(), plain);
    QVERIFY(!canvasBox()->accessibleDescription().contains("terms"));
}

void TestMainFrm::shapeFunctionsRefusedAreSaidAndLeftOff()
{
    // The curve of these values can be drawn, its terms cannot: the entry says why and
    // stays unticked, and the picture stays as it is.
    const QStringList typed{"0", "9e26", "0", "9e26", "10"};
    const char *names[] = {"Def_iTxt", "Rot_iTxt", "Def_jTxt", "Rot_jTxt", "spanTxt"};
    for (int k = 0; k < typed.size(); ++k)
        field(names[k])->setText(typed[k]);
    click();
    QVERIFY(answerer->texts.isEmpty());
    const QImage drawn = picture();
    auto *terms = canvasBox()->findChild<QAction *>("showShapeFunctionsAction");
    terms->trigger();
    QTRY_COMPARE(answerer->texts, QStringList{"The shape functions cannot be shown for these values: their terms are "
                                              "too large to draw, although their sum is not."});
    QVERIFY(!terms->isChecked());
    QCOMPARE(picture(), drawn);
    QVERIFY(!canvasBox()->accessibleDescription().contains("terms"));
}

void TestMainFrm::keyboardWalksAlongTheCurve()
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    PictureBox *box = canvasBox();
    box->setFocus();
    const QImage before = picture();
    const QString result = box->accessibleDescription();
    const plot::DrawnPlot drawn = *box->drawnPlot();

    struct Step
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int sample;
    };
    const QList<Step> steps{{Qt::Key_Right, Qt::NoModifier, 156}, // shown at the marked extreme
                            {Qt::Key_Right, Qt::NoModifier, 157},
                            {Qt::Key_Left, Qt::ShiftModifier, 147},
                            {Qt::Key_Home, Qt::NoModifier, 0},
                            {Qt::Key_Left, Qt::NoModifier, 0},
                            {Qt::Key_End, Qt::KeypadModifier, drawn.lastSample},
                            {Qt::Key_Right, Qt::ShiftModifier, drawn.lastSample},
                            {Qt::Key_M, Qt::NoModifier, 156}};
    for (const Step &step : steps) {
        QTest::keyClick(box, step.key, step.modifiers);
        QCOMPARE(box->cursorSample(), std::optional<int>(step.sample));
        const QString readout = qstr(plot::readoutForSample(drawn, step.sample));
        QTRY_COMPARE(QToolTip::text(), readout);
        QCOMPARE(box->accessibleDescription(), QString(readout).replace('\n', QStringLiteral("; ")));
        // The cursor is over the picture, never in it.
        QCOMPARE(picture(), before);
        const QImage grabbed = box->grab().toImage();
        const int column = box->contentsRect().left() + int(plot::columnOfSample(drawn, step.sample));
        const qreal ratio = grabbed.devicePixelRatio();
        const QColor atCursor = grabbed.pixelColor(int(column * ratio), int((box->contentsRect().top() + 3) * ratio));
        QVERIFY2(atCursor.lightness() < 200, qPrintable(atCursor.name()));
    }
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(!box->cursorSample());
    QCOMPARE(box->accessibleDescription(), result);
    QCOMPARE(picture(), before);
}

void TestMainFrm::valuesPanelAnswersAndMovesTheCursor_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("answerStart");

    const QStringList cantilever{"0", "0", "12", "0.006", "3"};
    QTest::newRow("cantilever at mid-span") << cantilever << "1.5" << "At x = 1.5 m: deflection 3.75 mm, rotation 4.5 mrad";
    QTest::newRow("in millimetres") << cantilever << "1500 mm" << "At x = 1.5 m: deflection 3.75 mm";
    QTest::newRow("antisymmetric rotations") << QStringList{"0", "-0.004", "0", "0.004", "5"} << "50%"
                                             << "At x = 2.5 m: deflection -5 mm, rotation 0 mrad";
    QTest::newRow("beyond node j") << cantilever << "12"
                                   << "x from node i: \"12\" is outside the beam, which runs from 0 to 3 m.";
}

void TestMainFrm::valuesPanelAnswersAndMovesTheCursor()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, x);
    QFETCH(QString, answerStart);

    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    for (int k = 0; k < fields.size(); ++k)
        field(BeamFields[std::size_t(k)].objectName)->setText(fields[k]);
    click();
    QVERIFY(answerer->texts.isEmpty());
    const QImage before = picture();

    // Ctrl+G from anywhere in the window opens the panel, its entry ready for typing.
    field("spanTxt")->setFocus();
    QTest::keyClick(field("spanTxt"), Qt::Key_G, Qt::ControlModifier);
    auto *panel = window->findChild<QDialog *>("valuesPanel");
    QVERIFY(panel);
    QTRY_VERIFY(panel->isVisible());
    auto *entry = panel->findChild<QLineEdit *>("xTxt");
    QCOMPARE(entry->accessibleName(), QStringLiteral("x from node i"));
    QTRY_COMPARE(QApplication::focusWidget(), entry);
    typeInto(entry, x);
    QTest::keyClick(entry, Qt::Key_Return);

    auto *answer = panel->findChild<QLabel *>("valuesAtX");
    QVERIFY2(answer->text().startsWith(answerStart), qPrintable(answer->text()));
    QCOMPARE(answer->textFormat(), Qt::PlainText);
    const bool refused = answerStart.startsWith("x from node i");
    QCOMPARE(canvasBox()->cursorSample().has_value(), !refused);
    if (refused)
        QCOMPARE(entry->selectedText(), x);
    else
        QCOMPARE(canvasBox()->accessibleDescription(),
                 qstr(readoutSentence(canvasBox()->view().cursorReadout())));
    QCOMPARE(picture(), before);
    QVERIFY(answerer->texts.isEmpty());

    // New values drawn: the panel answers its question again for them.
    const QString first = answer->text();
    field("Def_jTxt")->setText("30");
    click();
    QCOMPARE(answer->text(), qstr(canvasBox()->view().valuesAnswer()));
    QCOMPARE(answer->text() != first, !refused);
    QVERIFY(canvasBox()->accessibleDescription().startsWith("Largest deflection "));
}

void TestMainFrm::valuesAreCopiedAndSaved()
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // Ctrl+Shift+C anywhere: the table for a spreadsheet of the user's locale, confirmed
    // in the window's status.
    const ValuesTable rows = valuesTable(Defaults, std::nullopt, defaultPlaces(Defaults));
    field("Def_iTxt")->setFocus();
    QTest::keyClick(field("Def_iTxt"), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), qstr(tableText(rows, numberLocale())));
    auto *status = window->findChild<QLabel *>("statusLine");
    QVERIFY(status && status->isVisible());
    QCOMPARE(status->text(), QString("Copied %1 rows").arg(rows.rows.size()));

    // The CSV through the save dialog, with its suffix added, written whole: the same rows.
    QTemporaryDir dir;
    answerer->paths << dir.filePath("values") << dir.filePath("gone/values.csv");
    auto *save = canvasBox()->findChild<QAction *>("saveValuesAction");
    save->trigger();
    QFile file(dir.filePath("values.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray::fromStdString(tableCsv(rows, CsvKind::CommaPoint)));
    QCOMPARE(answerer->nameFilters.size(), 1);
    QCOMPARE(answerer->nameFilters.front().size(), 1);
    QVERIFY(answerer->texts.isEmpty());

    save->trigger();
    QTRY_COMPARE(answerer->texts.size(), 1);
    QVERIFY2(answerer->texts.first().startsWith(
                 QString("Could not save the values to \"%1\": ").arg(dir.filePath("gone/values.csv"))),
             qPrintable(answerer->texts.first()));
    QCOMPARE(answerer->dialogs, QStringList({"Save values as", "Save values as"}));
}

void TestMainFrm::csvForTheUsersSpreadsheet()
{
    // Under German the dialog offers the semicolon CSV first and the comma CSV beside it.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    auto restore = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
    const NumberLocale german = localeNamed("de_DE");
    const ValuesTable rows = valuesTable(Defaults, std::nullopt, defaultPlaces(Defaults));
    const std::vector<CsvFileType> types = csvFileTypes(german);
    QTemporaryDir dir;
    answerer->paths << dir.filePath("first.csv") << dir.filePath("second.csv");
    answerer->filters << QString() << QString::fromUtf8(types.back().file.filter);
    auto *save = canvasBox()->findChild<QAction *>("saveValuesAction");
    save->trigger();
    save->trigger();
    QCOMPARE(answerer->nameFilters.size(), 2);
    QCOMPARE(answerer->nameFilters.front(), QStringList({QString::fromUtf8(types.front().file.filter),
                                                         QString::fromUtf8(types.back().file.filter)}));
    for (const auto &[name, kind] : {std::pair{"first.csv", CsvKind::Spreadsheet}, std::pair{"second.csv", CsvKind::CommaPoint}}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray::fromStdString(tableCsv(rows, kind, german)));
    }
    QVERIFY(answerer->texts.isEmpty());
}

void TestMainFrm::fieldsShowTheStartOfTheirText()
{
    // A long number pasted, then the focus goes on: the field shows its sign and first digits.
    QLineEdit *box = field("Rot_iTxt");
    box->setFocus();
    box->setText("-0.5768282478421636123456789");
    QCOMPARE(box->cursorPosition(), box->text().size());
    window->findChild<QPushButton *>()->setFocus();
    QTRY_COMPARE(box->cursorPosition(), 0);
    // The tooltip and the accessible description name the field's units.
    QVERIFY2(box->toolTip().contains("radians (rad)") && box->toolTip().contains("mrad"), qPrintable(box->toolTip()));
    QCOMPARE(box->accessibleDescription(), box->toolTip());
    // The length's unit label names no unit but one typed: none while one is.
    auto *unit = window->findChild<QLabel *>("Label6");
    QLineEdit *length = field("spanTxt");
    length->setText("4000 mm");
    QCOMPARE(unit->text(), QString());
    length->setText("4");
    QCOMPARE(unit->text(), QStringLiteral("m"));
}

void TestMainFrm::dragTheEndsWithTheMouse_data()
{
    QTest::addColumn<BeamField>("handle");
    QTest::addColumn<int>("pixels");
    QTest::newRow("node i translation, down") << BeamField::Def_i << 15;
    QTest::newRow("node j rotation, up") << BeamField::Rot_j << -6;
}

void TestMainFrm::dragTheEndsWithTheMouse()
{
    QFETCH(BeamField, handle);
    QFETCH(int, pixels);

    PictureBox *box = canvasBox();
    const QImage plain = picture();
    box->findChild<QAction *>("dragEndsAction")->trigger();
    QVERIFY(picture() != plain);
    QCOMPARE(picture(), expectedWithHandles(Defaults));
    const plot::DrawnPlot start = *box->drawnPlot();
    const QString description = box->accessibleDescription();

    // Each pixel down is the view's units per pixel, over the ring's distance from its
    // node for a rotation.
    const double unitsPerPixel = start.mapping.height / innerSize().height();
    const double perPixel = handle == BeamField::Rot_j ? unitsPerPixel / -(0.1 * Defaults.Span) : unitsPerPixel;
    BeamValues dragged = Defaults;
    dragged.*fieldInfo(handle).value += pixels * perPixel;

    const QPoint from = handlePoint(handle);
    const QPoint to = from + QPoint(2, pixels);
    QTest::mouseMove(box, from);
    QCOMPARE(box->cursor().shape(), Qt::SizeVerCursor);
    QTest::mousePress(box, Qt::LeftButton, {}, from);
    QTest::mouseMove(box, to);
    QLineEdit *text = field(fieldInfo(handle).objectName);
    // The field not being edited shows the start of its long text, its sign first.
    QVERIFY(text->text().size() > 8);
    QCOMPARE(text->cursorPosition(), 0);
    const auto read = readField(handle, str(text->text()), numberLocale());
    QVERIFY2(std::holds_alternative<double>(read) && std::get<double>(read) == dragged.*fieldInfo(handle).value,
             qPrintable(text->text()));
    QVERIFY(box->drawnPlot()->beam == dragged);
    QCOMPARE(box->accessibleDescription(), description);
    QVERIFY(window->beamValues() == Defaults);

    // Released, the values stay and the picture is the plot of the fields' texts, which a
    // click then draws again unchanged.
    QTest::mouseRelease(box, Qt::LeftButton, {}, to);
    QVERIFY(window->beamValues() == dragged);
    QCOMPARE(picture(), expectedWithHandles(dragged));
    QVERIFY(box->accessibleDescription() != description);
    QCOMPARE(box->accessibleDescription(), qstr(box->view().resultDescription()));
    click();
    QVERIFY(answerer->texts.isEmpty());
    QVERIFY(window->beamValues() == dragged);
    QCOMPARE(picture(), expectedWithHandles(dragged));
}

void TestMainFrm::escapeDuringADragPutsBackTheTexts()
{
    PictureBox *box = canvasBox();
    box->findChild<QAction *>("dragEndsAction")->trigger();
    const QImage before = picture();
    // An edit not yet drawn gives way while dragging, so that fields and picture agree.
    field("Rot_jTxt")->setText("0.5");
    const QStringList typed = texts();
    const QPoint from = handlePoint(BeamField::Def_i);
    QTest::mousePress(box, Qt::LeftButton, {}, from);
    QTest::mouseMove(box, from + QPoint(0, -20));
    QVERIFY(texts() != typed);
    QCOMPARE(field("Rot_jTxt")->text(), QStringLiteral("-0.008"));
    QVERIFY(picture() != before);

    QTest::keyClick(box, Qt::Key_Escape);
    QCOMPARE(texts(), typed);
    QCOMPARE(picture(), before);
    QVERIFY(window->beamValues() == Defaults);
    // The button comes up later: nothing more happens.
    QTest::mouseMove(box, from + QPoint(0, -30));
    QTest::mouseRelease(box, Qt::LeftButton, {}, from + QPoint(0, -30));
    QCOMPARE(texts(), typed);
    QCOMPARE(picture(), before);
}

QTEST_MAIN(TestMainFrm)
#include "tst_mainfrm.moc"
