/*
 * Tests each part of a view on its own, against plots drawn straight onto a Canvas with fixed text
 * metrics and a default NumberLocale. The parts are menu key lookup and item state, the keyboard
 * cursor walk, the values question, a drag session started on an end handle, the export width
 * choice with its redraw, and the unit label beside a field. Every test that needs a plot gets it
 * from the private helper drawn, from Defaults or a changed copy at a given pixel size. The
 * data-driven checks pair a _data slot that fills rows with a same-named slot that fetches them.
 */
#include "defaultbeam.h"
#include "plot/handles.h"
#include "plot/readout.h"
#include "ui/cursorwalk.h"
#include "ui/dragsession.h"
#include "ui/menumodel.h"
#include "ui/pictureexport.h"
#include "ui/unitlabel.h"
#include "ui/valuesquestion.h"
#include "ui/valuetexts.h"
#include "ui/windowdesign.h"
#include "testlocale.h"

#include <QTest>

#include <algorithm>
#include <cmath>

// The parts a view of a picture is built from, each on its own: the menu, the keyboard's
// cursor, the values question, a drag of an end, export and a field's unit label, on plots
// drawn without a view.
class TestViewParts : public QObject
{
    Q_OBJECT

private slots:
    // Each _data slot adds rows that QTest runs one by one through the slot of the same name.
    void menuKeysFollowTheOneRule_data();
    void menuKeysFollowTheOneRule();
    void menuStateComesFromWhatIsOnShow();
    void cursorWalksAndKeepsItsPlaceAcrossASize();
    void valuesQuestionIsAnsweredOnEachPlot();
    void dragSessionKeepsWhatItPutsBack();
    void unitLabelNeverContradictsATypedUnit_data();
    void unitLabelNeverContradictsATypedUnit();
    void exportDrawsAnewAtTheChosenWidth_data();
    void exportDrawsAnewAtTheChosenWidth();

private:
    // Draws the beam's deflection on a new Canvas of the given size, or on the caller's canvas
    // when on is given. If drawDeflection returns anything other than a DrawnPlot, std::get throws
    // and the test ends.
    plot::DrawnPlot drawn(const BeamValues &beam, Size size, Canvas *on = nullptr)
    {
        Canvas canvas(size, &metrics);
        Canvas &target = on ? *on : canvas;
        return std::get<plot::DrawnPlot>(plot::drawDeflection(target, beam, numbers, plot::PlotOptions{}));
    }

    // Shared by every drawing here and passed on to pictureAt in the export test.
    FixedTextMetrics metrics;
    NumberLocale numbers;
};

void TestViewParts::menuKeysFollowTheOneRule_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<unsigned>("modifiers");
    QTest::addColumn<bool>("onPicture");
    QTest::addColumn<int>("command"); // -1: none

    // Ctrl and Meta both give CopyPicture when the key reaches the picture, but the same Ctrl+C
    // aimed at the window gives no command.
    QTest::newRow("Ctrl+C on the picture") << int(Key::C) << unsigned(ControlModifier) << true
                                           << int(Command::CopyPicture);
    QTest::newRow("Meta+C on the picture") << int(Key::C) << unsigned(MetaModifier) << true
                                           << int(Command::CopyPicture);
    QTest::newRow("Ctrl+C elsewhere is the control's") << int(Key::C) << unsigned(ControlModifier) << false << -1;
    QTest::newRow("Meta+S anywhere") << int(Key::S) << unsigned(MetaModifier) << false << int(Command::SavePng);
    QTest::newRow("Ctrl+Shift+C anywhere") << int(Key::C) << unsigned(ControlModifier | ShiftModifier) << false
                                           << int(Command::CopyValues);
    QTest::newRow("F11 anywhere") << int(Key::F11) << unsigned(NoModifier) << false << int(Command::FullScreen);
    // A modifier the rule does not use, or no modifier at all, gives no command even on the
    // picture.
    QTest::newRow("Alt+F11 is no shortcut") << int(Key::F11) << unsigned(AltModifier) << true << -1;
    QTest::newRow("a plain S is no shortcut") << int(Key::S) << unsigned(NoModifier) << true << -1;
}

