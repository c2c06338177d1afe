/*
 * Exercises PictureView, the object that turns keys, menu commands, pointer presses, resizes and
 * redraws into Reactions for the face to carry out, together with the free helpers it relies on
 * for file formats, abscissa text and save widths. Before each test function, init builds a fresh
 * view that offers PNG and SVG, sizes it to 406×231 and draws the default texts, so every test
 * starts from the same picture and the same menu. Each test drives the view through its public
 * calls and then reads back the Reaction's handled flag, deed, announcement, message and field,
 * together with the cursor, the menu's checks and the canvas operations. freshPicture builds a
 * second, independent view at the same size, so a canvas can be compared against what a clean
 * start would draw.
 */
#include "defaultbeam.h"
#include "platform/svgwriter.h"
#include "plot/pinnedcurve.h"
#include "plot/handles.h"
#include "plot/readout.h"
#include "testlocale.h"
#include "ui/abscissatext.h"
#include "ui/pictureview.h"
#include "ui/resulttext.h"
#include "ui/valuestable.h"
#include "ui/valuetexts.h"

#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

// The view both faces forward their events to: what each key, command and redraw does
// to what is on show, and what the face is asked to do and to say.
class TestPictureView : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init before every test function, so no test sees a cursor, option or pinned
    // curve left by another.
    void init();
    void walkAlongTheCurve_data();
    void walkAlongTheCurve();
    void rightMovesRightwardsWhicheverWayTheBeamRuns();
    void escapeAndFocusLoss();
    void shortcutsAndMenuKeys_data();
    void shortcutsAndMenuKeys();
    void menuOffersWhatTheFaceCanSave();
    void shapeFunctionsToggle();
    void refusedShapeFunctionsAreSaidAndLeftOff();
    void refusedRedrawChangesNothing();
    void aNewSizeDrawsTheValuesOnShowAndReadsNoText();
    void theMenuOpensWhereTheViewSays();
    void aReactionIsAListOfActions();
    void aSizeIsAskedOnlyForARasterFormat_data();
    void aSizeIsAskedOnlyForARasterFormat();
    void nestedRedrawLeavesTheNewestValues();
    void valuesAtMovesTheCursorThere();
    void theAbscissaIsWrittenNoFinerThanTheLength_data();
    void theAbscissaIsWrittenNoFinerThanTheLength();
    void refusedValuesChangeNothingElse();
    void valuesToCopyAndToSave();
    void theValuesQuestionIsAnsweredAgainForEveryPlot();
    void aResizeKeepsTheCursorWhereItStood();
    void viewOptionsToggleAndRestoreThePicture_data();
    void viewOptionsToggleAndRestoreThePicture();
    void fullScreenIsAskedOfTheFaceAndLeftByEscape();
    void handlesAreNotGrabbedUnderTheUnitShapeFunctions();
    void unitShapeFunctionsToggle();
    void aPinnedCurveStaysUntilCleared();
    void saveWidthFromTheChoiceAndTheTypedWidth_data();
    void saveWidthFromTheChoiceAndTheTypedWidth();
    void pictureAtAWidthIsDrawnAnew();

private:
    // Copies the strings into texts.texts by index, so their order follows the beam fields;
    // refusedRedrawChangesNothing shows that the fourth is read as Node j Rotation. A shorter
    // vector leaves the remaining entries as a default BeamTexts holds them.
    BeamTexts textsOf(const std::vector<std::string> &five)
    {
        BeamTexts texts;
        for (std::size_t k = 0; k < five.size(); ++k)
            texts.texts[k] = five[k];
        return texts;
    }
    // Offers only PNG and SVG, so the menu holds two picture saves and Save PDF has nothing to ask
    // of the face. The 406×231 size fixes the sample count and the extreme's sample that the
    // walking tests rely on.
    void drawDefaults()
    {
        view = std::make_unique<PictureView>(&metrics, std::vector{PictureFormat::Png, PictureFormat::Svg});
        view->resize(Size{406, 231});
        QVERIFY(view->redraw(BeamTexts::defaults(), RedrawCause::Start).message().empty());
    }

    // Both read from item, so a command missing from the menu reports whatever a default MenuItem
    // holds.
    bool isChecked(Command command) const { return item(command).checked; }
    bool isEnabled(Command command) const { return item(command).enabled; }
    // Returns the first menu entry for the command, scanning in menu order, or a value-initialised
    // MenuItem when none matches.
    MenuItem item(Command command) const
    {
        for (const MenuItem &entry : view->menu()) {
            if (entry.command == command)
                return entry;
        }
        return {};
    }
    // What a fresh view shows for these texts with these menu entries run.
    std::vector<DrawOp> freshPicture(const std::vector<std::string> &five, const std::vector<Command> &commands = {})
    {
        // Takes the live view's canvas size, so its operations can be compared one for one with
        // the view's. The run commands are applied in order after the Start redraw, as a user
        // would pick them.
        PictureView fresh(&metrics, {PictureFormat::Png});
        fresh.resize(view->canvas().size());
        fresh.redraw(textsOf(five), RedrawCause::Start);
        for (const Command command : commands)
            fresh.run(command);
        return fresh.canvas().operations();
    }

    // Declared before view, so it is destroyed after every view built on it; each PictureView in
    // this file holds its address.
    FixedTextMetrics metrics;
    std::unique_ptr<PictureView> view;
};

void TestPictureView::init()
{
    drawDefaults();
}

// Each step is one key with its modifiers, flattened into keys as two ints, and one expected
// cursor sample.
void TestPictureView::walkAlongTheCurve_data()
{
    QTest::addColumn<QList<int>>("keys"); // pairs of key and modifiers
    QTest::addColumn<QList<int>>("samples"); // where the cursor is after each; -1 hidden

    // With 406 columns the samples run from 0 to 405, so last is the right-hand end that End and
    // Shift+Right cannot pass.
    const int marked = 156; // the default beam's extreme at the design's size
    const int last = 405;
    // Concatenating these two-int lists with + builds the whole key sequence of a row.
    auto k = [](Key key, unsigned modifiers = NoModifier) { return QList<int>{int(key), int(modifiers)}; };
    // The first arrow only brings the cursor out at the extreme, 156; a plain arrow then steps one
    // sample to 157, and Shift+Left steps ten back, to 147, which is marked - 9.
    QTest::newRow("arrows start at the extreme")
        << k(Key::ArrowRight) + k(Key::ArrowRight) + k(Key::ArrowLeft, ShiftModifier)
        << QList<int>{marked, marked + 1, marked - 9};
    QTest::newRow("left starts there too") << k(Key::ArrowLeft) + k(Key::ArrowLeft) << QList<int>{marked, marked - 1};
    QTest::newRow("ends, and no further")
        << k(Key::End) + k(Key::ArrowRight, ShiftModifier) + k(Key::Home) + k(Key::ArrowLeft)
        << QList<int>{last, last, 0, 0};
    QTest::newRow("M goes to the extreme, Escape hides")
        << k(Key::Home) + k(Key::M) + k(Key::Escape) << QList<int>{0, marked, -1};
}

