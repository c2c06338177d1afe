#include "valuestable.h"

#include "model/deflection.h"
#include "platform/numberconversion.h"
#include "platform/numberformat.h"
#include "plot/unitformat.h"
#include "refusalmessage.h"
#include "valuetexts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string_view>

namespace {

constexpr char StepWord[] = "every";
constexpr std::size_t AnswerLines = 12;

// A member's column of the rotations left of its hinges, after the rotation's, which holds
// those right of them.
constexpr char MemberHingeColumn[] = "rotation left of hinge (mrad)";

// Twelve significant digits of the largest value a column is computed from: beyond them a
// value is rounding, and nearer zero than them it is zero.
constexpr int ColumnDigits = 12;

// How many of a round step's multiples from node i a default table has at least.
constexpr double FewestSteps = 19;

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return text.size() >= prefix.size()
           && std::equal(prefix.begin(), prefix.end(), text.begin(), [&](char a, char b) { return lower(a) == lower(b); });
}

// The fewest digits that read back as the value, in fixed notation where that is not
// long ("-0.0008", not "-8e-04"), else with an exponent.
std::string plainOrShortest(double value)
{
    const double magnitude = std::abs(value);
    return magnitude >= 1e-7 && magnitude < 1e15 ? formatRoundTrip(value) : formatShortest(value);
}

// The value rounded to the column's digits, where `scale` is the largest magnitude the
// column is computed from, as the fewest digits that read back as the rounded double:
// the whole number of the column's smallest digit it rounds to, written with the point
// moved, so that nothing is formatted twice.
std::string columnNumber(double value, double scale)
{
    if (value == 0 || !std::isfinite(value) || !(scale > 0) || !std::isfinite(scale))
        return plainOrShortest(value);
    const int decimals = ColumnDigits - 1 - int(std::floor(std::log10(scale)));
    const double scaled = decimals >= 0 && decimals <= 22 ? value * std::pow(10.0, decimals) : 0;
    if (scaled == 0 || std::abs(scaled) >= 1e15 || std::abs(value) < 1e-7) {
        // Beyond what fixed notation writes briefly: rounded, then with an exponent.
        const int own = int(std::floor(std::log10(std::abs(value))));
        const int digits = ColumnDigits + own - (ColumnDigits - 1 - decimals);
        if (digits <= 0)
            return "0";
        const std::optional<double> rounded = textToDouble(formatSignificant(value, digits));
        return plainOrShortest(rounded ? *rounded : value);
    }
    const auto whole = static_cast<long long>(std::llround(std::abs(scaled)));
    if (whole == 0)
        return "0";
    std::string digits = std::to_string(whole);
    if (digits.size() <= std::size_t(decimals))
        digits.insert(0, std::size_t(decimals) + 1 - digits.size(), '0');
    digits.insert(digits.size() - std::size_t(decimals), 1, '.');
    while (digits.back() == '0')
        digits.pop_back();
    if (digits.back() == '.')
        digits.pop_back();
    return (value < 0 ? "-" : "") + digits;
}

// The largest of the magnitudes the deflection is the sum of: the end translations and
// the end rotations over the length. Rounding is relative to it.
double deflectionScale(const BeamValues &beam)
{
    return std::max({std::abs(beam.Def_i), std::abs(beam.Def_j), std::abs(beam.Rot_i * beam.Span),
                     std::abs(beam.Rot_j * beam.Span)});
}

// x in metres as a person writes it: at a round step with that step's digits, else the
// fewest digits that read back.
std::string abscissaCell(const TablePlace &place, double span)
{
    const double metres = place.x / plot::MillimetresPerMetre;
    if (place.roundDecimals)
        return formatPlain(metres, *place.roundDecimals);
    return columnNumber(metres + 0.0, std::abs(span) / plot::MillimetresPerMetre);
}

bool reaches(const BeamValues &beam, double x)
{
    return x >= std::min(0.0, beam.Span) && x <= std::max(0.0, beam.Span);
}

// A round step of 1, 2 or 5 × 10^k m: its multiples in mm, computed from whole numbers so
// that each is the double nearest to its text, and the digits they are written with in
// metres.
struct RoundStep
{
    double mantissa;
    int exponent; // of ten, in metres