void TestViewParts::menuKeysFollowTheOneRule()
{
    QFETCH(int, key);
    QFETCH(unsigned, modifiers);
    QFETCH(bool, onPicture);
    QFETCH(int, command);
    // A menu whose only picture format is PNG.
    const MenuModel menu({PictureFormat::Png});
    const std::optional<Command> found =
        menu.commandForKey(Key(key), modifiers, onPicture ? KeyTarget::Picture : KeyTarget::Window);
    // Comparing as ints lets the no-command case share the column, with -1 standing for it.
    QCOMPARE(found ? int(*found) : -1, command);
}

void TestViewParts::menuStateComesFromWhatIsOnShow()
{
    const MenuModel pngOnly({PictureFormat::Png});
    MenuState state;
    std::vector<MenuItem> items = pngOnly.items(state);
    QCOMPARE(items.size(), std::size_t(14)); // no SVG, no PDF
    QVERIFY(!pngOnly.offers(Command::SaveSvg));
    // The second item carries the Ctrl+S shortcut text and is marked window-wide.
    QCOMPARE(items[1].shortcut, std::string("Ctrl+S"));
    QVERIFY(items[1].windowWide);
    // Nothing to pin before a plot; nothing to clear before a pin.
    QVERIFY(!pngOnly.isEnabled(Command::PinCurve, state));
    QVERIFY(!pngOnly.isEnabled(Command::ClearPinnedCurve, state));
    // Only the plotShown flag changes here, and it alone makes PinCurve enabled.
    state.plotShown = true;
    QVERIFY(pngOnly.isEnabled(Command::PinCurve, state));

    // The unit shape functions stand in for the curve: its scale, handles and pin wait.
    state.options.unitShapeFunctions = true;
    for (const Command waiting : {Command::ShowScale, Command::DragEnds, Command::PinCurve})
        QVERIFY(!pngOnly.isEnabled(waiting, state));
    // A zoom of 2 is what makes LargerText read as checked, and fullScreen makes FullScreen read
    // as checked.
    state.options.zoom = 2;
    state.fullScreen = true;
    for (const Command checked : {Command::UnitShapeFunctions, Command::LargerText, Command::FullScreen})
        QVERIFY(pngOnly.isChecked(checked, state));
    QVERIFY(!pngOnly.isChecked(Command::ShowShapeFunctions, state));
    // switchOf maps a command to the PlotOptions member it toggles. LargerText has no such member;
    // its checked state came from zoom above.
    QCOMPARE(MenuModel::switchOf(Command::ShowScale), &plot::PlotOptions::scale);
    QVERIFY(!MenuModel::switchOf(Command::LargerText));
    // formatOf is static, so it names PDF for SavePdf even though this menu does not offer PDF.
    QCOMPARE(MenuModel::formatOf(Command::SavePdf), std::optional<PictureFormat>(PictureFormat::Pdf));
}

void TestViewParts::cursorWalksAndKeepsItsPlaceAcrossASize()
{
    const plot::DrawnPlot plot = drawn(Defaults, Size{406, 231});
    // The first ArrowRight on a hidden cursor lands on the first marked sample.
    const int marked = plot.markedSamples.front();
    CursorWalk walk;
    // Escape on a hidden cursor is not the walk's key. Shift+ArrowLeft steps ten samples back, and
    // Ctrl+ArrowLeft is left to others.
    QCOMPARE(walk.key(Key::Escape, NoModifier, plot), CursorWalk::Step::NotTheWalks);
    QCOMPARE(walk.key(Key::ArrowRight, NoModifier, plot), CursorWalk::Step::Moved);
    QCOMPARE(walk.sample(), std::optional<int>(marked));
    QCOMPARE(walk.key(Key::ArrowLeft, ShiftModifier, plot), CursorWalk::Step::Moved);
    QCOMPARE(walk.sample(), std::optional<int>(marked - 10));
    QCOMPARE(walk.key(Key::ArrowLeft, ControlModifier, plot), CursorWalk::Step::NotTheWalks);
    // After End, ArrowRight still reports Moved but stays on lastSample, so the walk never passes
    // the last sample.
    QCOMPARE(walk.key(Key::End, NoModifier, plot), CursorWalk::Step::Moved);
    QCOMPARE(walk.key(Key::ArrowRight, NoModifier, plot), CursorWalk::Step::Moved);
    QCOMPARE(walk.sample(), std::optional<int>(plot.lastSample));
    QCOMPARE(walk.readout(plot), plot::readoutForSample(plot, plot.lastSample));

    // Twice as wide: the cursor stands on the sample at the same place along the beam.
    walk.key(Key::M, NoModifier, plot);
    const double x = plot.abscissa(*walk.sample());
    // keepPlaceOn records the place along the beam on the old plot, and follow then picks the
    // nearest sample on the wider one. The tolerance is half a sample interval, Span / intervals /
    // 2.
    walk.keepPlaceOn(plot);
    const plot::DrawnPlot wider = drawn(Defaults, Size{812, 231});
    walk.follow(wider);
    QVERIFY(std::abs(wider.abscissa(*walk.sample()) - x) <= wider.beam.Span / wider.intervals / 2);

    // Placed between samples, it reads its own abscissa; a step goes back to the samples.
    walk.placeAt(1500, plot);
    QVERIFY(walk.placedByPanel());
    QCOMPARE(walk.column(plot), std::optional<double>(plot::columnOfAbscissa(plot, 1500)));
    QCOMPARE(walk.readout(plot), plot::readoutForAbscissa(plot, 1500));
    // Home returns the cursor to the samples and clears the panel mark; Escape afterwards hides
    // the cursor.
    walk.key(Key::Home, NoModifier, plot);
    QVERIFY(!walk.placedByPanel());
    QCOMPARE(walk.key(Key::Escape, NoModifier, plot), CursorWalk::Step::Hidden);
    QVERIFY(!walk.shown());
}

