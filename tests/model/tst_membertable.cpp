/*
 * Tests readMemberTable, which turns pasted text and a NumberLocale into either the member's rows
 * (x in mm, translations in mm, rotations in rad, loads in kN/m, stiffness in kN·m²) or one
 * MemberTableError. That error gives the reason, the 1-based line and column, the kind of column,
 * the quoted cell and, for a number, the BeamError reason. The data-driven slots feed texts
 * through reads and refuses. Resolutions are checked apart because reads clears them.
 * numbersReadAsTheFieldsReadThem ties the table's number parsing to readNumber. The last two slots
 * check scale and memory, the second also through MemberTableReading's stepwise reading.
 */
#include "model/beamvalues.h"
#include "model/membertable.h"
#include "testlocale.h"

#include <QTest>

#include <cmath>
#include <numbers>

// Declared so QTest::addColumn and QFETCH can carry these enums and the row vector as test data.
Q_DECLARE_METATYPE(MemberTableError::Reason)
Q_DECLARE_METATYPE(MemberColumn)
Q_DECLARE_METATYPE(BeamError::Reason)

using Rows = std::vector<MemberRow>;
Q_DECLARE_METATYPE(Rows)

// Reading a pasted member table: its separators, header and units, and every refusal
// with the line and column it names.
class TestMemberTable : public QObject
{
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void refuses_data();
    void refuses();
    void resolutionIsHalfTheLastDigitTyped_data();
    void resolutionIsHalfTheLastDigitTyped();
    void numbersReadAsTheFieldsReadThem_data();
    void numbersReadAsTheFieldsReadThem();
    void aMillionLinesAreRead();
    void blankLinesTakeNoRoom();
};

namespace {

// Builds an expected row with no load and no stiffness by default, and a default resolution, which
// reads clears before comparing. The values are given as stored, not as typed: with no header, x
// is read in m and kept in mm, so "2.5" is expected as 2500. line is 1-based and counts blank and
// header lines.
MemberRow row(double x, double translation, double rotation, std::size_t line, double load = 0, double stiffness = 0)
{
    return MemberRow{x, translation, rotation, load, stiffness, line};
}

} // namespace

