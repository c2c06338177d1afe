/*
 * Checks the texts that refusalMessage and saveFailureMessage build when a field's input, a plot
 * or a save is refused. Each data-driven slot pairs a _data function with a body. QTest runs the
 * _data rows one at a time, and the body QFETCHes each row's columns. Most rows build the error
 * directly and compare the whole message. localeHints and followingAHintGetsTheNumberMeant instead
 * get the error from readField under a named locale. The latter feeds each text the message
 * proposes back through readField, showing that following the advice gives the number meant.
 */
#include "model/beamvalues.h"
#include "testlocale.h"
#include "ui/refusalmessage.h"

#include <QRegularExpression>
#include <QTest>

// QTest::addColumn and QFETCH only carry types registered with Qt's meta-type system, so the
// field, the reason and the plot error need these declarations.
Q_DECLARE_METATYPE(BeamField)
Q_DECLARE_METATYPE(BeamError::Reason)
Q_DECLARE_METATYPE(PlotError)

class TestRefusalMessage : public QObject
{
    Q_OBJECT

private slots:
    void inputMessage_data();
    void inputMessage();
    void localeHints_data();
    void localeHints();
    void followingAHintGetsTheNumberMeant_data();
    void followingAHintGetsTheNumberMeant();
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

    // Rows build a BeamError straight from field, reason and text, so they test the wording alone,
    // with no parsing; the body formats them under de_DE.
    QTest::newRow("not a number") << BeamField::Def_i << BeamError::NotANumber << "abc"
                                  << R"(Node i Translation: "abc" is not a number.)";
    QTest::newRow("empty") << BeamField::Rot_j << BeamError::Empty << ""
                           << "Node j Rotation: the field is empty; enter a number.";
    QTest::newRow("zero length") << BeamField::Span << BeamError::ZeroLength << "0"
                                 << R"(Beam Length: "0" is zero; the beam needs a length.)";
    QTest::newRow("too large") << BeamField::Def_j << BeamError::NotFinite << "1e400"
                               << R"(Node j Translation: "1e400" is too large to compute with.)";
    // Under de_DE the decimal separator is a comma, so a single point group has two readings:
    // "1,000" for the decimal number and "1000" for the whole one. The en_US row in localeHints
    // swaps the two.
    QTest::newRow("one thousand groups")
        << BeamField::Span << BeamError::ThousandsGroups << "1.000"
        << R"(Beam Length: "1.000" is ambiguous; write "1,000" for the decimal number or "1000" for the whole number.)";
    // With two groups no decimal reading remains, so only the joined digits are proposed, and the
    // quote keeps the leading blank as typed.
    QTest::newRow("several thousands groups")
        << BeamField::Def_i << BeamError::ThousandsGroups << " 1.000.000"
        << R"(Node i Translation: " 1.000.000" uses thousands separators; write "1000000".)";
    // A text of 1001 characters is quoted as its first 40 followed by an ellipsis, which keeps the
    // message short.
    QTest::newRow("long text is cut")
        << BeamField::Rot_i << BeamError::NotANumber << QString(1000, u'7') + "x"
        << QString("Node i Rotation: \"%1\u2026\" is not a number.").arg(QString(40, u'7'));
    // A newline and a tab each become U+FFFD in the quote, so the message stays on one line.
    QTest::newRow("control characters are shown as marks")
        << BeamField::Def_i << BeamError::NotANumber << QString("1\n2\t")
        << QString("Node i Translation: \"1\uFFFD2\uFFFD\" is not a number.");
    // Bidirectional override and isolate characters are replaced as well, so the quoted text
    // cannot reorder the rest of the sentence on display.
    QTest::newRow("reordering marks are shown as marks")
        << BeamField::Def_i << BeamError::NotANumber << QString("\u202e5x\u2066")
        << QString("Node i Translation: \"\uFFFD5x\uFFFD\" is not a number.");
    // Tags stay in the quote unchanged, neither stripped nor escaped.
    QTest::newRow("markup is quoted as typed")
        << BeamField::Def_i << BeamError::NotANumber << "<b>5</b><u>x</u>"
        << R"(Node i Translation: "<b>5</b><u>x</u>" is not a number.)";
    // U+00B5 takes two bytes in UTF-8, so a cut by bytes would keep 20 of them; the expected 40
    // shows that the cut counts characters.
    QTest::newRow("cut after 40 characters, not bytes")
        << BeamField::Def_j << BeamError::NotANumber << QString(45, QChar(0x00b5))
        << QString("Node j Translation: \"%1\u2026\" is not a number.").arg(QString(40, QChar(0x00b5)));
    // Each UnitTyped message names the field's unit and then the units it accepts, starting with
    // its own: mm, cm, m for translations; m, mm, cm for the length; rad, mrad, ° for rotations.
    QTest::newRow("a wrong unit") << BeamField::Def_i << BeamError::UnitTyped << "5 rad"
        << R"(Node i Translation: "5 rad" has the unit "rad", which this field does not take; it is in millimetres, and takes mm, cm or m after the number.)";
    QTest::newRow("a wrong unit, length") << BeamField::Span << BeamError::UnitTyped << "10km"
        << R"(Beam Length: "10km" has the unit "km", which this field does not take; it is in metres, and takes m, mm or cm after the number.)";
    QTest::newRow("a wrong unit, rotation") << BeamField::Rot_i << BeamError::UnitTyped << "0.005 mm"
        << "Node i Rotation: \"0.005 mm\" has the unit \"mm\", which this field does not take; it is in radians, and "
           "takes rad, mrad or \u00b0 after the number.";
}

