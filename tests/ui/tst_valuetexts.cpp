#include "defaultbeam.h"
#include "model/deflection.h"
#include "testlocale.h"
#include "ui/valuetexts.h"

#include <QTest>

#include <charconv>
#include <cmath>
#include <cstring>

Q_DECLARE_METATYPE(BeamValues)

namespace {

// Bit patterns, so that a comparison of doubles is exact.
quint64 bits(double value)
{
    quint64 pattern;
    std::memcpy(&pattern, &value, sizeof pattern);
    return pattern;
}

const BeamValues Cantilever{0, 0, 12, 0.006, 3000};
// v = -20 u (1 - u) mm with u = x / 5 m: level at the middle, curvature 40 / L^2 throughout.
const BeamValues OppositeRotations{0, -0.004, 0, 0.004, 5000};
// dv/du = 900 u^2 - 800 u + 100: level at u = (8 -+ sqrt 28) / 18, inflection at u = 4/9.
const BeamValues SShape{0, 0.01, 0, 0.02, 1.0e4};

plot::DrawnPlot drawn(const BeamValues &beam, int width, const NumberLocale &locale = {})
{
    Canvas canvas(Size{width, 231});
    return std::get<plot::DrawnPlot>(plot::drawDeflection(canvas, beam, locale));
}

} // namespace

class TestValueTexts : public QObject
{
    Q_OBJECT

private slots:
    void readAbscissa_data();
    void readAbscissa();
    void valuesAtText_data();
    void valuesAtText();
    void valuesTable_data();
    void valuesTable();
    void tableRowsFollowTheElement();
    void valuesCsv_data();
    void valuesCsv();
};

void TestValueTexts::readAbscissa_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("span");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("x");           // NaN where refused
    QTest::addColumn<QString>("refusal");

    const double none = std::nan("");
    // A length typed as 3.7 m is no whole number of millimetres as a double; its end is read
    // as the length to the bit whichever way it is typed.
    const double odd = std::get<double>(readField(BeamField::Span, "3.7"));

    QTest::newRow("metres") << "1.5" << 1.0e4 << "en_US" << 1500.0 << "";
    QTest::newRow("millimetres") << "1500mm" << 1.0e4 << "en_US" << 1500.0 << "";
    QTest::newRow("millimetres, blank, capitals") << "1500 MM" << 1.0e4 << "en_US" << 1500.0 << "";
    QTest::newRow("metres named") << " 1.5 m " << 1.0e4 << "en_US" << 1500.0 << "";
    QTest::newRow("metres named, capital") << "1.5M" << 1.0e4 << "en_US" << 1500.0 << "";
    QTest::newRow("per cent") << "15%" << 1.0e4 << "en_US" << 1500.0 << "";
    QTest::newRow("per cent, blank") << "15 %" << 1.0e4 << "en_US" << 1500.0 << "";
    QTest::newRow("node i") << "0" << 1.0e4 << "en_US" << 0.0 << "";
    QTest::newRow("minus zero is node i") << "-0 mm" << 1.0e4 << "en_US" << 0.0 << "";
    QTest::newRow("node j") << "10" << 1.0e4 << "en_US" << 1.0e4 << "";
    QTest::newRow("node j, odd length") << "3.7" << odd << "en_US" << odd << "";
    QTest::newRow("node j, odd length, per cent") << "100%" << odd << "en_US" << odd << "";
    QTest::newRow("comma locale") << "1,5" << 1.0e4 << "de_DE" << 1500.0 << "";
    QTest::newRow("comma locale, point") << "1.5 m" << 1.0e4 << "de_DE" << 1500.0 << "";
    QTest::newRow("negative length") << "-2.5" << -1.0e4 << "en_US" << -2500.0 << "";
    QTest::newRow("negative length, per cent") << "25%" << -1.0e4 << "en_US" << -2500.0 << "";
    QTest::newRow("negative length, node j") << "-10000 mm" << -1.0e4 << "en_US" << -1.0e4 << "";

    const QString entry = "enter a distance from node i in metres, or with mm, m or %.";
    QTest::newRow("empty") << "" << 1.0e4 << "en_US" << none << "x from node i: the field is empty; " + entry;
    QTest::newRow("blanks") << "  " << 1.0e4 << "en_US" << none << "x from node i: the field is empty; " + entry;
    QTest::newRow("junk") << "abc" << 1.0e4 << "en_US" << none << R"(x from node i: "abc" is not a number.)";
    QTest::newRow("a unit alone") << "mm" << 1.0e4 << "en_US" << none << R"(x from node i: "mm" is not a number.)";
    QTest::newRow("another unit") << "5 cm" << 1.0e4 << "en_US" << none
                                  << R"(x from node i: "5 cm" is not a number; )" + entry;
    QTest::newRow("decimal comma") << " 1,5 " << 1.0e4 << "en_US" << none
        << R"(x from node i: " 1,5 " is not a number; the decimal separator here is ".": write "1.5".)";
    QTest::newRow("decimal comma, unit kept") << "1,5 mm" << 1.0e4 << "en_US" << none
        << R"(x from node i: "1,5 mm" is not a number; the decimal separator here is ".": write "1.5 mm".)";
    QTest::newRow("thousands, unit kept") << "1.000mm" << 1.0e4 << "de_DE" << none
        << R"(x from node i: "1.000mm" is ambiguous; write "1,000mm" for the decimal number or "1000mm" for the whole number.)";
    QTest::newRow("beyond node j") << "12 m" << 1.0e4 << "en_US" << none
        << R"(x from node i: "12 m" is outside the beam, which runs from 0 to 10 m.)";
    QTest::newRow("before node i") << "-1 mm" << 1.0e4 << "en_US" << none
        << R"(x from node i: "-1 mm" is outside the beam, which runs from 0 to 10 m.)";
    QTest::newRow("beyond, per cent") << "100.5%" << 1.0e4 << "en_US" << none
        << R"(x from node i: "100.5%" is outside the beam, which runs from 0 to 10 m.)";
    QTest::newRow("negative length, positive x") << "2.5" << -1.0e4 << "en_US" << none
        << R"(x from node i: "2.5" is outside the beam, which runs from 0 to -10 m.)";
    QTest::newRow("comma locale, beyond") << "3" << 2500.0 << "de_DE" << none
        << R"(x from node i: "3" is outside the beam, which runs from 0 to 2,5 m.)";
    QTest::newRow("too large for a double") << "1e400" << 1.0e4 << "en_US" << none
        << R"(x from node i: "1e400" is outside the beam, which runs from 0 to 10 m.)";
}

