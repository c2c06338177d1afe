#include "model/beamvalues.h"

#include <QTest>

Q_DECLARE_METATYPE(BeamField)
Q_DECLARE_METATYPE(BeamError::Reason)

namespace {

BeamTexts defaults()
{
    return BeamTexts{"10", "0.005", "-5", "-0.008", "10"};
}

QString &textOf(BeamTexts &texts, BeamField field)
{
    return const_cast<QString &>(texts.text(field));
}

// Values no input here produces, to show whether a refused read stored anything.
const BeamValues Untouched{1, 2, 3, 4, 5};

bool operator==(const BeamValues &a, const BeamValues &b)
{
    return a.Def_i == b.Def_i && a.Rot_i == b.Rot_i && a.Def_j == b.Def_j && a.Rot_j == b.Rot_j
           && a.Span == b.Span;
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
    void firstBadFieldIsReported();
    void message_data();
    void message();
};

void TestBeamValues::defaultTexts_data()
{
    QTest::addColumn<QString>("locale");
    for (const char *name : {"en_US", "de_DE", "fr_FR", "C"})
        QTest::newRow(name) << QString(name);
}

void TestBeamValues::defaultTexts()
{
    QFETCH(QString, locale);
    BeamValues values;
    QVERIFY(!readBeamValues(defaults(), values, QLocale(locale)));
    QCOMPARE(values.Def_i, 10.0);
    QCOMPARE(values.Rot_i, 0.005);
    QCOMPARE(values.Def_j, -5.0);
    QCOMPARE(values.Rot_j, -0.008);
    QCOMPARE(values.Span, 1.0e4);
}

void TestBeamValues::oneField_data()
{
    QTest::addColumn<BeamField>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("length in metres to internal unit") << BeamField::Span << "2.5" << 2500.0;
    QTest::newRow("negative length accepted") << BeamField::Span << "-10" << -1.0e4;
    QTest::newRow("blanks around") << BeamField::Def_j << "  -7.25  " << -7.25;
    QTest::newRow("zero translation") << BeamField::Def_i << "0" << 0.0;
    QTest::newRow("large translation") << BeamField::Def_i << "1e300" << 1.0e300;
    QTest::newRow("negative zero rotation") << BeamField::Rot_j << "-0" << -0.0;
    QTest::newRow("comma decimal") << BeamField::Rot_i << "0,004" << 0.004;
}

void TestBeamValues::oneField()
{
    QFETCH(BeamField, field);
    QFETCH(QString, text);
    QFETCH(double, expected);

    BeamTexts texts = defaults();
    textOf(texts, field) = text;
    BeamValues values;
    QVERIFY(!readBeamValues(texts, values, QLocale("de_DE")));
    const double got = field == BeamField::Span  ? values.Span
                       : field == BeamField::Def_i ? values.Def_i
                       : field == BeamField::Rot_i ? values.Rot_i
                       : field == BeamField::Def_j ? values.Def_j
                                                   : values.Rot_j;
    QCOMPARE(got, expected);
}

void TestBeamValues::refused_data()
{
    QTest::addColumn<BeamField>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<BeamError::Reason>("reason");

    QTest::newRow("empty translation") << BeamField::Def_j << "" << BeamError::Empty;
    QTest::newRow("blank rotation") << BeamField::Rot_i << "   " << BeamError::Empty;
    QTest::newRow("word") << BeamField::Def_i << "abc" << BeamError::NotANumber;
    QTest::newRow("nan") << BeamField::Rot_j << "nan" << BeamError::NotANumber;
    QTest::newRow("inf") << BeamField::Def_i << "inf" << BeamError::NotANumber;
    QTest::newRow("group separator") << BeamField::Span << "1,000.5" << BeamError::NotANumber;
    QTest::newRow("beyond double range") << BeamField::Def_j << "1e400" << BeamError::NotFinite;
    QTest::newRow("length beyond range once scaled") << BeamField::Span << "1e306"
                                                     << BeamError::NotFinite;
    QTest::newRow("zero length") << BeamField::Span << "0" << BeamError::ZeroLength;
    QTest::newRow("negative zero length") << BeamField::Span << "-0.0" << BeamError::ZeroLength;
    QTest::newRow("100000 characters") << BeamField::Rot_i << QString(100000, u'x')
                                       << BeamError::NotANumber;
}

void TestBeamValues::refused()
{
    QFETCH(BeamField, field);
    QFETCH(QString, text);
    QFETCH(BeamError::Reason, reason);

    BeamTexts texts = defaults();
    textOf(texts, field) = text;
    BeamValues values = Untouched;
    const std::optional<BeamError> error = readBeamValues(texts, values, QLocale("en_US"));
    QVERIFY(error);
    QCOMPARE(error->reason, reason);
    QCOMPARE(error->field, std::optional(field));
    QCOMPARE(error->text, text);
    QVERIFY2(values == Untouched, "a refused read must store nothing");
}

void TestBeamValues::firstBadFieldIsReported()
{
    BeamTexts texts{"10", "x", "-5", "", "0"};
    BeamValues values = Untouched;
    const std::optional<BeamError> error = readBeamValues(texts, values);
    QVERIFY(error);
    QCOMPARE(error->field, std::optional(BeamField::Rot_i));
    QVERIFY(values == Untouched);
}

void TestBeamValues::message_data()
{
    QTest::addColumn<BeamField>("field");
    QTest::addColumn<BeamError::Reason>("reason");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("not a number") << BeamField::Def_i << BeamError::NotANumber << "abc"
                                  << R"(Node i Translation: "abc" is not a number.)";
    QTest::newRow("empty") << BeamField::Rot_j << BeamError::Empty << ""
                           << "Node j Rotation: the field is empty; enter a number.";
    QTest::newRow("zero length") << BeamField::Span << BeamError::ZeroLength << "0"
                                 << R"(Beam Length: "0" is zero; the beam needs a length.)";
    QTest::newRow("too large") << BeamField::Def_j << BeamError::NotFinite << "1e400"
                               << R"(Node j Translation: "1e400" is too large to compute with.)";
    QTest::newRow("long text is cut")
        << BeamField::Rot_i << BeamError::NotANumber << QString(1000, u'7') + "x"
        << QString("Node i Rotation: \"%1\u2026\" is not a number.").arg(QString(40, u'7'));
    QTest::newRow("control characters are shown as marks")
        << BeamField::Def_i << BeamError::NotANumber << QString("1\n2\t")
        << QString("Node i Translation: \"1\uFFFD2\uFFFD\" is not a number.");
}

void TestBeamValues::message()
{
    QFETCH(BeamField, field);
    QFETCH(BeamError::Reason, reason);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QCOMPARE((BeamError{reason, field, text}.message()), expected);
}

QTEST_GUILESS_MAIN(TestBeamValues)
#include "tst_beamvalues.moc"
