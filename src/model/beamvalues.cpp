#include "beamvalues.h"

#include "platform/numberconversion.h"

#include <cmath>

BeamTexts BeamTexts::defaults()
{
    BeamTexts texts;
    for (const BeamFieldInfo &info : BeamFields)
        texts[info.field] = QString::fromLatin1(info.defaultText);
    return texts;
}

std::variant<BeamValues, BeamError> readBeamValues(const BeamTexts &texts, const QLocale &locale)
{
    BeamValues values;
    for (const BeamFieldInfo &info : BeamFields) {
        const QString &text = texts[info.field];
        auto refuse = [&](BeamError::Reason reason) { return BeamError{reason, info.field, text}; };
        if (text.trimmed().isEmpty())
            return refuse(BeamError::Empty);
        if (readsAsThousands(text, locale))
            return refuse(BeamError::ThousandsGroups);
        const std::optional<double> number = textToDouble(text, locale);
        if (!number)
            return refuse(BeamError::NotANumber);
        double &value = values.*info.value;
        value = *number;
        if (info.field == BeamField::Span)
            value *= std::pow(10.0, 3.0);
        if (!std::isfinite(value))
            return refuse(BeamError::NotFinite);
        if (info.field == BeamField::Span && value == 0)
            return refuse(BeamError::ZeroLength);
    }
    return values;
}