// Each key's reaction must be handled and ask nothing of the face; a shown cursor must agree in
// its sample, column, readout and spoken sentence, and the view's description must match what was
// spoken.
void TestPictureView::walkAlongTheCurve()
{
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, samples);

    // Copied once before the walk; none of the keys redraws, so the same plot stays valid for
    // every step.
    const plot::DrawnPlot drawn = *view->drawn();
    for (int k = 0; k < samples.size(); ++k) {
        // keys holds two ints per step, so step k reads its key at 2k and its modifiers at 2k + 1.
        const Reaction reaction = view->key(Key(keys[2 * k]), unsigned(keys[2 * k + 1]));
        QVERIFY(reaction.handled);
        QCOMPARE(reaction.deed(), std::string_view());
        // -1 marks a hidden cursor, and hiding it announces the whole canvas's description rather
        // than a readout.
        if (samples[k] < 0) {
            QVERIFY(!view->cursorSample());
            QCOMPARE(reaction.announcement(), canvasDescription(drawn));
            continue;
        }
        QCOMPARE(view->cursorSample(), std::optional<int>(samples[k]));
        QCOMPARE(view->cursorColumn(), std::optional<double>(plot::columnOfSample(drawn, samples[k])));
        QCOMPARE(view->cursorReadout(), plot::readoutForSample(drawn, samples[k]));
        QCOMPARE(reaction.announcement(), readoutSentence(plot::readoutForSample(drawn, samples[k])));
        QCOMPARE(view->description(), reaction.announcement());
    }
}

// Draws one beam with a positive span and one with a negative span; in both, Shift+Right must
// raise the cursor's column and two Shift+Lefts must bring it below where it began, so the keys
// follow the screen, not the sign of the span.
void TestPictureView::rightMovesRightwardsWhicheverWayTheBeamRuns()
{
    for (const char *span : {"10", "-10"}) {
        QVERIFY(view->redraw(textsOf({"10", "0.005", "-5", "-0.008", span})).message().empty());
        // The first arrow only shows the cursor, which gives the column that the Shift steps are
        // measured from.
        view->key(Key::ArrowRight, NoModifier);
        const double before = *view->cursorColumn();
        view->key(Key::ArrowRight, ShiftModifier);
        QVERIFY2(*view->cursorColumn() > before, span);
        view->key(Key::ArrowLeft, ShiftModifier);
        view->key(Key::ArrowLeft, ShiftModifier);
        QVERIFY2(*view->cursorColumn() < before, span);
        // Hides the cursor so the next span starts with none, and its first arrow again only shows
        // it.
        view->key(Key::Escape, NoModifier);
    }
}

void TestPictureView::escapeAndFocusLoss()
{
    // Escape without a cursor is not the picture's: a dialog may want it.
    QVERIFY(!view->key(Key::Escape, NoModifier).handled);
    // Shows a cursor so that the focus loss that follows has something to hide.
    view->key(Key::ArrowRight, NoModifier);
    // Losing the focus hides the cursor without a word.
    const Reaction lost = view->focusLost();
    QVERIFY(!view->cursorSample());
    QVERIFY(lost.announcement().empty());
    // With the cursor already hidden, a second focus loss has nothing to do and reports unhandled.
    QVERIFY(!view->focusLost().handled);
    // Keys with Control or Alt are not the walk's.
    QVERIFY(!view->key(Key::ArrowRight, ControlModifier).handled);
    QVERIFY(!view->key(Key::Home, AltModifier).handled);
    QVERIFY(!view->cursorSample());
}

// onPicture chooses KeyTarget::Picture or KeyTarget::Window; Ctrl+C on the window is left
// unhandled so the focused text keeps its own copy, while the values shortcuts, Save and the menu
// keys act from either target.
void TestPictureView::shortcutsAndMenuKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<unsigned>("modifiers");
    QTest::addColumn<bool>("onPicture");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<QString>("action"); // the name of what the face does, empty for nothing

    QTest::newRow("Ctrl+C on the picture copies") << int(Key::C) << unsigned(ControlModifier) << true << true
                                                  << "copyPicture";
    QTest::newRow("Cmd+C too") << int(Key::C) << unsigned(MetaModifier) << true << true << "copyPicture";
    QTest::newRow("Ctrl+C elsewhere copies text") << int(Key::C) << unsigned(ControlModifier) << false << false
                                                  << "";
    QTest::newRow("Ctrl+Shift+C copies the values, anywhere") << int(Key::C) << unsigned(ControlModifier | ShiftModifier)
                                                              << false << true << "copyText";
    QTest::newRow("Ctrl+G asks for the values at x") << int(Key::G) << unsigned(ControlModifier) << false << true
                                                     << "showValuesPanel";
    QTest::newRow("Ctrl+Alt+C is nothing") << int(Key::C) << unsigned(ControlModifier | AltModifier) << true << false
                                           << "";
    QTest::newRow("Ctrl+S anywhere saves") << int(Key::S) << unsigned(ControlModifier) << false << true
                                           << "savePicture";
    QTest::newRow("Shift+F10 opens the menu") << int(Key::F10) << unsigned(ShiftModifier) << true << true
                                              << "openMenu";
    QTest::newRow("F10 alone does not") << int(Key::F10) << unsigned(NoModifier) << true << false << "";
    QTest::newRow("the Menu key does") << int(Key::ContextMenu) << unsigned(NoModifier) << true << true
                                       << "openMenu";
    QTest::newRow("a plain C is nothing") << int(Key::C) << unsigned(NoModifier) << true << false << "";
}

