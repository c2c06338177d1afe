#include "model/beamvalues.h"
#include "model/deflection.h"
#include "platform/numberconversion.h"
#include "testlocale.h"
#include "plot/memberplot.h"
#include "ui/memberview.h"
#include "ui/pictureview.h"
#include "ui/resulttext.h"

#include <QTest>

#include <algorithm>

// The member view as both faces drive it: drawing a table, refusing one, reading a long
// one in steps, its menu, and an element opened in the element's window.
class TestMemberView : public QObject
{
    Q_OBJECT

private slots:
    void startTableDraws();
    void refusalKeepsPictureAndNamesLine();
    void drawingRefusalsSayWhy_data();
    void drawingRefusalsSayWhy();
    void stepsGiveWhatOneReadGives();
    void menuIsTheMembers();
    void opensWithTheScale();
    void openElementGivesTextsThatReadBackExactly_data();
    void openElementGivesTextsThatReadBackExactly();
    void valuesAreAlongTheMember();
    void valuesPanelSpeaksOfTheMember_data();
    void valuesPanelSpeaksOfTheMember();
    void valuesHaveTheDigitsTheTableTells_data();
    void valuesHaveTheDigitsTheTableTells();
    void valuesAtAHingeNameBothRotations();
    void rotationsOfTheOppositeSignAreOfferedAndUndone();
    void xThatLooksLikeMillimetresIsSaidSo();
    void valuesAreWrittenInSteps_data();
    void valuesAreWrittenInSteps();
    void exactCurvesOnlyForFiles();
    void theElementsMenuOpensTheMemberView();
    void keyboardCursorWalksTheMember();
};

namespace {

std::vector<std::string> commandNames(const MemberView &view)
{
    std::vector<std::string> names;
    for (const MenuItem &item : view.menu())
        names.emplace_back(item.name);
    return names;
}

MemberView drawnView(std::string_view table, const NumberLocale &locale = {})
{
    MemberView view(nullptr, {PictureFormat::Png, PictureFormat::Svg});
    view.setLocale(locale);
    view.resize(Size{600, 300});
    const Reaction reaction = view.draw(table);
    if (reaction.find<face::Refuse>())
        qWarning("refused: %s", reaction.message().c_str());
    return view;
}

} // namespace

void TestMemberView::startTableDraws()
{
    MemberView view = drawnView(memberview::StartTable);
    QVERIFY(view.drawn().has_value());
    QVERIFY(!view.refused());
    QCOMPARE(view.member()->elements().size(), std::size_t(3));
    // The loaded middle span sags, the end spans more.
    // The end spans sag most, 3.5 mm at 2.125 m from either end.
    QVERIFY(view.result().starts_with("Largest deflection 3.5 mm at "));
}

void TestMemberView::valuesHaveTheDigitsTheTableTells_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("csv");
    QTest::addColumn<double>("readAt"); // mm
    QTest::addColumn<QString>("readout");

    // A span of 4 m under 20 kN/m, its end rotations w L³ / 24 EI to ten decimals: the middle
    // sags 3.3333333 mm and bends 2 /km, each to the digits the rotations allow.
    QTest::newRow("rotations rounded by an analysis")
        << "0\t0\t0.0026666667\t20\t20000\n4\t0\t-0.0026666667"
        << "0; 1; 2"
        << "point,x (m),deflection (mm),rotation (mrad),curvature (1/km),element\r\n0,0,0,2.6666667,0,1\r\n"
           "1,1,2.37500002,1.83333335,-1.50000002,1\r\n2,2,3.3333334,0,-2.00000002,1\r\n"
        << 2000.0
        << "x = 2 m\ndeflection = 3.33 mm\nrotation = 0 mrad\ncurvature = -2 /km\nelement 1\nexact 3.33 mm @ 2 m";
    // Whole numbers are exact: the column's own twelve digits, as for an element.
    QTest::newRow("whole numbers") << "0 0 0\n3 6 0\n6 0 0" << "1"
        << "point,x (m),deflection (mm),rotation (mrad),curvature (1/km),element\r\n"
           "1,1,1.55555555556,2.66666666667,1.333333333333,1\r\n"
        << 1000.0 << "x = 1 m\ndeflection = 1.56 mm\nrotation = 2.67 mrad\ncurvature = 1.33 /km\nelement 1";
    // At a hinge both rotations, named; the right one's 0.5 mrad blurs the curvature.
    QTest::newRow("a hinge") << "0 0 0\n3 6 0\n3 6 -0.001\n6 0 0" << "0; 3"
        << "point,x (m),deflection (mm),rotation (mrad),rotation left of hinge (mrad),curvature (1/km),element\r\n"
           "0,0,0,0,,4,1\r\n3,3,6,-1,0,-3,2\r\n"
        << 3000.0
        << "x = 3 m\ndeflection = 6 mm\nrotation left of hinge = 0 mrad\nrotation right of hinge = -1 mrad\n"
           "curvature = -3 /km\nelement 2\nexact 6 mm @ 3 m";
    // A simply supported end of a rounded table bends nowhere, and a translation keeps its digits.
    QTest::newRow("a node typed to ten decimals")
        << "0\t0\t0.0053333333\t20\t20000\n2\t15.4666666679\t0.0013333333\t20\t20000\n4\t0\t-0.0053333333"
        << "2; 3"
        << "point,x (m),deflection (mm),rotation (mrad),curvature (1/km),element\r\n"
           "2,2,15.4666666679,1.3333333,-20.2,2\r\n3,3,9.44166665,-10.6,-3.5,2\r\n"
        << 0.0 << "x = 0 m\ndeflection = 0 mm\nrotation = 5.33 mrad\ncurvature = 11.5 /km\nelement 1";
}

