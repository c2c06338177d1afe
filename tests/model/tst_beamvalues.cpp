/*
 * Checks how the core reads the five input texts into beam values, or refuses them with the field,
 * its text as typed and a reason. Most slots are data-driven: each row names a locale for
 * localeNamed and puts one text into one field of the default texts, so every other field stays
 * valid and the result depends on that text alone. The units slot calls readField on one field and
 * compares the result to the bit. The last two slots check that the field table's order matches
 * the member each field fills and that the first bad field in reading order is reported.
 */
#include "model/beamvalues.h"
#include "testlocale.h"

#include <QTest>

#include <numbers>

// QTest columns and QFETCH need these enums registered as metatypes; without this,
// addColumn<BeamField> would not compile.
Q_DECLARE_METATYPE(BeamField)
Q_DECLARE_METATYPE(BeamError::Reason)

namespace {

// Null when the read was refused, so QVERIFY(valuesOf(read)) guards every dereference that
// follows.
const BeamValues *valuesOf(const std::variant<BeamValues, BeamError> &read)
{
    return std::get_if<BeamValues>(&read);
}

const BeamError *errorOf(const std::variant<BeamValues, BeamError> &read)
{
    return std::get_if<BeamError>(&read);
}

} // namespace

class TestBeamValues : public QObject
{
    Q_OBJECT

private slots:
    void defaultTexts_data();
    void defaultTexts();
    void oneField_data();
    void oneField();
    void refused_data();
    void refused();
    void units_data();
    void units();
    void firstBadFieldIsReported();
    void tableMatchesTheValues();
};

// en_US and de_DE swap the point and the comma, so the default texts must read the same whichever
// one groups thousands.
void TestBeamValues::defaultTexts_data()
{
    QTest::addColumn<QString>("locale");
    for (const char *name : {"en_US", "de_DE", "fr_FR", "C"})
        QTest::newRow(name) << QString(name);
}

void TestBeamValues::defaultTexts()
{
    QFETCH(QString, locale);
    const auto read = readBeamValues(BeamTexts::defaults(), localeNamed(locale));
    QVERIFY(valuesOf(read));
    // The braces sit in parentheses because their commas would otherwise split the QCOMPARE macro
    // arguments. A span of 10 with no unit becomes 1.0e4, because a length without a unit is taken
    // as metres and stored in thousandths.
    QCOMPARE(*valuesOf(read), (BeamValues{10, 0.005, -5, -0.008, 1.0e4}));
}

void TestBeamValues::oneField_data()
{
    QTest::addColumn<BeamField>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    // A length with no unit is metres: 2.5 times 1000 gives 2500 in the internal unit.
    QTest::newRow("length in metres to internal unit") << BeamField::Span << "2.5" << 2500.0;
    QTest::newRow("negative length accepted") << BeamField::Span << "-10" << -1.0e4;
    QTest::newRow("blanks around") << BeamField::Def_j << "  -7.25  " << -7.25;
    QTest::newRow("zero translation") << BeamField::Def_i << "0" << 0.0;
    QTest::newRow("large translation") << BeamField::Def_i << "1e300" << 1.0e300;
    QTest::newRow("negative zero rotation") << BeamField::Rot_j << "-0" << -0.0;
    QTest::newRow("comma decimal") << BeamField::Rot_i << "0,004" << 0.004;
    // Under de_DE the point groups thousands, yet "0.005" and "0.500" read as decimals because a
    // leading zero cannot start a group. "1.0005" also reads as a decimal because four digits
    // follow the point. By contrast, "1.000" is refused further down.
    QTest::newRow("point decimal under a point-grouping locale") << BeamField::Def_i << "0.005" << 0.005;
    QTest::newRow("leading zero is no group") << BeamField::Def_j << "0.500" << 0.5;
    QTest::newRow("four digits after the point") << BeamField::Def_j << "1.0005" << 1.0005;
    QTest::newRow("typographic minus") << BeamField::Def_j << "\u22123" << -3.0;
}

