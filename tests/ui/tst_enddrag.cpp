#include "defaultbeam.h"
#include "plot/handles.h"
#include "testlocale.h"
#include "ui/enddrag.h"
#include "ui/pictureview.h"

#include <QTest>

#include <algorithm>

#include <memory>
#include <random>

Q_DECLARE_METATYPE(BeamField)

// Dragging the ends through the view both faces forward the pointer to: which press
// starts a drag, what each pixel of it is worth, the texts the fields are given, the
// view held meanwhile, and what the release and Escape leave.
class TestEndDrag : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void onlyAPressOnAHandleStartsADrag();
    void aFingerTakesAHandleAMouseMisses();
    void draggingAHandleSetsItsValue_data();
    void draggingAHandleSetsItsValue();
    void escapePutsBackValuesAndTexts();
    void theViewHoldsUntilTheCurveWouldLeaveIt();
    void aRedrawDuringADragPutsItBackFirst();
    void lengthTextsReadBackExactly();

private:
    PointF handlePixel(BeamField field) const
    {
        const plot::DrawnPlot &drawn = *view->drawn();
        const PointF at = plot::handleFor(drawn.beam, field).at;
        // A pointer is on a pixel's middle.
        const PointF pixel = drawn.mapping.toPixel(float(at.x), float(at.y));
        return PointF{std::floor(pixel.x) + 0.5, std::floor(pixel.y) + 0.5};
    }
    std::vector<DrawOp> freshOps(const BeamValues &beam)
    {
        Canvas canvas(Size{406, 231}, &metrics);
        if (!std::holds_alternative<plot::DrawnPlot>(
                plot::drawDeflection(canvas, beam, numbers, view->plotOptions())))
            return {};
        return canvas.operations();
    }

    FixedTextMetrics metrics;
    NumberLocale numbers;
    std::unique_ptr<PictureView> view;
};

void TestEndDrag::init()
{
    numbers = NumberLocale{};
    view = std::make_unique<PictureView>(&metrics, std::vector{PictureFormat::Png});
    view->resize(Size{406, 231});
    QVERIFY(view->redraw(BeamTexts::defaults(), RedrawCause::Start).message().empty());
}

void TestEndDrag::aFingerTakesAHandleAMouseMisses()
{
    // 10 px above node j's disc: beyond a mouse's reach, within a finger's 12.
    view->run(Command::DragEnds);
    const PointF disc = handlePixel(BeamField::Def_j);
    const PointF press{disc.x, disc.y - 10};
    const plot::Pointer mouse{plot::PointerKind::Fine, 1};
    const plot::Pointer finger{plot::PointerKind::Coarse, 1};
    QVERIFY(!view->grabsAt(press, mouse));
    QVERIFY(!view->pointerPress(press, BeamTexts::defaults(), mouse).handled);
    QVERIFY(view->grabsAt(press, finger));
    QVERIFY(view->pointerPress(press, BeamTexts::defaults(), finger).handled);
    QVERIFY(view->dragging());
}

void TestEndDrag::onlyAPressOnAHandleStartsADrag()
{
    const BeamTexts texts = BeamTexts::defaults();
    // Without handles, a press where one would be is the readout's, as ever.
    const PointF onDisc = handlePixel(BeamField::Def_i);
    QVERIFY(!view->grabsAt(onDisc));
    QVERIFY(!view->pointerPress(onDisc, texts).handled);
    view->run(Command::DragEnds);
    QVERIFY(!view->grabsAt(PointF{200.5, 10.5}));
    QVERIFY(!view->pointerPress(PointF{200.5, 10.5}, texts).handled);
    QVERIFY(!view->dragging());
    QVERIFY(!view->pointerMove(PointF{200.5, 40.5}).handled);
    QVERIFY(!view->pointerRelease(PointF{200.5, 40.5}).handled);
    QVERIFY(!view->key(Key::Escape, NoModifier).handled);

    QVERIFY(view->grabsAt(onDisc));
    QVERIFY(view->pointerPress(onDisc, texts).handled);
    QVERIFY(view->dragging());
    // A release where it was pressed changes nothing and says nothing.
    const std::vector<DrawOp> before = view->canvas().operations();
    const Reaction released = view->pointerRelease(onDisc);
    QVERIFY(released.handled);
    QVERIFY(released.announcement().empty());
    QVERIFY(!view->dragging());
    QVERIFY(view->accepted() == Defaults);
    QCOMPARE(view->canvas().operations(), before);
}

void TestEndDrag::draggingAHandleSetsItsValue_data()
{
    QTest::addColumn<BeamField>("field");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("pixels");
    for (const BeamField field : {BeamField::Def_i, BeamField::Rot_i, BeamField::Def_j, BeamField::Rot_j}) {
        for (const char *locale : {"en_US", "de_DE"}) {
            for (const int pixels : {12, -3})
                QTest::addRow("%s, %s, %d px", fieldInfo(field).objectName, locale, pixels)
                    << field << QString(locale) << pixels;
        }
    }
}

