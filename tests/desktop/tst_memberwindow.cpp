#include "desktop/canvaspainter.h"
#include "desktop/forms.h"
#include "desktop/mainfrm.h"
#include "desktop/memberpicture.h"
#include "desktop/memberwindow.h"
#include "desktop/picturebox.h"
#include "sharedcases.h"
#include "filesizelimit.h"
#include "testlocale.h"
#include "ui/memberview.h"
#include "ui/valuestable.h"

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
#include <QMouseEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolTip>

#include <memory>
#include <optional>

namespace {

const QLocale English(QLocale::English, QLocale::UnitedStates);

// What the member view draws for the table on a canvas of the given size, with no window.
QImage expectedMember(const QString &table, QSize size, qreal ratio, const std::vector<Command> &options = {})
{
    const QtTextMetrics metrics;
    MemberView view(&metrics, {PictureFormat::Png});
    view.setLocale(numberLocale());
    view.resize(Size{size.width(), size.height()});
    if (view.draw(table.toStdString()).find<face::Refuse>())
        return QImage();
    for (Command option : options)
        view.run(option);
    return canvasImage(view.canvas(), ratio);
}

// Answers the dialogs a save opens: types the next path into a file dialog and presses
// Enter, and accepts a message box, keeping its text. A dialog left open for a few
// seconds is closed and named, so that no test hangs.
class DialogAnswerer : public QObject
{
public:
    static constexpr int GiveUpMs = 5000;

    DialogAnswerer()
    {
        connect(&timer, &QTimer::timeout, this, [this] { answer(QApplication::activeModalWidget()); });
        timer.start(10);
    }

    QStringList paths;
    QStringList messages;
    QStringList unanswered;

private:
    void answer(QWidget *modal)
    {
        if (modal != waitingOn) {
            waitingOn = modal;
            waiting.start();
        }
        if (!modal)
            return;
        if (waiting.elapsed() > GiveUpMs) {
            unanswered << modal->windowTitle();
            modal->close();
            return;
        }
        if (modal == answered)
            return;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            messages << box->text();
            box->accept();
        } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
            if (paths.isEmpty() || !name) {
                dialog->reject();
                return;
            }
            answered = dialog;
            const QString path = paths.takeFirst();
            QTimer::singleShot(0, name, [name, path] {
                name->setFocus();
                name->setText(path);
                QTest::keyClick(name, Qt::Key_Return);
            });
        }
    }

    QTimer timer;
    QPointer<QWidget> answered;
    QPointer<QWidget> waitingOn;
    QElapsedTimer waiting;
};

} // namespace

// The member's window as the user meets it: opened from the element's menu, a table
// drawn or refused, an element opened in the element's window, a long table read.
class TestMemberWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensFromTheElementsMenu();
    void memberCases_data();
    void memberCases();
    void refusalPointsAtItsLine_data();
    void refusalPointsAtItsLine();
    void openThisElementDrawsItInTheElementsWindow_data();
    void openThisElementDrawsItInTheElementsWindow();
    void aLongTableShowsProgressAndEndsDrawn();
    void aPdfIsPaintedInStepsAndRefusedWhenCutShort();
    void aNewSizeRedrawsTheMember();
    void valuesCopySaveAndReadout();

private:
    MemberWindow *members() { return window->memberWindow(); }
    MemberPicture *memberPicture() { return members()->findChild<MemberPicture *>("memberPicture"); }
    QPlainTextEdit *table() { return members()->findChild<QPlainTextEdit *>("memberTable"); }
    QLabel *result() { return members()->findChild<QLabel *>("memberResult"); }
    QPushButton *drawButton() { return members()->findChild<QPushButton *>("drawMember"); }
    QImage picture() { return memberPicture()->image().copy(); }
    QImage expected(const QString &text, const std::vector<Command> &options = {})
    {
        return expectedMember(text, memberPicture()->contentsRect().size(), memberPicture()->devicePixelRatioF(),
                              options);
    }
    void drawTable(const QString &text)
    {
        table()->setPlainText(text);
        QTest::mouseClick(drawButton(), Qt::LeftButton);
    }
    // Chooses a menu entry of the member's picture, the menu opened by the pointer at a point
    // of the canvas, or with none by Shift+F10: whether the entry was there and available.
    bool chooseFromMenu(std::optional<QPoint> at, const QString &entry);

    std::unique_ptr<MainFrm> window;
    std::unique_ptr<DialogAnswerer> answerer;
};

