#include "membertable.h"

#include "beamvalues.h"
#include "platform/numberconversion.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// The names a header may give each column, in lower case.
struct ColumnName
{
    MemberColumn column;
    std::string_view name;
};

constexpr std::array<ColumnName, 10> ColumnNames{{
    {MemberColumn::X, "x"},
    {MemberColumn::Translation, "translation"},
    {MemberColumn::Translation, "deflection"},
    {MemberColumn::Translation, "v"},
    {MemberColumn::Rotation, "rotation"},
    {MemberColumn::Rotation, "theta"},
    {MemberColumn::Rotation, "\u03b8"},
    {MemberColumn::Load, "w"},
    {MemberColumn::Load, "load"},
    {MemberColumn::Stiffness, "ei"},
}};

// What a spreadsheet or another program writes where a number could not be had.
constexpr std::array<std::string_view, 5> NotFiniteWords{"nan", "inf", "infinity", "\u221e", "#num!"};

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), lower);
    return result;
}

bool isNotFiniteWord(std::string_view field)
{
    if (!field.empty() && (field.front() == '-' || field.front() == '+'))
        field.remove_prefix(1);
    if (field.starts_with("\u2212"))
        field.remove_prefix(std::string_view("\u2212").size());
    if (field.empty() || (field.front() >= '0' && field.front() <= '9') || field.front() == '.')
        return false;
    const std::string word = lowered(field);
    return std::find(NotFiniteWords.begin(), NotFiniteWords.end(), word) != NotFiniteWords.end();
}