void TestValueTexts::readAbscissa()
{
    QFETCH(QString, text);
    QFETCH(double, span);
    QFETCH(QString, locale);
    QFETCH(double, x);
    QFETCH(QString, refusal);

    const auto read = ::readAbscissa(str(text), span, localeNamed(locale));
    if (std::isnan(x)) {
        QVERIFY(std::holds_alternative<std::string>(read));
        QCOMPARE(qstr(std::get<std::string>(read)), refusal);
    } else {
        QVERIFY(std::holds_alternative<double>(read));
        QCOMPARE(bits(std::get<double>(read)), bits(x));
    }
}

void TestValueTexts::valuesAtText_data()
{
    QTest::addColumn<BeamValues>("beam");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");

    // A 3 m cantilever loaded at its tip: v = P x^2 (3L - x) / 6EI, so that at the middle
    // the deflection is 5/16 of the tip's 12 mm, the slope 3/4 of the tip's 6 mrad, the
    // curvature half the root's 3 * 12 / 3000^2 per mm; node j's shape functions there
    // are 1/2 and -L/8.
    QTest::newRow("cantilever's middle") << Cantilever << "1.5" << "en_US"
        << "At x = 1.5 m: deflection 3.75 mm, rotation 4.5 mrad, curvature 2 /km; node i translation 0 mm, "
           "node i rotation 0 mm, node j translation 6 mm, node j rotation -2.25 mm.";
    QTest::newRow("cantilever's middle, German") << Cantilever << "50 %" << "de_DE"
        << "At x = 1,5 m: deflection 3,75 mm, rotation 4,5 mrad, curvature 2 /km; node i translation 0 mm, "
           "node i rotation 0 mm, node j translation 6 mm, node j rotation -2,25 mm.";
    // Node i rotation's shape function at the middle is L/8, node j's -L/8: each gives
    // -0.004 * 5000 / 8.
    QTest::newRow("opposite rotations' middle") << OppositeRotations << "2500 mm" << "en_US"
        << "At x = 2.5 m: deflection -5 mm, rotation 0 mrad, curvature 1.6 /km; node i translation 0 mm, "
           "node i rotation -2.5 mm, node j translation 0 mm, node j rotation -2.5 mm.";
    // 10 + 0.005 x - 6.5e-7 x^2 short of its top, 0.005 / 1.3e-6 = 3846.153… mm: the
    // slope 0.005 - 1.3e-6 * 3846.15 keeps its one digit.
    QTest::newRow("defaults' peak, few digits") << Defaults << "3.84615" << "en_US"
        << "At x = 3.84615 m: deflection 19.62 mm, rotation 0.000005 mrad, curvature -1.3 /km; node i translation "
           "6.7 mm, node i rotation 7.28 mm, node j translation -1.65 mm, node j rotation 7.28 mm.";
}