    double millimetresAt(long long k) const
    {
        const int millimetreExponent = exponent + 3;
        const double whole = double(k) * mantissa;
        return millimetreExponent >= 0 ? whole * std::pow(10.0, millimetreExponent)
                                       : whole / std::pow(10.0, -millimetreExponent);
    }
    int decimals() const { return std::max(0, -exponent); }
};

// The longest round step that gives at least 20 rows from node i to node j.
RoundStep roundStep(double spanMetres)
{
    const int start = int(std::floor(std::log10(spanMetres / FewestSteps))) + 1;
    for (int exponent = start; exponent >= start - 2; --exponent) {
        for (const double mantissa : {5.0, 2.0, 1.0}) {
            if (spanMetres / (mantissa * std::pow(10.0, exponent)) >= FewestSteps * (1 - 1e-12))
                return RoundStep{mantissa, exponent};
        }
    }
    return RoundStep{1, start - 3};
}

void addNamed(TablePlaces &places, double x, const std::string &point)
{
    for (TablePlace &place : places) {
        if (place.x == x) {
            place.point += place.point.empty() ? point : ", " + point;
            return;
        }
    }
    places.push_back({x, point, std::nullopt});
}

void sortAlongBeam(TablePlaces &places)
{
    std::stable_sort(places.begin(), places.end(),
                     [](const TablePlace &a, const TablePlace &b) { return std::abs(a.x) < std::abs(b.x); });
}

// The digits a typed step is written with in metres: the fewest that read back as it.
int stepDecimals(double metres)
{
    for (int decimals = 0; decimals < 17; ++decimals) {
        if (textToDouble(formatPlain(metres, decimals)) == metres)
            return decimals;
    }
    return 17;
}

// A step from the start: the start, every step up to the end, and the end.
std::variant<TablePlaces, std::string> readStep(const std::string &text, std::string_view distance, double span,
                                                const NumberLocale &locale, const AbscissaScope &scope)
{
    const std::variant<double, std::string> read = readDistance(std::string(trimmedText(distance)), span, locale, scope);
    if (const std::string *refusal = std::get_if<std::string>(&read))
        return *refusal;
    const double signedStep = std::get<double>(read);
    const double step = std::abs(signedStep);
    const std::string caption = std::string(scope.caption) + ": ";
    if (step == 0)
        return caption + quoted(text) + " is no step; the step must be longer than 0.";
    // A step goes the way the beam runs, from its start, and at most to its end.
    if (!(signedStep >= std::min(0.0, span) && signedStep <= std::max(0.0, span)))
        return caption + quoted(text) + " does not step along the " + scope.thing + ", which runs from "
               + plot::metresText(scope.from, locale) + " to " + plot::metresText(scope.from + span, locale)
               + " m; write a step between 0 and " + plot::metresText(span, locale) + " m.";
    const double count = std::floor(std::abs(span) / step * (1 + 1e-12));
    if (count + 2 > double(MaxAskedRows))
        return caption + quoted(text) + " gives more than " + std::to_string(MaxAskedRows)
               + " rows; choose a longer step.";
    const double sign = span < 0 ? -1 : 1;
    const double stepMetres = step / plot::MillimetresPerMetre;
    const int decimals = stepDecimals(stepMetres);
    TablePlaces places;
    for (long long k = 0; k <= (long long)count; ++k) {
        const double x = std::min(double(k) * step, std::abs(span));
        places.push_back({scope.from + sign * x + 0.0, k == 0 ? "node i" : "", decimals});
    }
    if (places.back().x == scope.from + span)
        places.back().point = "node j";
    else
        places.push_back({scope.from + span, "node j", std::nullopt});
    return places;
}

// The items of a list: split at `;` where there is one, else at blanks, a unit standing
// alone joining the number before it ("1500 mm 3 m").
std::vector<std::string> listItems(std::string_view text)
{
    std::vector<std::string> items;
    const bool semicolons = text.find(';') != std::string_view::npos;
    std::string item;
    auto finish = [&] {
        const std::string_view trimmed = trimmedText(item);
        if (!trimmed.empty()) {
            const bool unitAlone = !semicolons && !items.empty() && !trimmed.empty()
                                   && (std::isalpha((unsigned char)trimmed.front()) || trimmed.front() == '%');
            if (unitAlone)
                items.back() += ' ' + std::string(trimmed);
            else
                items.emplace_back(trimmed);
        }
        item.clear();
    };
    for (const char c : text) {
        if (semicolons ? c == ';' : (c == ' ' || c == '\t'))
            finish();
        else
            item += c;
    }
    finish();
    return items;
}