void TestMemberView::valuesHaveTheDigitsTheTableTells()
{
    QFETCH(QString, table);
    QFETCH(QString, question);
    QFETCH(QString, csv);
    QFETCH(double, readAt);
    QFETCH(QString, readout);

    MemberView view = drawnView(str(table));
    view.valuesAt(str(question));
    QVERIFY2(!view.valuesRefused(), view.valuesAnswer().c_str());
    QCOMPARE(qstr(view.valuesCsv(CsvKind::CommaPoint)), csv);
    QCOMPARE(qstr(plot::memberReadoutAt(*view.drawn(), *view.member(), readAt)), readout);
}

void TestMemberView::valuesAtAHingeNameBothRotations()
{
    MemberView view = drawnView("0 0 0\n3 6 0,002\n3 6 -0,001\n6 0 0", localeNamed("de_DE"));
    view.valuesAt("3");
    QCOMPARE(qstr(view.valuesAnswer()), QStringLiteral("x = 3 m, deflection 6 mm, rotation left of the hinge 2 mrad, "
                                                       "right of it -1 mrad, curvature -3 /km, element 2"));
    const std::string copied = tableText(view.valuesTableOnShow(), localeNamed("de_DE"));
    QVERIFY2(copied.starts_with("point\tx (m)\tdeflection (mm)\trotation (mrad)\trotation left of hinge (mrad)\t"
                                "curvature (1/km)\telement\n3\t3\t6\t-1\t2\t"),
             copied.c_str());
}

void TestMemberView::rotationsOfTheOppositeSignAreOfferedAndUndone()
{
    // The start table's rotations as a program turning the other way writes them.
    const std::string opposite = "0 0 -0.00267113 20 20000\n5 0 0.000133929 20 20000\n"
                                 "11 0 -0.000133929 20 20000\n16 0 0.00267113";
    MemberView view = drawnView(opposite);
    const std::string asWritten = view.result();
    QVERIFY2(asWritten.find("To read them so, choose \"Read rotations with the opposite sign\"") != std::string::npos,
             asWritten.c_str());
    const auto checked = [&] {
        const std::vector<MenuItem> items = view.menu();
        return std::find_if(items.begin(), items.end(), [](const MenuItem &item) {
                   return item.command == Command::OppositeRotations;
               })->checked;
    };
    QVERIFY(!checked());

    const Reaction negated = view.run(Command::OppositeRotations);
    QCOMPARE(negated.announcement(), view.result());
    QCOMPARE(view.result(), std::string("Largest deflection 3.5 mm at 2.125 m and 13.875 m, elements 1 and 3. "
                                        "Rotations read with the opposite sign."));
    QVERIFY(checked());
    QCOMPARE(view.member()->elements().front().beam.Rot_i, 0.00267113);
    // A table drawn now is read so too, until the command is run again.
    view.draw(opposite);
    QVERIFY(view.result().starts_with("Largest deflection 3.5 mm at 2.125 m and 13.875 m"));
    view.run(Command::OppositeRotations);
    QVERIFY(!checked());
    QCOMPARE(view.result(), asWritten);
}

