/*
 * Checks the table of values built from a beam: which places get rows, how each number is written,
 * and the ways the table leaves the app, as tab-separated copy text, CSV and a spoken answer.
 * Places come either from defaultPlaces or from a typed question read by readValuesQuestion, which
 * returns TablePlaces or a refusal string. valuesTable then evaluates the beam at those places,
 * and optionally a pinned beam for a Δ column. The anonymous helpers read questions and split the
 * produced text back into cells, so the tests compare cell lists rather than raw strings.
 */
#include "defaultbeam.h"
#include "model/deflection.h"
#include "testlocale.h"
#include "ui/valuestable.h"

#include <QTest>

#include <cmath>

Q_DECLARE_METATYPE(BeamValues)
Q_DECLARE_METATYPE(std::optional<BeamValues>)

namespace {

// v = 6 u^2 (3 - u) mm with u = x / 3 m: a cantilever loaded at its tip.
const BeamValues Cantilever{0, 0, 12, 0.006, 3000};
// v = -20 u (1 - u) mm with u = x / 5 m: level at the middle, curvature 1.6 /km throughout.
const BeamValues OppositeRotations{0, -0.004, 0, 0.004, 5000};
// dv/du = 900 u^2 - 800 u + 100: two extremes, inflection at u = 4/9.
const BeamValues SShape{0, 0.01, 0, 0.02, 1.0e4};

// English writes a decimal point; German writes a decimal comma, which also gives it the semicolon
// spreadsheet CSV.
const NumberLocale English = localeNamed("en_US");
const NumberLocale German = localeNamed("de_DE");

// Reads a question the row expects to be accepted. A refusal ends the whole test run through
// qFatal and prints the refusal, rather than failing one row.
TablePlaces asked(const QString &question, const BeamValues &beam, const NumberLocale &locale)
{
    const auto read = readValuesQuestion(str(question), beam.Span, locale);
    if (const std::string *refusal = std::get_if<std::string>(&read))
        qFatal("refused: %s", refusal->c_str());
    return std::get<TablePlaces>(read);
}

// Splits at lineEnd, dropping empty pieces such as the one after the final line end, then splits
// each row at separator. Quotes are not understood, so a quoted name holding the separator is
// split.
QList<QStringList> cells(const std::string &text, const QString &lineEnd, QChar separator)
{
    QList<QStringList> rows;
    for (const QString &line : qstr(text).split(lineEnd, Qt::SkipEmptyParts))
        rows.append(line.split(separator));
    return rows;
}

} // namespace

class TestValuesTable : public QObject
{
    Q_OBJECT

private slots:
    void askedList_data();
    void askedList();
    void refusedQuestions_data();
    void refusedQuestions();
    void defaultRows_data();
    void defaultRows();
    void handWorkedWithoutNoise_data();
    void handWorkedWithoutNoise();
    void copyAndCsvHoldTheSameTable_data();
    void copyAndCsvHoldTheSameTable();
    void csvFiles_data();
    void csvFiles();
    void answerAndConfirmation();
};