void replaceAll(std::string &text, char from, const std::string &to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, 1, to);
}

// A number cell in the locale's decimals.
std::string localized(std::string cell, const NumberLocale &locale)
{
    if (locale.decimalPoint != ".")
        replaceAll(cell, '.', locale.decimalPoint);
    return cell;
}

} // namespace

TablePlaces defaultPlaces(const BeamValues &beam)
{
    const double span = std::abs(beam.Span);
    const RoundStep step = roundStep(span / plot::MillimetresPerMetre);
    const double sign = beam.Span < 0 ? -1 : 1;
    TablePlaces places;
    for (long long k = 0;; ++k) {
        const double x = step.millimetresAt(k);
        if (x > span)
            break;
        places.push_back({sign * x + 0.0, "", step.decimals()});
    }
    addNamed(places, 0, "node i");
    for (const double x : stationaryPoints(beam))
        addNamed(places, x, "extreme");
    if (const std::optional<double> x = inflectionPoint(beam))
        addNamed(places, *x, "inflection");
    addNamed(places, beam.Span, "node j");
    sortAlongBeam(places);
    return places;
}

bool isStepQuestion(const std::string &text)
{
    return startsWithIgnoringCase(trimmedText(text), StepWord);
}

std::variant<TablePlaces, std::string> readValuesQuestion(const std::string &text, double span,
                                                          const NumberLocale &locale, const AbscissaScope &scope)
{
    const std::string_view trimmed = trimmedText(text);
    if (startsWithIgnoringCase(trimmed, StepWord))
        return readStep(text, trimmed.substr(std::string_view(StepWord).size()), span, locale, scope);
    const std::vector<std::string> items = listItems(trimmed);
    if (items.empty())
        return std::get<std::string>(readAbscissa({}, span, locale, scope));
    if (items.size() == 1) {
        const std::variant<double, std::string> read = readAbscissa(text, span, locale, scope);
        if (const std::string *refusal = std::get_if<std::string>(&read))
            return *refusal;
        return TablePlaces{{std::get<double>(read), std::string(trimmed), std::nullopt}};
    }
    if (items.size() > MaxAskedRows)
        return std::string(scope.caption) + ": " + quoted(text) + " asks for more than "
               + std::to_string(MaxAskedRows) + " places.";
    TablePlaces places;
    for (const std::string &item : items) {
        const std::variant<double, std::string> read = readAbscissa(item, span, locale, scope);
        if (const std::string *refusal = std::get_if<std::string>(&read))
            return *refusal;
        places.push_back({std::get<double>(read), item, std::nullopt});
    }
    return places;
}

ValuesTable valuesTable(const BeamValues &beam, const std::optional<BeamValues> &pinned, const TablePlaces &places)
{
    ValuesTable table;
    table.header = {"point", "x (m)", "deflection (mm)", "rotation (rad)", "curvature (1/km)"};
    if (pinned)
        table.header.emplace_back("\u0394 deflection (mm)");
    const double deflection = deflectionScale(beam);
    const double span = std::abs(beam.Span);
    const double difference = pinned ? std::max(deflection, deflectionScale(*pinned)) : 0;
    table.rows.reserve(places.size());
    for (const TablePlace &place : places) {
        const PointValues values = valuesAt(beam, place.x);
        std::vector<std::string> row{place.point, abscissaCell(place, beam.Span),
                                     columnNumber(values.deflection, deflection),
                                     columnNumber(values.rotation, deflection / span),
                                     columnNumber(values.curvature * plot::MillimetresPerKilometre,
                                                  deflection / (span * span) * plot::MillimetresPerKilometre)};
        if (pinned)
            row.push_back(reaches(*pinned, place.x)
                              ? columnNumber(values.deflection - FunctionEval1(*pinned, place.x), difference)
                              : std::string());
        table.rows.push_back(std::move(row));
    }
    return table;
}

namespace {

// A member's default places one at a time, in order along it: the round steps from the
// first node, the nodes ("node 3"), the largest deflection and the inflection points, each
// already in order, merged as they come; a place that is several of these is one, naming
// all it is in that order, written with the step's digits where it is a step.
class MemberPlaces
{
public:
    explicit MemberPlaces(const Member &member)
        : member(member), step(roundStep(member.length() / plot::MillimetresPerMetre)),
          nextStep((long long)std::ceil(member.first() / step.millimetresAt(1) * (1 - 1e-12)))
    {
        // Steps before the first node are none of the member's.
        while (stepX() < member.first())
            ++nextStep;
    }