void TestMemberView::xThatLooksLikeMillimetresIsSaidSo()
{
    const std::string rows = "0 0 0\n3750 0 0.001\n7500 0 0";
    QVERIFY(drawnView(rows).result().find("x looks like millimetres") != std::string::npos);
    QVERIFY(drawnView("x (mm) translation (mm) rotation (rad)\n" + rows).result().find("looks like")
            == std::string::npos);
    QVERIFY(drawnView("x (m) translation (mm) rotation (rad)\n" + rows).result().find("looks like")
            == std::string::npos);
}

void TestMemberView::refusalKeepsPictureAndNamesLine()
{
    MemberView view = drawnView("0 0 0\n5 1 0");
    const std::vector<DrawOp> before = view.canvas().operations();
    const Reaction reaction = view.draw("0 0 0\n5 0 0\n4 0 0");
    QVERIFY(reaction.find<face::Refuse>());
    const face::SelectTableLine *line = reaction.find<face::SelectTableLine>();
    QVERIFY(line);
    QCOMPARE(line->line, std::size_t(3));
    QVERIFY(view.refused());
    QVERIFY(view.result().starts_with("Line 3, column 1 (x)"));
    QVERIFY(view.canvas().operations() == before);
    QCOMPARE(view.member()->nodes().back().translation, 1.0);
}

void TestMemberView::drawingRefusalsSayWhy_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<Size>("size");
    QTest::addColumn<QString>("refusal");

    const Size enough{600, 300};
    QTest::newRow("a drawing area too small") << "0 0 0.001\n5 1 0\n10 0 0" << Size{1, 50}
        << "The drawing area is too small to draw the member; make the window larger.";
    // Below, a larger window changes nothing: each says what does.
    QTest::newRow("the first element too short") << "0 0 0\n1e-200 1 0\n5 0 0" << enough
        << "Element 1, at x = 0 m, is too short to draw; put its nodes further apart.";
    QTest::newRow("a later element too short") << "-5 0 0\n0 0 0\n1e-200 1 0\n5 0 0" << enough
        << "Element 2, at x = 0 m, is too short to draw; put its nodes further apart.";
    QTest::newRow("x too large") << "0 0 0\n1e28 0 0" << enough
        << "The member's x are too large to draw; enter x nearer to 0.";
    QTest::newRow("deflections beyond the numbers") << "0 0 1e308\n5 0 0\n10 1 0" << enough
        << "The member's deflection is too large to compute; enter smaller translations, rotations or loads, or a "
           "larger EI.";
    QTest::newRow("deflections too large") << "0 0 0\n5 1e35 0" << enough
        << "The member's deflections are too large to draw; enter smaller translations, rotations or loads, or a "
           "larger EI.";
    QTest::newRow("deflections too small") << "0 1e-35 0\n5 0 0" << enough
        << "The member's deflections are too small to draw; enter larger translations, rotations or loads.";
}

void TestMemberView::drawingRefusalsSayWhy()
{
    QFETCH(QString, table);
    QFETCH(Size, size);
    QFETCH(QString, refusal);

    MemberView view(nullptr, {PictureFormat::Png});
    view.resize(size);
    const Reaction reaction = view.draw(str(table));
    QVERIFY(reaction.find<face::Refuse>());
    QCOMPARE(qstr(reaction.message()), refusal);
    QVERIFY(view.refused());
    QCOMPARE(qstr(view.result()), refusal);
}