void TestMemberWindow::initTestCase()
{
    QLocale::setDefault(English);
}

void TestMemberWindow::init()
{
    answerer = std::make_unique<DialogAnswerer>();
    window = std::make_unique<MainFrm>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->findChild<PictureBox *>("Picture1")->findChild<QAction *>("wholeMemberAction")->trigger();
    QVERIFY(members());
    QVERIFY(QTest::qWaitForWindowExposed(members()));
}

void TestMemberWindow::cleanup()
{
    const QStringList unanswered = answerer->unanswered;
    window.reset();
    answerer.reset();
    QLocale::setDefault(English);
    QVERIFY2(unanswered.isEmpty(), qPrintable("gave up waiting for an answer to: " + unanswered.join(", ")));
}

void TestMemberWindow::opensFromTheElementsMenu()
{
    QSignalSpy redraws(window.get(), &MainFrm::redrawn);
    QCOMPARE(members()->windowTitle(), QStringLiteral("Whole member"));
    QVERIFY(members()->isWindow() && members()->isVisible());
    // The program ends with the element's window.
    QVERIFY(!members()->testAttribute(Qt::WA_QuitOnClose));
    QCOMPARE(table()->accessibleName(), QStringLiteral("Member table"));
    QCOMPARE(table()->toolTip(), QString::fromUtf8(memberview::TableHint));
    QCOMPARE(table()->toPlainText(), QString::fromUtf8(memberview::StartTable));
    QCOMPARE(drawButton()->text(), QStringLiteral("Draw member"));
    QCOMPARE(result()->text(), QStringLiteral("Paste or type a table and click \"Draw member\"."));
    QVERIFY(memberPicture());

    // The Tab key types a tab, a spreadsheet's separator; Ctrl+Tab leaves the table.
    members()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(members()));
    QCOMPARE(QApplication::focusWidget(), table());
    table()->moveCursor(QTextCursor::End);
    QTest::keyClick(table(), Qt::Key_Tab);
    QVERIFY(table()->toPlainText().endsWith(u'\t'));
    QTest::keyClick(table(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), drawButton());
    QTest::keyClick(drawButton(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), memberPicture());
    QTest::keyClick(memberPicture(), Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(drawButton(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), table());
    QTest::keyClick(table(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(QApplication::focusWidget() != table());

    // Chosen again, the one window comes to the front; the element's picture is not redrawn.
    window->findChild<PictureBox *>("Picture1")->findChild<QAction *>("wholeMemberAction")->trigger();
    int memberWindows = 0;
    for (QWidget *top : QApplication::topLevelWidgets())
        memberWindows += qobject_cast<MemberWindow *>(top) ? 1 : 0;
    QCOMPARE(memberWindows, 1);
    QCOMPARE(redraws.count(), 0);

    // The member's menu: the element's entries it shares, and "Open this element".
    QStringList entries;
    for (const QAction *action : memberPicture()->actions())
        entries << action->text();
    QCOMPARE(entries, QStringList({"Copy picture", "Save picture as PNG\u2026", "Save picture as SVG\u2026",
                                   "Save picture as PDF\u2026", "", "Values at x\u2026", "Copy values",
                                   "Save values as CSV\u2026", "", "Show scale", "Larger text and lines",
                                   "Read rotations with the opposite sign", "",
                                   "Open this element"}));
}

void TestMemberWindow::memberCases_data()
{
    addSharedCases("memberCases");
}

void TestMemberWindow::memberCases()
{
    // The table the web page's tests read too: both faces give the same answers.
    QFETCH(QJsonObject, testCase);
    QLocale::setDefault(QLocale(testCase["locale"].toString()));
    drawTable(QString::fromUtf8(memberview::StartTable));
    const QImage before = picture();
    const QString typed = testCase["table"].toString();
    drawTable(typed);

    QCOMPARE(result()->text(), testCase["result"].toString());
    QCOMPARE(table()->toPlainText(), typed);
    if (testCase["refused"].toBool()) {
        QCOMPARE(picture(), before);
        QCOMPARE(table()->textCursor().block().blockNumber() + 1, testCase["line"].toInt());
        QVERIFY(answerer->messages.isEmpty());
        return;
    }
    QCOMPARE(picture(), expected(typed));
    QCOMPARE(memberPicture()->accessibleDescription(), "Whole member: " + testCase["result"].toString());
}

void TestMemberWindow::refusalPointsAtItsLine_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("lineText");

    QTest::newRow("after blank lines and a header")
        << "x (m) translation (mm) rotation (rad)\n\n0 0 0\n\n5 0 oops\n6 0 0" << 5 << "5 0 oops";
    QTest::newRow("a row too short, last") << "0 0 0\n5 0" << 2 << "5 0";
    QTest::newRow("infinity") << "0 0 0\n5 inf 0\n7 0 0" << 2 << "5 inf 0";
}

void TestMemberWindow::refusalPointsAtItsLine()
{
    QFETCH(QString, typed);
    QFETCH(int, line);
    QFETCH(QString, lineText);
    drawTable(QString::fromUtf8(memberview::StartTable));
    const QImage before = picture();
    const QString drawnResult = result()->text();
    drawTable(typed);

    // Said in the result line, the line named there selected in the table, which holds
    // what was typed; the member drawn before stays.
    QVERIFY2(result()->text().startsWith(QString("Line %1, column ").arg(line)), qPrintable(result()->text()));
    QCOMPARE(table()->toPlainText(), typed);
    QCOMPARE(table()->textCursor().selectedText(), lineText);
    QCOMPARE(members()->focusWidget(), table());
    QCOMPARE(picture(), before);
    QVERIFY(answerer->messages.isEmpty());

    // Mended, it draws.
    drawTable(QStringLiteral("0 0 0\n5 1 0"));
    QVERIFY(result()->text().startsWith("Largest deflection 1 mm at 5 m"));
    QVERIFY(drawnResult != result()->text());
}

bool TestMemberWindow::chooseFromMenu(std::optional<QPoint> at, const QString &entry)
{
    bool found = false;
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        for (QAction *action : menu->actions()) {
            if (action->text() == entry && action->isEnabled()) {
                found = true;
                menu->setActiveAction(action);
            }
        }
        QTest::keyClick(menu, found ? Qt::Key_Return : Qt::Key_Escape);
    });
    if (!at) {
        memberPicture()->setFocus();
        QTest::keyClick(memberPicture(), Qt::Key_F10, Qt::ShiftModifier);
        return found;
    }
    const QPoint inside = memberPicture()->contentsRect().topLeft() + *at;
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside, memberPicture()->mapToGlobal(inside));
    QApplication::sendEvent(memberPicture(), &event);
    return found;
}