void TestRefusalMessage::localeHints_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Unlike inputMessage, these rows run the text through readField for Def_i. The parser
    // therefore decides the reason under that locale, and the hint is built with the same locale.
    QTest::newRow("decimal comma") << "en_US" << " 1,5 "
        << R"(Node i Translation: " 1,5 " is not a number; the decimal separator here is ".": write "1.5".)";
    // en_US reads a comma as a group separator, so "1,000" is one group with two readings, and
    // "1.000" is the decimal one.
    QTest::newRow("comma groups")
        << "en_US" << "1,000"
        << R"(Node i Translation: "1,000" is ambiguous; write "1.000" for the decimal number or "1000" for the whole number.)";
    // With a fraction after the group the comma can only be a group separator, so just "-1000.5"
    // is proposed, with its sign kept.
    QTest::newRow("comma groups with a fraction") << "en_US" << "-1,000.5"
        << R"(Node i Translation: "-1,000.5" uses thousands separators; write "-1000.5".)";
    QTest::newRow("point groups with a fraction") << "de_DE" << "1.000,5"
        << R"(Node i Translation: "1.000,5" uses thousands separators; write "1000,5".)";
    // English groups under a German locale are still recognised, and the proposal is written in
    // the locale's own form, with a decimal comma.
    QTest::newRow("English groups under German") << "de_DE" << "12,345.6"
        << R"(Node i Translation: "12,345.6" uses thousands separators; write "12345,6".)";
    // The locale groups with an apostrophe and its decimal separator is a point: "1.000"
    // is one there.
    QTest::newRow("comma groups where the group is an apostrophe")
        << "de_CH" << "1,000"
        << R"(Node i Translation: "1,000" is ambiguous; write "1.000" for the decimal number or "1000" for the whole number.)";
    // U+2019, the typographic apostrophe, is taken as the de_CH group separator.
    QTest::newRow("apostrophe groups") << "de_CH" << "1\u2019000"
        << "Node i Translation: \"1\u2019000\" uses thousands separators; write \"1000\".";
    // A unit of the field's stays in what a hint proposes.
    QTest::newRow("unit after an ambiguous number") << "de_DE" << "1.000 mm"
        << R"(Node i Translation: "1.000 mm" is ambiguous; write "1,000 mm" for the decimal number or "1000 mm" for the whole number.)";
    QTest::newRow("unit after a decimal comma") << "en_US" << "1,5cm"
        << R"(Node i Translation: "1,5cm" is not a number; the decimal separator here is ".": write "1.5cm".)";
    // The unit is one the field takes and the number overflows, so only the too-large message
    // appears, with the unit kept in the quote.
    QTest::newRow("unit after a number too large") << "en_US" << "1e400mm"
        << R"(Node i Translation: "1e400mm" is too large to compute with.)";
    // A wrong unit and a decimal comma are both reported. The unit sentence quotes the whole text,
    // then the number without its unit gets the decimal hint.
    QTest::newRow("a wrong unit after a decimal comma") << "en_US" << "1,5 rad"
        << R"(Node i Translation: "1,5 rad" has the unit "rad", which this field does not take; it is in millimetres, )"
           R"(and takes mm, cm or m after the number. "1,5" is not a number; the decimal separator here is ".": write "1.5".)";
}

