#include "beamvalues.h"

#include "platform/numberconversion.h"

#include <array>
#include <cmath>

const QString &BeamTexts::text(BeamField field) const
{
    switch (field) {
    case BeamField::Def_i:
        return Def_i;
    case BeamField::Rot_i:
        return Rot_i;
    case BeamField::Def_j:
        return Def_j;
    case BeamField::Rot_j:
        return Rot_j;
    case BeamField::Span:
        break;
    }
    return Span;
}

std::optional<BeamError> readBeamValues(const BeamTexts &texts, BeamValues &values,
                                        const QLocale &locale)
{
    const std::array fields{BeamField::Def_i, BeamField::Rot_i, BeamField::Def_j,
                            BeamField::Rot_j, BeamField::Span};
    std::array<double, fields.size()> numbers{};

    for (std::size_t k = 0; k < fields.size(); ++k) {
        const QString &text = texts.text(fields[k]);
        auto refuse = [&](BeamError::Reason reason) {
            return BeamError{reason, fields[k], text};
        };
        if (text.trimmed().isEmpty())
            return refuse(BeamError::Empty);
        const std::optional<double> number = textToDouble(text, locale);
        if (!number)
            return refuse(BeamError::NotANumber);
        numbers[k] = *number;
        if (fields[k] == BeamField::Span)
            numbers[k] *= std::pow(10.0, 3.0);
        if (!std::isfinite(numbers[k]))
            return refuse(BeamError::NotFinite);
        if (fields[k] == BeamField::Span && numbers[k] == 0)
            return refuse(BeamError::ZeroLength);
    }

    values = BeamValues{numbers[0], numbers[1], numbers[2], numbers[3], numbers[4]};
    return std::nullopt;
}