void TestMemberView::stepsGiveWhatOneReadGives()
{
    std::string table = "x (mm)\ttranslation (mm)\trotation (rad)\n";
    for (int k = 0; k <= 50000; ++k)
        table += std::to_string(k * 10) + "\t" + std::to_string(k % 7) + ".25" + "\t0.001\n";
    MemberView once = drawnView(table);

    MemberView stepped(nullptr, {PictureFormat::Png});
    stepped.resize(Size{600, 300});
    stepped.draw("0 0 0\n5 1 0");
    stepped.startDrawing(table);
    QVERIFY(stepped.reading());
    // While it is read, nothing is done with the picture about to go: no menu, no save.
    QVERIFY(!stepped.contextMenu(std::nullopt).handled);
    QVERIFY(!stepped.run(Command::SavePng).handled);
    QVERIFY(!stepped.key(Key::C, ControlModifier).handled);
    QVERIFY(!stepped.showsProgress(0.4));
    double last = 0;
    int steps = 0;
    while (!stepped.drawingStep()) {
        QVERIFY(stepped.progress() >= last && stepped.progress() <= 1);
        last = stepped.progress();
        ++steps;
    }
    QVERIFY(steps >= 1);
    const Reaction reaction = stepped.finishDrawing();
    QVERIFY(!reaction.find<face::Refuse>());
    QVERIFY(!stepped.reading());
    QCOMPARE(stepped.result(), once.result());
    QVERIFY(stepped.canvas().operations() == once.canvas().operations());

    // A table of a step's length is read, built and ready to draw in one step.
    MemberView small(nullptr, {PictureFormat::Png});
    small.startDrawing("0 0 0\n5 1 0");
    QVERIFY(small.drawingStep());
}

void TestMemberView::menuIsTheMembers()
{
    MemberView view = drawnView("0 0 0\n5 1 0");
    const std::vector<std::string> expected{"copyPicture", "savePicture", "savePictureSvg", "valuesAt", "copyValues",
                                            "saveValues", "showScale", "largerText", "oppositeRotations",
                                            "openElement"};
    QVERIFY(commandNames(view) == expected);
    // Its groups apart as in the element's menu, though the shape functions' entry, which
    // starts the group of the view's options there, is not the member's.
    std::vector<std::string> afterSeparators;
    for (const MenuItem &item : view.menu()) {
        if (item.separatorBefore)
            afterSeparators.emplace_back(item.name);
    }
    QVERIFY(afterSeparators == (std::vector<std::string>{"valuesAt", "showScale", "openElement"}));
    // From the keyboard the menu opens in the picture's middle, over an element.
    const Reaction opened = view.contextMenu(std::nullopt);
    QVERIFY(opened.find<face::OpenMenu>());
    const auto entries = view.menu();
    QVERIFY(std::find_if(entries.begin(), entries.end(), [](const MenuItem &item) {
                return item.command == Command::OpenElement && item.enabled;
            }) != entries.end());
    // In the margin there is no element to open.
    view.contextMenu(PointF{1, 150});
    QVERIFY(view.run(Command::OpenElement).actions.empty());
}

void TestMemberView::opensWithTheScale()
{
    // The member view opens numbered and its menu says so; toggled, the scale goes and the
    // check with it. The element's picture still opens without it.
    const auto scaleChecked = [](const std::vector<MenuItem> &items) {
        return std::find_if(items.begin(), items.end(), [](const MenuItem &item) {
                   return item.command == Command::ShowScale;
               })->checked;
    };
    MemberView fresh(nullptr, {PictureFormat::Png});
    QVERIFY(fresh.plotOptions().scale);
    QVERIFY(scaleChecked(fresh.menu()));
    MemberView view = drawnView(memberview::StartTable);
    QVERIFY(view.drawn()->options.scale);
    QVERIFY(scaleChecked(view.menu()));
    const auto printed = [](const Canvas &canvas, const std::string &text) {
        return std::any_of(canvas.operations().begin(), canvas.operations().end(),
                           [&](const DrawOp &op) { return op.kind == DrawOp::Text && op.text == text; });
    };
    const auto numbered = [&](const Canvas &canvas) { return printed(canvas, "16 m"); };
    QVERIFY(numbered(view.canvas()));
    // Its label gives x as the result line does.
    QVERIFY(printed(view.canvas(), "Max Def 3.501 mm @ 13.875 m"));
    QVERIFY2(view.result().starts_with("Largest deflection 3.5 mm at 2.125 m and 13.875 m"), view.result().c_str());
    view.run(Command::ShowScale);
    QVERIFY(!view.plotOptions().scale && !scaleChecked(view.menu()));
    QVERIFY(!numbered(view.canvas()));
    QVERIFY(!scaleChecked(PictureView(nullptr, {PictureFormat::Png}).menu()));
}