void TestMemberTable::reads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Rows>("expected");

    // One expected result shared by many separator styles and locales; any of them reading
    // differently fails here.
    const Rows plain{row(0, 0, 0.001, 1), row(2500, -1.5, 0, 2)};
    QTest::newRow("tabs") << "0\t0\t0.001\n2.5\t-1.5\t0" << "en_US" << plain;
    QTest::newRow("semicolons") << "0; 0; 0.001\n2.5;-1.5;0\n" << "en_US" << plain;
    QTest::newRow("commas, point locale") << "0,0,0.001\n2.5, -1.5, 0" << "en_US" << plain;
    QTest::newRow("blanks") << "  0   0  0.001\n2.5 -1.5 0   " << "en_US" << plain;
    QTest::newRow("comma decimals, blanks") << "0 0 0,001\n2,5 -1,5 0" << "de_DE" << plain;
    // The Unicode minus sign U+2212 is read as a minus.
    QTest::newRow("comma decimals, tabs") << "0\t0\t0,001\n2,5\t\u22121,5\t0" << "de_DE" << plain;
    // CRLF line endings and a trailing line break add no row, and a point still reads as decimal
    // in de_DE.
    QTest::newRow("point in a comma locale") << "0;0;0.001\r\n2.5;-1.5;0\r\n" << "de_DE" << plain;
    QTest::newRow("blank lines, byte order mark, empty cells")
        << "\xef\xbb\xbf\n0\t0\t0.001\t\t\n\n   \n2.5\t-1.5\t0\t\t" << "en_US"
        << Rows{row(0, 0, 0.001, 2), row(2500, -1.5, 0, 5)};
    const Rows belowHeader{row(0, 0, 0.001, 2), row(2500, -1.5, 0, 3)};
    QTest::newRow("exponents") << "0 0 1E-03\n2.5e0 -1.5 0" << "en_US" << plain;

    // Her program's form: lengths in mm, translations in m.
    QTest::newRow("header with units") << "x (mm)\ttranslation (m)\trotation (rad)\n0\t0\t0.001\n4000\t3.91507E-02\t0"
                                       << "en_US" << Rows{row(0, 0, 0.001, 2), row(4000, 39.1507, 0, 3)};
    // A unit other than the column's own moves the decimal point, as the fields' units do:
    // "9" mrad is the double nearest to 0.009, not 9 times 0.001.
    QTest::newRow("header units moving the decimal point")
        << "x (cm)\ttranslation (cm)\trotation (mrad)\tw (N/m)\tEI (N\u00b7mm\u00b2)\n0\t0\t9\t2500\t3e13\n"
           "100.1\t0.7\t0\t\t"
        << "en_US" << Rows{row(0, 0, 0.009, 2, 2.5, 30000), row(1001, 7, 0, 3)};
    // Each header unit converts to the stored unit. 5 mm stays 5, 1 deg becomes π/180, 20 N/mm
    // equals 20 kN/m, and 30 MNm2 becomes 30000 kN·m².
    QTest::newRow("header units in plain spellings")
        << "x (mm); translation (m); rotation (deg); w (N/mm); EI (MNm2)\n0;0;1;20;30\n5;0;0" << "en_US"
        << Rows{row(0, 0, std::numbers::pi / 180, 2, 20, 30000), row(5, 0, 0, 3)};
    // 1e12 N·mm² is 1000 kN·m², since 1 N·mm² is 1e-9 kN·m². −2° becomes −2π/180 rad.
    QTest::newRow("degrees, stiffness with carets")
        << "x (m)\ttranslation (mm)\trotation (\u00b0)\tw (kN/m)\tEI (N*mm^2)\n0\t0\t-2\t1\t1e12\n5\t0\t0"
        << "en_US" << Rows{row(0, 0, -2 * (std::numbers::pi / 180), 2, 1, 1000), row(5000, 0, 0, 3)};
    // The columns are found by name in any order, a capitalized name included: the "1" under
    // rotation (mrad) becomes 0.001 rad.
    QTest::newRow("header in another order, blanks")
        << "rotation (mrad) x (m) Translation (mm)\n1 0 0\n0 2.5 -1.5" << "en_US" << belowHeader;
    // The Greek θ names the rotation and v the translation.
    QTest::newRow("header starting with \u03b8") << "\u03b8 (mrad)\tx (m)\tv (mm)\n1\t0\t0\n0\t2.5\t-1.5" << "en_US"
                                               << belowHeader;
    // A name without a unit takes the column's default unit, and square brackets enclose a unit
    // like parentheses.
    QTest::newRow("header without units, brackets")
        << "x;translation [mm];rotation\n0;0;0.001\n2.5;-1.5;0" << "en_US" << belowHeader;
    QTest::newRow("header with loads")
        << "x (m)\ttranslation (mm)\trotation (rad)\tw (kN/m)\tEI (kN\u00b7m\u00b2)\n0\t0\t0\t20\t30000\n5\t0\t0"
        << "en_US" << Rows{row(0, 0, 0, 2, 20, 30000), row(5000, 0, 0, 3)};
    // Blanks inside a unit do not split the column, and w and EI may come before the translation.
    QTest::newRow("units with blanks, fields with blanks")
        << "x (m) w (kN / m) EI (kN m2) translation (mm) rotation (rad)\n0 -10 2e5 0 0\n5 0 0 0 0" << "en_US"
        << Rows{row(0, 0, 0, 2, -10, 2e5), row(5000, 0, 0, 3)};
    // A unit may follow the name with no blank before its parenthesis.
    QTest::newRow("EI written plainly") << "x w EI(kNm^2) translation rotation\n0 -10 2e5 0 0\n5 0 0 0 0" << "en_US"
                                        << Rows{row(0, 0, 0, 2, -10, 2e5), row(5000, 0, 0, 3)};

    // A row without a fourth and fifth cell has zero load and zero stiffness.
    QTest::newRow("loads, some rows without") << "0 0 0 20 30000\n5 1 0\n11 0 0 -5 1e4\n16 0 0" << "en_US"
        << Rows{row(0, 0, 0, 1, 20, 30000), row(5000, 1, 0, 2), row(11000, 0, 0, 3, -5, 1e4), row(16000, 0, 0, 4)};
    // A zero load needs no stiffness even on the last row, where a nonzero load is refused (see
    // "load on the last row").
    QTest::newRow("a zero load needs no stiffness, even at the end") << "0 0 0 0\n5 0 0 0" << "en_US"
        << Rows{row(0, 0, 0, 1), row(5000, 0, 0, 2)};
    // Two rows at x 3 with equal translations form a hinge; both are kept as rows of their own.
    QTest::newRow("hinge") << "0 0 0\n3 4.5 0.00225\n3 4.5 -0.001125\n7 0 -0.001125" << "en_US"
        << Rows{row(0, 0, 0, 1), row(3000, 4.5, 0.00225, 2), row(3000, 4.5, -0.001125, 3), row(7000, 0, -0.001125, 4)};
}

