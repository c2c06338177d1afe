/*
 * Reads the beam's five typed texts into values in each field's internal unit. A text is first
 * split into a number and any unit typed after it, and that unit must be one of the field's own.
 * The number is then read in the locale, and near misses are sorted into reasons for the refusal.
 * readBeamValues() reads the fields in their fixed order and stops at the first refusal.
 */
#include "beamvalues.h"

#include "platform/numberconversion.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// Units people type after a number: those the fields take, and others a field names as
// not its own rather than calling the text no number.
constexpr std::array<std::string_view, 13> TypedUnits{
    "mm", "cm", "m", "km", "in", "ft", "rad", "mrad", "deg", "\u00b0", "\u00b5m", "\u03bcm", "um"};

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // Only ASCII letters are folded, so "MM" matches "mm", while multi-byte UTF-8 symbols must
    // match byte for byte.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// "1,5" where the decimal separator is a point: a number once the comma is a point.
bool hasForeignDecimalComma(std::string_view text, const NumberLocale &locale)
{
    // Where the comma is already the decimal separator, a comma is no foreign one.
    if (locale.decimalPoint == ",")
        return false;
    std::string pointed(text);
    const std::size_t comma = pointed.find(',');
    // Exactly one comma is allowed: "1,5" reads as 1.5, while "1,000,5" is no near miss.
    if (comma == std::string::npos || pointed.find(',', comma + 1) != std::string::npos)
        return false;
    pointed[comma] = '.';
    return textToDouble(pointed, locale).has_value();
}

// A number, or a near miss that has a hint of its own.
bool readsAsNearlyANumber(std::string_view text, const NumberLocale &locale)
{
    return textToDouble(text, locale) || thousandsGrouping(text, locale) || hasForeignDecimalComma(text, locale);
}

BeamError::Reason whyNotANumber(std::string_view text, const NumberLocale &locale)
{
    // The checks run in this order, so the first hint that fits names the reason; only a text with
    // none is plainly not a number.
    if (thousandsGrouping(text, locale))
        return BeamError::ThousandsGroups;
    if (hasForeignDecimalComma(text, locale))
        return BeamError::DecimalSeparator;
    if (numberBeforeUnit(text, locale))
        return BeamError::UnitTyped;
    return BeamError::NotANumber;
}

} // namespace