void TestMemberView::openElementGivesTextsThatReadBackExactly_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("column");
    QTest::addColumn<QStringList>("shortest"); // where the shortest are known: i, i, j, j, length

    QTest::newRow("round") << "0 0 0.001\n4 2.5 -0.002\n9 0 0" << "en_US" << 500.0 << QStringList();
    QTest::newRow("awkward x") << "0.1 0 0.001\n0.4 1.25 -0.002\n3.7 0 0.0003" << "en_US" << 100.0 << QStringList();
    QTest::newRow("comma locale") << "0;0;0,001\n4,125;2,5;-0,002\n9;0;0" << "de_DE" << 100.0 << QStringList();
    // 1.001 m is 1000.9999999999999 mm, which "1.001" reads back as.
    QTest::newRow("shortest length") << "0 0 0.001\n1.001 -2.5 0" << "en_US" << 100.0
                                     << QStringList{"0", "0.001", "-2.5", "0", "1.001"};
    QTest::newRow("shortest, comma locale") << "0;0;0,001\n1,001;-2,5;0" << "de_DE" << 100.0
                                            << QStringList{"0", "0,001", "-2,5", "0", "1,001"};
    QTest::newRow("shortest from a header's units")
        << "x (mm)\ttranslation (m)\trotation (mrad)\n0\t3.91507E-02\t9\n4000\t0\t-1.5" << "en_US" << 100.0
        << QStringList{"39.1507", "0.009", "0", "-0.0015", "4"};
}

void TestMemberView::openElementGivesTextsThatReadBackExactly()
{
    QFETCH(QString, table);
    QFETCH(QString, locale);
    QFETCH(double, column);
    const NumberLocale separators = localeNamed(locale);
    MemberView view = drawnView(str(table), separators);
    view.contextMenu(PointF{column, 150});
    const Reaction reaction = view.run(Command::OpenElement);
    const face::OpenElement *opened = reaction.find<face::OpenElement>();
    QVERIFY(opened);
    BeamTexts texts;
    for (const FieldText &text : opened->texts)
        texts[text.field] = text.text;
    QFETCH(QStringList, shortest);
    if (!shortest.isEmpty()) {
        for (const BeamFieldInfo &info : BeamFields)
            QCOMPARE(qstr(texts[info.field]), shortest[int(info.field)]);
    }
    const auto read = readBeamValues(texts, separators);
    QVERIFY(std::holds_alternative<BeamValues>(read));
    const double x = *plot::memberAbscissaAtColumn(*view.drawn(), column);
    const MemberElement &element = view.member()->elements()[*view.member()->elementAt(x)];
    // The element's window then draws exactly this element's curve.
    QVERIFY(std::get<BeamValues>(read) == element.beam);
}

void TestMemberView::valuesAreAlongTheMember()
{
    MemberView view = drawnView("2 0 0.001\n6 2.5 -0.002\n11 0 0");
    // Unasked, the table steps along the whole member and names its nodes and extreme once each.
    const ValuesTable defaults = view.valuesTableOnShow();
    QVERIFY(defaults.rows.size() >= 20 && defaults.rows.size() <= 210);
    for (const char *named : {"node 1", "node 2", "node 3", "largest"})
        QCOMPARE(std::count_if(defaults.rows.begin(), defaults.rows.end(),
                               [&](const auto &row) { return row[0].find(named) != std::string::npos; }), 1L);
    QVERIFY(std::is_sorted(defaults.rows.begin(), defaults.rows.end(),
                           [](const auto &a, const auto &b) { return *textToDouble(a[1]) < *textToDouble(b[1]); }));
    view.valuesAt("7");
    QVERIFY(!view.valuesRefused());
    QVERIFY(view.valuesAnswer().starts_with("x = 7 m, deflection "));
    QVERIFY(view.valuesAnswer().ends_with(", element 2"));
    view.valuesAt("1");
    QVERIFY(view.valuesRefused());
    QCOMPARE(view.valuesAnswer(), std::string("x: \"1\" is outside the member, which runs from 2 to 11 m."));
    // A percentage is of the length from the first node.
    view.valuesAt("50%");
    QVERIFY(view.valuesAnswer().starts_with("x = 6.5 m, "));
    // Wherever the member lies, x is where the table puts it.
    MemberView across = drawnView("-5 0 0.001\n0 2 0\n5 0 -0.001");
    across.valuesAt("-3");
    QVERIFY(across.valuesAnswer().starts_with("x = -3 m, "));
    MemberView before = drawnView("-10 0 0.001\n-2 2 0");
    before.valuesAt("-1");
    QCOMPARE(before.valuesAnswer(), std::string("x: \"-1\" is outside the member, which runs from -10 to -2 m."));
    // A step counts from the first node, wherever the table puts it.
    view.valuesAt("every 1 m");
    QVERIFY(!view.valuesRefused());
    const ValuesTable table = view.valuesTableOnShow();
    QCOMPARE(table.header.back(), std::string("element"));
    QCOMPARE(table.rows.size(), std::size_t(10));
    QCOMPARE(table.rows.front()[0], std::string("node 1"));
    QCOMPARE(table.rows.front()[1], std::string("2"));
    QCOMPARE(table.rows.back()[0], std::string("node 3"));
    QCOMPARE(table.rows.back()[1], std::string("11"));
}