void TestMemberWindow::openThisElementDrawsItInTheElementsWindow_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("fraction"); // of the picture's width, where the menu opens
    QTest::addColumn<int>("element");     // from 0

    QTest::newRow("the loaded middle span") << "en_US" << QString::fromUtf8(memberview::StartTable) << 0.5 << 1;
    QTest::newRow("awkward lengths") << "en_US" << "0.1 0 0.001\n0.4 1.25 -0.002\n3.7 0 0.0003" << 0.7 << 1;
    QTest::newRow("comma locale, header in mm")
        << "de_DE" << "x (mm);translation (mm);rotation (rad)\n0;0;0,001\n4125;2,5;-0,002\n9000;0;0" << 0.2 << 0;
}

void TestMemberWindow::openThisElementDrawsItInTheElementsWindow()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(double, fraction);
    QFETCH(int, element);
    QLocale::setDefault(QLocale(locale));
    drawTable(typed);
    QVERIFY2(!members()->view().refused(), qPrintable(result()->text()));

    QSignalSpy redraws(window.get(), &MainFrm::redrawn);
    const int column = int(memberPicture()->contentsRect().width() * fraction);
    QVERIFY(chooseFromMenu(QPoint(column, 40), QStringLiteral("Open this element")));
    QCOMPARE(redraws.count(), 1);
    // The element under the pointer, its end values and length exact, drawn as "Draw
    // function" draws them: the fields read back what was drawn.
    const BeamValues &beam = members()->view().member()->elements()[std::size_t(element)].beam;
    QVERIFY(window->beamValues() == beam);
    BeamTexts shown;
    for (const BeamFieldInfo &info : BeamFields)
        shown[info.field] = window->findChild<QLineEdit *>(info.objectName)->text().toStdString();
    const auto read = readBeamValues(shown, numberLocale());
    QVERIFY(std::holds_alternative<BeamValues>(read) && std::get<BeamValues>(read) == beam);

    // In a margin there is no element to open: the entry is off, nothing is drawn.
    QVERIFY(!chooseFromMenu(QPoint(1, 40), QStringLiteral("Open this element")));
    QCOMPARE(redraws.count(), 1);

    // From the keyboard, the element in the picture's middle.
    QVERIFY(chooseFromMenu(std::nullopt, QStringLiteral("Open this element")));
    QCOMPARE(redraws.count(), 2);
    const Member &member = *members()->view().member();
    const double middle = *plot::memberAbscissaAtColumn(*members()->view().drawn(),
                                                        memberPicture()->contentsRect().width() / 2.0);
    QVERIFY(window->beamValues() == member.elements()[*member.elementAt(middle)].beam);
}

