#include "unitlabel.h"

std::string unitLabelText(BeamField field, std::string_view text, const NumberLocale &locale)
{
    return splitUnit(text, locale) ? std::string() : std::string(fieldInfo(field).unit);
}