// Any SavePicture asked must be for PNG, the first format this view offers, and none of these keys
// may bring out the walking cursor.
void TestPictureView::shortcutsAndMenuKeys()
{
    QFETCH(int, key);
    QFETCH(unsigned, modifiers);
    QFETCH(bool, onPicture);
    QFETCH(bool, handled);
    QFETCH(QString, action);

    const Reaction reaction = view->key(Key(key), modifiers, onPicture ? KeyTarget::Picture : KeyTarget::Window);
    QCOMPARE(reaction.handled, handled);
    QCOMPARE(QString::fromUtf8(reaction.deed()), action);
    if (const face::SavePicture *save = reaction.find<face::SavePicture>())
        QCOMPARE(save->format, PictureFormat::Png);
    QVERIFY(!view->cursorSample());
}

// Builds each entry's text with a note for separatorBefore, so both the order and the grouping of
// the menu are checked against the list below.
void TestPictureView::menuOffersWhatTheFaceCanSave()
{
    auto texts = [](const PictureView &v) {
        QStringList entries;
        for (const MenuItem &item : v.menu())
            entries << QString::fromUtf8(item.text) + (item.separatorBefore ? " (after a separator)" : "");
        return entries;
    };
    QCOMPARE(texts(*view), QStringList({"Copy picture", "Save picture as PNG\u2026", "Save picture as SVG\u2026",
                                        "Values at x\u2026 (after a separator)", "Copy values",
                                        "Save values as CSV\u2026", "Show shape functions (after a separator)",
                                        "Unit shape functions", "Show scale", "Larger text and lines",
                                        "Drag the ends (after a separator)", "Pin this curve", "Clear pinned curve",
                                        "Full screen (after a separator)",
                                        "Whole member\u2026 (after a separator)"}));
    // Offering PDF as well adds exactly one entry, sixteen in all, placed at index 3, after the
    // PNG and SVG saves.
    const PictureView everything(&metrics, {PictureFormat::Png, PictureFormat::Svg, PictureFormat::Pdf});
    QCOMPARE(texts(everything).size(), 16);
    QCOMPARE(QString::fromUtf8(everything.menu()[3].text), QString("Save picture as PDF\u2026"));

    // A format the face cannot write is not saved, whatever asks.
    QVERIFY(view->run(Command::SavePdf).actions.empty());
    // A format the view offers yields exactly one action, a SavePicture in that format.
    const Reaction svg = view->run(Command::SaveSvg);
    QCOMPARE(svg.actions.size(), std::size_t(1));
    QVERIFY(svg.find<face::SavePicture>());
    QCOMPARE(svg.find<face::SavePicture>()->format, PictureFormat::Svg);
}

// Turning the option on must redraw, check the entry, and announce the result description that
// names the four terms; turning it off must restore the earlier operations exactly, not merely
// something similar.
void TestPictureView::shapeFunctionsToggle()
{
    const std::vector<DrawOp> plain = view->canvas().operations();
    // Looks up the entry's check in the view's current menu, giving false when the command is
    // absent.
    auto checked = [&] {
        for (const MenuItem &item : view->menu())
            if (item.command == Command::ShowShapeFunctions)
                return item.checked;
        return false;
    };
    QVERIFY(!checked());
    const Reaction on = view->run(Command::ShowShapeFunctions);
    QVERIFY(on.message().empty());
    QVERIFY(checked() && view->showsShapeFunctions());
    QVERIFY(view->canvas().operations() != plain);
    QCOMPARE(on.announcement(), view->resultDescription());
    QVERIFY(on.announcement().find("the four terms") != std::string::npos);
    view->run(Command::ShowShapeFunctions);
    QVERIFY(!checked());
    QVERIFY(view->canvas().operations() == plain);
}

// The refusal is not blamed on any field, because each text was read; the option stays off, and
// both the canvas and the description keep what was there before the request.
void TestPictureView::refusedShapeFunctionsAreSaidAndLeftOff()
{
    // The sum of these terms is drawn; the terms themselves are beyond the canvas's range.
    QVERIFY(view->redraw(textsOf({"0", "9e26", "0", "9e26", "10"})).message().empty());
    const std::vector<DrawOp> drawn = view->canvas().operations();
    const std::string description = view->resultDescription();
    const Reaction reaction = view->run(Command::ShowShapeFunctions);
    QCOMPARE(reaction.message(), std::string("The shape functions cannot be shown for these values: their terms are "
                                           "too large to draw, although their sum is not."));
    QVERIFY(!reaction.field());
    QVERIFY(!view->showsShapeFunctions());
    QVERIFY(!view->menu().back().checked);
    QVERIFY(view->canvas().operations() == drawn);
    QCOMPARE(view->resultDescription(), description);
}

// End first puts the cursor on sample 405, so the check after the refusal shows that a failed
// redraw keeps the cursor as well as the canvas revision and the accepted values.
void TestPictureView::refusedRedrawChangesNothing()
{
    view->key(Key::End, NoModifier);
    const std::uint64_t revision = view->canvas().revision();
    // The fourth text cannot be read, so the refusal names that field and points the face at
    // Rot_j.
    const Reaction reaction = view->redraw(textsOf({"10", "0.005", "-5", "x", "10"}));
    QCOMPARE(reaction.message(), std::string("Node j Rotation: \"x\" is not a number."));
    QCOMPARE(reaction.field(), std::optional<BeamField>(BeamField::Rot_j));
    QVERIFY(reaction.announcement().empty());
    QCOMPARE(view->canvas().revision(), revision);
    QVERIFY(view->accepted() == Defaults);
    QCOMPARE(view->cursorSample(), std::optional<int>(405));
}