void TestValuesTable::askedList_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("copy");

    // x is in m, deflection in mm, curvature per km. For the cantilever at 1.5 m, u = 0.5:
    // rotation (36u - 18u^2)/3000 = 13.5/3000 = 0.0045, and curvature 36(1 - u)/3000^2 per mm is 2
    // per km.
    const QString header = "point\tx (m)\tdeflection (mm)\trotation (rad)\tcurvature (1/km)\n";
    // The student's two places: the middle (5/16 of the tip's 12 mm, 3/4 of its slope,
    // half the root's curvature) and the tip.
    QTest::newRow("the student's list") << "1.5; 3" << "en_US"
                                         << header + "1.5\t1.5\t3.75\t0.0045\t2\n3\t3\t12\t0.006\t0\n";
    QTest::newRow("the student's list, German") << "1,5; 3" << "de_DE"
                                                 << header + "1,5\t1,5\t3,75\t0,0045\t2\n3\t3\t12\t0,006\t0\n";
    QTest::newRow("blanks between, German") << " 1,5   3 " << "de_DE"
                                             << header + "1,5\t1,5\t3,75\t0,0045\t2\n3\t3\t12\t0,006\t0\n";
    // Rows follow the order asked, and the point column keeps each text as typed; "0 %" is node i,
    // where the curvature is 4 per km.
    QTest::newRow("as asked, in order, units kept") << "3 m; 1500 mm; 0 %" << "en_US"
        << header + "3 m\t3\t12\t0.006\t0\n1500 mm\t1.5\t3.75\t0.0045\t2\n0 %\t0\t0\t0\t4\n";
    QTest::newRow("a unit after a blank joins its number") << "1500 mm 3" << "en_US"
        << header + "1500 mm\t1.5\t3.75\t0.0045\t2\n3\t3\t12\t0.006\t0\n";
    QTest::newRow("one place") << "1.5" << "en_US" << header + "1.5\t1.5\t3.75\t0.0045\t2\n";
    // A step gives labelled rows for node i and node j and leaves the other names empty. 0.5 m
    // steps from 0 land on node j at 3 m, making 7 rows.
    QTest::newRow("a step") << "every 0.5 m" << "en_US"
        << header + "node i\t0\t0\t0\t4\n\t0.5\t0.4722222222\t0.00183333333333\t3.33333333333\n"
                    "\t1\t1.7777777778\t0.00333333333333\t2.66666666667\n\t1.5\t3.75\t0.0045\t2\n"
                    "\t2\t6.2222222222\t0.00533333333333\t1.33333333333\n"
                    "\t2.5\t9.0277777778\t0.00583333333333\t0.66666666667\nnode j\t3\t12\t0.006\t0\n";
    // 0.4 m steps end short of node j, which has its row after them.
    QTest::newRow("a step that misses node j, German") << "Every 400 mm" << "de_DE"
        << header + "node i\t0\t0\t0\t4\n\t0,4\t0,3057777778\t0,00149333333333\t3,46666666667\n"
                    "\t0,8\t1,1662222222\t0,00277333333333\t2,93333333333\n\t1,2\t2,496\t0,00384\t2,4\n"
                    "\t1,6\t4,2097777778\t0,00469333333333\t1,86666666667\n"
                    "\t2\t6,2222222222\t0,00533333333333\t1,33333333333\n\t2,4\t8,448\t0,00576\t0,8\n"
                    "\t2,8\t10,8017777778\t0,00597333333333\t0,26666666667\nnode j\t3\t12\t0,006\t0\n";
}

void TestValuesTable::askedList()
{
    QFETCH(QString, question);
    QFETCH(QString, locale);
    QFETCH(QString, copy);

    const NumberLocale numbers = localeNamed(locale);
    QCOMPARE(qstr(tableText(valuesTable(Cantilever, std::nullopt, asked(question, Cantilever, numbers)), numbers)),
             copy);
}

void TestValuesTable::refusedQuestions_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("refusal");

    // One bad item refuses the whole question, and the refusal quotes only that item.
    QTest::newRow("an item that is no number") << "1.5; abc" << R"(x from node i: "abc" is not a number.)";
    QTest::newRow("an item beyond node j") << "1.5 4"
                                           << R"(x from node i: "4" is outside the beam, which runs from 0 to 3 m.)";
    QTest::newRow("a decimal comma in a list") << "0; 1,5"
        << R"(x from node i: "1,5" is not a number; the decimal separator here is ".": write "1.5".)";
    QTest::newRow("no step") << "every 0 m" << R"(x from node i: "every 0 m" is no step; the step must be longer than 0.)";
    // 2 mm steps over the 3000 mm span would make about 1500 rows, above the 1000-row limit the
    // refusal names.
    QTest::newRow("too many rows") << "every 2 mm"
                                   << R"(x from node i: "every 2 mm" gives more than 1000 rows; choose a longer step.)";
    QTest::newRow("a step longer than the beam") << "every 4 m"
        << R"(x from node i: "every 4 m" does not step along the beam, which runs from 0 to 3 m; write a step )"
           "between 0 and 3 m.";
    // A negative step gets the same refusal as one longer than the beam.
    QTest::newRow("a step backwards") << "every -1"
        << R"(x from node i: "every -1" does not step along the beam, which runs from 0 to 3 m; write a step )"
           "between 0 and 3 m.";
    // A question of only separators and blanks counts as empty.
    QTest::newRow("nothing") << " ; "
        << R"(x from node i: the field is empty; enter a distance from node i in metres, or with mm, m or %.)";
}