    std::optional<TablePlace> next()
    {
        const std::vector<MemberNode> &nodes = member.nodes();
        const std::vector<double> &inflections = member.inflectionPoints();
        double x = std::numeric_limits<double>::infinity();
        if (stepX() <= member.last())
            x = stepX();
        if (node < nodes.size())
            x = std::min(x, nodes[node].x);
        if (!largestTaken)
            x = std::min(x, member.largestDeflection().x);
        if (inflection < inflections.size())
            x = std::min(x, inflections[inflection]);
        if (x == std::numeric_limits<double>::infinity())
            return std::nullopt;
        TablePlace place{x, std::string(), std::nullopt};
        const auto name = [&](const std::string &point) {
            place.point += place.point.empty() ? point : ", " + point;
        };
        if (stepX() <= member.last() && stepX() == x) {
            place.x = stepX() + 0.0;
            place.roundDecimals = step.decimals();
            ++nextStep;
            ++taken;
        }
        for (; node < nodes.size() && nodes[node].x == x; ++node, ++taken)
            name("node " + std::to_string(node + 1));
        if (!largestTaken && member.largestDeflection().x == x) {
            name("largest");
            largestTaken = true;
            ++taken;
        }
        for (; inflection < inflections.size() && inflections[inflection] == x; ++inflection, ++taken)
            name("inflection");
        return place;
    }

    // The share of the places given, counted before those at one x are merged.
    double share() const
    {
        const double steps = std::max(0.0, std::floor((member.last() - member.first()) / step.millimetresAt(1))) + 1;
        const double all = steps + double(member.nodes().size() + 1 + member.inflectionPoints().size());
        return std::min(1.0, double(taken) / all);
    }

private:
    double stepX() const { return step.millimetresAt(nextStep); }

    const Member &member;
    RoundStep step;
    long long nextStep;
    std::size_t node = 0;
    std::size_t inflection = 0;
    bool largestTaken = false;
    std::size_t taken = 0;
};

} // namespace

TablePlaces memberDefaultPlaces(const Member &member)
{
    MemberPlaces all(member);
    TablePlaces places;
    places.reserve(member.nodes().size() + member.inflectionPoints().size() + 2);
    while (std::optional<TablePlace> place = all.next())
        places.push_back(std::move(*place));
    return places;
}

namespace {

// What a member's columns are rounded relative to, and whether it has the column of a
// hinge's left-hand rotation.
struct MemberScales
{
    double deflection;
    double span;
    double reach;
    double rotation; // mrad
    bool hinged;
};

std::vector<std::string> memberHeader(const MemberScales &scales)
{
    std::vector<std::string> header{"point", "x (m)", "deflection (mm)", "rotation (mrad)"};
    if (scales.hinged)
        header.emplace_back(MemberHingeColumn);
    header.insert(header.end(), {"curvature (1/km)", "element"});
    return header;
}

MemberScales memberScales(const Member &member)
{
    MemberScales scales{std::abs(member.largestDeflection().deflection), 0,
                        std::max(std::abs(member.first()), std::abs(member.last())), 0,
                        std::any_of(member.nodes().begin(), member.nodes().end(),
                                    [](const MemberNode &node) { return node.hinge; })};
    for (const MemberElement &element : member.elements()) {
        scales.deflection = std::max(scales.deflection, deflectionScale(element.beam));
        scales.span = std::max(scales.span, std::abs(element.beam.Span));
    }
    scales.rotation = scales.deflection / scales.span * plot::MilliradiansPerRadian;
    return scales;
}

std::optional<std::vector<std::string>> memberRow(const Member &member, const MemberScales &scales,
                                                  const TablePlace &place)
{
    const std::optional<MemberPoint> values = member.valuesAt(place.x);
    if (!values)
        return std::nullopt;
    const double deflection = scales.deflection;
    const double span = scales.span;
    // Each value to the digits the table's allow, in the view's units, then to the column's;
    // from values typed as exact, known but for rounding, the column's rounding alone, as for
    // an element.
    const MemberUncertainty within = *member.uncertaintyAt(place.x);
    auto cell = [&](double value, double uncertainty, double perUnit, double scale) {
        value *= perUnit;
        return columnNumber(within.exact ? value : plot::roundedToUncertainty(value, uncertainty * perUnit), scale);
    };
    std::vector<std::string> row{place.point, abscissaCell(place, scales.reach),
                                 cell(values->deflection, within.deflection, 1, deflection),
                                 cell(values->rotation, within.rotation, plot::MilliradiansPerRadian, scales.rotation)};
    if (scales.hinged)
        row.push_back(values->rotationBefore ? cell(*values->rotationBefore, within.rotationBefore,
                                                    plot::MilliradiansPerRadian, scales.rotation)
                                             : std::string());
    row.push_back(cell(values->curvature, within.curvature, plot::MillimetresPerKilometre,
                       deflection / (span * span) * plot::MillimetresPerKilometre));
    row.push_back(std::to_string(values->element + 1));
    return row;
}

} // namespace