// Each pass takes a new width, 301 and then 302, so each resize is a real change; a resize must
// clear the plot, and a Resize redraw draws the accepted values whether the typed texts are bad or
// merely different.
void TestPictureView::aNewSizeDrawsTheValuesOnShowAndReadsNoText()
{
    // Texts typed and not drawn wait for "Draw function": a new size draws the values on
    // show and refuses nothing, whatever the texts hold.
    const BeamTexts bad = textsOf({"10", "0.005", "-5", "x", "10"});
    const BeamTexts other = textsOf({"20", "0.005", "-5", "-0.008", "10"});
    int width = 300;
    for (const BeamTexts &typed : {bad, other}) {
        view->resize(Size{++width, 200});
        QVERIFY(!view->drawn());
        const Reaction reaction = view->redraw(typed, RedrawCause::Resize);
        QVERIFY(reaction.handled);
        QVERIFY(reaction.message().empty());
        QVERIFY(reaction.fieldTexts().empty());
        QVERIFY(view->drawn() && view->drawn()->canvasSize == view->canvas().size());
        QVERIFY(view->drawn()->beam == Defaults);
        QVERIFY(view->accepted() == Defaults);
    }
    view->resize(Size{406, 231});
    // Back at the design's size, redrawing at the new size must give the very operations that a
    // fresh view draws from the default texts.
    QVERIFY(view->redrawAtNewSize().message().empty());
    QCOMPARE(view->canvas().operations(), freshPicture({"10", "0.005", "-5", "-0.008", "10"}));

    // Before any plot, the fields' starting values: the first showing of a window that
    // lays itself out before it draws.
    PictureView fresh(&metrics, {PictureFormat::Png});
    fresh.resize(Size{406, 231});
    QVERIFY(fresh.redrawAtNewSize().message().empty());
    QVERIFY(fresh.drawn() && fresh.drawn()->beam == Defaults);

    // A click does read the texts, and a refusal leaves the picture as it was, here blank.
    view->resize(Size{320, 200});
    QVERIFY(!view->redraw(bad, RedrawCause::Click).message().empty());
    QVERIFY(!view->drawn());
    QVERIFY(view->canvas().operations().empty());
}

// The pointer's menu opens one pixel right of and below the pointer, (30, 40.5) giving (31, 41.5);
// the keyboard's opens at the middle of the 406×231 canvas, (203, 115.5).
void TestPictureView::theMenuOpensWhereTheViewSays()
{
    // At a pointer, just beside it; from the keyboard, in the picture's middle.
    const Reaction atPointer = view->contextMenu(PointF{30, 40.5});
    QVERIFY(atPointer.find<face::OpenMenu>());
    QCOMPARE(atPointer.find<face::OpenMenu>()->at.x, 31.0);
    QCOMPARE(atPointer.find<face::OpenMenu>()->at.y, 41.5);
    // The view's context-menu call without a point, Shift+F10 and the Menu key must all open at
    // that same middle.
    for (const Reaction &fromKeys : {view->contextMenu(std::nullopt), view->key(Key::F10, ShiftModifier),
                                     view->key(Key::ContextMenu, NoModifier)}) {
        QVERIFY(fromKeys.find<face::OpenMenu>());
        QCOMPARE(fromKeys.find<face::OpenMenu>()->at.x, 203.0);
        QCOMPARE(fromKeys.find<face::OpenMenu>()->at.y, 115.5);
    }
}

void TestPictureView::aReactionIsAListOfActions()
{
    // Each reaction holds what it asks, and nothing else.
    const Reaction refusal = view->redraw(textsOf({"10", "0.005", "-5", "x", "10"}));
    QCOMPARE(refusal.actions.size(), std::size_t(1));
    QVERIFY(refusal.find<face::Refuse>());
    QCOMPARE(refusal.deed(), std::string_view());
    QVERIFY(refusal.announcement().empty());

    // A successful draw holds a single action, whose announcement is the view's description; it
    // carries no message, field or field texts.
    const Reaction drawn = view->redraw(BeamTexts::defaults());
    QCOMPARE(drawn.actions.size(), std::size_t(1));
    QCOMPARE(drawn.announcement(), view->description());
    QVERIFY(drawn.message().empty() && !drawn.field() && drawn.fieldTexts().empty());

    const Reaction menu = view->key(Key::F10, ShiftModifier);
    QCOMPARE(menu.actions.size(), std::size_t(1));
    QCOMPARE(menu.deed(), std::string_view("openMenu"));
    // faceActionName gives the deed for actions the face performs and nothing for speech, which is
    // why announcements never show up as a deed.
    QCOMPARE(faceActionName(FaceAction(face::SavePicture{PictureFormat::Png})), std::string_view("savePicture"));
    QVERIFY(faceActionName(FaceAction(face::Announce{"said"})).empty());
}

// A recognised suffix overrides the type chosen in the dialog, in any letter case; with no suffix,
// or a trailing dot, the chosen type applies; a dot in a folder name is ignored, and a suffix that
// no picture format uses saves nothing.
void TestPictureView::aSizeIsAskedOnlyForARasterFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("chosen"); // the file type chosen in the dialog
    QTest::addColumn<int>("saved");  // -1: none, the name's suffix is no picture's
    QTest::addColumn<bool>("asked");

    const int png = int(PictureFormat::Png), svg = int(PictureFormat::Svg), pdf = int(PictureFormat::Pdf);
    QTest::newRow("a PNG's name under the SVG type") << "beam.png" << svg << png << true;
    QTest::newRow("an SVG's name under the PNG type") << "beam.svg" << png << svg << false;
    QTest::newRow("no suffix: the type chosen, PNG") << "beam" << png << png << true;
    QTest::newRow("no suffix: the type chosen, PDF") << "beam" << pdf << pdf << false;
    QTest::newRow("any letter case") << "Beam.PnG" << pdf << png << true;
    QTest::newRow("the folder's dot is no suffix") << "pictures.png/beam" << svg << svg << false;
    QTest::newRow("a trailing dot") << "beam." << svg << svg << false;
    QTest::newRow("another suffix") << "beam.txt" << png << -1 << false;
}

// A missing format maps to -1 so it can be compared with the column, and a size is asked only when
// a format was found.
void TestPictureView::aSizeIsAskedOnlyForARasterFormat()
{
    QFETCH(QString, name);
    QFETCH(int, chosen);
    QFETCH(int, saved);
    QFETCH(bool, asked);

    const std::optional<PictureFormat> format = savedFormat(name.toStdString(), PictureFormat(chosen));
    QCOMPARE(format ? int(*format) : -1, saved);
    QCOMPARE(format && asksSize(*format), asked);
}

// The callback passed to the outer redraw runs a full redraw of newer while the outer one is still
// in progress; when both return, the accepted and drawn values must be those newer ones, as
// readBeamValues reads them.
void TestPictureView::nestedRedrawLeavesTheNewestValues()
{
    // A click that comes while a redraw yields redraws completely; the redraw it
    // interrupted then draws the newest values drawn, not its own older ones.
    const BeamTexts newer = textsOf({"20", "0", "0", "0", "5"});
    bool nested = false;
    const Reaction outer = view->redraw(textsOf({"1", "0", "0", "0", "10"}), RedrawCause::Click, [&] {
        nested = true;
        QVERIFY(view->redraw(newer).message().empty());
    });
    QVERIFY(nested);
    QVERIFY(outer.message().empty());
    const BeamValues expected = std::get<BeamValues>(readBeamValues(newer));
    QVERIFY(view->accepted() == expected);
    QVERIFY(view->drawn()->beam == expected);
}