void TestMemberView::theElementsMenuOpensTheMemberView()
{
    // "Whole member…" ends the element's menu, and asks the face for the member view.
    PictureView element(nullptr, {PictureFormat::Png});
    const std::vector<MenuItem> entries = element.menu();
    QCOMPARE(std::string(entries.back().text), std::string("Whole member\u2026"));
    QVERIFY(entries.back().separatorBefore && entries.back().enabled);
    const Reaction reaction = element.run(Command::WholeMember);
    QVERIFY(reaction.handled && reaction.find<face::ShowMemberView>());
    QCOMPARE(reaction.deed(), std::string_view("showMemberView"));
}

void TestMemberView::keyboardCursorWalksTheMember()
{
    // As on the element's picture: the first arrow starts at the largest deflection, M goes
    // back to it, Home and End to the member's ends, Escape stops; the readout and what
    // the canvas is described as follow the cursor, and it keeps its place across a resize.
    MemberView view = drawnView("0 0 -0.0009\n6 0 0.0018\n9 4.95 0\n12 0 -0.0018\n18 0 0.0009");
    const plot::DrawnMember drawn = *view.drawn();
    const double marker = plot::memberColumnOfAbscissa(drawn, 9000);
    QVERIFY(!view.cursorColumn());
    QVERIFY(view.key(Key::ArrowRight, NoModifier).find<face::Announce>());
    QVERIFY(std::abs(*view.cursorColumn() - marker) <= 1);
    QVERIFY2(view.cursorReadout().find("\nexact 4.95 mm @ 9 m") != std::string::npos, view.cursorReadout().c_str());
    QCOMPARE(view.description(), readoutSentence(view.cursorReadout()));
    view.key(Key::ArrowRight, ShiftModifier);
    QVERIFY(*view.cursorColumn() > marker);
    view.key(Key::Home, NoModifier);
    QCOMPARE(*view.cursorColumn(), plot::memberColumnOfAbscissa(drawn, 0));
    QVERIFY(view.cursorReadout().starts_with("x = 0 m\n"));
    view.key(Key::End, NoModifier);
    QVERIFY(view.cursorReadout().ends_with("element 4"));
    view.resize(Size{900, 300});
    view.redrawAtNewSize();
    QCOMPARE(*view.cursorColumn(), plot::memberColumnOfAbscissa(*view.drawn(), 18000));
    view.key(Key::M, NoModifier);
    QVERIFY(std::abs(*view.cursorColumn() - plot::memberColumnOfAbscissa(*view.drawn(), 9000)) <= 1);
    QVERIFY(view.key(Key::Escape, NoModifier).handled);
    QVERIFY(!view.cursorColumn());
    QVERIFY(view.description().starts_with("Whole member: Largest deflection"));
    QVERIFY(!view.key(Key::Escape, NoModifier).handled);
    // A new table starts without a cursor.
    view.key(Key::ArrowLeft, NoModifier);
    view.draw("0 0 0\n5 1 0");
    QVERIFY(!view.cursorColumn());
}