void TestValueTexts::valuesAtText()
{
    QFETCH(BeamValues, beam);
    QFETCH(QString, entry);
    QFETCH(QString, locale);
    QFETCH(QString, expected);

    const NumberLocale numbers = localeNamed(locale);
    const auto x = ::readAbscissa(str(entry), beam.Span, numbers);
    QVERIFY(std::holds_alternative<double>(x));
    QCOMPARE(qstr(::valuesAtText(beam, std::get<double>(x), numbers)), expected);
}

void TestValueTexts::valuesTable_data()
{
    QTest::addColumn<BeamValues>("beam");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");

    // v = -20 u (1 - u) mm, rotation -4 (1 - 2u) mrad, curvature 40 / 5000^2 per mm; the
    // level middle is a tenth point too.
    const QString header = "x (m)\tdeflection (mm)\trotation (mrad)\tcurvature (1/km)\twhere\n";
    QTest::newRow("opposite rotations") << OppositeRotations << "en_US"
        << header + "0\t0\t-4\t1.6\tnode i\n"
                    "0.5\t-1.8\t-3.2\t1.6\t0.1 L\n"
                    "1\t-3.2\t-2.4\t1.6\t0.2 L\n"
                    "1.5\t-4.2\t-1.6\t1.6\t0.3 L\n"
                    "2\t-4.8\t-0.8\t1.6\t0.4 L\n"
                    "2.5\t-5\t0\t1.6\t0.5 L, extreme\n"
                    "3\t-4.8\t0.8\t1.6\t0.6 L\n"
                    "3.5\t-4.2\t1.6\t1.6\t0.7 L\n"
                    "4\t-3.2\t2.4\t1.6\t0.8 L\n"
                    "4.5\t-1.8\t3.2\t1.6\t0.9 L\n"
                    "5\t0\t4\t1.6\tnode j\n";
    QTest::newRow("opposite rotations, German") << OppositeRotations << "de_DE"
        << header + "0\t0\t-4\t1,6\tnode i\n"
                    "0,5\t-1,8\t-3,2\t1,6\t0,1 L\n"
                    "1\t-3,2\t-2,4\t1,6\t0,2 L\n"
                    "1,5\t-4,2\t-1,6\t1,6\t0,3 L\n"
                    "2\t-4,8\t-0,8\t1,6\t0,4 L\n"
                    "2,5\t-5\t0\t1,6\t0,5 L, extreme\n"
                    "3\t-4,8\t0,8\t1,6\t0,6 L\n"
                    "3,5\t-4,2\t1,6\t1,6\t0,7 L\n"
                    "4\t-3,2\t2,4\t1,6\t0,8 L\n"
                    "4,5\t-1,8\t3,2\t1,6\t0,9 L\n"
                    "5\t0\t4\t1,6\tnode j\n";
    // The same shape on a negative length: the slopes change sign, the rows run from node
    // i to node j.
    QTest::newRow("negative length") << BeamValues{0, 0.004, 0, -0.004, -5000} << "en_US"
        << header + "0\t0\t4\t1.6\tnode i\n"
                    "-0.5\t-1.8\t3.2\t1.6\t0.1 L\n"
                    "-1\t-3.2\t2.4\t1.6\t0.2 L\n"
                    "-1.5\t-4.2\t1.6\t1.6\t0.3 L\n"
                    "-2\t-4.8\t0.8\t1.6\t0.4 L\n"
                    "-2.5\t-5\t0\t1.6\t0.5 L, extreme\n"
                    "-3\t-4.8\t-0.8\t1.6\t0.6 L\n"
                    "-3.5\t-4.2\t-1.6\t1.6\t0.7 L\n"
                    "-4\t-3.2\t-2.4\t1.6\t0.8 L\n"
                    "-4.5\t-1.8\t-3.2\t1.6\t0.9 L\n"
                    "-5\t0\t-4\t1.6\tnode j\n";
}

void TestValueTexts::valuesTable()
{
    QFETCH(BeamValues, beam);
    QFETCH(QString, locale);
    QFETCH(QString, expected);

    QCOMPARE(qstr(::valuesTable(beam, localeNamed(locale))), expected);
}