void TestRefusalMessage::localeHints()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    // readField yields either a double or a BeamError. The QVERIFY ends the row if the text was
    // accepted, before std::get could throw.
    const auto read = readField(BeamField::Def_i, str(text), localeNamed(locale));
    QVERIFY(std::holds_alternative<BeamError>(read));
    QCOMPARE(qstr(refusalMessage(std::get<BeamError>(read), localeNamed(locale))), expected);
}

void TestRefusalMessage::followingAHintGetsTheNumberMeant_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<BeamField>("field");
    QTest::addColumn<QString>("text");
    // What the user may have meant, in the order the hint proposes texts for it, in the
    // field's internal unit.
    QTest::addColumn<QList<double>>("meant");

    const BeamField def = BeamField::Def_i;
    QTest::newRow("en, decimal comma") << "en_US" << def << "1,5" << QList<double>{1.5};
    QTest::newRow("en, comma groups") << "en_US" << def << "1,000" << QList<double>{1, 1000};
    QTest::newRow("en, comma groups with a fraction") << "en_US" << def << "1,000.5" << QList<double>{1000.5};
    QTest::newRow("en, several groups") << "en_US" << def << "-12,345,678.25" << QList<double>{-12345678.25};
    QTest::newRow("en, German groups") << "en_US" << def << "1.000,5" << QList<double>{1000.5};
    QTest::newRow("en, German millions") << "en_US" << def << "1.000.000" << QList<double>{1.0e6};
    QTest::newRow("C, decimal comma") << "C" << BeamField::Rot_i << " -0,005 " << QList<double>{-0.005};
    // Under de_DE "1.000" gets two proposals, "1,000" and "1000", which read back as 1 and 1000 in
    // that order.
    QTest::newRow("de, point groups") << "de_DE" << def << "1.000" << QList<double>{1, 1000};
    // Length texts are in metres but the field's internal unit is millimetres: "12,500" reads as
    // 12.5 m, that is 12500, and "12500" as 12.5e6.
    QTest::newRow("de, point groups, length") << "de_DE" << BeamField::Span << "12.500"
                                              << QList<double>{12500, 12.5e6};
    QTest::newRow("de, point groups with a fraction") << "de_DE" << def << "1.000,5" << QList<double>{1000.5};
    // U+2212, the minus sign, is accepted as a sign.
    QTest::newRow("de, a million") << "de_DE" << def << "\u22121.000.000" << QList<double>{-1.0e6};
    QTest::newRow("de, English groups") << "de_DE" << def << "1,000.5" << QList<double>{1000.5};
    QTest::newRow("de-CH, comma groups") << "de_CH" << def << "1,000" << QList<double>{1, 1000};
    QTest::newRow("de-CH, decimal comma") << "de_CH" << def << "2,25" << QList<double>{2.25};
    QTest::newRow("de-CH, apostrophe groups") << "de_CH" << def << "1\u2019000.5" << QList<double>{1000.5};
    // U+202F, the narrow no-break space, groups digits in fr_FR.
    QTest::newRow("fr, narrow space groups") << "fr_FR" << def << "1\u202f000,5" << QList<double>{1000.5};
    // Wrong-unit messages propose no quoted text, so the body strips the unit itself; "5 rad" then
    // reads as 5.
    QTest::newRow("en, a wrong unit") << "en_US" << def << "5 rad" << QList<double>{5};
    QTest::newRow("de, a wrong unit on the length") << "de_DE" << BeamField::Span << "10km" << QList<double>{10000};
    QTest::newRow("en, millimetres on a rotation") << "en_US" << BeamField::Rot_i << "0.005 mm" << QList<double>{0.005};
    // Centimetres are a unit this field takes, so "1000.5 cm" reads as 10005 in millimetres.
    QTest::newRow("en, centimetres after groups") << "en_US" << def << "1,000.5 cm" << QList<double>{10005};
    QTest::newRow("de, unit after point groups") << "de_DE" << def << "1.000 mm" << QList<double>{1, 1000};
    QTest::newRow("en, unit after a decimal comma") << "en_US" << def << "1,5 mm" << QList<double>{1.5};
    QTest::newRow("en, unit after groups") << "en_US" << def << "1,000.5mm" << QList<double>{1000.5};
    QTest::newRow("de-CH, unit after comma groups") << "de_CH" << def << "1,000 mm" << QList<double>{1, 1000};
}