ValuesTable memberValuesTable(const Member &member, const TablePlaces &places)
{
    ValuesTable table;
    const MemberScales scales = memberScales(member);
    table.header = memberHeader(scales);
    table.rows.reserve(places.size());
    for (const TablePlace &place : places) {
        if (std::optional<std::vector<std::string>> row = memberRow(member, scales, place))
            table.rows.push_back(std::move(*row));
    }
    return table;
}

std::string memberTableAnswer(const ValuesTable &table, const NumberLocale &locale)
{
    const std::size_t count = table.rows.size();
    // The column of the rotations left of the hinges comes after the rotation's, where there is one.
    const std::size_t hinge = table.header.size() > 4 && table.header[4] == MemberHingeColumn ? 1 : 0;
    std::string answer;
    if (count != 1)
        answer = "Values at " + std::to_string(count) + " places; \"Copy values\" and \"Save values as CSV\u2026\" "
                 "give this table.\n";
    for (std::size_t k = 0; k < count && k < AnswerLines; ++k) {
        const std::vector<std::string> &row = table.rows[k];
        if (k > 0)
            answer += "\n";
        if (!row[0].empty() && count != 1)
            answer += row[0] + ": ";
        const std::string rotation = localized(row[3], locale) + " mrad";
        answer += "x = " + localized(row[1], locale) + " m, deflection " + localized(row[2], locale) + " mm, ";
        if (hinge && !row[4].empty())
            answer += "rotation left of the hinge " + localized(row[4], locale) + " mrad, right of it " + rotation;
        else
            answer += "rotation " + rotation;
        answer += ", curvature " + localized(row[4 + hinge], locale) + " /km, element " + row[5 + hinge];
    }
    if (count > AnswerLines)
        answer += "\n\u2026 and " + std::to_string(count - AnswerLines) + " more.";
    return answer;
}

namespace {

// A line of the copy's text: a name is as typed, but a tab or line break in it would make
// another cell or row.
void appendTextLine(std::string &text, const std::vector<std::string> &cells, bool numbers, const NumberLocale &locale)
{
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (k > 0)
            text += '\t';
        std::string cell = numbers && k > 0 ? localized(cells[k], locale) : cells[k];
        std::replace_if(cell.begin(), cell.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
        text += cell;
    }
    text += '\n';
}

void appendCsvLine(std::string &csv, const std::vector<std::string> &cells, bool numbers, CsvKind kind,
                   const NumberLocale &locale)
{
    const bool semicolons = kind == CsvKind::Spreadsheet && locale.decimalPoint == ",";
    const char separator = semicolons ? ';' : ',';
    const auto append = [&](const std::string &cell) {
        if (cell.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string::npos) {
            csv += cell;
            return;
        }
        csv += '"';
        for (const char c : cell)
            csv += c == '"' ? std::string("\"\"") : std::string(1, c);
        csv += '"';
    };
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (k > 0)
            csv += separator;
        append(numbers && k > 0 && semicolons ? localized(cells[k], locale) : cells[k]);
    }
    csv += "\r\n";
}

void appendLine(std::string &text, const std::vector<std::string> &cells, bool numbers, std::optional<CsvKind> csv,
                const NumberLocale &locale)
{
    if (csv)
        appendCsvLine(text, cells, numbers, *csv, locale);
    else
        appendTextLine(text, cells, numbers, locale);
}