void TestEndDrag::draggingAHandleSetsItsValue()
{
    QFETCH(BeamField, field);
    QFETCH(QString, locale);
    QFETCH(int, pixels);

    numbers = localeNamed(locale);
    view->setLocale(numbers);
    view->run(Command::DragEnds);
    const plot::DrawnPlot start = *view->drawn();
    const std::string description = view->description();
    const std::string result = view->resultDescription();
    const double unitsPerPixel = start.mapping.height / 231;
    const double perPixel = field == BeamField::Rot_i   ? unitsPerPixel / (0.1 * Defaults.Span)
                            : field == BeamField::Rot_j ? unitsPerPixel / -(0.1 * Defaults.Span)
                                                        : unitsPerPixel;
    BeamValues expected = Defaults;
    expected.*fieldInfo(field).value += pixels * perPixel;

    const PointF from = handlePixel(field);
    QVERIFY(view->pointerPress(from, BeamTexts::defaults()).handled);
    QVERIFY(view->pointerMove(PointF{from.x + 3, from.y + pixels / 2}).handled);
    const Reaction moved = view->pointerMove(PointF{from.x + 3, from.y + pixels});
    QVERIFY(moved.handled);
    QCOMPARE(moved.fieldTexts().size(), std::size_t(1));
    QCOMPARE(moved.fieldTexts()[0].field, field);
    const std::string text = moved.fieldTexts()[0].text;
    // The text reads back as exactly the value drawn, in plain digits of the locale.
    const auto read = readField(field, text, numbers);
    QVERIFY2(std::holds_alternative<double>(read) && std::get<double>(read) == expected.*fieldInfo(field).value,
             text.c_str());
    QVERIFY(text.find_first_not_of("-0123456789" + numbers.decimalPoint) == std::string::npos);
    QVERIFY(view->drawn()->beam == expected);
    QCOMPARE(view->drawn()->mapping.top, start.mapping.top);
    QVERIFY(view->accepted() == Defaults);
    QCOMPARE(view->description(), description);
    QCOMPARE(view->resultDescription(), result);

    const Reaction released = view->pointerRelease(PointF{from.x + 3, from.y + pixels});
    QVERIFY(!view->dragging());
    QVERIFY(view->accepted() == expected);
    QCOMPARE(released.fieldTexts(), moved.fieldTexts());
    // The picture is what a click would draw from the fields' texts.
    BeamTexts texts = BeamTexts::defaults();
    texts[field] = text;
    const BeamValues fromTexts = std::get<BeamValues>(readBeamValues(texts, numbers));
    QVERIFY(fromTexts == expected);
    QCOMPARE(view->canvas().operations(), freshOps(fromTexts));
    QCOMPARE(released.announcement(), std::string(fieldInfo(field).caption) + ' ' + text + ' ' + fieldInfo(field).unit
                                        + ". " + view->resultDescription());
    QCOMPARE(view->description(), view->resultDescription());
}

void TestEndDrag::escapePutsBackValuesAndTexts()
{
    view->run(Command::DragEnds);
    const std::vector<DrawOp> before = view->canvas().operations();
    // Node i's translation typed another way, node j's rotation edited but not drawn.
    BeamTexts texts = BeamTexts::defaults();
    texts[BeamField::Def_i] = "1e1";
    texts[BeamField::Rot_j] = "0.5";
    const PointF from = handlePixel(BeamField::Def_i);
    QVERIFY(view->pointerPress(from, texts).handled);
    // The edit that was never drawn gives way to the value on show, so that fields and
    // picture agree; a text that reads as its value stays until the value changes.
    QCOMPARE(view->pointerMove(from).fieldTexts(),
             (std::vector<FieldText>{{BeamField::Def_i, "1e1"}, {BeamField::Rot_j, "-0.008"}}));
    const Reaction moved = view->pointerMove(PointF{from.x, from.y + 30});
    QCOMPARE(moved.fieldTexts().size(), std::size_t(2));
    QVERIFY(moved.fieldTexts()[0].text != "1e1");
    QVERIFY(view->canvas().operations() != before);

    const Reaction escaped = view->key(Key::Escape, NoModifier, KeyTarget::Window);
    QVERIFY(escaped.handled);
    QCOMPARE(escaped.fieldTexts(), (std::vector<FieldText>{{BeamField::Def_i, "1e1"}, {BeamField::Rot_j, "0.5"}}));
    QVERIFY(!view->dragging());
    QVERIFY(view->accepted() == Defaults);
    QCOMPARE(view->canvas().operations(), before);
    // The button is still down, but the drag is over.
    QVERIFY(!view->pointerMove(PointF{from.x, from.y + 40}).handled);
    QVERIFY(!view->pointerRelease(PointF{from.x, from.y + 40}).handled);
    QCOMPARE(view->canvas().operations(), before);

    // A cancelled pointer puts things back the same way.
    QVERIFY(view->pointerPress(from, texts).handled);
    view->pointerMove(PointF{from.x, from.y - 12});
    QCOMPARE(view->pointerCancel().fieldTexts(), escaped.fieldTexts());
    QCOMPARE(view->canvas().operations(), before);
}