// span and x are in millimetres and the text is in metres, so x = 1500 is written 1.5; on a 10 m
// beam, 1.23e-4 mm becomes 0.000000123, while 1e-14 mm is finer than the length is held to and is
// written 0.
void TestPictureView::theAbscissaIsWrittenNoFinerThanTheLength_data()
{
    QTest::addColumn<double>("span"); // millimetres
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("written");

    QTest::newRow("six significant digits") << 1.0e4 << 3846.153846153846 << "C" << "3.84615";
    QTest::newRow("a short one stays short") << 1.0e4 << 1500.0 << "C" << "1.5";
    QTest::newRow("small, still held by the length") << 1.0e4 << 1.23e-4 << "C" << "0.000000123";
    QTest::newRow("finer than the length is held") << 1.0e4 << 1.0e-14 << "C" << "0";
    QTest::newRow("1e-320 m") << 1.0e4 << 1.0e-317 << "C" << "0";
    QTest::newRow("never -0") << -1.0e4 << -1.0e-317 << "C" << "0";
    QTest::newRow("a short beam holds finer places") << 1.0e-3 << 5.0e-4 << "C" << "0.0000005";
    QTest::newRow("the locale's separator") << 1.0e4 << 1500.0 << "de_DE" << "1,5";
}

// Passes the span along with x because the span sets how finely x may be written; the named locale
// supplies the decimal separator.
void TestPictureView::theAbscissaIsWrittenNoFinerThanTheLength()
{
    QFETCH(double, span);
    QFETCH(double, x);
    QFETCH(QString, locale);
    QFETCH(QString, written);
    QCOMPARE(QString::fromStdString(abscissaText(x, span, localeNamed(locale))), written);
}

// The question is in metres; 1.5 is taken as 1500 mm, and both the panel's answer and the cursor
// readout are for that exact abscissa rather than for the nearest sample.
void TestPictureView::valuesAtMovesTheCursorThere()
{
    // Between two samples: the cursor stands at the abscissa itself, and reads it.
    const Reaction reaction = view->valuesAt("1.5");
    QVERIFY(reaction.handled);
    QVERIFY(!view->valuesRefused());
    const plot::DrawnPlot drawn = *view->drawn();
    QCOMPARE(view->valuesAnswer(), valuesAtText(drawn.beam, 1500));
    QCOMPARE(view->cursorSample(), std::optional<int>(61)); // 1500 mm of 10000 on 405 intervals: 60.75
    QCOMPARE(view->cursorColumn(), std::optional<double>(plot::columnOfAbscissa(drawn, 1500)));
    QCOMPARE(view->cursorReadout(), plot::readoutForAbscissa(drawn, 1500));
    QVERIFY(view->cursorReadout().rfind("x = 1500 mm\n", 0) == 0);

    // A place finer than the length is held is written as the length allows.
    view->valuesAt("1e-320");
    QVERIFY(!view->valuesRefused());
    QVERIFY2(view->valuesAnswer().rfind("At x = 0 m: ", 0) == 0, view->valuesAnswer().c_str());
    // Asking again at 1.5 leaves the description spoken as the readout at that place.
    view->valuesAt("1.5");
    QCOMPARE(view->description(), readoutSentence(view->cursorReadout()));

    // The walk goes on from the nearest sample.
    view->key(Key::ArrowRight, NoModifier);
    QCOMPARE(view->cursorSample(), std::optional<int>(62));
    QCOMPARE(view->cursorReadout(), plot::readoutForSample(drawn, 62));
}

// End puts the cursor at sample 405; a question at 12 m on the 10 m beam is refused with
// readAbscissa's own words, and both the cursor and its readout stay where they were.
void TestPictureView::refusedValuesChangeNothingElse()
{
    view->key(Key::End, NoModifier);
    const std::string readout = view->cursorReadout();
    view->valuesAt("12");
    QVERIFY(view->valuesRefused());
    QCOMPARE(view->valuesAnswer(), std::get<std::string>(readAbscissa("12", 10000)));
    QCOMPARE(view->cursorSample(), std::optional<int>(405));
    QCOMPARE(view->cursorReadout(), readout);
    // The next answer replaces the refusal.
    view->valuesAt("50%");
    QVERIFY(!view->valuesRefused());
    QCOMPARE(view->valuesAnswer(), valuesAtText(view->drawn()->beam, 5000));
}

// With no question asked, Copy values and Save values both draw on the default rows; under the
// default locale a single values file type is offered.
void TestPictureView::valuesToCopyAndToSave()
{
    // Before a question: the default rows, copied and saved as one table.
    const ValuesTable rows = valuesTable(Defaults, std::nullopt, defaultPlaces(Defaults));
    const Reaction copy = view->run(Command::CopyValues);
    QVERIFY(copy.find<face::CopyText>());
    QCOMPARE(copy.find<face::CopyText>()->text, tableText(rows));
    QCOMPARE(copy.find<face::CopyText>()->copied, copiedMessage(rows));
    const Reaction save = view->run(Command::SaveValues);
    QVERIFY(save.find<face::SaveValues>());
    QCOMPARE(view->valuesCsv(CsvKind::CommaPoint), tableCsv(rows, CsvKind::CommaPoint));
    QCOMPARE(view->valuesFileTypes().size(), 1U);

    // A list asked: the copy and the files hold exactly its rows, the panel shows them.
    view->setLocale(localeNamed("de_DE"));
    view->valuesAt("1,5; 3");
    QVERIFY(!view->valuesRefused());
    const ValuesTable asked = valuesTable(Defaults, std::nullopt,
                                          std::get<TablePlaces>(readValuesQuestion("1,5; 3", 1.0e4, localeNamed("de_DE"))));
    QCOMPARE(view->valuesAnswer(), tableAnswer(asked, localeNamed("de_DE")));
    QCOMPARE(view->run(Command::CopyValues).find<face::CopyText>()->text, tableText(asked, localeNamed("de_DE")));
    QCOMPARE(view->run(Command::CopyValues).find<face::CopyText>()->copied, std::string("Copied 2 rows"));
    // Under a comma locale the file offered first is for that locale's spreadsheets.
    QCOMPARE(view->valuesFileTypes().front().kind, CsvKind::Spreadsheet);
    QCOMPARE(view->valuesCsv(CsvKind::Spreadsheet), tableCsv(asked, CsvKind::Spreadsheet, localeNamed("de_DE")));
    QCOMPARE(view->valuesCsv(CsvKind::CommaPoint), tableCsv(asked, CsvKind::CommaPoint));

    // Pinned: the Δ column, and Δ in the panel's answer at one x.
    view->run(Command::PinCurve);
    QVERIFY(view->run(Command::CopyValues).find<face::CopyText>()->text.find("\u0394 deflection (mm)") != std::string::npos);
    view->valuesAt("1,5");
    QVERIFY(view->valuesAnswer().find("\u0394 deflection (now \u2212 pinned) 0 mm") != std::string::npos);
    QCOMPARE(view->run(Command::CopyValues).find<face::CopyText>()->copied, std::string("Copied 1 row"));

    // A refused question leaves the default rows.
    view->valuesAt("every 0");
    QVERIFY(view->valuesRefused());
    QCOMPARE(view->run(Command::CopyValues).find<face::CopyText>()->copied, copiedMessage(rows));
}