void TestViewParts::valuesQuestionIsAnsweredOnEachPlot()
{
    const plot::DrawnPlot plot = drawn(Defaults, Size{406, 231});
    ValuesQuestion question;
    // Before any ask, the answer is the panel's prompt and answerAgain has nothing to answer.
    QVERIFY(!question.asked());
    QCOMPARE(question.answer(), std::string(valuespanel::Prompt));
    QCOMPARE(question.answerAgain(plot, std::nullopt, numbers), std::nullopt);

    // "50%" on Defaults gives 5000 mm, so Defaults' span is 10000 mm.
    QCOMPARE(question.ask("50%", plot, std::nullopt, numbers), std::optional<double>(5000));
    QVERIFY(!question.refused());
    QCOMPARE(question.answer(), valuesAtText(plot.beam, 5000));

    // Another plot answers the same question for its own values: half of its length.
    BeamValues shorter = Defaults;
    shorter.Span = 4000;
    const plot::DrawnPlot other = drawn(shorter, Size{406, 231});
    // The same 50% is read again against the new span: 4000 × 0.5 = 2000 mm.
    QCOMPARE(question.answerAgain(other, std::nullopt, numbers), std::optional<double>(2000));
    QCOMPARE(question.answer(), valuesAtText(shorter, 2000));

    // A refused entry returns nullopt, sets refused, and puts a refusal that quotes the entry in
    // the answer.
    QCOMPARE(question.ask("far", plot, std::nullopt, numbers), std::nullopt);
    QVERIFY(question.refused());
    QVERIFY(question.answer().find("\"far\"") != std::string::npos);
}

void TestViewParts::dragSessionKeepsWhatItPutsBack()
{
    const plot::DrawnPlot plot = drawn(Defaults, Size{406, 231});
    const BeamTexts texts = BeamTexts::defaults();
    // A press at pixel (1.5, 1.5) lies on no handle, so no session starts.
    QVERIFY(!DragSession::start(plot, PointF{1.5, 1.5}, texts, numbers, "before", "result", plot::Pointer{}));

    // Node j's deflection handle, in beam units, is mapped to pixels, and the press goes to the
    // centre of that pixel, floor + 0.5.
    const PointF at = plot::handleFor(plot.beam, BeamField::Def_j).at;
    const PointF pixel = plot.mapping.toPixel(float(at.x), float(at.y));
    std::optional<DragSession> session =
        DragSession::start(plot, PointF{std::floor(pixel.x) + 0.5, std::floor(pixel.y) + 0.5}, texts, numbers,
                           "the readout", "the result", plot::Pointer{});
    QVERIFY(session);
    // The session hands back the readout and result texts it was started with, for putting them
    // back later.
    QCOMPARE(session->descriptionBefore(), std::string("the readout"));
    QCOMPARE(session->resultBefore(), std::string("the result"));
    // Twenty pixels below the handle changes the values, while startValues stays Defaults and
    // textsBefore still holds node j's default text.
    session->drag().setValues(session->drag().valuesAt(pixel.y + 20));
    QVERIFY(session->drag().values() != Defaults);
    QVERIFY(session->drag().startValues() == Defaults);
    std::vector<std::string> before;
    for (const FieldText &text : session->drag().textsBefore())
        before.push_back(text.text);
    QVERIFY(std::find(before.begin(), before.end(), texts[BeamField::Def_j]) != before.end());
}