void TestMemberTable::reads()
{
    QFETCH(QString, text);
    QFETCH(QString, locale);
    QFETCH(Rows, expected);

    const auto read = readMemberTable(str(text), localeNamed(locale));
    QVERIFY2(std::holds_alternative<Rows>(read), "refused");
    const Rows &rows = std::get<Rows>(read);
    QCOMPARE(rows.size(), expected.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // A copy, so resolution can be cleared while the failure message still prints the row as
        // read.
        MemberRow read = rows[k];
        read.resolution = {}; // see resolutionIsHalfTheLastDigitTyped
        // Exactly: a unit's factor is applied once, as the element's fields apply theirs.
        QVERIFY2(read == expected[k], qPrintable(QString("row %1: x %2, translation %3, rotation %4")
                                                        .arg(k)
                                                        .arg(rows[k].x, 0, 'g', 17)
                                                        .arg(rows[k].translation, 0, 'g', 17)
                                                        .arg(rows[k].rotation, 0, 'g', 17)));
    }
}

// line and column are 1-based, and 0 where the error has no place, as for empty text or a missing
// header column. what and quoted name the column kind and the cell's text as typed.
void TestMemberTable::refuses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<MemberTableError::Reason>("reason");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<MemberColumn>("what");
    QTest::addColumn<QString>("quoted");
    QTest::addColumn<BeamError::Reason>("number");

    using E = MemberTableError;
    using C = MemberColumn;
    // A placeholder for rows whose reason is not Number; refuses compares number only for that
    // reason.
    const auto NaN = BeamError::NotANumber;
    // Empty text has no line to name, so line and column are 0.
    QTest::newRow("empty") << "" << "en_US" << E::TooFewNodes << 0 << 0 << C::X << "" << NaN;
    QTest::newRow("one node") << "\n0 0 0\n" << "en_US" << E::TooFewNodes << 2 << 0 << C::X << "" << NaN;
    // Two rows at one x make a single node, so one hinge alone is still too few nodes.
    QTest::newRow("a hinge alone") << "1 0 0\n1 0 0.1" << "en_US" << E::TooFewNodes << 2 << 0 << C::X << "" << NaN;
    QTest::newRow("x not increasing") << "0 0 0\n5 0 0\n4.5 0 0" << "en_US" << E::XDecreasing << 3 << 1 << C::X
                                      << "4.5" << NaN;
    QTest::newRow("x not increasing, header order") << "rotation translation x\n0 0 0\n0 0 -1" << "en_US"
                                                    << E::XDecreasing << 3 << 3 << C::X << "-1" << NaN;
    // A short row is refused at the first missing cell, here the rotation in column 3.
    QTest::newRow("row too short") << "0 0 0\n5 0" << "en_US" << E::TooShort << 2 << 3 << C::Rotation << "" << NaN;
    QTest::newRow("empty cell") << "0\t0\t0\n5\t\t0" << "en_US" << E::Number << 2 << 2 << C::Translation << ""
                                << BeamError::Empty;
    // A nonzero load needs its stiffness, so the missing fifth cell is named.
    QTest::newRow("load without stiffness") << "0 0 0 20\n5 0 0" << "en_US" << E::TooShort << 1 << 5
                                            << C::Stiffness << "" << NaN;
    QTest::newRow("row too long") << "0 0 0 1 1 7\n5 0 0" << "en_US" << E::TooLong << 1 << 6 << C::X << "7" << NaN;
    QTest::newRow("not a number") << "0 0 0\n5 abc 0" << "en_US" << E::Number << 2 << 2 << C::Translation << "abc"
                                  << NaN;
    QTest::newRow("NaN") << "0 0 0\n5 0 NaN" << "en_US" << E::Number << 2 << 3 << C::Rotation << "NaN"
                         << BeamError::NotFinite;
    QTest::newRow("infinity") << "0 0 0\n5 -inf 0" << "en_US" << E::Number << 2 << 2 << C::Translation << "-inf"
                              << BeamError::NotFinite;
    QTest::newRow("NaN first") << "nan 0 0\n5 0 0" << "en_US" << E::Number << 1 << 1 << C::X << "nan"
                               << BeamError::NotFinite;
    // 1e308 is a finite double, but converted from m to mm it exceeds the double range, so it is
    // refused as not finite.
    QTest::newRow("beyond the double range") << "0 0 0\n1e308 0 0" << "en_US" << E::Number << 2 << 1 << C::X
                                             << "1e308" << BeamError::NotFinite;
    // In en_US, "1,000" inside a tab-separated row is refused as thousands grouping rather than
    // read as 1 or 1000.
    QTest::newRow("thousands") << "0\t0\t0\n1,000\t0\t0" << "en_US" << E::Number << 2 << 1 << C::X << "1,000"
                               << BeamError::ThousandsGroups;
    // Where semicolons separate the cells, a blank does not, so "5 m" stays one cell and is
    // refused as a typed unit.
    QTest::newRow("unit typed") << "0;0;0\n5 m;0;0" << "en_US" << E::Number << 2 << 1 << C::X << "5 m"
                                << BeamError::UnitTyped;
    QTest::newRow("three rows at one x") << "0 0 0\n2 1 0\n2 1 0.1\n2 1 0.2" << "en_US" << E::ThirdRowAtX << 4 << 1
                                         << C::X << "2" << NaN;
    // The two rows of a hinge must have the same translation; the second row's 1.5 differs from 1.
    QTest::newRow("hinge with a gap") << "0 0 0\n2 1 0\n2 1.5 0.1\n4 0 0" << "en_US" << E::HingeGap << 3 << 2
                                      << C::Translation << "1.5" << NaN;
    // At an end, the second row's rotation or the first's would be lost without a word.
    QTest::newRow("hinge at the first x") << "x;translation;rotation\n0;0;0\n0;0;0.1\n5;0;0" << "en_US"
                                          << E::HingeAtEnd << 3 << 1 << C::X << "0" << NaN;
    // The cell is quoted as typed, "5.000", although it reads as the last x, 5.
    QTest::newRow("hinge at the last x") << "rotation x translation\n0 0 0\n0 5 0\n0.1 5.000 0" << "en_US"
                                         << E::HingeAtEnd << 4 << 2 << C::X << "5.000" << NaN;
    QTest::newRow("stiffness not positive") << "0 0 0 20 0\n5 0 0" << "en_US" << E::NoStiffness << 1 << 5
                                            << C::Stiffness << "0" << NaN;
    QTest::newRow("load on the last row") << "0 0 0\n5 0 0 20 1000" << "en_US" << E::LoadWithoutElement << 2 << 4
                                          << C::Load << "20" << NaN;
    // A load on a row followed by a second row at the same x starts no element, because the
    // element after a hinge starts at the hinge's second row.
    QTest::newRow("load before a hinge") << "0 0 0\n2 1 0 20 1000\n2 1 0.1\n4 0 0" << "en_US"
                                         << E::LoadWithoutElement << 2 << 4 << C::Load << "20" << NaN;
    // An unknown header name is refused at its own column, and the name is quoted.
    QTest::newRow("unknown column") << "x\tdisplacement\trotation\n0\t0\t0" << "en_US" << E::UnknownColumn << 1 << 2
                                    << C::X << "displacement" << NaN;
    QTest::newRow("unknown unit") << "x (km), translation, rotation" << "en_US" << E::UnknownUnit << 1 << 1 << C::X
                                  << "km" << NaN;
    // A unit whose parenthesis is never closed is refused as an unknown unit, quoting the text
    // after the parenthesis.
    QTest::newRow("unit not closed") << "x (m, translation, rotation" << "en_US" << E::UnknownUnit << 1 << 1 << C::X
                                     << "m" << NaN;
    QTest::newRow("column twice") << "x translation x" << "en_US" << E::RepeatedColumn << 1 << 3 << C::X << "x"
                                  << NaN;
    // A missing column is reported on the header line with column 0, and what names the missing
    // column.
    QTest::newRow("column missing") << "x translation\n0 0" << "en_US" << E::MissingColumn << 1 << 0
                                    << C::Rotation << "" << NaN;
    // A w column in the header requires an EI column.
    QTest::newRow("load's stiffness missing") << "x translation rotation w\n0 0 0 1" << "en_US" << E::MissingColumn
                                              << 1 << 0 << C::Stiffness << "" << NaN;
    // A comma is no separator where it is the decimal separator.
    QTest::newRow("commas in a comma locale") << "0,0,0\n5,0,0" << "de_DE" << E::Number << 1 << 1 << C::X << "0,0,0"
                                              << NaN;
    // In a point locale, a decimal comma is refused with its own reason rather than read as a
    // separator or a grouping.
    QTest::newRow("decimal comma in a point locale") << "0\t0\t0\n5\t1,5\t0" << "en_US" << E::Number << 2 << 2
                                                     << C::Translation << "1,5" << BeamError::DecimalSeparator;
}