// After the shape functions are drawn, the cursor keeps the asked abscissa of 1.5 m instead of
// snapping to a sample, and its readout still starts with x = 1500 mm.
void TestPictureView::theValuesQuestionIsAnsweredAgainForEveryPlot()
{
    view->valuesAt("1.5");
    // The shape functions drawn: the cursor stays at 1.5 m, not at its sample's abscissa.
    view->run(Command::ShowShapeFunctions);
    QCOMPARE(view->cursorColumn(), std::optional<double>(plot::columnOfAbscissa(*view->drawn(), 1500)));
    QVERIFY(view->cursorReadout().rfind("x = 1500 mm\n", 0) == 0);

    // New values: the result is heard, not a readout of the old curve, and the panel
    // answers for the new values.
    const Reaction click = view->redraw(textsOf({"10", "0.005", "50", "-0.008", "5"}));
    QVERIFY(!view->cursorSample());
    QCOMPARE(click.announcement(), view->resultDescription());
    QCOMPARE(view->valuesAnswer(), valuesAtText(view->drawn()->beam, 1500));

    // A plot the question no longer fits: the answer says why.
    view->valuesAt("4.5");
    QVERIFY(view->cursorSample());
    // A 3 m span no longer contains 4.5 m, so the answer becomes the refusal readAbscissa gives
    // for 3000 mm.
    view->redraw(textsOf({"10", "0.005", "50", "-0.008", "3"}));
    QVERIFY(view->valuesRefused());
    QCOMPARE(view->valuesAnswer(), std::get<std::string>(readAbscissa("4.5", 3000)));

    // A new locale reads and writes the question its way.
    view->valuesAt("1.5");
    // The locale is changed before the redraw, so the answer given again at 1.5 m is written the
    // German way.
    view->setLocale(localeNamed("de_DE"));
    view->redraw(textsOf({"10", "0.005", "50", "-0.008", "3"}));
    QCOMPARE(view->valuesAnswer(), valuesAtText(view->drawn()->beam, 1500, localeNamed("de_DE")));
}

// End and then M move the cursor to the extreme; after the width doubles to 812, the cursor's
// abscissa must stay within half an interval of where it was, Span / intervals / 2, and the
// description must still read it.
void TestPictureView::aResizeKeepsTheCursorWhereItStood()
{
    view->key(Key::End, NoModifier);
    view->key(Key::M, NoModifier);
    const double x = view->drawn()->abscissa(*view->cursorSample());
    view->resize(Size{812, 231});
    QVERIFY(view->redraw(BeamTexts::defaults(), RedrawCause::Resize).message().empty());
    QVERIFY(view->cursorSample());
    const plot::DrawnPlot &drawn = *view->drawn();
    QVERIFY(std::abs(drawn.abscissa(*view->cursorSample()) - x) <= drawn.beam.Span / drawn.intervals / 2);
    QCOMPARE(view->description(), readoutSentence(view->cursorReadout()));
}


// Like isChecked but usable on any view; it gives false for a command that has no menu entry.
bool checkedIn(const PictureView &view, Command command)
{
    for (const MenuItem &item : view.menu())
        if (item.command == command)
            return item.checked;
    return false;
}

void TestPictureView::viewOptionsToggleAndRestoreThePicture_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("scale") << int(Command::ShowScale);
    QTest::newRow("larger text and lines") << int(Command::LargerText);
}

// A refused Click first leaves bad text in the fields; the option must still redraw the accepted
// Defaults. Larger text shows as zoom 2 on every operation while the canvas's own Zoom stays 1,
// and turning the option off restores the design's operations exactly.
void TestPictureView::viewOptionsToggleAndRestoreThePicture()
{
    // A view's option draws the values on show again, whatever the fields hold, and
    // turned off gives back the design's picture exactly.
    QFETCH(int, command);
    const Command entry = Command(command);
    const std::vector<DrawOp> design = view->canvas().operations();
    const Reaction on = view->redraw(textsOf({"abc", "0", "0", "0", "1"}), RedrawCause::Click);
    QVERIFY(!on.message().empty());
    QVERIFY(view->run(entry).message().empty());
    QVERIFY(checkedIn(*view, entry));
    const std::vector<DrawOp> &shown = view->canvas().operations();
    QVERIFY(shown != design);
    QVERIFY(view->accepted() == Defaults);
    const bool larger = entry == Command::LargerText;
    // Scale leaves every operation at zoom 1 and larger text puts every one at 2, so a mixed zoom
    // across the operations fails.
    QVERIFY(std::all_of(shown.begin(), shown.end(), [&](const DrawOp &op) { return op.zoom == (larger ? 2 : 1); }));
    QCOMPARE(view->canvas().Zoom, 1.0);
    view->run(entry);
    QVERIFY(!checkedIn(*view, entry));
    QVERIFY(view->canvas().operations() == design);
}