// fieldInfo(field).value points to a member of BeamValues, so the comparison reads exactly the
// member that this field fills.
void TestBeamValues::oneField()
{
    QFETCH(BeamField, field);
    QFETCH(QString, text);
    QFETCH(double, expected);

    BeamTexts texts = BeamTexts::defaults();
    texts[field] = str(text);
    const auto read = readBeamValues(texts, localeNamed("de_DE"));
    QVERIFY(valuesOf(read));
    QCOMPARE(valuesOf(read)->*fieldInfo(field).value, expected);
}

void TestBeamValues::refused_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<BeamField>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<BeamError::Reason>("reason");

    // A point followed by exactly three digits after a nonzero integer part could mean 1 or 1000,
    // so it is refused rather than guessed.
    QTest::newRow("one thousand groups") << "de_DE" << BeamField::Def_i << "1.000" << BeamError::ThousandsGroups;
    QTest::newRow("twelve thousand five hundred") << "de_DE" << BeamField::Span << " 12.500 "
                                                  << BeamError::ThousandsGroups;
    QTest::newRow("a million") << "de_DE" << BeamField::Rot_j << "-1.000.000" << BeamError::ThousandsGroups;
    const QString en = QStringLiteral("en_US");
    QTest::newRow("empty translation") << en << BeamField::Def_j << "" << BeamError::Empty;
    QTest::newRow("blank rotation") << en << BeamField::Rot_i << "   " << BeamError::Empty;
    QTest::newRow("word") << en << BeamField::Def_i << "abc" << BeamError::NotANumber;
    QTest::newRow("nan") << en << BeamField::Rot_j << "nan" << BeamError::NotANumber;
    QTest::newRow("inf") << en << BeamField::Def_i << "inf" << BeamError::NotANumber;
    QTest::newRow("grouped with a fraction") << en << BeamField::Span << "1,000.5" << BeamError::ThousandsGroups;
    QTest::newRow("grouped with a decimal comma") << "de_DE" << BeamField::Def_i << "1.000,5"
                                                  << BeamError::ThousandsGroups;
    QTest::newRow("German grouping under English") << en << BeamField::Def_i << "1.000.000"
                                                   << BeamError::ThousandsGroups;
    QTest::newRow("apostrophe groups") << "de_CH" << BeamField::Def_i << "1’000" << BeamError::ThousandsGroups;
    QTest::newRow("comma groups where the group is an apostrophe") << "de_CH" << BeamField::Def_i << "1,000"
                                                                   << BeamError::ThousandsGroups;
    // Under de_CH neither the comma nor the point is this locale's separator: "1,000" counts as
    // grouping and "1,5" as a decimal comma.
    QTest::newRow("decimal comma where the group is an apostrophe") << "de_CH" << BeamField::Def_i << "1,5"
                                                                    << BeamError::DecimalSeparator;
    // Only groups of three count as thousands, so "1,00,000" is not a number at all, while "1,000"
    // two rows down is ThousandsGroups.
    QTest::newRow("groups of two") << en << BeamField::Def_i << "1,00,000" << BeamError::NotANumber;
    QTest::newRow("comma groups") << en << BeamField::Span << "1,000" << BeamError::ThousandsGroups;
    QTest::newRow("decimal comma") << en << BeamField::Def_i << "1,5" << BeamError::DecimalSeparator;
    QTest::newRow("decimal comma in C") << "C" << BeamField::Rot_i << " -0,005 " << BeamError::DecimalSeparator;
    QTest::newRow("two commas") << en << BeamField::Def_i << "1,5,0" << BeamError::NotANumber;
    QTest::newRow("a rotation's unit on a translation") << en << BeamField::Def_i << "5 rad" << BeamError::UnitTyped;
    QTest::newRow("kilometres on the length") << en << BeamField::Span << "10km" << BeamError::UnitTyped;
    QTest::newRow("millimetres on a rotation") << en << BeamField::Rot_j << "0.005 mm" << BeamError::UnitTyped;
    QTest::newRow("inches") << "de_DE" << BeamField::Def_j << "2,5 in" << BeamError::UnitTyped;
    QTest::newRow("micrometres") << en << BeamField::Def_j << "25 \u00b5m" << BeamError::UnitTyped;
    // The reasons are ranked. A unit that does not fit the field wins over a misplaced decimal
    // comma, so "1,5 rad" is UnitTyped. A fitting unit leaves the comma as the reason, so "1,5 mm"
    // is DecimalSeparator.
    QTest::newRow("a wrong unit after a decimal comma") << en << BeamField::Def_i << "1,5 rad" << BeamError::UnitTyped;
    QTest::newRow("unit after a decimal comma") << en << BeamField::Def_i << "1,5 mm" << BeamError::DecimalSeparator;
    QTest::newRow("unit after thousands groups") << "de_DE" << BeamField::Def_i << "1.000 mm"
                                                 << BeamError::ThousandsGroups;
    QTest::newRow("a length of zero in millimetres") << en << BeamField::Span << "0 mm" << BeamError::ZeroLength;
    // The overflow comes from scaling: 1e306 is a finite double, but 1e306 m is 1e309 mm, which
    // exceeds the largest double. The same holds for a length of 1e306 with no unit.
    QTest::newRow("metres beyond range") << en << BeamField::Def_i << "1e306 m" << BeamError::NotFinite;
    QTest::newRow("unit after a word") << en << BeamField::Def_i << "x mm" << BeamError::NotANumber;
    QTest::newRow("two units") << en << BeamField::Def_i << "5 mm mm" << BeamError::NotANumber;
    QTest::newRow("a word, not a unit") << en << BeamField::Def_i << "5 apples" << BeamError::NotANumber;
    QTest::newRow("unit alone") << en << BeamField::Def_i << "mm" << BeamError::NotANumber;
    QTest::newRow("beyond double range") << en << BeamField::Def_j << "1e400" << BeamError::NotFinite;
    QTest::newRow("length beyond range once scaled") << en << BeamField::Span << "1e306"
                                                     << BeamError::NotFinite;
    // Zero is refused in every spelling, including "-0.0" and "0 mm".
    QTest::newRow("zero length") << en << BeamField::Span << "0" << BeamError::ZeroLength;
    QTest::newRow("negative zero length") << en << BeamField::Span << "-0.0" << BeamError::ZeroLength;
    // A very long text is still refused cleanly and comes back whole in error->text, which the
    // slot below compares.
    QTest::newRow("100000 characters") << en << BeamField::Rot_i << QString(100000, u'x')
                                       << BeamError::NotANumber;
}

