/*
 * Checks the sentences the member view builds from a table: the largest-deflection line for a
 * table that reads, and the refusal for one that does not. Each _data function gives rows of table
 * text, a Qt locale name and the exact sentence expected. result reads the table with readMember
 * and formats it with memberResultText. refusal reads it with readMemberTable and formats the
 * error with memberRefusalMessage. Both take their separators from localeNamed and cross between
 * QString and std::string with str and qstr.
 */
#include "testlocale.h"
#include "ui/membertexts.h"

#include <QTest>

// The member view's result line and the sentences that refuse a table.
class TestMemberTexts : public QObject
{
    Q_OBJECT

private slots:
    void result_data();
    void result();
    void refusal_data();
    void refusal();
};

// Rows whose tables all read; the expected line gives x in metres, whatever the first x is, along
// with the element number.
void TestMemberTexts::result_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");

    // In metres as the table gives x, wherever it starts.
    QTest::newRow("three spans") << "2 0 -0.0009\n8 0 0.0018\n11 4.95 0\n14 0 -0.0018\n20 0 0.0009" << "en_US"
                                 << "Largest deflection 4.95 mm at 11 m, element 3";
    // The cubic's 6 m × 0.018 / 8 = 13.5 mm and the load's 10 × 6⁴ / 384 / 10⁴ m at midspan.
    QTest::newRow("from x = 2 m") << "2 0 0.009 10 1e4\n8 0 -0.009" << "en_US"
                                  << "Largest deflection 16.88 mm at 5 m, element 1";
    // 5 s − 7 s² + 3 s³ along the second element peaks at s = 5/9: 825/729 mm at −2 + 25/9 m.
    QTest::newRow("left of x = 0") << "-5 0 0\n-2 0 0.001\n3 1 0" << "en_US"
                                   << "Largest deflection 1.13 mm at 0.778 m, element 2";
    // Mirrored spans reach one largest deflection twice; the digits cannot tell them apart.
    QTest::newRow("symmetric") << "0 0 0.00267113 20 20000\n5 0 -0.000133929 20 20000\n"
                                  "11 0 0.000133929 20 20000\n16 0 -0.00267113"
                               << "en_US" << "Largest deflection 3.5 mm at 2.125 m and 13.875 m, elements 1 and 3";
    // Beside the peak at 2 m the nodes read the same to the digits typed, but lie on its flanks.
    QTest::newRow("one peak") << "0 0 0\n1 9.998 0\n2 10.00 0\n3 9.998 0\n4 0 0" << "en_US"
                              << "Largest deflection 10 mm at 2 m, element 3";
    // Every node translated 5 mm ties the peak at all five nodes: the line names the first, x = 0
    // m in element 1, and counts the other four.
    QTest::newRow("translated as a whole") << "0 5 0\n1 5 0\n2 5 0\n3 5 0\n4 5 0" << "en_US"
        << "Largest deflection 5 mm at 0 m, element 1, and 4 more places of the same size";
    // In de_DE the comma is the decimal point, both in the cells read and in the figures written
    // back.
    QTest::newRow("comma locale") << "0 0 0,005208333333333333 20 10000\n5 0 0" << "de_DE"
                                  << "Largest deflection 6,77 mm at 2,108 m, element 1";
    // Equal sizes of +5 mm and -5 mm: the negative one is reported, at x = 2 m in element 2.
    QTest::newRow("negative wins a tie") << "0 5 0\n1 0 0\n2 -5 0" << "en_US"
                                         << "Largest deflection -5 mm at 2 m, element 2";
}

// Fails the row unless the table reads as a Member, so a refused table is never passed to
// std::get.
void TestMemberTexts::result()
{
    QFETCH(QString, table);
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    const NumberLocale separators = localeNamed(locale);
    const auto read = readMember(str(table), separators);
    // Checked first, so that std::get below cannot throw on a refused table.
    QVERIFY(std::holds_alternative<Member>(read));
    QCOMPARE(qstr(memberResultText(std::get<Member>(read), separators)), expected);
}