void TestValueTexts::tableRowsFollowTheElement()
{
    // Two extremes and an inflection between the tenth points, each in its place.
    const QStringList rows = qstr(::valuesTable(SShape)).split(u'\n', Qt::SkipEmptyParts);
    QStringList where;
    QStringList x;
    for (const QString &row : rows.mid(1)) {
        const QStringList cells = row.split(u'\t');
        QCOMPARE(cells.size(), 5);
        x.append(cells[0]);
        where.append(cells[4]);
    }
    QCOMPARE(where, QStringList({"node i", "0.1 L", "extreme", "0.2 L", "0.3 L", "0.4 L", "inflection", "0.5 L",
                                 "0.6 L", "0.7 L", "extreme", "0.8 L", "0.9 L", "node j"}));
    QCOMPARE(x[2], QStringLiteral("1.50472"));
    QCOMPARE(x[6], QStringLiteral("4.44444"));
    QCOMPARE(x[10], QStringLiteral("7.38417"));
}

void TestValueTexts::valuesCsv_data()
{
    QTest::addColumn<BeamValues>("beam");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("extraRows");

    QTest::newRow("defaults") << Defaults << 406 << 1;
    // The inflection at 4/9 of the length is sample 180 of 405.
    QTest::newRow("two extremes and an inflection") << SShape << 406 << 2;
    QTest::newRow("negative length") << BeamValues{0, -0.01, 0, -0.02, -1.0e4} << 406 << 2;
    QTest::newRow("inflection between samples") << SShape << 400 << 3;
    // 401 samples put one at the middle, where the shape is level: one row.
    QTest::newRow("extreme on a sample") << OppositeRotations << 401 << 0;
    QTest::newRow("no extreme inside") << BeamValues{0, 0, 20, 0.003, 1.0e4} << 406 << 0;
}

void TestValueTexts::valuesCsv()
{
    // Under a comma locale too: a file's numbers have points.
    QFETCH(BeamValues, beam);
    QFETCH(int, width);
    QFETCH(int, extraRows);

    const plot::DrawnPlot plot = drawn(beam, width, localeNamed("de_DE"));
    const std::string csv = ::valuesCsv(plot);
    QVERIFY(csv.ends_with("\r\n"));
    std::vector<std::string> lines;
    for (std::size_t begin = 0; begin < csv.size();) {
        const std::size_t end = csv.find("\r\n", begin);
        lines.push_back(csv.substr(begin, end - begin));
        begin = end + 2;
    }
    QCOMPARE(qstr(lines.front()), QStringLiteral("x (mm),deflection (mm),rotation (rad),curvature (1/km)"));
    QCOMPARE(int(lines.size()) - 1, plot.lastSample + 1 + extraRows);

    // Every number reads back as the model's value to the bit, at a sample's abscissa or
    // at a stationary or inflection point, in order from node i.
    std::vector<double> places;
    for (int sample = 0; sample <= plot.lastSample; ++sample)
        places.push_back(plot.abscissa(sample) + 0.0);
    for (const double x : stationaryPoints(beam))
        places.push_back(x);
    if (const std::optional<double> x = inflectionPoint(beam))
        places.push_back(*x);
    double previous = -1;
    int samplesSeen = 0;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::string &line = lines[k];
        QVERIFY2(line.find_first_of("\r\n") == std::string::npos, line.c_str());
        double numbers[4];
        const char *at = line.data();
        const char *end = line.data() + line.size();
        for (int column = 0; column < 4; ++column) {
            const auto read = std::from_chars(at, end, numbers[column]);
            QVERIFY2(read.ec == std::errc() && read.ptr == (column < 3 ? std::find(at, end, ',') : end), line.c_str());
            at = read.ptr + 1;
        }
        const double x = numbers[0];
        QVERIFY2(std::abs(x) > previous, line.c_str());
        previous = std::abs(x);
        QVERIFY2(std::find_if(places.begin(), places.end(), [&](double p) { return bits(p) == bits(x); })
                     != places.end(),
                 line.c_str());
        samplesSeen += bits(x) == bits(plot.abscissa(std::min(samplesSeen, plot.lastSample)) + 0.0);
        QCOMPARE(bits(numbers[1]), bits(FunctionEval1(beam, x)));
        QCOMPARE(bits(numbers[2]), bits(rotationAt(beam, x)));
        QCOMPARE(bits(numbers[3]), bits(curvatureAt(beam, x) * 1.0e6));
    }
    QCOMPARE(samplesSeen, plot.lastSample + 1);
}

QTEST_GUILESS_MAIN(TestValueTexts)
#include "tst_valuetexts.moc"