void TestEndDrag::theViewHoldsUntilTheCurveWouldLeaveIt()
{
    view->run(Command::DragEnds);
    const CanvasMapping held = view->drawn()->mapping;
    const PointF from = handlePixel(BeamField::Def_i);
    view->pointerPress(from, BeamTexts::defaults());
    view->pointerMove(PointF{from.x, from.y + 20});
    QCOMPARE(view->drawn()->mapping.top, held.top);
    QVERIFY(std::abs(view->drawn()->mapping.height - held.height) <= 1e-12 * held.height);

    // Far down, the curve would leave the canvas at the bottom: the view grows there.
    view->pointerMove(PointF{from.x, from.y + 300});
    QCOMPARE(view->drawn()->mapping.top, held.top);
    QVERIFY(view->drawn()->mapping.height > 1.5 * held.height);
    // Back where it started, the view and the values are as they were.
    view->pointerMove(from);
    QVERIFY(view->drawn()->beam == Defaults);
    QVERIFY(std::abs(view->drawn()->mapping.height - held.height) <= 1e-12 * held.height);
    view->pointerRelease(from);
}

void TestEndDrag::aRedrawDuringADragPutsItBackFirst()
{
    // Whatever draws anew (a click, a resize, a command) ends a drag as Escape does: the
    // redraw reads the fields as they were before it, and the face is given those texts.
    view->run(Command::DragEnds);
    const PointF from = handlePixel(BeamField::Def_j);
    BeamTexts edited = BeamTexts::defaults();
    edited[BeamField::Def_i] = "3";
    view->pointerPress(from, edited);
    const Reaction moved = view->pointerMove(PointF{from.x, from.y - 10});
    BeamTexts shownInFields = edited;
    for (const FieldText &text : moved.fieldTexts())
        shownInFields[text.field] = text.text;
    QVERIFY(shownInFields[BeamField::Def_j] != edited[BeamField::Def_j]);

    const Reaction drawn = view->redraw(shownInFields, RedrawCause::Click);
    QVERIFY(drawn.message().empty());
    QVERIFY(!view->dragging());
    const std::vector<FieldText> putBack = drawn.fieldTexts();
    QVERIFY(std::any_of(putBack.begin(), putBack.end(),
                        [](const FieldText &text) { return text.field == BeamField::Def_j; }));
    for (const FieldText &text : putBack)
        QCOMPARE(text.text, edited[text.field]);
    BeamValues expected = Defaults;
    expected.Def_i = 3;
    QVERIFY(view->accepted() == expected);
    // The pointer's later moves and release belong to no drag.
    QVERIFY(!view->pointerMove(PointF{from.x, from.y - 30}).handled);
    QVERIFY(!view->pointerRelease(PointF{from.x, from.y - 30}).handled);
    QVERIFY(view->accepted() == expected);

    // So does a command, and a press and release that moved nothing changes no text.
    view->pointerPress(from, edited);
    view->pointerMove(PointF{from.x, from.y - 10});
    QVERIFY(!view->run(Command::ShowScale).fieldTexts().empty());
    QVERIFY(!view->dragging());
    QVERIFY(view->drawn()->beam == expected);
    BeamTexts typed = edited;
    typed[BeamField::Rot_j] = "0.5"; // typed, not drawn
    view->pointerPress(from, typed);
    for (const FieldText &text : view->pointerRelease(from).fieldTexts())
        QCOMPARE(text.text, typed[text.field]);
    QVERIFY(view->accepted() == expected);
}

void TestEndDrag::lengthTextsReadBackExactly()
{
    // Lengths as typed in metres and read in millimetres: the text given for each reads
    // back as the same length.
    std::mt19937_64 random(20240613);
    for (const char *name : {"en_US", "de_DE"}) {
        const NumberLocale locale = localeNamed(name);
        for (int k = 0; k < 2000; ++k) {
            const double metres = double(std::int64_t(random() % 2000001) - 1000000) / std::pow(10.0, double(random() % 9));
            if (metres == 0)
                continue;
            const double span = metres * 1000;
            const std::string text = fieldText(BeamField::Span, span, locale);
            const auto read = readField(BeamField::Span, text, locale);
            if (!std::holds_alternative<double>(read) || std::get<double>(read) != span)
                QFAIL(qPrintable(QString("%1 m reads \"%2\"").arg(metres, 0, 'g', 17).arg(qstr(text))));
        }
    }
}

QTEST_GUILESS_MAIN(TestEndDrag)
#include "tst_enddrag.moc"