std::optional<UnitSplit> splitUnit(std::string_view text, const NumberLocale &locale)
{
    text = trimmedText(text);
    for (std::string_view unit : TypedUnits) {
        // Units are tried in the list's order, so "5 mm" matches mm before m is tried; a text no
        // longer than the unit, the unit alone, is skipped.
        if (text.size() <= unit.size() || !equalsIgnoringCase(text.substr(text.size() - unit.size()), unit))
            continue;
        const std::string_view number = trimmedText(text.substr(0, text.size() - unit.size()));
        if (readsAsNearlyANumber(number, locale)) {
            // "5 mm" splits into "5", "mm" and the suffix " mm", which starts where the trimmed
            // number ends and so keeps the blank.
            const std::size_t numberEnd = std::size_t(number.data() - text.data()) + number.size();
            return UnitSplit{number, text.substr(text.size() - unit.size()), text.substr(numberEnd)};
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> numberBeforeUnit(std::string_view text, const NumberLocale &locale)
{
    if (const std::optional<UnitSplit> split = splitUnit(text, locale))
        return split->number;
    return std::nullopt;
}

std::string unitList(std::span<const FieldUnit> units)
{
    std::string list;
    for (std::size_t k = 0; k < units.size(); ++k) {
        // Commas go between and "or" before the last: mm, cm, m give "mm, cm or m"; a single unit
        // is listed alone.
        if (k > 0)
            list += k + 1 == units.size() ? " or " : ", ";
        list += units[k].symbol;
    }
    return list;
}

std::string fieldUnitList(BeamField field)
{
    return unitList(fieldInfo(field).units);
}

BeamTexts BeamTexts::defaults()
{
    BeamTexts texts;
    for (const BeamFieldInfo &info : BeamFields)
        texts[info.field] = info.defaultText;
    return texts;
}

std::variant<double, BeamError::Reason> readNumber(std::string_view text, const NumberLocale &locale)
{
    if (trimmedText(text).empty())
        return BeamError::Empty;
    // This is checked before parsing, so a text readsAsThousands() accepts is refused even if
    // textToDouble() could read it.
    if (readsAsThousands(text, locale))
        return BeamError::ThousandsGroups;
    const std::optional<double> number = textToDouble(text, locale);
    if (!number)
        return whyNotANumber(text, locale);
    return *number;
}

namespace {

// The unit typed after a field's number, among those the field takes.
const FieldUnit *typedFieldUnit(BeamField field, std::string_view typed)
{
    for (const FieldUnit &unit : fieldInfo(field).units) {
        // The alias counts only when the unit has one, as the degree has deg.
        if (equalsIgnoringCase(typed, unit.symbol) || (!unit.alias.empty() && equalsIgnoringCase(typed, unit.alias)))
            return &unit;
    }
    return nullptr;
}

// A number read with its decimal point moved: its exponent changed by `shift` ("1.5" as
// "1.5e3", "2E-02" as "2E1"), so that the value is the double nearest to the decimal
// number meant, not a product rounded twice.
double shiftedNumber(std::string_view number, int shift, const NumberLocale &locale)
{
    // This product is the fallback when the exponent cannot be rewritten; the number must already
    // read, as readField() ensures.
    const double product = *textToDouble(number, locale) * std::pow(10.0, shift);
    std::string text(number);
    long exponent = 0;
    const std::size_t e = text.find_last_of("eE");
    if (e != std::string::npos) {
        std::string written = text.substr(e + 1);
        // A Unicode minus sign or a plus sign is turned into what from_chars accepts.
        if (written.starts_with("\u2212"))
            written.replace(0, std::string_view("\u2212").size(), "-");
        else if (written.starts_with('+'))
            written.erase(0, 1);
        const auto [end, error] = std::from_chars(written.data(), written.data() + written.size(), exponent);
        // An exponent that is not whole digits, or exceeds 100000 in size, keeps the product.
        if (error != std::errc() || end != written.data() + written.size() || std::abs(exponent) > 100000)
            return product;
        text.erase(e);
    }
    const std::optional<double> read = textToDouble(text + 'e' + std::to_string(exponent + shift), locale);
    return read ? *read : product;
}

} // namespace

double numberInUnit(std::string_view number, double read, std::span<const FieldUnit> units, const FieldUnit &unit,
                    const NumberLocale &locale)
{
    double value = read;
    // The pointer test needs unit to be an element of units itself, not a copy. A Span of "10" in
    // metres becomes 10 × 10^3 = 10000.
    if (&unit == &units.front())
        value *= std::pow(10.0, unit.shift);
    else if (unit.shift != 0)
        value = shiftedNumber(number, unit.shift, locale);
    // A degree shifts by 0, so "5 °" is 5 × π/180 radians.
    return value * unit.factor;
}

std::variant<double, BeamError> readField(BeamField field, std::string_view text, const NumberLocale &locale)
{
    auto refuse = [&](BeamError::Reason reason) { return BeamError{reason, field, std::string(text)}; };
    // A number alone is in the field's own unit, as ever.
    const FieldUnit *unit = &fieldInfo(field).units.front();
    std::string_view numberText = text;
    // A recognised unit the field does not take, as "5 rad" in a translation field, is refused as
    // UnitTyped.
    if (const std::optional<UnitSplit> split = splitUnit(text, locale)) {
        unit = typedFieldUnit(field, split->unit);
        if (!unit)
            return refuse(BeamError::UnitTyped);
        numberText = split->number;
    }
    const auto number = readNumber(numberText, locale);
    if (const BeamError::Reason *reason = std::get_if<BeamError::Reason>(&number))
        return refuse(*reason);
    const double value = numberInUnit(numberText, std::get<double>(number), fieldInfo(field).units, *unit, locale);
    // A result past the double range is refused; a length of "1e308" metres times 10^3 is one
    // such.
    if (!std::isfinite(value))
        return refuse(BeamError::NotFinite);
    // Only a zero length is refused here; translations and rotations may be zero.
    if (field == BeamField::Span && value == 0)
        return refuse(BeamError::ZeroLength);
    return value;
}

std::variant<BeamValues, BeamError> readBeamValues(const BeamTexts &texts, const NumberLocale &locale)
{
    BeamValues values;
    for (const BeamFieldInfo &info : BeamFields) {
        const auto read = readField(info.field, texts[info.field], locale);
        if (const BeamError *error = std::get_if<BeamError>(&read))
            return *error;
        // Each value is stored through the field's member pointer; fields after a refusal are not
        // read.
        values.*info.value = std::get<double>(read);
    }
    return values;
}
