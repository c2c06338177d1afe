#include "refusalmessage.h"

#include "model/beamvalues.h"

#include <QDir>

namespace {

// Long or odd texts are quoted in a form that fits in a message box.
constexpr qsizetype MaxQuotedLength = 40;

QString quoted(const QString &text)
{
    QString shown = text.left(MaxQuotedLength);
    for (QChar &c : shown) {
        if (!c.isPrint())
            c = QChar::ReplacementCharacter;
    }
    if (text.size() > MaxQuotedLength)
        shown += QChar(0x2026);
    return u'"' + shown + u'"';
}

QString about(BeamField field, const QString &sentence)
{
    return fieldCaption(field) + QStringLiteral(": ") + sentence;
}

// "1.000" read the two ways a user may have meant it.
QString thousandsAdvice(const QString &text, const QLocale &locale)
{
    const QString trimmed = text.trimmed();
    QString whole = trimmed;
    whole.remove(u'.');
    if (trimmed.count(u'.') > 1)
        return QStringLiteral("uses thousands separators; write %1.").arg(quoted(whole));
    QString decimal = trimmed;
    decimal.replace(u'.', locale.decimalPoint());
    return QStringLiteral("is ambiguous; write %1 for the decimal number or %2 for the whole number.")
        .arg(quoted(decimal), quoted(whole));
}

} // namespace

QString refusalMessage(const BeamError &error, const QLocale &locale)
{
    const QString what = quoted(error.text);
    switch (error.reason) {
    case BeamError::Empty:
        return about(error.field, QStringLiteral("the field is empty; enter a number."));
    case BeamError::NotANumber:
        return about(error.field, what + QStringLiteral(" is not a number."));
    case BeamError::ThousandsGroups:
        return about(error.field, what + u' ' + thousandsAdvice(error.text, locale));
    case BeamError::NotFinite:
        return about(error.field, what + QStringLiteral(" is too large to compute with."));
    case BeamError::ZeroLength:
        break;
    }
    return about(error.field, what + QStringLiteral(" is zero; the beam needs a length."));
}

QString refusalMessage(const PlotError &error, const QString &fieldText)
{
    if (error.reason == PlotError::CanvasTooSmall || !error.field)
        return QStringLiteral("The drawing area is too small to draw the deflected shape.");

    const bool isLength = error.field == BeamField::Span;
    QString sentence;
    if (error.reason == PlotError::Overflow)
        sentence = QStringLiteral(" makes the deflection too large to compute.");
    else if (error.reason == PlotError::TooLarge)
        sentence = isLength ? QStringLiteral(" is too long to draw.")
                            : QStringLiteral(" gives deflections too large to draw.");
    else
        sentence = isLength ? QStringLiteral(" is too short to draw.")
                            : QStringLiteral(" gives deflections too small to draw.");
    return about(*error.field, quoted(fieldText) + sentence);
}

QString saveFailureMessage(const QString &path, const QString &reason)
{
    // The whole path, unlike a field's text: which folder it was matters.
    return QStringLiteral("Could not save the picture to \"%1\": %2.")
        .arg(QDir::toNativeSeparators(path), reason);
}