// "kN·m²", "kN*m^2", "kNm2" and "kN m2" alike: lower case, without blanks, multiplication
// signs and carets, with a superscript two as a plain one.
std::string unitKey(std::string_view unit)
{
    std::string key;
    for (std::size_t k = 0; k < unit.size(); ++k) {
        const std::string_view rest = unit.substr(k);
        if (rest.starts_with("\u00b7") || rest.starts_with("\u00b2")) {
            if (rest.starts_with("\u00b2"))
                key += '2';
            ++k;
        } else if (rest.starts_with("\u22c5")) {
            k += 2;
        } else if (unit[k] != ' ' && unit[k] != '*' && unit[k] != '.' && unit[k] != '^') {
            key += lower(unit[k]);
        }
    }
    return key;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// The field without blanks around it: ASCII ones here, the Unicode spaces a pasted number
// may carry as the fields trim them.
std::string_view trimmedField(std::string_view field)
{
    while (!field.empty() && isBlank(field.front()))
        field.remove_prefix(1);
    while (!field.empty() && isBlank(field.back()))
        field.remove_suffix(1);
    if (!field.empty() && (static_cast<unsigned char>(field.front()) >= 0x80
                           || static_cast<unsigned char>(field.back()) >= 0x80))
        return trimmedText(field);
    return field;
}

// Digits with a point, a minus and an exponent, as most tables write their numbers: read
// directly, to the same double the fields' reading gives, where no point can group
// thousands. Everything else is read as the fields read it.
std::optional<double> plainNumber(std::string_view field, const NumberLocale &locale)
{
    bool point = false;
    for (const char c : field) {
        if (c == '.')
            point = true;
        else if (!((c >= '0' && c <= '9') || c == '-' || c == 'e' || c == 'E'))
            return std::nullopt;
    }
    if (point && locale.groupSeparator == ".")
        return std::nullopt;
    return plainDecimal(field);
}

// The fields of one line, trimmed. The separator is the first of a tab, a semicolon and a
// comma (where the decimal separator is a point) that the line holds, else runs of
// blanks. Empty fields at the end (a spreadsheet's empty cells) are dropped. Returns the
// separator, 0 for blanks.
char splitFields(std::string_view line, const NumberLocale &locale, std::vector<std::string_view> &fields)
{
    fields.clear();
    char separator = 0;
    if (line.find('\t') != std::string_view::npos)
        separator = '\t';
    else if (line.find(';') != std::string_view::npos)
        separator = ';';
    else if (locale.decimalPoint == "." && line.find(',') != std::string_view::npos)
        separator = ',';

    if (separator) {
        std::size_t start = 0;
        while (true) {
            const std::size_t end = line.find(separator, start);
            fields.push_back(trimmedField(line.substr(start, end == std::string_view::npos ? end : end - start)));
            if (end == std::string_view::npos)
                break;
            start = end + 1;
        }
        while (!fields.empty() && fields.back().empty())
            fields.pop_back();
        return separator;
    }
    std::size_t k = 0;
    while (k < line.size()) {
        while (k < line.size() && isBlank(line[k]))
            ++k;
        const std::size_t start = k;
        while (k < line.size() && !isBlank(line[k]))
            ++k;
        if (k > start)
            fields.push_back(line.substr(start, k - start));
    }
    return 0;
}

// A header's first field: a name in letters, "θ" among them, where a row has a number.
bool startsWithName(std::string_view field)
{
    if (!field.empty() && ((field[0] >= 'a' && field[0] <= 'z') || (field[0] >= 'A' && field[0] <= 'Z')))
        return true;
    return std::any_of(ColumnNames.begin(), ColumnNames.end(), [&](const ColumnName &n) {
        return static_cast<unsigned char>(n.name.front()) >= 0x80 && field.starts_with(n.name);
    });
}

// Where each field of a row goes, and the unit its numbers are in.
struct Slot
{
    MemberColumn column;
    const FieldUnit *unit;
    std::string_view unitText{}; // as the header names it, if it does
};

std::vector<Slot> defaultLayout()
{
    std::vector<Slot> layout;
    for (const MemberColumnInfo &info : MemberColumns)
        layout.push_back(Slot{info.column, &info.units.front()});
    return layout;
}

// The unit a header names, among a column's: "kN\u00b7m\u00b2" also as "kNm2", "kN*m^2" or "kN m2".
const FieldUnit *headerUnit(MemberColumn column, std::string_view unit)
{
    const std::string key = unitKey(unit);
    for (const FieldUnit &known : columnInfo(column).units) {
        if (key == unitKey(known.symbol) || (!known.alias.empty() && key == unitKey(known.alias)))
            return &known;
    }
    return nullptr;
}

// Half of 10^last, read as its decimal text so that it is the double nearest to it.
double halfUnit(long last)
{
    const std::optional<double> half = plainDecimal("5e" + std::to_string(last - 1));
    return half ? *half : last < 0 ? 0 : std::numeric_limits<double>::infinity();
}

// Half a unit of the last digit of a number as the reader accepted it, in the unit the
// model computes in: 0 where it has no decimal separator.
double resolutionOf(std::string_view field, const FieldUnit &unit, const NumberLocale &locale)
{
    field = trimmedText(field);
    for (const std::string_view sign : {"-", "+", "\u2212"}) {
        if (field.starts_with(sign)) {
            field.remove_prefix(sign.size());
            break;
        }
    }
    const auto digits = [&] {
        std::size_t n = 0;
        while (n < field.size() && field[n] >= '0' && field[n] <= '9')
            ++n;
        field.remove_prefix(n);
        return long(n);
    };
    digits();
    if (field.starts_with('.'))
        field.remove_prefix(1);
    else if (!locale.decimalPoint.empty() && field.starts_with(locale.decimalPoint))
        field.remove_prefix(locale.decimalPoint.size());
    else
        return 0;
    long last = unit.shift - digits();
    if (!field.empty() && (field.front() == 'e' || field.front() == 'E')) {
        field.remove_prefix(1);
        bool negative = false;
        if (field.starts_with('-') || field.starts_with("\u2212")) {
            negative = true;
            field.remove_prefix(field.starts_with('-') ? 1 : std::string_view("\u2212").size());
        } else if (field.starts_with('+')) {
            field.remove_prefix(1);
        }
        long exponent = 0;
        for (const char c : field)
            exponent = std::min(exponent * 10 + (c - '0'), 100000L);
        last += negative ? -exponent : exponent;
    }
    // The digits most tables write, read once rather than on each of a million rows.
    constexpr long Fewest = -24, Most = 8;
    static const std::array<double, Most - Fewest + 1> common = [] {
        std::array<double, Most - Fewest + 1> halves{};
        for (long k = Fewest; k <= Most; ++k)
            halves[std::size_t(k - Fewest)] = halfUnit(k);
        return halves;
    }();
    const double half = last >= Fewest && last <= Most ? common[std::size_t(last - Fewest)] : halfUnit(last);
    return half * unit.factor;
}

// Where a header's name stands in opening its unit: none yet, one still open ("EI (kN" of
// "EI (kN m2)"), or one closed; only the first bracket counts.
enum class UnitState { None, Open, Closed };

// The state once `field` is joined to a name in `state`, which waited for `closing`.
UnitState unitStateAfter(UnitState state, char &closing, std::string_view field)
{
    if (state == UnitState::Closed)
        return state;
    if (state == UnitState::Open)
        return field.find(closing) == std::string_view::npos ? state : UnitState::Closed;
    const std::size_t open = field.find_first_of("([");
    if (open == std::string_view::npos)
        return UnitState::None;
    closing = field[open] == '(' ? ')' : ']';
    return field.find(closing, open) == std::string_view::npos ? UnitState::Open : UnitState::Closed;
}

// Where blanks separate a header's fields, a unit after a blank joined to the name before
// it: "x (m)" and "EI (kN m2)". Each field is looked at once, however long the line.
std::vector<std::string_view> headerFields(std::string_view line, const std::vector<std::string_view> &fields,
                                           char separator)
{
    if (separator)
        return fields;
    std::vector<std::string_view> joined;
    UnitState state = UnitState::None;
    char closing = 0;
    for (const std::string_view field : fields) {
        if (!joined.empty() && (field.starts_with('(') || field.starts_with('[') || state == UnitState::Open)) {
            const char *begin = joined.back().data();
            joined.back() = line.substr(std::size_t(begin - line.data()),
                                        std::size_t(field.data() + field.size() - begin));
        } else {
            joined.push_back(field);
            state = UnitState::None;
        }
        state = unitStateAfter(state, closing, field);
    }
    return joined;
}

std::variant<std::vector<Slot>, MemberTableError> readHeader(std::string_view line,
                                                             const std::vector<std::string_view> &fields,
                                                             char separator, std::size_t lineNumber)
{
    std::vector<Slot> layout;
    const std::vector<std::string_view> names = headerFields(line, fields, separator);
    for (std::size_t k = 0; k < names.size(); ++k) {
        const int column = int(k) + 1;
        const std::string_view field = names[k];
        const std::size_t open = field.find_first_of("([");
        const std::string_view name = trimmedText(field.substr(0, open));
        const std::string key = lowered(name);
        const auto known = std::find_if(ColumnNames.begin(), ColumnNames.end(),
                                        [&](const ColumnName &n) { return n.name == key; });
        if (known == ColumnNames.end())
            return MemberTableError{MemberTableError::UnknownColumn, lineNumber, column, MemberColumn::X,
                                    std::string(name)};
        const MemberColumn what = known->column;
        if (std::any_of(layout.begin(), layout.end(), [&](const Slot &s) { return s.column == what; }))
            return MemberTableError{MemberTableError::RepeatedColumn, lineNumber, column, what, std::string(name)};
        if (open != std::string_view::npos) {
            const char close = field[open] == '(' ? ')' : ']';
            const std::size_t end = field.find(close, open);
            const std::string_view unit = trimmedText(field.substr(open + 1, end == std::string_view::npos
                                                                                  ? std::string_view::npos
                                                                                  : end - open - 1));
            const FieldUnit *found = headerUnit(what, unit);
            if (!found || end == std::string_view::npos)
                return MemberTableError{MemberTableError::UnknownUnit, lineNumber, column, what, std::string(unit)};
            layout.push_back(Slot{what, found, unit});
            continue;
        }
        layout.push_back(Slot{what, &columnInfo(what).units.front()});
    }
    const auto has = [&](MemberColumn c) {
        return std::any_of(layout.begin(), layout.end(), [&](const Slot &s) { return s.column == c; });
    };
    for (const MemberColumnInfo &info : MemberColumns) {
        // A load needs its stiffness and the other way round.
        const bool needed = !info.optional
                            || (info.column == MemberColumn::Load && has(MemberColumn::Stiffness))
                            || (info.column == MemberColumn::Stiffness && has(MemberColumn::Load));
        if (needed && !has(info.column))
            return MemberTableError{MemberTableError::MissingColumn, lineNumber, 0, info.column, {}};
    }
    return layout;
}

int positionOf(const std::vector<Slot> &layout, MemberColumn column)
{
    for (std::size_t k = 0; k < layout.size(); ++k)
        if (layout[k].column == column)
            return int(k) + 1;
    return 0;
}

// A row as read, with the text of its load for a refusal that comes only with the rows
// after it.
struct ReadRow
{
    MemberRow row;
    bool hasLoad = false;
    bool hasStiffness = false;
    std::string_view loadText;
    std::string_view xText;
};

class TableReader
{
public:
    explicit TableReader(const NumberLocale &locale)
        : locale(locale)
    {
    }

    std::optional<MemberTableError> readRow(const std::vector<std::string_view> &fields, std::size_t lineNumber,
                                            const std::vector<Slot> &layout, ReadRow &read) const
    {
        read = ReadRow{};
        read.row.line = lineNumber;
        if (fields.size() > layout.size())
            return MemberTableError{MemberTableError::TooLong, lineNumber, int(layout.size()) + 1, MemberColumn::X,
                                    std::string(fields[layout.size()])};
        for (std::size_t k = 0; k < layout.size(); ++k) {
            const MemberColumn what = layout[k].column;
            const bool optional = columnInfo(what).optional;
            const int column = int(k) + 1;
            if (k >= fields.size() || (optional && fields[k].empty())) {
                if (!optional)
                    return MemberTableError{MemberTableError::TooShort, lineNumber, column, what, {}};
                continue;
            }
            const auto value = number(fields[k], what, *layout[k].unit);
            if (const BeamError::Reason *reason = std::get_if<BeamError::Reason>(&value))
                return MemberTableError{MemberTableError::Number, lineNumber, column, what, std::string(fields[k]),
                                        *reason, std::string(layout[k].unitText)};
            store(read, what, std::get<double>(value), resolutionOf(fields[k], *layout[k].unit, locale));
            if (what == MemberColumn::Load)
                read.loadText = fields[k];
            if (what == MemberColumn::X)
                read.xText = fields[k];
        }
        if (read.hasLoad && read.row.load != 0) {
            const int stiffness = positionOf(layout, MemberColumn::Stiffness);
            if (!read.hasStiffness)
                return MemberTableError{MemberTableError::TooShort, lineNumber, stiffness, MemberColumn::Stiffness};
            if (!(read.row.stiffness > 0))
                return MemberTableError{MemberTableError::NoStiffness, lineNumber, stiffness, MemberColumn::Stiffness,
                                        std::string(fields[std::size_t(stiffness - 1)])};
        }
        return std::nullopt;
    }

private:
    std::variant<double, BeamError::Reason> number(std::string_view field, MemberColumn column,
                                                   const FieldUnit &unit) const
    {
        double value = 0;
        if (const std::optional<double> plain = plainNumber(field, locale)) {
            value = *plain;
        } else {
            if (isNotFiniteWord(field))
                return BeamError::NotFinite;
            const auto read = readNumber(field, locale);
            if (const BeamError::Reason *reason = std::get_if<BeamError::Reason>(&read))
                return *reason;
            value = std::get<double>(read);
        }
        // As the element's fields convert their units.
        value = numberInUnit(field, value, columnInfo(column).units, unit, locale);
        if (!std::isfinite(value))
            return BeamError::NotFinite;
        return value;
    }

    static void store(ReadRow &read, MemberColumn what, double value, double resolution)
    {
        switch (what) {
        case MemberColumn::X:
            read.row.x = value;
            break;
        case MemberColumn::Translation:
            read.row.translation = value;
            read.row.resolution.translation = resolution;
            break;
        case MemberColumn::Rotation:
            read.row.rotation = value;
            read.row.resolution.rotation = resolution;
            break;
        case MemberColumn::Load:
            read.row.load = value;
            read.row.resolution.load = resolution;
            read.hasLoad = true;
            break;
        case MemberColumn::Stiffness:
            read.row.stiffness = value;
            read.row.resolution.stiffness = resolution;
            read.hasStiffness = true;
            break;
        }
    }

    const NumberLocale &locale;
};

MemberTableError hingeAtEnd(const ReadRow &read, const std::vector<Slot> &layout)
{
    return MemberTableError{MemberTableError::HingeAtEnd, read.row.line, positionOf(layout, MemberColumn::X),
                            MemberColumn::X, std::string(read.xText)};
}

MemberTableError loadWithoutElement(const ReadRow &read, const std::vector<Slot> &layout)
{
    return MemberTableError{MemberTableError::LoadWithoutElement, read.row.line,
                            positionOf(layout, MemberColumn::Load), MemberColumn::Load, std::string(read.loadText)};
}

} // namespace