// The error must carry the field's text exactly as typed, surrounding blanks included, as in "
// 12.500 ".
void TestBeamValues::refused()
{
    QFETCH(QString, locale);
    QFETCH(BeamField, field);
    QFETCH(QString, text);
    QFETCH(BeamError::Reason, reason);

    BeamTexts texts = BeamTexts::defaults();
    texts[field] = str(text);
    const auto read = readBeamValues(texts, localeNamed(locale));
    const BeamError *error = errorOf(read);
    QVERIFY(error);
    QCOMPARE(error->reason, reason);
    QCOMPARE(error->field, field);
    QCOMPARE(qstr(error->text), text);
}

void TestBeamValues::units_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<BeamField>("field");
    QTest::addColumn<QString>("text");
    // Internal units follow from the rows: millimetres for the length and translations, radians
    // for rotations. For example, "4 m" becomes 4000 and "5 mrad" becomes 0.005.
    QTest::addColumn<double>("expected"); // in the field's internal unit

    const QString en = QStringLiteral("en_US");
    QTest::newRow("length in metres") << en << BeamField::Span << "4 m" << 4000.0;
    QTest::newRow("length in millimetres") << en << BeamField::Span << "4000 mm" << 4000.0;
    QTest::newRow("length in centimetres") << en << BeamField::Span << "400cm" << 4000.0;
    QTest::newRow("length, capitals") << en << BeamField::Span << "4000 MM" << 4000.0;
    // The same digits mean different amounts with and without a unit: "4000 mm" is 4000, but a
    // bare "4000" on the length is metres, so 4.0e6.
    QTest::newRow("length, no unit: metres as ever") << en << BeamField::Span << "4000" << 4.0e6;
    QTest::newRow("translation in millimetres") << en << BeamField::Def_i << "5 mm" << 5.0;
    QTest::newRow("translation in centimetres") << en << BeamField::Def_i << "0.5 cm" << 5.0;
    QTest::newRow("metres with an exponent") << en << BeamField::Def_j << "3.91507E-02 m" << 39.1507;
    // A translation with no unit is already millimetres, so there is no scaling: 3.91507E-02 stays
    // 0.0391507. With "m" it becomes 39.1507.
    QTest::newRow("translation, no unit: millimetres") << en << BeamField::Def_j << "3.91507E-02" << 0.0391507;
    QTest::newRow("translation, comma locale") << "de_DE" << BeamField::Def_j << "-2,5 cm" << -25.0;
    QTest::newRow("rotation in radians") << en << BeamField::Rot_i << "0.005 rad" << 0.005;
    QTest::newRow("rotation in milliradians") << en << BeamField::Rot_i << "5 mrad" << 0.005;
    QTest::newRow("rotation in milliradians, no blank") << en << BeamField::Rot_j << "-8mrad" << -0.008;
    // Degrees are converted by pi / 180, so "90 deg" gives pi / 2 exactly as the test computes it.
    QTest::newRow("rotation in degrees") << en << BeamField::Rot_i << "0.25\u00b0" << 0.25 * std::numbers::pi / 180;
    QTest::newRow("rotation in degrees, written out") << en << BeamField::Rot_i << "90 deg" << std::numbers::pi / 2;
    // The exponent may carry a typographic minus under a comma locale: 2,5e−3 m is 0.0025 m, which
    // is 2.5 mm.
    QTest::newRow("metres with an exponent, comma locale") << "de_DE" << BeamField::Def_i << "2,5e\u22123 m" << 2.5;
    QTest::newRow("millimetres with an exponent on the length") << en << BeamField::Span << "1.5E+3mm" << 1500.0;
    QTest::newRow("typographic minus before a unit") << en << BeamField::Def_i << "\u22123 cm" << -30.0;
}