// The view asks the face to enter full screen and checks the entry; Escape first hides a cursor,
// then leaves full screen, and then does nothing. F11 is aimed at the window to show that it works
// from outside the picture.
void TestPictureView::fullScreenIsAskedOfTheFaceAndLeftByEscape()
{
    QCOMPARE(view->run(Command::FullScreen).deed(), std::string_view("enterFullScreen"));
    QVERIFY(view->fullScreen() && checkedIn(*view, Command::FullScreen));
    // Escape hides a cursor first, then leaves; F11 works from anywhere in the window.
    QVERIFY(view->key(Key::ArrowRight, NoModifier).handled);
    QCOMPARE(view->key(Key::Escape, NoModifier).deed(), std::string_view(""));
    QVERIFY(view->fullScreen());
    QCOMPARE(view->key(Key::Escape, NoModifier).deed(), std::string_view("leaveFullScreen"));
    QVERIFY(!view->fullScreen() && !checkedIn(*view, Command::FullScreen));
    QCOMPARE(view->key(Key::Escape, NoModifier).deed(), std::string_view(""));
    QCOMPARE(view->key(Key::F11, NoModifier, KeyTarget::Window).deed(), std::string_view("enterFullScreen"));
    // Left by the face's own means: the check follows.
    view->leftFullScreen();
    QVERIFY(!checkedIn(*view, Command::FullScreen));
}

// Under the unit shape functions the picture has no marked samples, so M is not handled; Home
// reads ξ and the four functions; a point half a column right of the cursor reads the cursor's own
// readout.
void TestPictureView::unitShapeFunctionsToggle()
{
    const std::vector<DrawOp> plain = view->canvas().operations();
    const std::string description = view->resultDescription();
    const Reaction on = view->run(Command::UnitShapeFunctions);
    QVERIFY(on.message().empty());
    QVERIFY(isChecked(Command::UnitShapeFunctions));
    QCOMPARE(on.announcement(), view->resultDescription());
    QVERIFY(on.announcement().starts_with("The four shape functions"));
    QVERIFY(view->drawn()->markedSamples.empty());

    // The walk reads ξ and the functions; there is no extreme to go to.
    QVERIFY(!view->key(Key::M, NoModifier).handled);
    QCOMPARE(view->key(Key::Home, NoModifier).announcement(), "\u03be = 0; N1 = 1; N2/L = 0; N3 = 0; N4/L = 0");
    QCOMPARE(view->readoutAt(*view->cursorColumn() + 0.5), view->cursorReadout());

    // They stay on for new values, with the terms or without, until they are switched off.
    QVERIFY(view->redraw(textsOf({"0", "0", "0", "0", "10"})).message().empty());
    QCOMPARE(view->resultDescription(), on.announcement());
    view->run(Command::ShowShapeFunctions);
    QCOMPARE(view->resultDescription(), on.announcement());
    // Turning them off shows the new values with the terms, because ShowShapeFunctions was
    // switched on while the unit functions covered the picture.
    view->run(Command::UnitShapeFunctions);
    QVERIFY(!isChecked(Command::UnitShapeFunctions));
    QVERIFY(view->canvas().operations() == freshPicture({"0", "0", "0", "0", "10"}, {Command::ShowShapeFunctions}));
    // Switching the terms off and redrawing the defaults must give back the starting picture and
    // description.
    view->run(Command::ShowShapeFunctions);
    QVERIFY(view->redraw(BeamTexts::defaults()).message().empty());
    QVERIFY(view->canvas().operations() == plain);
    QCOMPARE(view->resultDescription(), description);
}

// Clearing is disabled and unhandled until something is pinned; pinning enables it and names the
// pinned curve in what is spoken.
void TestPictureView::aPinnedCurveStaysUntilCleared()
{
    QVERIFY(isEnabled(Command::PinCurve));
    QVERIFY(!isEnabled(Command::ClearPinnedCurve));
    QVERIFY(!view->run(Command::ClearPinnedCurve).handled);
    const Reaction pinned = view->run(Command::PinCurve);
    QVERIFY(pinned.message().empty());
    QVERIFY(isEnabled(Command::ClearPinnedCurve));
    QVERIFY(pinned.announcement().find("the pinned curve") != std::string::npos);

    // New values are drawn over the pinned ones on one scale; the cursor reads the difference.
    const std::vector<std::string> cantilever{"0", "0", "40", "0.003", "10"};
    // The cantilever is drawn over the pinned default beam; operation 1 carries PinnedColor, and
    // each of its points lies within the 231-pixel height, so both curves share one scale.
    QVERIFY(view->redraw(textsOf(cantilever)).message().empty());
    const std::vector<DrawOp> &ops = view->canvas().operations();
    QCOMPARE(ops[1].color, plot::PinnedColor);
    QVERIFY(std::all_of(ops[1].points.begin(), ops[1].points.end(),
                        [](const PointF &p) { return p.y >= 0 && p.y <= 231; }));
    QVERIFY(view->resultDescription().find("In grey beneath, the pinned curve to compare with: largest deflection "
                                           "19.62 mm at 3846.15 mm from node i, over 10 m.")
            != std::string::npos);
    // At the right-hand end the readout's last line gives the difference now − pinned, 45 mm.
    view->key(Key::End, NoModifier);
    QVERIFY(view->cursorReadout().ends_with("\n\u0394 = now \u2212 pinned = 45 mm"));
    // Saved as a vector drawing, it is there too, exactly.
    QVERIFY(toSvg(view->canvas(), SvgFont{}, "", "").find("stroke=\"#808080\"") != std::string::npos);

    // Pinning again keeps the curve on show now; clearing gives the design's picture back.
    view->run(Command::PinCurve);
    QCOMPARE(view->plotOptions().pinned, std::optional<BeamValues>(view->drawn()->beam));
    const Reaction cleared = view->run(Command::ClearPinnedCurve);
    QVERIFY(cleared.message().empty());
    QVERIFY(!isEnabled(Command::ClearPinnedCurve));
    QVERIFY(view->canvas().operations() == freshPicture(cantilever));
    QVERIFY(view->resultDescription().find("pinned") == std::string::npos);
    QVERIFY(view->cursorReadout().find("pinned") == std::string::npos);
}

// Drag the ends shows the handles; the Def_i handle's user position is mapped to its exact pixel,
// which grabs until the unit shape functions take the picture over, after which a press there is
// not handled and no drag begins.
void TestPictureView::handlesAreNotGrabbedUnderTheUnitShapeFunctions()
{
    // The unit shape functions take the curve's place, handles and all: where a handle
    // was, a press starts no drag.
    view->run(Command::DragEnds);
    const PointF user = plot::handleFor(Defaults, BeamField::Def_i).at;
    const PointF pixel = view->drawn()->mapping.exactPixel(user.x, user.y);
    QVERIFY(view->grabsAt(pixel));
    view->run(Command::UnitShapeFunctions);
    QVERIFY(!view->grabsAt(pixel));
    QVERIFY(!view->pointerPress(pixel, BeamTexts::defaults()).handled);
    QVERIFY(!view->dragging());
}

