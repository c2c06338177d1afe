#include "model/beamvalues.h"
#include "model/deflection.h"
#include "platform/numberconversion.h"
#include "testlocale.h"
#include "ui/memberview.h"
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
    void stepsGiveWhatOneReadGives();
    void menuIsTheMembers();
    void openElementGivesTextsThatReadBackExactly_data();
    void openElementGivesTextsThatReadBackExactly();
    void valuesAreAlongTheMember();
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
                                            "saveValues", "showScale", "largerText", "openElement"};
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

void TestMemberView::openElementGivesTextsThatReadBackExactly_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("column");

    QTest::newRow("round") << "0 0 0.001\n4 2.5 -0.002\n9 0 0" << "en_US" << 500.0;
    QTest::newRow("awkward x") << "0.1 0 0.001\n0.4 1.25 -0.002\n3.7 0 0.0003" << "en_US" << 100.0;
    QTest::newRow("comma locale") << "0;0;0,001\n4,125;2,5;-0,002\n9;0;0" << "de_DE" << 100.0;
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

    // A new drawing drops a writing under way.
    view.startValues(csv);
    view.exportStep();
    view.draw("0 0 0\n1 1 0");
    QVERIFY(!view.exporting());
}

QTEST_APPLESS_MAIN(TestMemberView)
#include "tst_memberview.moc"