void TestValuesTable::refusedQuestions()
{
    QFETCH(QString, question);
    QFETCH(QString, refusal);

    // Every row is read with English separators against the 3 m cantilever, hence "0 to 3 m" in
    // the refusals.
    const auto read = readValuesQuestion(str(question), Cantilever.Span, English);
    QVERIFY(std::holds_alternative<std::string>(read));
    QCOMPARE(qstr(std::get<std::string>(read)), refusal);
}

void TestValuesTable::defaultRows_data()
{
    QTest::addColumn<BeamValues>("beam");
    QTest::addColumn<QString>("step");
    // step is the step length the default places are expected to use, written as the x column
    // writes it, in metres; named lists the non-empty point names in order.
    QTest::addColumn<QStringList>("named");

    QTest::newRow("defaults") << Defaults << "0.5" << QStringList{"node i", "extreme", "node j"};
    QTest::newRow("cantilever") << Cantilever << "0.1" << QStringList{"node i", "node j"};
    // The extreme falls on a step and names that row.
    QTest::newRow("opposite rotations") << OppositeRotations << "0.2" << QStringList{"node i", "extreme", "node j"};
    QTest::newRow("two extremes") << SShape << "0.5" << QStringList{"node i", "extreme", "inflection", "extreme", "node j"};
    QTest::newRow("negative length") << BeamValues{10, 0.005, -5, -0.008, -1.0e4} << "-0.5"
                                     << QStringList{"node i", "inflection", "extreme", "node j"};
    // 7.3 mm is 0.0073 m, not a multiple of the 0.0002 m step, so node j gets a row of its own off
    // the steps.
    QTest::newRow("short, node j off the steps") << BeamValues{1, 0, 0, 0, 7.3} << "0.0002"
                                                  << QStringList{"node i", "inflection", "node j"};
    QTest::newRow("long") << BeamValues{1, 0, 0, 0, 1.0e8} << "5000" << QStringList{"node i", "inflection", "node j"};
    // 3.8 m in 0.2 m steps gives 20 step rows from 0 to 3.8 m, the fewest the body accepts.
    QTest::newRow("just 20 steps") << BeamValues{1, 0, 0, 0, 3800} << "0.2"
                                   << QStringList{"node i", "inflection", "node j"};
}

void TestValuesTable::defaultRows()
{
    QFETCH(BeamValues, beam);
    QFETCH(QString, step);
    QFETCH(QStringList, named);

    // Row 0 of the copy text is the header, so the loop below starts at row 1.
    const QList<QStringList> rows = cells(tableText(valuesTable(beam, std::nullopt, defaultPlaces(beam))), "\n", u'\t');
    QStringList names;
    int steps = 0;
    for (const QStringList &row : rows.mid(1)) {
        if (!row[0].isEmpty())
            names.append(row[0]);
        // Rows at a step read as a person writes them: a whole multiple of the step.
        const double multiple = row[1].toDouble() / step.toDouble();
        // A row counts as a step if it has no name, sits at node i's x (the first data row), or
        // its x is a whole multiple of the step within 1e-9. Its x text may then be at most 8
        // characters longer than the step's, which rules out long binary-noise decimals.
        if (row[0].isEmpty() || row[1] == rows[1][1] || std::abs(multiple - std::round(multiple)) < 1e-9) {
            QVERIFY2(row[1].size() <= step.size() + 8, qPrintable(row[1]));
            ++steps;
        }
    }
    QCOMPARE(names, named);
    // The second data row, the first step after node i, must be written exactly as the step.
    QVERIFY2(steps >= 20 && steps <= 200, qPrintable(QString::number(steps)));
    QCOMPARE(rows[2][1], step);
}

