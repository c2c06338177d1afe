#include "testlocale.h"
#include "ui/refusalmessage.h"

#include <QTest>

Q_DECLARE_METATYPE(BeamField)
Q_DECLARE_METATYPE(BeamError::Reason)
Q_DECLARE_METATYPE(PlotError)

class TestRefusalMessage : public QObject
{
    Q_OBJECT

private slots:
    void inputMessage_data();
    void inputMessage();
    void pointLocaleHints_data();
    void pointLocaleHints();
    void plotMessage_data();
    void plotMessage();
    void saveFailureNamesThePath();
};

void TestRefusalMessage::inputMessage_data()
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
    QTest::newRow("one thousand groups")
        << BeamField::Span << BeamError::ThousandsGroups << "1.000"
        << R"(Beam Length: "1.000" is ambiguous; write "1,000" for the decimal number or "1000" for the whole number.)";
    QTest::newRow("several thousands groups")
        << BeamField::Def_i << BeamError::ThousandsGroups << " 1.000.000"
        << R"(Node i Translation: " 1.000.000" uses thousands separators; write "1000000".)";
    QTest::newRow("long text is cut")
        << BeamField::Rot_i << BeamError::NotANumber << QString(1000, u'7') + "x"
        << QString("Node i Rotation: \"%1\u2026\" is not a number.").arg(QString(40, u'7'));
    QTest::newRow("control characters are shown as marks")
        << BeamField::Def_i << BeamError::NotANumber << QString("1\n2\t")
        << QString("Node i Translation: \"1\uFFFD2\uFFFD\" is not a number.");
    QTest::newRow("reordering marks are shown as marks")
        << BeamField::Def_i << BeamError::NotANumber << QString("\u202e5x\u2066")
        << QString("Node i Translation: \"\uFFFD5x\uFFFD\" is not a number.");
    QTest::newRow("markup is quoted as typed")
        << BeamField::Def_i << BeamError::NotANumber << "<b>5</b><u>x</u>"
        << R"(Node i Translation: "<b>5</b><u>x</u>" is not a number.)";
    QTest::newRow("cut after 40 characters, not bytes")
        << BeamField::Def_j << BeamError::NotANumber << QString(45, QChar(0x00b5))
        << QString("Node j Translation: \"%1\u2026\" is not a number.").arg(QString(40, QChar(0x00b5)));
    QTest::newRow("unit typed") << BeamField::Def_i << BeamError::UnitTyped << "5 mm"
        << R"(Node i Translation: "5 mm" is not a number; enter the number alone; this field is in millimetres.)";
    QTest::newRow("unit typed, length") << BeamField::Span << BeamError::UnitTyped << "10m"
        << R"(Beam Length: "10m" is not a number; enter the number alone; this field is in metres.)";
    QTest::newRow("unit typed, rotation") << BeamField::Rot_i << BeamError::UnitTyped << "0.005 rad"
        << R"(Node i Rotation: "0.005 rad" is not a number; enter the number alone; this field is in radians.)";
}

void TestRefusalMessage::pointLocaleHints_data()
{
    QTest::addColumn<BeamError::Reason>("reason");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("decimal comma") << BeamError::DecimalSeparator << " 1,5 "
        << R"(Node i Translation: " 1,5 " is not a number; the decimal separator here is ".": write "1.5".)";
    QTest::newRow("comma groups")
        << BeamError::ThousandsGroups << "1,000"
        << R"(Node i Translation: "1,000" is ambiguous; write "1.000" for the decimal number or "1000" for the whole number.)";
}

void TestRefusalMessage::pointLocaleHints()
{
    QFETCH(BeamError::Reason, reason);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QCOMPARE(qstr(refusalMessage(BeamError{reason, BeamField::Def_i, str(text)}, localeNamed("en_US"))), expected);
}

void TestRefusalMessage::inputMessage()
{
    QFETCH(BeamField, field);
    QFETCH(BeamError::Reason, reason);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QCOMPARE(qstr(refusalMessage(BeamError{reason, field, str(text)}, localeNamed("de_DE"))), expected);
}

void TestRefusalMessage::plotMessage_data()
{
    QTest::addColumn<PlotError>("error");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("overflow") << PlotError{PlotError::Overflow, BeamField::Def_i} << "1e308"
                              << R"(Node i Translation: "1e308" makes the deflection too large to compute.)";
    QTest::newRow("length too long") << PlotError{PlotError::TooLarge, BeamField::Span} << "1e28"
                                     << R"(Beam Length: "1e28" is too long to draw.)";
    QTest::newRow("deflection too large") << PlotError{PlotError::TooLarge, BeamField::Rot_j} << "1e30"
                                          << R"(Node j Rotation: "1e30" gives deflections too large to draw.)";
    QTest::newRow("length too short") << PlotError{PlotError::TooSmall, BeamField::Span} << "1e-40"
                                      << R"(Beam Length: "1e-40" is too short to draw.)";
    QTest::newRow("deflection too small") << PlotError{PlotError::TooSmall, BeamField::Def_j} << "1e-300"
                                          << R"(Node j Translation: "1e-300" gives deflections too small to draw.)";
    QTest::newRow("canvas too small") << PlotError{PlotError::CanvasTooSmall, std::nullopt} << ""
                                      << "The drawing area is too small to draw the deflected shape.";
}

void TestRefusalMessage::plotMessage()
{
    QFETCH(PlotError, error);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QCOMPARE(qstr(refusalMessage(error, str(text))), expected);
}

void TestRefusalMessage::saveFailureNamesThePath()
{
    const QString path = "/home/user/" + QString(60, u'x') + "/beam.png";
    QCOMPARE(qstr(saveFailureMessage(str(path), "No such file or directory")),
             QString("Could not save the picture to \"%1\": No such file or directory.").arg(path));
}

QTEST_GUILESS_MAIN(TestRefusalMessage)
#include "tst_refusalmessage.moc"