// Rows whose tables are refused; each expected sentence names the line and column where one
// applies.
void TestMemberTexts::refusal_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");

    QTest::newRow("x decreasing") << "0 0 0\n5 0 0\n4.5 0 0" << "en_US"
        << "Line 3, column 1 (x): \"4.5\" is less than the x above it; x must not decrease along the member.";
    QTest::newRow("row too short") << "0 0 0\n\n5 0" << "en_US"
        << "Line 3, column 3 (rotation): the row ends before this column; each row needs x, translation and "
           "rotation.";
    // Tab-separated; in en_US "1,5" is not a number, and the message suggests the same value with
    // the point.
    QTest::newRow("not a number, near miss") << "0\t0\t0\n5\t1,5\t0" << "en_US"
        << "Line 2, column 2 (translation): \"1,5\" is not a number; the decimal separator here is \".\": "
           "write \"1.5\".";
    // A NaN cell is refused as not finite, whatever the locale.
    QTest::newRow("NaN") << "0 0 0\n5 0 NaN" << "de_DE"
        << "Line 2, column 3 (rotation): \"NaN\" is not a finite number; enter the value itself.";
    QTest::newRow("unit typed") << "0;0;0\n5;4 m;0" << "en_US"
        << "Line 2, column 2 (translation): \"4 m\" is not a number; enter the number alone, in mm, or name the "
           "unit in a header line.";
    // The unit the header gave the column, not the one it has without a header.
    QTest::newRow("unit typed under a header") << "x (mm)\ttranslation (m)\trotation\n0\t0\t0\n4000 mm\t0\t0"
        << "en_US"
        << "Line 3, column 1 (x): \"4000 mm\" is not a number; enter the number alone, in mm, or name the unit in "
           "a header line.";
    // x = 5 repeated on the last row would put a hinge at the member's end.
    QTest::newRow("hinge at an end") << "0 0 0\n5 0 0\n5 0 0.1" << "en_US"
        << "Line 3, column 1 (x): \"5\" is the x of the row above, at an end of the member; a hinge needs an "
           "element on either side.";
    // A header line alone is enough to be refused at its unit.
    QTest::newRow("unknown unit") << "x (km)\ttranslation\trotation" << "en_US"
        << "Line 1, column 1 (x): \"km\" is not a unit of this column; write m, mm or cm.";
    QTest::newRow("unknown column") << "x\tdisplacement\trotation" << "en_US"
        << "Line 1, column 2: \"displacement\" is not a column of the member table; its columns are x, "
           "translation, rotation, w and EI.";
    QTest::newRow("unknown unit of EI") << "x\ttranslation\trotation\tw\tEI (kN)" << "en_US"
        << "Line 1, column 5 (EI): \"kN\" is not a unit of this column; write kN\u00b7m\u00b2, N\u00b7mm\u00b2 or "
           "MN\u00b7m\u00b2.";
    QTest::newRow("header with an empty cell") << "x;;rotation\n0;0;0" << "en_US"
        << "Line 1, column 2: the header names no column here; its columns are x, translation, rotation, w and "
           "EI.";
    QTest::newRow("empty unit") << "x\ttranslation ( )\trotation" << "en_US"
        << "Line 1, column 2 (translation): the brackets hold no unit; write mm, cm or m.";
    // With no header, a sixth field is one past the five columns.
    QTest::newRow("too long") << "0 0 0 1 1 7" << "en_US"
        << "Line 1, column 6: \"7\" is one field too many; the table has at most 5 columns: x, translation, "
           "rotation, w and EI.";
    // With no header, EI is column 5, the one after the load w.
    QTest::newRow("load without stiffness") << "0 0 0 20\n5 0 0" << "en_US"
        << "Line 1, column 5 (EI): the row has a load but no bending stiffness EI; write it in this column.";
    // Where the header puts EI before w, the column is not after the load.
    QTest::newRow("load without stiffness, EI first") << "x\ttranslation\trotation\tEI\tw\n0\t0\t0\t\t20\n5\t0\t0"
        << "en_US"
        << "Line 2, column 4 (EI): the row has a load but no bending stiffness EI; write it in this column.";
    // A single node is refused as a whole, with no line or column.
    QTest::newRow("too few nodes") << "0 0 0" << "en_US"
        << "The member table needs at least two nodes at different x, one per line: x (m), translation (mm), "
           "rotation (rad).";
}

void TestMemberTexts::refusal()
{
    QFETCH(QString, table);
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    const NumberLocale separators = localeNamed(locale);
    // readMemberTable, not readMember, so the refusal arrives as a MemberTableError value to
    // format.
    const auto read = readMemberTable(str(table), separators);
    QVERIFY(std::holds_alternative<MemberTableError>(read));
    // The separators are passed on too, as the near-miss row's advice names the locale's decimal
    // point.
    QCOMPARE(qstr(memberRefusalMessage(std::get<MemberTableError>(read), separators)), expected);
}

// No application object is created; these checks only compare strings.
QTEST_APPLESS_MAIN(TestMemberTexts)
#include "tst_membertexts.moc"