void TestMemberView::valuesPanelSpeaksOfTheMember_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("answer"); // a refusal whole; else how the answer starts
    QTest::addColumn<QStringList>("xs"); // the values table's x column, where asked for several

    // The member of valuesPanelSpeaksOfTheMember runs from x = -5 m to 3 m.
    const QString entry = "enter an x along the member in metres, or with mm, m or %.";
    QTest::newRow("a unit the panel does not take") << "1 cm" << R"(x: "1 cm" is not a number; )" + entry
                                                    << QStringList();
    QTest::newRow("empty") << " " << "x: the field is empty; " + entry << QStringList();
    QTest::newRow("beyond the last x") << "4" << R"(x: "4" is outside the member, which runs from -5 to 3 m.)"
                                       << QStringList();
    QTest::newRow("a step backwards") << "every -1 m"
        << R"(x: "every -1 m" does not step along the member, which runs from -5 to 3 m; write a step between 0 )"
           "and 8 m."
        << QStringList();
    QTest::newRow("a step longer than the member") << "every 9000 mm"
        << R"(x: "every 9000 mm" does not step along the member, which runs from -5 to 3 m; write a step between )"
           "0 and 8 m."
        << QStringList();
    QTest::newRow("no step") << "every 0" << R"(x: "every 0" is no step; the step must be longer than 0.)"
                             << QStringList();
    QTest::newRow("x as the table gives it") << "-2" << "x = -2 m, " << QStringList();
    QTest::newRow("a percentage from the first x") << "25%" << "x = -3 m, " << QStringList();
    QTest::newRow("a list") << "-5; 0 mm; 3 m" << "Values at 3 places" << QStringList{"-5", "0", "3"};
    QTest::newRow("a step from the first x") << "every 2.5 m" << "Values at 5 places"
                                             << QStringList{"-5", "-2.5", "0", "2.5", "3"};
}

void TestMemberView::valuesPanelSpeaksOfTheMember()
{
    QFETCH(QString, question);
    QFETCH(QString, answer);
    QFETCH(QStringList, xs);

    MemberView view = drawnView("-5 0 0.001\n0 2 0\n3 0 -0.001");
    view.valuesAt(str(question));
    if (view.valuesRefused()) {
        QCOMPARE(qstr(view.valuesAnswer()), answer);
        return;
    }
    QVERIFY2(view.valuesAnswer().starts_with(str(answer)), view.valuesAnswer().c_str());
    if (xs.isEmpty())
        return;
    const ValuesTable table = view.valuesTableOnShow();
    QStringList column;
    for (const std::vector<std::string> &row : table.rows)
        column << qstr(row[1]);
    QCOMPARE(column, xs);
    // The file holds x as the table does.
    const std::string csv = tableCsv(table, CsvKind::CommaPoint);
    QVERIFY(csv.find("\r\n" + table.rows.front()[0] + "," + str(xs.front()) + ",") != std::string::npos);
}

void TestMemberView::exactCurvesOnlyForFiles()
{
    // The screen's canvas goes without the exact curve; a file's has it, one Bezier
    // segment per unloaded element, and otherwise the same drawing.
    MemberView view = drawnView("0 0 0.001\n4 2.5 -0.002\n9 0 0");
    const auto beziers = [](const Canvas &canvas) {
        return std::count_if(canvas.operations().begin(), canvas.operations().end(),
                             [](const DrawOp &op) { return op.kind == DrawOp::Bezier; });
    };
    QCOMPARE(beziers(view.canvas()), 0L);
    const std::vector<DrawOp> screen = view.canvas().operations();
    const Canvas &file = view.exportCanvas();
    QCOMPARE(beziers(file), 1L);
    const auto bezier = std::find_if(file.operations().begin(), file.operations().end(),
                                     [](const DrawOp &op) { return op.kind == DrawOp::Bezier; });
    QCOMPARE(bezier->points.size(), std::size_t(1 + 3 * 2));
    std::vector<DrawOp> withoutBezier;
    std::copy_if(file.operations().begin(), file.operations().end(), std::back_inserter(withoutBezier),
                 [](const DrawOp &op) { return op.kind != DrawOp::Bezier; });
    QVERIFY(withoutBezier == screen);
}

void TestMemberView::valuesAreWrittenInSteps_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("form"); // -1: the copy's text, else a CsvKind
    QTest::addColumn<QString>("question");
    for (const char *locale : {"C", "de_DE"}) {
        for (const int form : {-1, int(CsvKind::Spreadsheet), int(CsvKind::CommaPoint)}) {
            QTest::addRow("%s %d default", locale, form) << locale << form << QString();
            QTest::addRow("%s %d asked", locale, form) << locale << form << QStringLiteral("every 0.5 m");
        }
    }
}