void TestMemberTable::refuses()
{
    QFETCH(QString, text);
    QFETCH(QString, locale);
    QFETCH(MemberTableError::Reason, reason);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(MemberColumn, what);
    QFETCH(QString, quoted);
    QFETCH(BeamError::Reason, number);

    const auto read = readMemberTable(str(text), localeNamed(locale));
    QVERIFY2(std::holds_alternative<MemberTableError>(read), "read");
    const MemberTableError &error = std::get<MemberTableError>(read);
    // Enums are compared as ints so that QCOMPARE needs no printing support for them.
    QCOMPARE(int(error.reason), int(reason));
    QCOMPARE(error.line, std::size_t(line));
    QCOMPARE(error.column, column);
    QCOMPARE(int(error.what), int(what));
    QCOMPARE(qstr(error.text), quoted);
    if (reason == MemberTableError::Number)
        QCOMPARE(int(error.number), int(number));
}

// The resolution is half a unit in the last digit typed, expressed in the stored unit. For
// example, "-1.25" has a last digit of 0.01 and gives 0.005, "0.0166667" gives 5e-8, and "20.0"
// gives 0.05.
void TestMemberTable::resolutionIsHalfTheLastDigitTyped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("translation");
    QTest::addColumn<double>("rotation");
    QTest::addColumn<double>("load");
    QTest::addColumn<double>("stiffness");

    QTest::newRow("plain") << "0 -1.25 0.0166667 20.0 1e4\n5 0 0" << "en_US" << 0.005 << 5e-8 << 0.05 << 0.0;
    // A number typed without a decimal separator gets resolution 0, taken as exact.
    QTest::newRow("no decimal separator is exact") << "0 -5 0 20 30000\n5 0 0" << "en_US" << 0.0 << 0.0 << 0.0
                                                   << 0.0;
    // The exponent moves the last digit. "1.5e+3" is 1500 with a last digit of 100, so 50; "2.E1"
    // gives 5; "1.00e4" gives 50; "3.91507E-02" gives 5e-8.
    QTest::newRow("exponents") << "0 3.91507E-02 1.5e+3 2.E1 1.00e4\n5 0 0" << "en_US" << 5e-8 << 50.0 << 5.0
                               << 50.0;
    // A translation typed in m has a half digit of 5e-8 m, which is 5e-5 mm. "1.5" mrad has a half
    // digit of 0.05 mrad, which is 5e-5 rad.
    QTest::newRow("metres in a header")
        << "x (m)\ttranslation (m)\trotation (mrad)\n0\t3.91507E-02\t1.5\n5\t0\t0" << "en_US" << 5e-5 << 5e-5
        << 0.0 << 0.0;
    // "0,5" gives 0.05 and "−0,0125" gives 5e-5, with the comma as the decimal separator.
    QTest::newRow("decimal comma") << "0 0,5 \u22120,0125\n5 0 0" << "de_DE" << 0.05 << 5e-5 << 0.0 << 0.0;
    // In de_DE, "1.2345" is still read as a decimal with a last digit of 0.0001, so 5e-5; "0,5"
    // gives 0.05.
    QTest::newRow("a point where the point groups") << "0;1.2345;0,5\n5;0;0" << "de_DE" << 5e-5 << 0.05 << 0.0
                                                    << 0.0;
}