void TestValuesTable::handWorkedWithoutNoise_data()
{
    QTest::addColumn<BeamValues>("beam");
    QTest::addColumn<std::optional<BeamValues>>("pinned");
    QTest::addColumn<QString>("question");

    QTest::newRow("opposite rotations") << OppositeRotations << std::optional<BeamValues>() << "";
    QTest::newRow("opposite rotations, pinned at half") << OppositeRotations
                                                        << std::optional(BeamValues{0, -0.002, 0, 0.002, 5000}) << "";
    QTest::newRow("cantilever at steps of 0.3 m") << Cantilever << std::optional<BeamValues>() << "every 0.3";
    QTest::newRow("negative length") << BeamValues{0, 0.004, 0, -0.004, -5000}
                                     << std::optional(BeamValues{0, 0.002, 0, -0.002, -5000}) << "every 10%";
}

void TestValuesTable::handWorkedWithoutNoise()
{
    // Values whose exact decimals are short read as those decimals, under both CSVs:
    // nothing like "-10.875000000000002" or "1.7763568394002505e-18".
    QFETCH(BeamValues, beam);
    QFETCH(std::optional<BeamValues>, pinned);
    QFETCH(QString, question);

    // An empty question means the default places; any other question is read with English
    // separators.
    const TablePlaces places = question.isEmpty() ? defaultPlaces(beam) : asked(question, beam, English);
    const ValuesTable table = valuesTable(beam, pinned, places);
    for (const CsvKind kind : {CsvKind::Spreadsheet, CsvKind::CommaPoint}) {
        const bool semicolons = kind == CsvKind::Spreadsheet;
        // Both CSVs use German separators: the spreadsheet one has semicolons and decimal commas,
        // the other commas and points.
        const QList<QStringList> rows = cells(tableCsv(table, kind, German), "\r\n", semicolons ? u';' : u',');
        QCOMPARE(rows.size(), int(places.size()) + 1);
        for (qsizetype r = 1; r < rows.size(); ++r) {
            const TablePlace &place = places[std::size_t(r - 1)];
            // A pinned beam adds the Δ column, beam minus pinned.
            QCOMPARE(rows[r].size(), pinned ? 6 : 5);
            const double x = place.x;
            // Expected values by column: x converted from mm to m, deflection, rotation, curvature
            // converted from per mm to per km, and Δ. Column 0, the point name, is not checked.
            const double exact[] = {x / 1000, FunctionEval1(beam, x), rotationAt(beam, x),
                                    curvatureAt(beam, x) * 1e6,
                                    pinned ? FunctionEval1(beam, x) - FunctionEval1(*pinned, x) : 0};
            for (qsizetype c = 1; c < rows[r].size(); ++c) {
                QString cell = rows[r][c];
                if (semicolons)
                    cell.replace(u',', u'.');
                QVERIFY2(!cell.contains(u'e'), qPrintable(cell));
                // remove changes cell in place, leaving at most 7 digits once signs and points are
                // gone. The next check therefore reads the untouched rows[r][c].
                QVERIFY2(cell.remove(u'-').remove(u'.').size() <= 7, qPrintable(rows[r][c]));
                bool read = false;
                // The cell must read as a number within 1e-9 of the exact value.
                QVERIFY2(std::abs(QString(rows[r][c]).replace(u',', u'.').toDouble(&read) - exact[c - 1]) < 1e-9 && read,
                         qPrintable(rows[r][c]));
            }
        }
    }
}