void TestBeamValues::units()
{
    // Each value exactly as the field's unit has it: "5 mrad" is 5 / 1000 rad to the bit.
    QFETCH(QString, locale);
    QFETCH(BeamField, field);
    QFETCH(QString, text);
    QFETCH(double, expected);

    // readField reads one field without the others; on success its variant holds the double in the
    // field's internal unit.
    const auto read = readField(field, str(text), localeNamed(locale));
    QVERIFY(std::holds_alternative<double>(read));
    // The comparison is exact, not fuzzy. On failure the message shows all 17 significant digits
    // of what was read.
    QVERIFY2(std::get<double>(read) == expected, qPrintable(QString::number(std::get<double>(read), 'g', 17)));
}

// Three fields are bad here: Rot_i "x", Rot_j "" and a zero Span. Only Rot_i, the first in reading
// order, is reported.
void TestBeamValues::firstBadFieldIsReported()
{
    BeamTexts texts;
    texts.texts = {"10", "x", "-5", "", "0"};
    const auto read = readBeamValues(texts);
    QVERIFY(errorOf(read));
    QCOMPARE(errorOf(read)->field, BeamField::Rot_i);
}

void TestBeamValues::tableMatchesTheValues()
{
    // The table is in reading order, each row names its own field, and each field fills
    // its own member: a distinct text in every field lands in the right place.
    BeamTexts texts;
    // Each row's field number must equal its position. Fields 0 to 4 get "1" to "5", and the
    // Span's 5 metres becomes 5000.
    for (std::size_t k = 0; k < BeamFields.size(); ++k) {
        QCOMPARE(std::size_t(BeamFields[k].field), k);
        texts.texts[k] = std::to_string(k + 1);
    }
    const auto read = readBeamValues(texts);
    QVERIFY(valuesOf(read));
    QCOMPARE(*valuesOf(read), (BeamValues{1, 2, 3, 4, 5000}));
    QCOMPARE(fieldCaption(BeamField::Span), std::string("Beam Length"));
}

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestBeamValues)
#include "tst_beamvalues.moc"