void TestViewParts::exportDrawsAnewAtTheChosenWidth_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("typed");
    // The size column carries a SaveSize as an int.
    QTest::addColumn<int>("width"); // 0: the screen's image; -1: refused

    QTest::newRow("as on screen") << int(SaveSize::AsOnScreen) << "" << 0;
    QTest::newRow("twice") << int(SaveSize::Double) << "" << 812;
    QTest::newRow("typed") << int(SaveSize::Width) << "1000 px" << 1000;
    // A one-pixel width is refused with a message string.
    QTest::newRow("typed too narrow") << int(SaveSize::Width) << "1" << -1;
}

void TestViewParts::exportDrawsAnewAtTheChosenWidth()
{
    QFETCH(int, size);
    QFETCH(QString, typed);
    QFETCH(int, width);
    // Returns a refusal string, nullopt for the screen's own image, or a width. With 406 as the
    // screen width, Double gives 812.
    const auto chosen = chosenSaveWidth(SaveSize(size), typed.toStdString(), 406, numbers);
    if (width < 0) {
        QVERIFY(std::holds_alternative<std::string>(chosen));
        return;
    }
    const std::optional<int> drawnWidth = std::get<std::optional<int>>(chosen);
    // AsOnScreen's nullopt reads as 0 and ends the row, since nothing is drawn anew.
    QCOMPARE(drawnWidth.value_or(0), width);
    if (!drawnWidth)
        return;
    const plot::DrawnPlot plot = drawn(Defaults, Size{406, 231});
    // The height scales by width / 406 and is rounded: for 1000, 231 × 1000 / 406 = 568.97 gives
    // 569. The first drawing operation's zoom is that same ratio.
    const std::optional<Canvas> sized = pictureAt(plot, Size{406, 231}, plot::PlotOptions{}, width, &metrics, numbers);
    QVERIFY(sized);
    QCOMPARE(sized->size().width, width);
    QCOMPARE(sized->size().height, int(std::lround(231.0 * width / 406)));
    QCOMPARE(sized->operations().front().zoom, double(width) / 406);
    // An empty screen size gives no picture.
    QVERIFY(!pictureAt(plot, Size{0, 0}, plot::PlotOptions{}, width, &metrics, numbers));
}

void TestViewParts::unitLabelNeverContradictsATypedUnit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("label");

    // The label shows m for a bare number, an empty field or a word that is no unit. Any
    // recognised unit typed clears it, even m itself or a unit the field refuses.
    QTest::newRow("a number alone is in metres") << "10" << "en_US" << "m";
    QTest::newRow("not yet a number") << "" << "en_US" << "m";
    QTest::newRow("a unit typed") << "4000 mm" << "en_US" << "";
    QTest::newRow("a unit typed without a blank") << "400cm" << "en_US" << "";
    QTest::newRow("the label's own unit typed") << "4,5 m" << "de_DE" << "";
    QTest::newRow("a unit the field does not take") << "5 rad" << "en_US" << "";
    QTest::newRow("a word that is no unit") << "5 apples" << "en_US" << "m";
}

void TestViewParts::unitLabelNeverContradictsATypedUnit()
{
    QFETCH(QString, text);
    QFETCH(QString, locale);
    QFETCH(QString, label);
    // For each entry in UnitLabels, the control's starting caption must equal the label from the
    // field's default text before the row's own text is checked.
    for (const UnitLabel &unit : UnitLabels) {
        // The window starts with the label the field's own unit gives.
        QCOMPARE(std::string(design::control(unit.control).caption),
                 unitLabelText(unit.field, fieldInfo(unit.field).defaultText));
        QCOMPARE(qstr(unitLabelText(unit.field, str(text), localeNamed(locale))), label);
    }
}

QTEST_APPLESS_MAIN(TestViewParts)
#include "tst_viewparts.moc"