void TestValuesTable::copyAndCsvHoldTheSameTable_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("question");
    QTest::addColumn<std::optional<BeamValues>>("pinned");

    QTest::newRow("default rows") << "en_US" << "" << std::optional<BeamValues>();
    QTest::newRow("default rows, German, pinned") << "de_DE" << "" << std::optional(Cantilever);
    QTest::newRow("a list, German") << "de_DE" << "1,5; 3; 2500 mm" << std::optional<BeamValues>();
    QTest::newRow("a step, pinned") << "en_US" << "every 0.25 m" << std::optional(Cantilever);
}

void TestValuesTable::copyAndCsvHoldTheSameTable()
{
    QFETCH(QString, locale);
    QFETCH(QString, question);
    QFETCH(std::optional<BeamValues>, pinned);

    const NumberLocale numbers = localeNamed(locale);
    const TablePlaces places = question.isEmpty() ? defaultPlaces(Defaults) : asked(question, Defaults, numbers);
    const ValuesTable table = valuesTable(Defaults, pinned, places);
    const QList<QStringList> copied = cells(tableText(table, numbers), "\n", u'\t');
    // The CSV for the user's spreadsheet holds the copy's cells as they are; the other one
    // the same with points.
    const bool semicolons = numbers.decimalPoint == ",";
    QCOMPARE(cells(tableCsv(table, CsvKind::Spreadsheet, numbers), "\r\n", semicolons ? u';' : u','), copied);
    QList<QStringList> pointed = copied;
    QCOMPARE(copied.size(), int(places.size()) + 1);
    QCOMPARE(copied.front().size(), pinned ? 6 : 5);
    // Only data cells after the name get decimal points; the header row and the name column stay
    // as copied.
    for (qsizetype r = 1; r < pointed.size(); ++r) {
        for (qsizetype c = 1; c < pointed[r].size(); ++c)
            pointed[r][c].replace(u',', u'.');
    }
    const std::string commas = tableCsv(table, CsvKind::CommaPoint, numbers);
    QList<QStringList> read;
    for (const QString &line : qstr(commas).split("\r\n", Qt::SkipEmptyParts)) {
        // A name with a comma is quoted, the only quoting here.
        QStringList row;
        QString rest = line;
        // A quoted name runs to the next quote. close + 2 skips that quote and the comma after it
        // before the remaining cells are split.
        if (rest.startsWith(u'"')) {
            const qsizetype close = rest.indexOf(u'"', 1);
            row.append(rest.mid(1, close - 1));
            rest = rest.mid(close + 2);
            row.append(rest.split(u','));
        } else {
            row = rest.split(u',');
        }
        read.append(row);
    }
    QCOMPARE(read, pointed);
}

void TestValuesTable::csvFiles_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("pin");
    QTest::addColumn<QString>("spreadsheet");
    QTest::addColumn<QString>("commaPoint");

    const QString pointHeader = "point,x (m),deflection (mm),rotation (rad),curvature (1/km)";
    const QString semicolonHeader = "point;x (m);deflection (mm);rotation (rad);curvature (1/km)";
    const QString delta = QString::fromUtf8("\u0394 deflection (mm)");
    QTest::newRow("English") << "en_US" << false << QString() << pointHeader + "\r\n1.5,1.5,3.75,0.0045,2\r\n3,3,12,0.006,0\r\n";
    QTest::newRow("English, pinned") << "en_US" << true << QString()
        << pointHeader + "," + delta + "\r\n1.5,1.5,3.75,0.0045,2,7.95\r\n3,3,12,0.006,0,16.8\r\n";
    QTest::newRow("German") << "de_DE" << false
        << semicolonHeader + "\r\n1,5;1,5;3,75;0,0045;2\r\n3;3;12;0,006;0\r\n"
        << pointHeader + "\r\n\"1,5\",1.5,3.75,0.0045,2\r\n3,3,12,0.006,0\r\n";
    QTest::newRow("German, pinned") << "de_DE" << true
        << semicolonHeader + ";" + delta + "\r\n1,5;1,5;3,75;0,0045;2;7,95\r\n3;3;12;0,006;0;16,8\r\n"
        << pointHeader + "," + delta + "\r\n\"1,5\",1.5,3.75,0.0045,2,7.95\r\n3,3,12,0.006,0,16.8\r\n";
}