// Double and Triple scale the 406-pixel view, to 812 and 1218; a typed width is trimmed and may
// end in px; 2 to 8000 is accepted; "1.200" under a comma decimal could be a grouped 1200 or a
// decimal 1.2, so it is refused.
void TestPictureView::saveWidthFromTheChoiceAndTheTypedWidth_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("decimalPoint");
    QTest::addColumn<int>("width");      // 0: the screen's image; -1: refused
    QTest::addColumn<QString>("refusal"); // its words after the field's name

    const QString entry = " Enter a whole number of pixels from 2 to 8000.";
    // refusal defaults to empty, because the accepted rows have no refusal text.
    auto row = [](const char *name, SaveSize size, const char *typed, const char *point, int width,
                  const QString &refusal = {}) {
        QTest::newRow(name) << int(size) << QString::fromUtf8(typed) << point << width << refusal;
    };
    row("as on screen, whatever is typed", SaveSize::AsOnScreen, "abc", ".", 0);
    row("twice", SaveSize::Double, "", ".", 812);
    row("three times", SaveSize::Triple, "", ".", 1218);
    row("a width", SaveSize::Width, " 1200 ", ".", 1200);
    row("a width in px", SaveSize::Width, "1200 px", ",", 1200);
    row("the most", SaveSize::Width, "8000", ".", 8000);
    row("the least", SaveSize::Width, "2", ".", 2);
    row("empty", SaveSize::Width, "", ".", -1, "the field is empty." + entry);
    row("not a number", SaveSize::Width, "wide", ".", -1, "\"wide\" is not a number." + entry);
    row("a unit", SaveSize::Width, "5 mm", ".", -1, "\"5 mm\" is not a number." + entry);
    row("too wide", SaveSize::Width, "8001", ".", -1, "\"8001\" is too wide." + entry);
    row("too narrow", SaveSize::Width, "1", ".", -1, "\"1\" is too narrow." + entry);
    row("negative", SaveSize::Width, "-5", ".", -1, "\"-5\" is too narrow." + entry);
    row("a fraction", SaveSize::Width, "12,5", ",", -1, "\"12,5\" is not a whole number." + entry);
    row("the other separator", SaveSize::Width, "1,5", ".", -1,
        "\"1,5\" is not a number; the decimal separator here is \".\": write \"1.5\"." + entry);
    row("thousands or a decimal", SaveSize::Width, "1.200", ",", -1,
        "\"1.200\" is ambiguous; write \"1,200\" for the decimal number or \"1200\" for the whole number." + entry);
}

// The locale gets decimalPoint, with the other mark as its second separator; a refusal is a string
// that starts with the field's name, while an accepted width is an optional in which nullopt
// stands for the screen's image and maps to 0 through value_or.
void TestPictureView::saveWidthFromTheChoiceAndTheTypedWidth()
{
    QFETCH(int, size);
    QFETCH(QString, typed);
    QFETCH(QString, decimalPoint);
    QFETCH(int, width);
    QFETCH(QString, refusal);

    view->setLocale(NumberLocale{decimalPoint.toStdString(), decimalPoint == "." ? "," : "."});
    const auto answer = view->saveWidth(SaveSize(size), typed.toStdString());
    if (width < 0) {
        QVERIFY(std::holds_alternative<std::string>(answer));
        QCOMPARE(QString::fromStdString(std::get<std::string>(answer)), "Width in pixels: " + refusal);
    } else {
        QVERIFY(std::holds_alternative<std::optional<int>>(answer));
        QCOMPARE(std::get<std::optional<int>>(answer).value_or(0), width);
    }
}

// pictureAt(812) draws a new 812×462 canvas, twice 406×231, with one screen-only line per column
// and every operation at zoom 2. Its label comes from its own samples, so it differs from the
// screen's, while the canvas on show keeps its revision.
void TestPictureView::pictureAtAWidthIsDrawnAnew()
{
    const std::uint64_t revision = view->canvas().revision();
    const std::optional<Canvas> twice = view->pictureAt(812);
    QVERIFY(twice);
    QVERIFY(twice->size() == (Size{812, 462}));
    // One sample per column, and text and lines at twice their size.
    const auto &ops = twice->operations();
    QCOMPARE(std::count_if(ops.begin(), ops.end(),
                           [](const DrawOp &op) { return op.kind == DrawOp::Line && op.rendering == Rendering::ScreenOnly; }),
             812);
    QVERIFY(std::all_of(ops.begin(), ops.end(), [](const DrawOp &op) { return op.zoom == 2; }));
    const auto label = std::find_if(ops.begin(), ops.end(), [](const DrawOp &op) { return op.kind == DrawOp::Text; });
    // Its own samples mark the extreme, a column's width from the screen's.
    QVERIFY2(label->text.starts_with("Max Def 19.62 @ ") && label->text != view->drawn()->label, label->text.c_str());
    // The picture on show is left as it was.
    QCOMPARE(view->canvas().revision(), revision);

    // With larger text on, a triple-width picture multiplies the view's zoom by three.
    QVERIFY(view->run(Command::LargerText).handled);
    const std::optional<Canvas> larger = view->pictureAt(1218);
    QVERIFY(larger);
    QCOMPARE(larger->operations().back().zoom, 3 * view->plotOptions().zoom);

    // A view too wide to save three times over says so.
    view->resize(Size{3000, 600});
    QVERIFY(view->redraw(BeamTexts::defaults(), RedrawCause::Resize).message().empty());
    const auto tooWide = view->saveWidth(SaveSize::Triple, "");
    QVERIFY(std::holds_alternative<std::string>(tooWide));
    QCOMPARE(QString::fromStdString(std::get<std::string>(tooWide)),
             QString::fromUtf8("3\u00d7 is 9000 pixels wide here, wider than a saved picture may be. Choose a width of "
                               "at most 8000 pixels."));

    // A view that has never drawn has no picture to draw at another width.
    PictureView blank(&metrics, {PictureFormat::Png});
    blank.resize(Size{406, 231});
    QVERIFY(!blank.pictureAt(812));
}

// Runs the tests without creating an application object, and the moc include supplies the
// meta-object code that Q_OBJECT in a .cpp file needs.
QTEST_APPLESS_MAIN(TestPictureView)
#include "tst_pictureview.moc"
