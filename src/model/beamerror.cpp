/*
 * Turns a refusal into one sentence for a message box: the reason in words, quoting the typed
 * text, after the caption of the field when one is named.
 */
#include "beamerror.h"

namespace {

// Long or odd texts are quoted in a form that fits in a message box.
constexpr qsizetype MaxQuotedLength = 40;

QString quoted(const QString &text)
{
    // At most 40 characters, with each unprintable one replaced; a 45-character text shows as its
    // first 40 and an ellipsis, all in double quotes.
    QString shown = text.left(MaxQuotedLength);
    for (QChar &c : shown) {
        if (!c.isPrint())
            c = QChar::ReplacementCharacter;
    }
    if (text.size() > MaxQuotedLength)
        shown += QChar(0x2026);
    return u'"' + shown + u'"';
}

} // namespace

QString fieldCaption(BeamField field)
{
    switch (field) {
    case BeamField::Def_i:
        return QStringLiteral("Node i Translation");
    case BeamField::Rot_i:
        return QStringLiteral("Node i Rotation");
    case BeamField::Def_j:
        return QStringLiteral("Node j Translation");
    case BeamField::Rot_j:
        return QStringLiteral("Node j Rotation");
    case BeamField::Span:
        // Span leaves the switch and gets the length's caption from the final return.
        break;
    }
    return QStringLiteral("Beam Length");
}

QString BeamError::message() const
{
    // A drawing-area problem concerns no field and quotes no text, so it returns before either is
    // looked at.
    if (reason == CanvasTooSmall)
        return QStringLiteral("The drawing area is too small to draw the deflected shape.");

    const bool isLength = field == BeamField::Span;
    const QString what = quoted(text);
    QString sentence;
    switch (reason) {
    case Empty:
        sentence = QStringLiteral("the field is empty; enter a number.");
        break;
    case NotANumber:
        sentence = what + QStringLiteral(" is not a number.");
        break;
    case NotFinite:
        sentence = what + QStringLiteral(" is too large to compute with.");
        break;
    case ZeroLength:
        sentence = what + QStringLiteral(" is zero; the beam needs a length.");
        break;
    case Overflow:
        sentence = what + QStringLiteral(" makes the deflection too large to compute.");
        break;
    case TooLarge:
        sentence = what + (isLength ? QStringLiteral(" is too long to draw.")
                                    : QStringLiteral(" gives deflections too large to draw."));
        break;
    case TooSmall:
        sentence = what + (isLength ? QStringLiteral(" is too short to draw.")
                                    : QStringLiteral(" gives deflections too small to draw."));
        break;
    case CanvasTooSmall:
        break;
    }
    const QString caption = field ? fieldCaption(*field) : QString();
    // With no field the sentence stands alone; NotANumber on the first field's "abc" gives: Node i
    // Translation: "abc" is not a number.
    return caption.isEmpty() ? sentence : caption + QStringLiteral(": ") + sentence;
}
