#include "model/beamvalues.h"
#include "model/deflection.h"
#include "testlocale.h"
#include "ui/memberview.h"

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
    void elementsWholeMemberShowsTheMemberView();
    void openElementGivesTextsThatReadBackExactly_data();
    void openElementGivesTextsThatReadBackExactly();
    void valuesAreAlongTheMember();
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
        table += std::to_string(k * 10) + "\t" + std::to_string((k % 7) * 0.25) + "\t0.001\n";
    MemberView once = drawnView(table);

    MemberView stepped(nullptr, {PictureFormat::Png});
    stepped.resize(Size{600, 300});
    stepped.startDrawing(table);
    QVERIFY(stepped.reading());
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
}

void TestMemberView::menuIsTheMembers()
{
    MemberView view = drawnView("0 0 0\n5 1 0");
    const std::vector<std::string> expected{"copyPicture", "savePicture", "savePictureSvg", "valuesAt", "copyValues",
                                            "saveValues", "showScale", "largerText", "openElement"};
    QVERIFY(commandNames(view) == expected);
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

void TestMemberView::elementsWholeMemberShowsTheMemberView()
{
    PictureView element(nullptr, {PictureFormat::Png});
    const Reaction reaction = element.run(Command::WholeMember);
    QVERIFY(reaction.handled);
    QVERIFY(reaction.find<face::ShowMemberView>());
    QCOMPARE(reaction.deed(), std::string_view("showMemberView"));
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
    view.valuesAt("7");
    QVERIFY(!view.valuesRefused());
    QVERIFY(view.valuesAnswer().starts_with("x = 7 m, deflection "));
    QVERIFY(view.valuesAnswer().ends_with(", element 2"));
    view.valuesAt("1");
    QVERIFY(view.valuesRefused());
    view.valuesAt("every 1 m");
    const ValuesTable table = view.valuesTableOnShow();
    QCOMPARE(table.header.back(), std::string("element"));
    QVERIFY(table.rows.size() >= 10);
    QCOMPARE(table.rows.back()[1], std::string("11"));
}

QTEST_APPLESS_MAIN(TestMemberView)
#include "tst_memberview.moc"