void TestValuesTable::csvFiles()
{
    // The cantilever against the pinned opposite rotations, v = -20 u (1 - u) with u = x / 5 m:
    // -4.2 mm at 1.5 m and -4.8 mm at 3 m, so that Δ is 3.75 + 4.2 and 12 + 4.8.
    QFETCH(QString, locale);
    QFETCH(bool, pin);
    QFETCH(QString, spreadsheet);
    QFETCH(QString, commaPoint);

    const NumberLocale numbers = localeNamed(locale);
    const std::optional<BeamValues> pinned = pin ? std::optional(OppositeRotations) : std::nullopt;
    const ValuesTable table =
        valuesTable(Cantilever, pinned, asked(locale == "de_DE" ? "1,5; 3" : "1.5; 3", Cantilever, numbers));
    // English gets only the comma-point file type; German gets a spreadsheet type first and the
    // comma-point one last.
    const std::vector<CsvFileType> types = csvFileTypes(numbers);
    QCOMPARE(types.back().kind, CsvKind::CommaPoint);
    QCOMPARE(types.size(), spreadsheet.isEmpty() ? 1U : 2U);
    if (!spreadsheet.isEmpty()) {
        QCOMPARE(types.front().kind, CsvKind::Spreadsheet);
        QCOMPARE(qstr(tableCsv(table, CsvKind::Spreadsheet, numbers)), spreadsheet);
    }
    QCOMPARE(qstr(tableCsv(table, CsvKind::CommaPoint, numbers)), commaPoint);
}

void TestValuesTable::answerAndConfirmation()
{
    // A German list with the opposite rotations pinned, so each answer line ends with Δ.
    const ValuesTable table = valuesTable(Cantilever, OppositeRotations, asked("1,5; 3", Cantilever, German));
    QCOMPARE(qstr(tableAnswer(table, German)),
             QString::fromUtf8("Values at 2 places; \"Copy values\" and \"Save values as CSV\u2026\" give this table.\n"
                               "1,5: x = 1,5 m, deflection 3,75 mm, rotation 0,0045 rad, curvature 2 /km, \u0394 7,95 mm\n"
                               "3: x = 3 m, deflection 12 mm, rotation 0,006 rad, curvature 0 /km, \u0394 16,8 mm"));
    // copiedMessage counts the rows, with the singular for one row.
    QCOMPARE(qstr(copiedMessage(table)), QStringLiteral("Copied 2 rows"));
    QCOMPARE(qstr(copiedMessage(valuesTable(Cantilever, std::nullopt, asked("1.5", Cantilever, English)))),
             QStringLiteral("Copied 1 row"));
    // Steps of 0.1 m from 0 to 3 m give 31 rows. The answer lists 12 of them and ends with a count
    // of the other 19.
    const ValuesTable many = valuesTable(Cantilever, std::nullopt, asked("every 0.1", Cantilever, English));
    QCOMPARE(qstr(copiedMessage(many)), QStringLiteral("Copied 31 rows"));
    QVERIFY(qstr(tableAnswer(many, English)).endsWith(QString::fromUtf8("\n\u2026 and 19 more.")));
}

// The .moc include supplies the Q_OBJECT code for the test class declared in this file.
QTEST_GUILESS_MAIN(TestValuesTable)
#include "tst_valuestable.moc"