// The table written a step at a time, taken as it comes, is byte for byte the table
// written whole, and a copy's word counts its rows.
void TestMemberView::valuesAreWrittenInSteps()
{
    QFETCH(QString, locale);
    QFETCH(int, form);
    QFETCH(QString, question);
    const NumberLocale numbers = localeNamed(locale);
    std::string table;
    for (int k = 0; k <= 21'000; ++k)
        table += std::to_string(k) + "\t" + std::to_string(k % 3) + "\t0.001\t" + (k % 1000 == 1 ? "2\t900" : "") + "\n";
    MemberView view = drawnView(table, numbers);
    QVERIFY(view.drawn().has_value());
    if (!question.isEmpty())
        view.valuesAt(question.toStdString());

    const Reaction copy = view.run(Command::CopyValues);
    QVERIFY(copy.find<face::CopyValues>());
    const std::optional<CsvKind> csv = form < 0 ? std::nullopt : std::optional<CsvKind>(CsvKind(form));
    const ValuesTable whole = view.valuesTableOnShow();
    const std::string expected = csv ? tableCsv(whole, *csv, numbers) : tableText(whole, numbers);

    view.startValues(csv);
    QVERIFY(view.exporting());
    QVERIFY(!view.showsExportProgress(0));
    std::string written;
    int steps = 0;
    for (bool done = false; !done; ++steps) {
        done = view.exportStep();
        written += view.takeExported();
        QVERIFY(view.exportProgress() >= 0 && view.exportProgress() <= 1);
        // The member being written stays as it is: its rotations are not read anew.
        const std::vector<MenuItem> menu = view.menu();
        const auto entry = std::ranges::find(menu, Command::OppositeRotations, &MenuItem::command);
        QVERIFY(entry != menu.end() && !entry->enabled);
        QVERIFY(!view.run(Command::OppositeRotations).handled);
    }
    QVERIFY(steps > (question.isEmpty() ? 2 : 0));
    QCOMPARE(view.finishExport(), csv ? std::string() : copiedMessage(whole));
    QVERIFY(!view.exporting());
    QVERIFY(written == expected);

    // The picture's SVG, in steps, is the drawing with its exact curves written at once.
    if (form > 0)
        return;
    const SvgFont font{"sans-serif", 11, 9};
    QVERIFY(view.startSvg(font));
    QCOMPARE(std::string(view.exportProgressText()), std::string(memberview::PictureProgressText));
    std::string svg;
    for (bool done = false; !done;) {
        done = view.exportStep();
        svg += view.takeExported();
    }
    QCOMPARE(view.finishExport(), std::string());
    QVERIFY(svg == toSvg(view.exportCanvas(), font, memberview::Title, view.drawn()->label));

    // Its pieces, for a face that paints them, are that drawing's operations, a long curve
    // in runs that meet.
    const Canvas *drawing = view.startPieces();
    QVERIFY(drawing);
    QCOMPARE(std::string(view.exportProgressText()), std::string(memberview::PictureProgressText));
    std::vector<std::vector<PointF>> points(drawing->operations().size());
    std::vector<int> pieces(drawing->operations().size());
    for (bool done = false; !done;) {
        done = view.exportStep();
        QCOMPARE(view.takeExported(), std::string());
        for (const DrawingPiece &piece : view.takePieces()) {
            const std::vector<PointF> &all = drawing->operations()[piece.op].points;
            std::vector<PointF> &joined = points[piece.op];
            ++pieces[piece.op];
            if (all.empty())
                continue;
            // Each run begins where the one before it ended, a curve's on a segment's start.
            QVERIFY(joined.empty() ? piece.first == 0 : piece.first + 1 == joined.size());
            if (drawing->operations()[piece.op].kind == DrawOp::Bezier)
                QVERIFY(piece.first % 3 == 0 && (piece.last - piece.first) % 3 == 0);
            joined.insert(joined.end(), all.begin() + std::ptrdiff_t(piece.first + !joined.empty()),
                          all.begin() + std::ptrdiff_t(piece.last + 1));
        }
    }
    view.finishExport();
    // Every operation a vector drawing paints, and only those.
    for (std::size_t op = 0; op < points.size(); ++op) {
        QCOMPARE(pieces[op] > 0, paintedInVectors(drawing->operations()[op]));
        QVERIFY(pieces[op] == 0 || points[op] == drawing->operations()[op].points);
    }
    QVERIFY(std::ranges::max(pieces) > 1);

    // A new drawing drops a writing under way.
    view.startValues(csv);
    view.exportStep();
    view.draw("0 0 0\n1 1 0");
    QVERIFY(!view.exporting());
}

QTEST_APPLESS_MAIN(TestMemberView)
#include "tst_memberview.moc"