void TestMemberTable::resolutionIsHalfTheLastDigitTyped()
{
    QFETCH(QString, text);
    QFETCH(QString, locale);
    QFETCH(double, translation);
    QFETCH(double, rotation);
    QFETCH(double, load);
    QFETCH(double, stiffness);

    const auto read = readMemberTable(str(text), localeNamed(locale));
    QVERIFY2(std::holds_alternative<Rows>(read), "refused");
    // Only the first row's resolution is checked; the second row holds zeros typed without a
    // decimal separator.
    const MemberRow::Resolution resolution = std::get<Rows>(read).front().resolution;
    // Exactly: the half digit is the double nearest to it, moved by the unit as the number is.
    const MemberRow::Resolution expected{translation, rotation, load, stiffness};
    QVERIFY2(resolution == expected, qPrintable(QString("%1 %2 %3 %4")
                                                    .arg(resolution.translation, 0, 'g', 17)
                                                    .arg(resolution.rotation, 0, 'g', 17)
                                                    .arg(resolution.load, 0, 'g', 17)
                                                    .arg(resolution.stiffness, 0, 'g', 17)));
}

void TestMemberTable::numbersReadAsTheFieldsReadThem_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("locale");
    // Three locales times 22 strings make 66 rows, mixing valid numbers with groupings, stray
    // signs, exponents, overflow and hex.
    for (const char *locale : {"en_US", "de_DE", "de_CH"}) {
        for (const char *number : {"12", "-0.5", ".5", "10.", "1e-3", "2.5E+2", "-1.5e-310", "1e400", "1.000",
                                   "1.000.000", "0001.25", "-", "1-2", "e5", "1.5e", "--1", "0x10", "+3",
                                   "1.000,5", "\u22123", "1'000", "1,5"})
            QTest::addRow("%s in %s", number, locale) << QString(number) << QString(locale);
    }
}