// Everything a reading holds between its steps. The rows' texts that a later refusal
// quotes are views into the text, which the state keeps where a reading owns it.
struct MemberTableReading::State
{
    State(std::string_view text, const NumberLocale &locale)
        : locale(locale), reader(this->locale)
    {
        setText(text);
    }

    void setText(std::string_view table)
    {
        text = table;
        if (text.starts_with("\xef\xbb\xbf"))
            text.remove_prefix(3);
        // The rows grow as they are read: room reserved for every line break would make a
        // text of blank lines take more memory than a table of real rows.
    }

    // Reads the next line; false once the text is read or refused.
    bool readLine();
    void finish();

    std::string owned;
    std::string_view text;
    NumberLocale locale;
    TableReader reader;
    std::vector<MemberRow> rows;
    std::vector<Slot> layout;
    std::vector<std::string_view> fields;
    ReadRow read;
    ReadRow last;
    std::optional<ReadRow> startHinge; // the second row at the first x
    std::size_t lineNumber = 0;
    std::size_t distinct = 0;
    std::size_t start = 0;
    bool firstLine = true;
    std::optional<MemberTableError> error;
    bool done = false;
};

bool MemberTableReading::State::readLine()
{
    if (done)
        return false;
    if (start > text.size()) {
        finish();
        return false;
    }
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
        end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    const char separator = splitFields(line, locale, fields);
    if (fields.empty())
        return true;
    const auto refuse = [&](MemberTableError refusal) {
        error = std::move(refusal);
        done = true;
        return false;
    };

    if (firstLine) {
        firstLine = false;
        if (startsWithName(fields.front()) && !isNotFiniteWord(fields.front())) {
            auto header = readHeader(line, fields, separator, lineNumber);
            if (MemberTableError *headerError = std::get_if<MemberTableError>(&header))
                return refuse(std::move(*headerError));
            layout = std::move(std::get<std::vector<Slot>>(header));
            return true;
        }
        layout = defaultLayout();
    }

    if (std::optional<MemberTableError> rowError = reader.readRow(fields, lineNumber, layout, read))
        return refuse(std::move(*rowError));
    const MemberRow &row = read.row;
    if (!rows.empty()) {
        const MemberRow &previous = rows.back();
        const int xColumn = positionOf(layout, MemberColumn::X);
        const auto fieldAt = [&](MemberColumn c) { return std::string(fields[std::size_t(positionOf(layout, c) - 1)]); };
        if (row.x < previous.x)
            return refuse(MemberTableError{MemberTableError::XDecreasing, lineNumber, xColumn, MemberColumn::X,
                                           fieldAt(MemberColumn::X)});
        if (row.x == previous.x) {
            if (rows.size() >= 2 && rows[rows.size() - 2].x == row.x)
                return refuse(MemberTableError{MemberTableError::ThirdRowAtX, lineNumber, xColumn, MemberColumn::X,
                                               fieldAt(MemberColumn::X)});
            if (row.translation != previous.translation)
                return refuse(MemberTableError{MemberTableError::HingeGap, lineNumber,
                                               positionOf(layout, MemberColumn::Translation),
                                               MemberColumn::Translation, fieldAt(MemberColumn::Translation)});
            if (previous.load != 0)
                return refuse(loadWithoutElement(last, layout));
            if (rows.size() == 1)
                startHinge = read;
        } else {
            ++distinct;
        }
    } else {
        ++distinct;
    }
    rows.push_back(row);
    last = read;
    return true;
}