std::string tableAs(const ValuesTable &table, std::optional<CsvKind> csv, const NumberLocale &locale)
{
    std::string text;
    appendLine(text, table.header, false, csv, locale);
    for (const std::vector<std::string> &row : table.rows)
        appendLine(text, row, true, csv, locale);
    return text;
}

} // namespace

std::string tableText(const ValuesTable &table, const NumberLocale &locale)
{
    return tableAs(table, std::nullopt, locale);
}

std::vector<CsvFileType> csvFileTypes(const NumberLocale &locale)
{
    if (locale.decimalPoint != ",")
        return {{CsvKind::CommaPoint, ValuesFile}};
    constexpr FileType CommaPoint{ValuesFile.suffix, "CSV table, commas and decimal points (*.csv)",
                                  ValuesFile.mediaType, ValuesFile.defaultName};
    constexpr FileType Semicolons{ValuesFile.suffix, "CSV table, semicolons and decimal commas (*.csv)",
                                  ValuesFile.mediaType, ValuesFile.defaultName};
    return {{CsvKind::Spreadsheet, Semicolons}, {CsvKind::CommaPoint, CommaPoint}};
}

std::string tableCsv(const ValuesTable &table, CsvKind kind, const NumberLocale &locale)
{
    return tableAs(table, kind, locale);
}

TableWriting::TableWriting(const std::vector<std::string> &header, NextRow next, Share share,
                           std::optional<CsvKind> csv, const NumberLocale &locale)
    : next(std::move(next)), share(std::move(share)), csv(csv), locale(locale)
{
    appendLine(text, header, false, csv, this->locale);
}

bool TableWriting::step(std::size_t places)
{
    for (std::size_t k = 0; k < places && !finished; ++k) {
        const std::optional<std::vector<std::string>> row = next();
        if (!row) {
            finished = true;
        } else if (!row->empty()) {
            appendLine(text, *row, true, csv, locale);
            ++rows;
        }
    }
    return finished;
}

TableWriting memberTableWriting(const Member &member, std::optional<TablePlaces> places, std::optional<CsvKind> csv,
                                const NumberLocale &locale)
{
    const MemberScales scales = memberScales(member);
    const auto cells = [&member, scales](const TablePlace &place) {
        return memberRow(member, scales, place).value_or(std::vector<std::string>());
    };
    if (!places) {
        auto all = std::make_shared<MemberPlaces>(member);
        return TableWriting(
            memberHeader(scales),
            [all, cells]() -> std::optional<std::vector<std::string>> {
                const std::optional<TablePlace> place = all->next();
                if (!place)
                    return std::nullopt;
                return cells(*place);
            },
            [all] { return all->share(); }, csv, locale);
    }
    auto asked = std::make_shared<std::pair<TablePlaces, std::size_t>>(std::move(*places), 0);
    return TableWriting(
        memberHeader(scales),
        [asked, cells]() -> std::optional<std::vector<std::string>> {
            if (asked->second >= asked->first.size())
                return std::nullopt;
            return cells(asked->first[asked->second++]);
        },
        [asked] { return asked->first.empty() ? 1.0 : double(asked->second) / double(asked->first.size()); }, csv,
        locale);
}

std::string tableAnswer(const ValuesTable &table, const NumberLocale &locale)
{
    const std::size_t count = table.rows.size();
    std::string answer = "Values at " + std::to_string(count) + (count == 1 ? " place" : " places") + "; \"Copy values\" and "
                         "\"Save values as CSV\u2026\" give this table.";
    for (std::size_t k = 0; k < table.rows.size() && k < AnswerLines; ++k) {
        const std::vector<std::string> &row = table.rows[k];
        answer += "\n";
        if (!row[0].empty())
            answer += row[0] + ": ";
        answer += "x = " + localized(row[1], locale) + " m, deflection " + localized(row[2], locale)
                  + " mm, rotation " + localized(row[3], locale) + " rad, curvature " + localized(row[4], locale)
                  + " /km";
        if (row.size() > 5 && !row[5].empty())
            answer += ", \u0394 " + localized(row[5], locale) + " mm";
    }
    if (table.rows.size() > AnswerLines)
        answer += "\n\u2026 and " + std::to_string(table.rows.size() - AnswerLines) + " more.";
    return answer;
}

std::string copiedMessage(const ValuesTable &table)
{
    return copiedMessage(table.rows.size());
}

std::string copiedMessage(std::size_t rows)
{
    return "Copied " + std::to_string(rows) + (rows == 1 ? " row" : " rows");
}