void TestMemberTable::numbersReadAsTheFieldsReadThem()
{
    // Whatever way the table reads a number, it reads what the element's fields read.
    QFETCH(QString, number);
    QFETCH(QString, locale);
    const NumberLocale separators = localeNamed(locale);
    // The number becomes the second row's translation; x 9 gives the table its second node, so a
    // refusal can only come from that cell.
    const auto read = readMemberTable("0\t0\t0\n9\t" + str(number) + "\t0", separators);
    const auto field = readNumber(str(number), separators);
    // get_if is null when readNumber returned a reason instead of a double.
    if (const double *value = std::get_if<double>(&field); value && std::isfinite(*value)) {
        QVERIFY2(std::holds_alternative<Rows>(read), "refused");
        QCOMPARE(std::get<Rows>(read).back().translation, *value);
    } else {
        QVERIFY2(std::holds_alternative<MemberTableError>(read), "read");
        const MemberTableError &error = std::get<MemberTableError>(read);
        QCOMPARE(int(error.reason), int(MemberTableError::Number));
        // If readNumber gives a double that is not finite, the table refuses it as NotFinite;
        // otherwise it must report readNumber's own reason.
        QCOMPARE(int(error.number), value ? int(BeamError::NotFinite) : int(std::get<BeamError::Reason>(field)));
    }
}

void TestMemberTable::aMillionLinesAreRead()
{
    std::string text;
    constexpr int Lines = 1'000'000;
    // Reserves about 24 bytes per line so that building the text does not reallocate repeatedly.
    text.reserve(std::size_t(Lines) * 24);
    for (int k = 0; k < Lines; ++k)
        text += std::to_string(k) + "\t" + std::to_string(k % 7) + "\t0.001\n";
    const auto read = readMemberTable(text);
    QVERIFY(std::holds_alternative<Rows>(read));
    const Rows &rows = std::get<Rows>(read);
    QCOMPARE(rows.size(), std::size_t(Lines));
    MemberRow last = row(999'999'000, 999'999 % 7, 0.001, Lines);
    last.resolution.rotation = 0.0005;
    QCOMPARE(rows.back(), last);
}

// Memory grows with the rows read, not with the lines: a text of blank lines around three
// rows holds room for a few rows, whether read at once or in steps.
void TestMemberTable::blankLinesTakeNoRoom()
{
    const std::string blanks(1'000'000, '\n');
    const std::string text = blanks + "0\t0\t0\n" + blanks + "5\t1\t0\n10\t0\t0\n" + blanks;
    const auto read = readMemberTable(text);
    QVERIFY(std::holds_alternative<Rows>(read));
    QCOMPARE(std::get<Rows>(read).size(), std::size_t(3));
    // A capacity below 100 shows the vector grew with the three rows, not with the three million
    // lines.
    QVERIFY(std::get<Rows>(read).capacity() < 100);

    // MemberTableReading reads the same text in steps of at most 100000, as step's argument gives.
    // The loop calls step until it returns true, then takes result.
    MemberTableReading reading(text);
    while (!reading.step(100'000)) {
    }
    auto stepped = reading.result();
    QVERIFY(std::holds_alternative<Rows>(stepped));
    QVERIFY(std::get<Rows>(stepped).capacity() < 100);
}

QTEST_APPLESS_MAIN(TestMemberTable)
#include "tst_membertable.moc"