void MemberTableReading::State::finish()
{
    done = true;
    if (distinct < 2)
        error = MemberTableError{MemberTableError::TooFewNodes, rows.empty() ? 0 : rows.back().line, 0,
                                 MemberColumn::X};
    else if (startHinge)
        error = hingeAtEnd(*startHinge, layout);
    else if (rows[rows.size() - 2].x == rows.back().x)
        error = hingeAtEnd(last, layout);
    else if (rows.back().load != 0)
        error = loadWithoutElement(last, layout);
}

MemberTableReading::MemberTableReading(std::string text, const NumberLocale &locale)
{
    // The state's views point into the text: it is moved in before they are taken.
    state = std::make_unique<State>(std::string_view(), locale);
    state->owned = std::move(text);
    state->setText(state->owned);
}

MemberTableReading::MemberTableReading(MemberTableReading &&) noexcept = default;
MemberTableReading &MemberTableReading::operator=(MemberTableReading &&) noexcept = default;
MemberTableReading::~MemberTableReading() = default;

bool MemberTableReading::step(std::size_t lines)
{
    for (std::size_t k = 0; k < lines && state->readLine(); ++k) {
    }
    return state->done;
}

bool MemberTableReading::done() const
{
    return state->done;
}

double MemberTableReading::progress() const
{
    if (state->done)
        return 1;
    return state->text.empty() ? 0 : double(std::min(state->start, state->text.size())) / double(state->text.size());
}

std::variant<std::vector<MemberRow>, MemberTableError> MemberTableReading::result()
{
    while (state->readLine()) {
    }
    if (state->error)
        return *state->error;
    return std::move(state->rows);
}

bool MemberTableReading::namesUnit(MemberColumn column) const
{
    return std::any_of(state->layout.begin(), state->layout.end(),
                       [&](const Slot &slot) { return slot.column == column && !slot.unitText.empty(); });
}

std::variant<std::vector<MemberRow>, MemberTableError> readMemberTable(std::string_view text,
                                                                     const NumberLocale &locale)
{
    MemberTableReading::State state(text, locale);
    while (state.readLine()) {
    }
    if (state.error)
        return *state.error;
    return std::move(state.rows);
}