void TestRefusalMessage::followingAHintGetsTheNumberMeant()
{
    // Doing what the message says gives a text that is read, as the number meant: each
    // text it proposes after "write", or else the number without the unit, where it
    // says the unit is not the field's.
    QFETCH(QString, locale);
    QFETCH(BeamField, field);
    QFETCH(QString, text);
    QFETCH(QList<double>, meant);

    const NumberLocale separators = localeNamed(locale);
    const auto read = readField(field, str(text), separators);
    QVERIFY(std::holds_alternative<BeamError>(read));
    const QString message = qstr(refusalMessage(std::get<BeamError>(read), separators));

    QStringList proposed;
    // Captures every quoted text after "write" or "or". An "or" without a following quote, as in
    // "mm, cm or m", does not match.
    static const QRegularExpression proposal(R"re((?:write|or) "([^"]*)")re");
    for (const QRegularExpressionMatch &match : proposal.globalMatch(message))
        proposed << match.captured(1);
    // Applies only when nothing was quoted and the unit was refused. It trims the text, then drops
    // trailing blanks and lowercase letters, so "5 rad" becomes "5" and "10km" becomes "10".
    if (proposed.isEmpty() && message.contains("which this field does not take"))
        proposed << text.trimmed().remove(QRegularExpression(R"(\s*[a-z]+$)"));
    // A differing count means the message proposes more or fewer readings than the row expects;
    // the message is printed on failure.
    QVERIFY2(proposed.size() == meant.size(), qPrintable(message));

    for (qsizetype k = 0; k < proposed.size(); ++k) {
        // Each proposal is read back with the same field and locale. It must be accepted and equal
        // the meant value at the same index.
        const auto followed = readField(field, str(proposed[k]), separators);
        QVERIFY2(std::holds_alternative<double>(followed), qPrintable(proposed[k] + " after " + message));
        // Exactly the number meant: QCOMPARE would let a near miss pass.
        QVERIFY2(std::get<double>(followed) == meant[k],
                 qPrintable(QString("%1 reads as %2").arg(proposed[k]).arg(std::get<double>(followed), 0, 'g', 17)));
    }
}

void TestRefusalMessage::inputMessage()
{
    QFETCH(BeamField, field);
    QFETCH(BeamError::Reason, reason);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    // The locale is fixed at de_DE here, which is why the thousands rows propose "1,000" as the
    // decimal reading.
    QCOMPARE(qstr(refusalMessage(BeamError{reason, field, str(text)}, localeNamed("de_DE"))), expected);
}

void TestRefusalMessage::plotMessage_data()
{
    QTest::addColumn<PlotError>("error");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // PlotError carries an optional field; the message quotes the text passed beside it to
    // refusalMessage.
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
    // With no field the message has no field label and no quote, so the empty text does not
    // appear.
    QTest::newRow("canvas too small") << PlotError{PlotError::CanvasTooSmall, std::nullopt} << ""
                                      << "The drawing area is too small to draw the deflected shape.";
}

void TestRefusalMessage::plotMessage()
{
    QFETCH(PlotError, error);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    // This refusalMessage overload takes the quoted text separately and no locale.
    QCOMPARE(qstr(refusalMessage(error, str(text))), expected);
}

void TestRefusalMessage::saveFailureNamesThePath()
{
    // The path is far longer than the 40 characters at which field text is cut. The expected
    // message quotes it whole, appends the given reason and adds a full stop.
    const QString path = "/home/user/" + QString(60, u'x') + "/beam.png";
    QCOMPARE(qstr(saveFailureMessage(str(path), "No such file or directory")),
             QString("Could not save the picture to \"%1\": No such file or directory.").arg(path));
}

QTEST_GUILESS_MAIN(TestRefusalMessage)
#include "tst_refusalmessage.moc"