void TestMemberWindow::aPdfIsPaintedInStepsAndRefusedWhenCutShort()
{
    // A member whose curve has more segments than a step paints.
    QString text;
    for (int k = 0; k <= 45000; ++k)
        text += QString::number(k) + (k % 2 ? QStringLiteral(" 0.5 0\n") : QStringLiteral(" 0 0\n"));
    table()->setPlainText(text);
    QSignalSpy drawn(members(), &MemberWindow::drawn);
    QTest::mouseClick(drawButton(), Qt::LeftButton);
    QVERIFY(drawn.count() > 0 || drawn.wait(20000));
    MemberView &view = members()->view();

    // A file that may grow to 20 KB only: the page is cut short, as on a
    // disk that fills up, and the window says so and leaves no file. The window's events
    // run while the page is painted.
    QTemporaryDir dir;
    int steps = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] { steps += view.exporting(); });
    watch.start(0);
    {
        const FileSizeLimit limit(20000);
        QVERIFY(limit.isSet());
        answerer->paths << dir.filePath("member.pdf");
        memberPicture()->findChild<QAction *>("savePicturePdfAction")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!view.exporting(), 20000);
    }
    watch.stop();
    QVERIFY(steps > 0);
    QCOMPARE(answerer->messages.size(), 1);
    QVERIFY2(answerer->messages.front().contains("member.pdf"), qPrintable(answerer->messages.front()));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    QVERIFY(drawButton()->isEnabled());

    // With room, the same save writes the whole page.
    answerer->messages.clear();
    answerer->paths << dir.filePath("member.pdf");
    memberPicture()->findChild<QAction *>("savePicturePdfAction")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!view.exporting(), 20000);
    QVERIFY(answerer->messages.isEmpty());
    QFile pdf(dir.filePath("member.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.readAll().trimmed().endsWith("%%EOF"));
}

void TestMemberWindow::aLongTableShowsProgressAndEndsDrawn()
{
    // 300 000 nodes. Between the steps the window's events run: a test timer finds the
    // button off and the table kept, and makes each moment a slow machine's, so that the
    // reading takes longer than the half second after which the progress shows.
    QString text = QStringLiteral("x (mm)\ttranslation (mm)\trotation (rad)\n");
    constexpr int Nodes = 300000;
    for (int k = 0; k < Nodes; ++k)
        text += QString::number(k * 10) + (k % 2 ? QStringLiteral("\t0.5\t0\n") : QStringLiteral("\t0\t0\n"));
    table()->setPlainText(text);

    int moments = 0;
    bool buttonOff = true;
    bool readOnly = true;
    bool progressShown = false;
    double lastProgress = 0;
    bool progressGrows = true;
    QTimer slowly;
    connect(&slowly, &QTimer::timeout, this, [&] {
        if (!members()->reading())
            return;
        ++moments;
        buttonOff = buttonOff && !drawButton()->isEnabled();
        readOnly = readOnly && table()->isReadOnly();
        auto *bar = members()->findChild<QProgressBar *>("memberProgress");
        if (bar->isVisible()) {
            progressShown = true;
            progressGrows = progressGrows && bar->value() >= lastProgress;
            lastProgress = bar->value();
            QCOMPARE(bar->format(), QStringLiteral("Reading the table\u2026"));
        }
        QTest::qSleep(60);
    });
    slowly.start(0);
    QSignalSpy drawn(members(), &MemberWindow::drawn);
    QTest::mouseClick(drawButton(), Qt::LeftButton);
    QVERIFY2(drawn.wait(60000), "the long table was never drawn");
    slowly.stop();

    QVERIFY(moments >= 2);
    QVERIFY(buttonOff && readOnly);
    QVERIFY(progressShown && progressGrows);
    QVERIFY(!members()->findChild<QProgressBar *>("memberProgress")->isVisible());
    QVERIFY(drawButton()->isEnabled() && !table()->isReadOnly());
    QCOMPARE(members()->view().member()->nodes().size(), std::size_t(Nodes));
    QVERIFY2(result()->text().startsWith("Largest deflection 0.5 mm at "), qPrintable(result()->text()));
}

void TestMemberWindow::aNewSizeRedrawsTheMember()
{
    // The window opens with the scale on; turned off, at a new size, and on the clipboard.
    const QString typed = QString::fromUtf8(memberview::StartTable);
    drawTable(typed);
    auto *scale = memberPicture()->findChild<QAction *>("showScaleAction");
    QVERIFY(scale->isChecked());
    QCOMPARE(picture(), expected(typed));
    scale->trigger();
    QVERIFY(!scale->isChecked());
    members()->resize(members()->size() + QSize(120, 80));
    QTRY_COMPARE(memberPicture()->canvas().size().width, memberPicture()->contentsRect().width());
    QCOMPARE(picture(), expected(typed, {Command::ShowScale}));
    memberPicture()->setFocus();
    QTest::keyClick(memberPicture(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
             picture().convertToFormat(QImage::Format_RGB32));
}

void TestMemberWindow::valuesCopySaveAndReadout()
{
    drawTable(QStringLiteral("2 0 0.001\n6 2.5 -0.002\n11 0 0"));
    MemberView &view = members()->view();
    members()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(members()));

    // The pointer reads the member where it is.
    const QPoint at = memberPicture()->contentsRect().center();
    QMouseEvent move(QEvent::MouseMove, at, memberPicture()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(memberPicture(), &move);
    const std::string readout = view.readoutAt(at.x() - memberPicture()->contentsRect().left());
    QVERIFY(!readout.empty());
    QTRY_COMPARE(QToolTip::text(), qstr(readout));

    // Ctrl+Shift+C in the table: the member's values, confirmed in the window's status.
    table()->setFocus();
    QTest::keyClick(table(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), qstr(tableText(view.valuesTableOnShow(), numberLocale())));
    auto *status = members()->findChild<QLabel *>("statusLine");
    QVERIFY(status && status->isVisible());
    QCOMPARE(status->text(), qstr(copiedMessage(view.valuesTableOnShow())));
    // In a row of its own below the result line, which it neither covers nor moves.
    auto *resultLine = members()->findChild<QLabel *>(memberview::ResultObjectName);
    QVERIFY(resultLine->isVisible() && resultLine->text() == qstr(view.result()));
    QVERIFY(status->geometry().top() >= resultLine->geometry().bottom());

    // Saved, the values are the one CSV file chosen, written in steps.
    QTemporaryDir valuesDir;
    answerer->paths << valuesDir.filePath("values.csv");
    memberPicture()->findChild<QAction *>("saveValuesAction")->trigger();
    QFile csv(valuesDir.filePath("values.csv"));
    QTRY_VERIFY(csv.exists());
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QCOMPARE(csv.readAll(), QByteArray::fromStdString(tableCsv(view.valuesTableOnShow(),
                                                               view.valuesFileTypes().front().kind,
                                                               numberLocale())));
    QVERIFY(answerer->messages.isEmpty());

    // Ctrl+G: the values panel, which asks along the member.
    QTest::keyClick(table(), Qt::Key_G, Qt::ControlModifier);
    auto *entry = members()->findChild<QLineEdit *>("xTxt");
    QVERIFY(entry && entry->isVisible());
    entry->setText("7");
    QTest::keyClick(entry, Qt::Key_Return);
    const QString answer = members()->findChild<QLabel *>("valuesAtX")->text();
    QVERIFY2(answer.startsWith("x = 7 m, deflection ") && answer.endsWith(", element 2"), qPrintable(answer));
    QCOMPARE(members()->findChild<QLabel *>("valuesAtX")->parentWidget()->findChild<QLabel *>()->text(),
             QStringLiteral("x along the member:"));

    // The picture as SVG: the member's curve, titled as the window is.
    QTemporaryDir dir;
    answerer->paths << dir.filePath("member");
    memberPicture()->findChild<QAction *>("savePictureSvgAction")->trigger();
    QFile svg(dir.filePath("member.svg"));
    QTRY_VERIFY(svg.exists());
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QByteArray saved = svg.readAll();
    QVERIFY(saved.contains("<title>Whole member</title>"));
    QVERIFY(saved.contains(QByteArray::fromStdString(view.drawn()->label)));
    QVERIFY(answerer->messages.isEmpty());

    // As PDF, painted in steps: a whole page with the label as text.
    answerer->paths << dir.filePath("member.pdf");
    memberPicture()->findChild<QAction *>("savePicturePdfAction")->trigger();
    QFile pdf(dir.filePath("member.pdf"));
    QTRY_VERIFY(pdf.exists());
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray page = pdf.readAll();
    QVERIFY(page.startsWith("%PDF-") && page.trimmed().endsWith("%%EOF"));
    QVERIFY(answerer->messages.isEmpty());
    QVERIFY(!view.exporting());
    if (!QStandardPaths::findExecutable("pdftotext").isEmpty()) {
        QProcess pdftotext;
        pdftotext.start("pdftotext", {pdf.fileName(), "-"});
        QVERIFY(pdftotext.waitForFinished(10000));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        QVERIFY2(text.contains(qstr(view.drawn()->label)), qPrintable(text.left(200)));
    }

    // Closed, the window takes its values panel with it, and opens again as it was.
    QVERIFY(entry->window()->isVisible());
    members()->close();
    QVERIFY(!entry->window()->isVisible());
    window->findChild<PictureBox *>("Picture1")->findChild<QAction *>("wholeMemberAction")->trigger();
    QVERIFY(members()->isVisible());
    QVERIFY(result()->text().startsWith("Largest deflection "));

}

QTEST_MAIN(TestMemberWindow)
#include "tst_memberwindow.moc"
