#include "scaleview.h"

#include "model/deflection.h"
#include "pixelpen.h"
#include "platform/numberformat.h"
#include "pinnedcurve.h"
#include "unitformat.h"
#include "viewrules.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace plot {
namespace {

// Sizes in pixels at a zoom of one.
constexpr double TextGap = 4;   // between a text and what it names
constexpr double EdgeGap = 2;   // between the side scale's texts and the edge
constexpr double NodeMark = 5;  // the side of a node's square
constexpr double ArrowHead = 4; // the sign convention's arrow
// Between a number along the axis and its node: beyond a node's square and a handle's disc.
constexpr double NumberGap = 6;
// Ticks are this far apart at least: along the beam, and up the deflection scale.
constexpr double BeamTickGap = 50;
constexpr double DeflectionTickGap = 28;
// The label's place is searched on a grid this fine, nearest to the marker first.
constexpr double SearchStep = 4;
// The label's places searched at most this many grid steps from the marker each way.
constexpr int SearchRings = 60;
// The pinned curve's label, nearer to its curve's end.
constexpr int PinnedRings = 12;
// A node's name, nearer still to its node.
constexpr int NameRings = 5;
// Significant digits of the label's numbers: a tiny deflection reads as itself, not 0.
constexpr int LabelDigits = 4;
// The legend: its inner margin, the stroke shown of each curve and the gap to its name.
constexpr double LegendMargin = 4;
constexpr double LegendSwatch = 20;
constexpr double LegendGap = 4;

inline constexpr char MetresUnit[] = " m";
inline constexpr char MillimetresUnit[] = "mm";
inline constexpr char NodeIName[] = "i";
inline constexpr char NodeJName[] = "j";
inline constexpr char PositiveSign[] = "+";

// A stroke between two points given in pixels, aimed at the pixels' middles.
void strokePixels(Canvas &canvas, PointF a, PointF b)
{
    const PointF from = userAtPixel(canvas, a.x, a.y);
    const PointF to = userAtPixel(canvas, b.x, b.y);
    canvas.Line(float(from.x), float(from.y), float(to.x), float(to.y), AxisColor);
}

PixelBox textBox(const Canvas &canvas, const std::string &text, double left, double top)
{
    const SizeF size = canvas.textSize(text);
    return PixelBox{std::floor(left), std::floor(top), std::ceil(size.width), std::ceil(size.height)};
}

void printAt(Canvas &canvas, const std::string &text, const PixelBox &box)
{
    canvas.ForeColor = TextColor;
    penToPixel(canvas, box.left, box.top);
    canvas.Print(text);
}

bool inside(const Canvas &canvas, const PixelBox &box)
{
    return box.left >= 0 && box.top >= 0 && box.right() <= canvas.size().width
           && box.bottom() <= canvas.size().height;
}

bool clearOf(const PixelBox &box, const std::vector<PixelBox> &used)
{
    return std::none_of(used.begin(), used.end(), [&](const PixelBox &b) { return b.overlaps(box); });
}

// Fraction digits that write every multiple of a step of 1, 2 or 5 times 10^k.
int stepDecimals(double step)
{
    return std::max(0, -int(std::floor(std::log10(step) + 1.0e-9)));
}

// The side scale's ticks and numbers, and the column of its line.
struct SideTicks
{
    std::vector<std::pair<double, std::string>> ticks;
    double line = 0;
};

SideTicks sideTicks(const Canvas &canvas, const PictureTexts &texts, const NumberLocale &locale)
{
    const double zoom = canvas.Zoom;
    SideTicks result;
    double widest = 0;
    if (texts.side == PictureTexts::Side::UnitValues) {
        result.ticks = {{0.0, "0"}, {1.0, "1"}};
        widest = canvas.textSize(PositiveSign).width;
    } else {
        const CanvasMapping map = canvas.mapping();
        const double height = canvas.size().height;
        const double first = std::min(map.top, map.top + map.height);
        const double extent = std::abs(map.height);
        const double step = niceStep(extent * DeflectionTickGap * zoom / std::max(height, 1.0));
        const int decimals = stepDecimals(step);
        // Steps of less than a thousandth or more than ten thousand are written as a
        // multiple of a power of ten ("2e-7"): plain, their digits would crowd the plot.
        const int power = int(std::floor(std::log10(step) + 1.0e-9));
        const bool scientific = power < -3 || power > 4;
        const double unit = std::pow(10.0, power);
        widest = canvas.textSize(MillimetresUnit).width;
        for (long k = long(std::ceil(first / step)); k * step <= first + extent; ++k) {
            const double value = k * step;
            const double multiple = std::round(value / unit);
            result.ticks.push_back(
                {value, !scientific || multiple == 0
                            ? formatDecimal(value, decimals, locale)
                            : formatDecimal(multiple, 0, locale) + "e" + std::to_string(power)});
        }
    }
    for (const auto &[value, number] : result.ticks)
        widest = std::max(widest, canvas.textSize(number).width);
    result.line = std::ceil((EdgeGap + TextGap + TickLength) * zoom + widest);
    return result;
}

// How far the side scale reaches from the left edge, its arrow's head included.
double sideWidth(const Canvas &canvas, const PictureTexts &texts, const NumberLocale &locale)
{
    if (texts.side == PictureTexts::Side::None)
        return 0;
    return sideTicks(canvas, texts, locale).line + ArrowHead * canvas.Zoom + 1;
}

// The number at an end of the axis: as the ticks write theirs where it is one of them.
std::string beamEndNumber(double metres, double step, const NumberLocale &locale)
{
    const double ratio = metres / step;
    if (std::abs(ratio - std::round(ratio)) < 1.0e-9)
        return formatDecimal(metres + 0.0, stepDecimals(step), locale);
    return formatAtLeastSignificant(metres, LabelDigits, locale);
}

SizeF legendSize(const Canvas &canvas, const std::vector<LegendRow> &rows)
{
    const double zoom = canvas.Zoom;
    double textWidth = 0;
    for (const LegendRow &row : rows)
        textWidth = std::max(textWidth, std::ceil(canvas.textSize(row.name).width));
    const double rowHeight = std::ceil(canvas.textSize("M").height);
    return SizeF{std::ceil((LegendSwatch + LegendGap + 2 * LegendMargin) * zoom + textWidth),
                 std::ceil(double(rows.size()) * rowHeight + 2 * LegendMargin * zoom)};
}

SizeF noteSize(const Canvas &canvas, const std::vector<std::string> &lines)
{
    double width = 0;
    for (const std::string &line : lines)
        width = std::max(width, std::ceil(canvas.textSize(line).width));
    return SizeF{width, double(lines.size()) * std::ceil(canvas.textSize("M").height)};
}

class PictureLayout
{
public:
    PictureLayout(Canvas &canvas, const LayoutFrame &frame, const PictureTexts &texts, const LayoutBands &bands)
        : canvas(canvas), frame(frame), texts(texts), bands(bands), zoom(canvas.Zoom), map(canvas.mapping()),
          obstacles(canvas.size().width), used(canvas.size().width)
    {
        nodeI = map.exactPixel(frame.start, 0);
        nodeJ = map.exactPixel(frame.end, 0);
    }

    LaidOut draw()
    {
        canvas.DrawWidth = 1;
        if (texts.side != PictureTexts::Side::None)
            drawSideStrokes();
        if (texts.beamScale && frame.markEnds)
            drawNodeMarks();
        takeInDrawing();

        LaidOut result;
        if (texts.side != PictureTexts::Side::None)
            drawSideTexts();
        if (texts.beamScale)
            drawBeamRow();
        if (texts.unitEnds)
            drawUnitEnds();
        if (texts.label != PictureTexts::Label::None)
            result.label = drawLabel(result.crowded);
        if (texts.pinnedEnd)
            drawPinnedLabel(result.crowded);
        if (!texts.legend.empty())
            drawLegend(result.crowded);
        if (!texts.note.empty())
            drawNote(result.crowded);
        if (texts.beamScale)
            nameNodes();
        return result;
    }

private:
    double px(double size) const { return size * zoom; }

    // What is on the canvas so far: strokes to cross nothing, texts and dots to keep off.
    void takeInDrawing()
    {
        for (const DrawOp &op : canvas.operations()) {
            const double half = strokeWidth(op) / 2;
            switch (op.kind) {
            case DrawOp::Line:
                obstacles.addStroke(op.from, op.to, half);
                break;
            case DrawOp::Polyline:
                if (paintedOnScreen(op))
                    obstacles.addPath(op.points, half);
                break;
            case DrawOp::Dot:
                used.add(PixelBox{op.from.x - half, op.from.y - half, 2 * half, 2 * half});
                break;
            case DrawOp::Text:
                used.add(textBox(canvas, op.text, op.from.x, op.from.y));
                break;
            default:
                break;
            }
        }
    }

    bool free(const PixelBox &box) const
    {
        const PixelBox padded{box.left - 1, box.top - 1, box.width + 2, box.height + 2};
        // The cheap tests first: most places fail them.
        return inside(canvas, box) && !strip.overlaps(box) && !used.overlaps(box) && !obstacles.crosses(padded);
    }

    bool clearOfTexts(const PixelBox &box) const
    {
        return inside(canvas, box) && !used.overlaps(box) && !strip.overlaps(box);
    }

    void take(const PixelBox &box) { used.add(box); }

    // The free place nearest to a point, searched on a grid in rings around it, nearest
    // ring first and so only as far as needed.
    // A node's name: free, a character's width from other texts and marks beside it, so
    // that it does not read as part of a number there, and off the row of numbers along the
    // axis, which are numbers too.
    bool freeForName(const PixelBox &box) const
    {
        const double apart = std::ceil(canvas.textSize("0").width);
        return free(box) && !used.overlaps(PixelBox{box.left - apart, box.top, box.width + 2 * apart, box.height})
               && !(rowBand && rowBand->overlaps(box));
    }

    std::optional<PixelBox> nearestFree(double w, double h, PointF centre, int rings, bool name = false) const
    {
        const double step = px(SearchStep);
        const int reach = int(std::ceil(std::max(canvas.size().width, canvas.size().height) / step));
        rings = std::min(reach, rings);
        for (int ring = 0; ring <= rings; ++ring) {
            std::optional<PixelBox> best;
            double bestDistance = 0;
            for (int i = -ring; i <= ring; ++i) {
                for (int j = -ring; j <= ring; ++j) {
                    if (std::max(std::abs(i), std::abs(j)) != ring)
                        continue;
                    const PixelBox box{std::floor(centre.x - w / 2 + i * step), std::floor(centre.y - h / 2 + j * step),
                                       w, h};
                    const double distance = std::hypot(i, j);
                    if ((!best || distance < bestDistance) && (name ? freeForName(box) : free(box))) {
                        best = box;
                        bestDistance = distance;
                    }
                }
            }
            if (best)
                return best;
        }
        return std::nullopt;
    }

    // A free place in the bands above and below the plot, left first, top first.
    std::optional<PixelBox> inBands(double w, double h) const
    {
        const double step = px(SearchStep);
        const double width = canvas.size().width;
        const double height = canvas.size().height;
        auto scan = [&](double from, double to) -> std::optional<PixelBox> {
            for (double top = from; top + h <= to; top += step)
                for (double left = px(EdgeGap); left + w <= width; left += step)
                    if (const PixelBox box{std::floor(left), std::floor(top), w, h}; free(box))
                        return box;
            return std::nullopt;
        };
        if (bands.top >= h)
            if (auto box = scan(0, bands.top))
                return box;
        if (bands.bottom >= h)
            return scan(height - bands.bottom, height);
        return std::nullopt;
    }

    // The side scale's line, ticks and arrow: down with the deflection, positive
    // downward; up with the unit shape functions, drawn positive upward.
    void drawSideStrokes()
    {
        side = sideTicks(canvas, texts, frame.locale);
        const double line = side.line;
        const double top = std::floor(bands.top);
        const double bottom = canvas.size().height - std::floor(bands.bottom);
        strip = PixelBox{0, top, line + px(ArrowHead) + 1, bottom - top};
        // Only the ticks between the bands: the bands are the label's and the legend's.
        std::erase_if(side.ticks, [&](const auto &tick) {
            const double y = map.exactPixel(0, tick.first).y;
            return !(y >= top + px(TickLength) && y <= bottom - px(TickLength));
        });
        strokePixels(canvas, PointF{line, top}, PointF{line, bottom - 1});
        const bool upward = texts.side == PictureTexts::Side::UnitValues;
        const double tip = upward ? top + px(EdgeGap) : bottom - 1 - px(EdgeGap);
        const double back = upward ? tip + px(ArrowHead) : tip - px(ArrowHead);
        strokePixels(canvas, PointF{line - px(ArrowHead), back}, PointF{line, tip});
        strokePixels(canvas, PointF{line + px(ArrowHead), back}, PointF{line, tip});
        for (const auto &[value, number] : side.ticks) {
            const double y = map.exactPixel(0, value).y;
            strokePixels(canvas, PointF{line - px(TickLength), y}, PointF{line, y});
        }
    }

    // The unit ("mm") at the top and the sign at the arrow's tip, then the numbers where
    // they touch neither; the unit shape functions' sign goes by the upward arrow at the top.
    void drawSideTexts()
    {
        const double line = side.line;
        const bool upward = texts.side == PictureTexts::Side::UnitValues;
        const SizeF plus = canvas.textSize(PositiveSign);
        const double tip = upward ? strip.top + px(EdgeGap) : strip.bottom() - 1 - px(EdgeGap);
        const PixelBox sign = textBox(canvas, PositiveSign, line - px(ArrowHead) - px(TextGap) - plus.width,
                                      upward ? strip.top - plus.height + px(EdgeGap) : tip - plus.height);
        placeInStrip(PositiveSign, sign);
        if (!upward) {
            const double width = canvas.textSize(MillimetresUnit).width;
            placeInStrip(MillimetresUnit,
                         textBox(canvas, MillimetresUnit, line - px(TickLength) - width - px(TextGap), strip.top));
        }
        for (const auto &[value, number] : side.ticks) {
            const double y = map.exactPixel(0, value).y;
            const SizeF size = canvas.textSize(number);
            placeInStrip(number, textBox(canvas, number, line - px(TickLength) - px(TextGap) - size.width,
                                         y - size.height / 2));
        }
    }

    void placeInStrip(const std::string &text, const PixelBox &box)
    {
        const PixelBox padded{box.left - 1, box.top - 1, box.width + 2, box.height + 2};
        if (inside(canvas, box) && !used.overlaps(box) && !obstacles.crosses(padded)) {
            take(box);
            printAt(canvas, text, box);
        }
    }

    void drawNodeMarks()
    {
        canvas.ForeColor = AxisColor;
        canvas.DrawWidth = int(NodeMark);
        canvas.PSet(float(frame.start), 0);
        canvas.PSet(float(frame.end), 0);
        canvas.DrawWidth = 1;
    }

    // A row of numbers along the axis, all below it or all above: the first and the last
    // at their ends, else moved outward beyond them; those between centred on their
    // ticks. Places the whole row or nothing.
    std::optional<std::vector<PixelBox>> rowPlaces(const std::vector<std::pair<double, std::string>> &row,
                                                   bool below) const
    {
        const double gap = px(NumberGap);
        std::vector<PixelBox> boxes;
        for (std::size_t k = 0; k < row.size(); ++k) {
            const auto &[x, text] = row[k];
            const PointF foot = map.exactPixel(x, 0);
            const SizeF size = canvas.textSize(text);
            const double top = below ? foot.y + gap : foot.y - gap - size.height;
            std::vector<double> lefts{foot.x - size.width / 2};
            const bool first = k == 0;
            const bool last = k + 1 == row.size();
            const double outward = (first ? nodeI.x <= nodeJ.x : nodeJ.x < nodeI.x) ? -1 : 1;
            if (first || last) {
                lefts.push_back(outward < 0 ? foot.x - px(NumberGap) - size.width : foot.x + px(NumberGap));
                lefts.push_back(outward < 0 ? foot.x + px(NumberGap) : foot.x - px(NumberGap) - size.width);
            }
            std::optional<PixelBox> found;
            for (const double left : lefts) {
                const PixelBox box = textBox(canvas, text, left, top);
                const PixelBox padded{box.left - 1, box.top - 1, box.width + 2, box.height + 2};
                // Apart from the row's other numbers by a gap: two touching would read as one.
                const PixelBox spaced{box.left - px(TextGap), box.top, box.width + 2 * px(TextGap), box.height};
                if (inside(canvas, box) && !strip.overlaps(box) && !used.overlaps(box) && clearOf(spaced, boxes)
                    && !obstacles.crosses(padded)) {
                    found = box;
                    break;
                }
            }
            if (!found)
                return std::nullopt;
            boxes.push_back(*found);
        }
        return boxes;
    }

    void commitRow(const std::vector<std::pair<double, std::string>> &row, const std::vector<PixelBox> &boxes)
    {
        for (std::size_t k = 0; k < row.size(); ++k) {
            const PointF foot = map.exactPixel(row[k].first, 0);
            const PointF a{foot.x, foot.y - px(TickLength) / 2};
            const PointF b{foot.x, foot.y + px(TickLength) / 2};
            strokePixels(canvas, a, b);
            obstacles.addStroke(a, b, zoom / 2);
        }
        for (std::size_t k = 0; k < row.size(); ++k) {
            take(boxes[k]);
            printAt(canvas, row[k].second, boxes[k]);
        }
        const auto [low, high] = std::minmax_element(boxes.begin(), boxes.end(), [](const PixelBox &a, const PixelBox &b) {
            return a.top < b.top;
        });
        if (!boxes.empty())
            rowBand = PixelBox{0, low->top, double(canvas.size().width), high->bottom() - low->top};
    }

    // Ticks along the axis at every multiple of 1, 2 or 5 times a power of ten metres
    // between its ends, and the ends, the last with the unit, numbered on one side of the
    // axis: below where it has room, else above. Where numbers between the ends would
    // touch or cross a curve on either side, the step grows until none is left between
    // them; the ends are always there.
    void drawBeamRow()
    {
        const double direction = frame.end < frame.start ? -1 : 1;
        // Along the axis in its own direction, in metres.
        const double from = direction * frame.start / MillimetresPerMetre;
        const double to = direction * frame.end / MillimetresPerMetre;
        const double metres = to - from;
        const double length = std::abs(nodeJ.x - nodeI.x);
        const double least = niceStep(metres * px(BeamTickGap) / std::max(length, 1.0));
        const NumberLocale &locale = frame.locale;
        auto rowFor = [&](double step) {
            std::vector<std::pair<double, std::string>> row{
                {frame.start, from == 0 ? formatDecimal(0, 0, locale) : beamEndNumber(direction * from, step, locale)}};
            const int decimals = stepDecimals(step);
            // The first multiple beyond the start: a start on one is numbered as the start.
            const double firstMultiple = std::floor(from / step + 1.0e-9) + 1;
            for (double k = firstMultiple; k * step - from < metres * (1 - 1.0e-9); ++k)
                row.push_back({direction * k * step * MillimetresPerMetre,
                               formatDecimal(direction * k * step, decimals, locale)});
            row.push_back({frame.end, beamEndNumber(direction * to, step, locale) + MetresUnit});
            return row;
        };
        for (double step = least;; step = niceStep(step * 1.5)) {
            auto row = rowFor(step);
            for (const bool below : {true, false}) {
                if (auto boxes = rowPlaces(row, below)) {
                    commitRow(row, *boxes);
                    return;
                }
            }
            // A last number too near the end gives way to it.
            if (row.size() > 2) {
                row.erase(row.end() - 2);
                for (const bool below : {true, false}) {
                    if (auto boxes = rowPlaces(row, below)) {
                        commitRow(row, *boxes);
                        return;
                    }
                }
            }
            if (row.size() <= 2 || !(step < metres * 2) || !std::isfinite(step))
                break;
        }
    }

    // ξ = 0 and ξ = 1 at the element's ends, for the unit shape functions.
    void drawUnitEnds()
    {
        const std::vector<std::pair<double, std::string>> row{{frame.start, "0"}, {frame.end, "1"}};
        for (const bool below : {true, false}) {
            if (auto boxes = rowPlaces(row, below)) {
                commitRow(row, *boxes);
                return;
            }
        }
    }

    // The label beside the red line where it crosses nothing: where the design puts it
    // first, then at either side of the line, then beyond the extreme, then the nearest
    // free place, then in a band above or below the plot.
    std::string drawLabel(bool &crowded)
    {
        const double x = frame.marker.x;
        const bool design = texts.label == PictureTexts::Label::Design;
        const std::string &label = design ? frame.designLabel : frame.scaleLabel;
        const SizeF size = canvas.textSize(label);
        const double w = std::ceil(size.width);
        const double h = std::ceil(size.height);
        const PointF foot = map.exactPixel(x, 0);
        const PointF tip = map.exactPixel(x, frame.marker.y);
        const double middle = (foot.y + tip.y) / 2 - h / 2;
        const double gap = px(TextGap);
        const double beyond = tip.y >= foot.y ? tip.y + gap : tip.y - gap - h;
        std::vector<PixelBox> preferred;
        if (design) {
            const PointF at = map.toPixel(float(x + frame.labelOffset), float(frame.marker.y / 2));
            preferred.push_back({at.x, at.y, w, h});
        }
        for (const PixelBox &b : std::initializer_list<PixelBox>{{foot.x + gap, middle, w, h},
                                                                 {foot.x - gap - w, middle, w, h},
                                                                 {foot.x + gap, beyond, w, h},
                                                                 {foot.x - gap - w, beyond, w, h},
                                                                 {foot.x - w / 2, beyond, w, h}})
            preferred.push_back(b);
        std::optional<PixelBox> box;
        for (const PixelBox &b : preferred) {
            const PixelBox floored{std::floor(b.left), std::floor(b.top), w, h};
            if (free(floored)) {
                box = floored;
                break;
            }
        }
        if (!box)
            box = inBands(w, h);
        if (!box)
            box = nearestFree(w, h, PointF{foot.x, middle + h / 2}, SearchRings);
        if (!box) {
            crowded = true;
            box = nearestClearOfTexts(w, h, PointF{foot.x, middle + h / 2});
        }
        if (!box)
            return {};
        take(*box);
        printAt(canvas, label, *box);
        return label;
    }

    // Where nothing is free of the strokes: the nearest place clear of the texts.
    std::optional<PixelBox> nearestClearOfTexts(double w, double h, PointF centre) const
    {
        const double step = px(SearchStep);
        for (int ring = 0; ring <= SearchRings; ++ring)
            for (int i = -ring; i <= ring; ++i)
                for (int j = -ring; j <= ring; ++j)
                    if (std::max(std::abs(i), std::abs(j)) == ring)
                        if (const PixelBox box{std::floor(centre.x - w / 2 + i * step),
                                               std::floor(centre.y - h / 2 + j * step), w, h};
                            clearOfTexts(box))
                            return box;
        return std::nullopt;
    }

    // Beside the grey curve's end, beyond it where there is room, else the nearest free
    // place to it: clear of the red line and the current curve.
    void drawPinnedLabel(bool &crowded)
    {
        const PointF end = map.exactPixel(texts.pinnedEnd->x, texts.pinnedEnd->y);
        const std::string text = PinnedLabel;
        const SizeF size = canvas.textSize(text);
        const double w = std::ceil(size.width);
        const double h = std::ceil(size.height);
        const double gap = px(TextGap);
        const bool rightwards = end.x >= nodeI.x;
        const double top = end.y - h / 2;
        std::optional<PixelBox> box;
        for (const PixelBox &b : std::initializer_list<PixelBox>{
                 {rightwards ? end.x + gap : end.x - gap - w, top, w, h},
                 {rightwards ? end.x - gap - w : end.x + gap, end.y - gap - h, w, h},
                 {rightwards ? end.x - gap - w : end.x + gap, end.y + gap, w, h}}) {
            const PixelBox floored{std::floor(b.left), std::floor(b.top), w, h};
            if (free(floored)) {
                box = floored;
                break;
            }
        }
        if (!box)
            box = nearestFree(w, h, PointF{rightwards ? end.x - w / 2 : end.x + w / 2, end.y}, PinnedRings);
        if (!box) {
            crowded = true;
            return;
        }
        take(*box);
        printAt(canvas, text, *box);
    }

    // The legend in the corner of the plot where it is free, else at the middle of its
    // top or bottom edge, else in a band above or below the plot.
    void drawLegend(bool &crowded)
    {
        const SizeF size = legendSize(canvas, texts.legend);
        const std::optional<PixelBox> box = blockPlace(size.width, size.height);
        if (!box) {
            crowded = true;
            return;
        }
        take(*box);
        auto user = [&](double x, double y) { return canvas.fromPixel(PointF{x, y}); };
        const double rowHeight = std::ceil(canvas.textSize("M").height);
        double rowTop = box->top + px(LegendMargin);
        canvas.DrawWidth = 1;
        for (const LegendRow &row : texts.legend) {
            const double y = std::floor(rowTop + rowHeight / 2) + 0.5;
            const double x = box->left + px(LegendMargin);
            // A solid stroke as a line: polylines are the curves themselves.
            const PointF from = user(x, y);
            const PointF to = user(x + px(LegendSwatch), y);
            if (row.dash == Dash::Solid)
                canvas.Line(float(from.x), float(from.y), float(to.x), float(to.y), row.color);
            else
                canvas.polyline({from, to}, row.color, row.dash);
            canvas.ForeColor = TextColor;
            penToPixel(canvas, x + px(LegendSwatch + LegendGap), rowTop);
            canvas.Print(row.name);
            rowTop += rowHeight;
        }
    }

    // The note's lines one under the other, where the legend would go.
    void drawNote(bool &crowded)
    {
        const SizeF size = noteSize(canvas, texts.note);
        const std::optional<PixelBox> box = blockPlace(size.width, size.height);
        if (!box) {
            crowded = true;
            return;
        }
        take(*box);
        const double rowHeight = std::ceil(canvas.textSize("M").height);
        double rowTop = box->top;
        for (const std::string &line : texts.note) {
            printAt(canvas, line, textBox(canvas, line, box->left, rowTop));
            rowTop += rowHeight;
        }
    }

    // A block of texts in the corner of the plot where it is free, else at the middle of
    // its top or bottom edge, else in a band above or below the plot.
    std::optional<PixelBox> blockPlace(double w, double h) const
    {
        const double width = canvas.size().width;
        const double height = canvas.size().height;
        const double left = strip.right();
        const double right = std::max(left, width - w);
        const double bottom = std::max(0.0, height - h);
        const double middle = std::floor((left + right) / 2);
        std::optional<PixelBox> box;
        for (const PointF &corner : {PointF{right, 0}, PointF{left, 0}, PointF{right, bottom}, PointF{left, bottom},
                                     PointF{middle, 0}, PointF{middle, bottom}}) {
            const PixelBox b{std::floor(corner.x), std::floor(corner.y), w, h};
            if (free(b)) {
                box = b;
                break;
            }
        }
        if (!box)
            box = inBands(w, h);
        return box;
    }

    // A node's name above its mark, else below, else beyond the end at the axis, above it
    // or below it, else the nearest free place near it; where none is free, it is left out.
    void nameNode(const std::string &name, PointF node, double outward)
    {
        const SizeF size = canvas.textSize(name);
        const double gap = px(TextGap / 2 + NodeMark / 2);
        const double centre = node.x - size.width / 2;
        const double beyond = outward < 0 ? node.x - gap - size.width : node.x + gap;
        const double above = node.y - gap - size.height;
        const double below = node.y + gap;
        const std::vector<PixelBox> places{textBox(canvas, name, centre, above), textBox(canvas, name, centre, below),
                                           textBox(canvas, name, beyond, node.y - size.height / 2),
                                           textBox(canvas, name, beyond, above), textBox(canvas, name, beyond, below)};
        auto place = std::find_if(places.begin(), places.end(), [&](const PixelBox &b) { return freeForName(b); });
        std::optional<PixelBox> box;
        if (place != places.end())
            box = *place;
        else
            box = nearestFree(places.front().width, places.front().height,
                              PointF{node.x, node.y - gap - size.height / 2}, NameRings, true);
        if (!box)
            return;
        take(*box);
        printAt(canvas, name, *box);
    }

    // The nodes' names in order, the first's outward away from the other end. Where many
    // nodes crowd, one nearer to the last one tried than the longest name is wide is passed
    // over: the names cost no more than the width has room for.
    void nameNodes()
    {
        const double outward = nodeI.x <= nodeJ.x ? -1 : 1;
        const bool many = frame.nodes.size() > 2;
        // Measured once: text is slow to measure, and the last name is the longest.
        const double spacing = many ? canvas.textSize(frame.nodes.back().name).width + px(TextGap) : 0;
        std::optional<double> lastTried;
        for (std::size_t k = 0; k < frame.nodes.size(); ++k) {
            const NamedNode &node = frame.nodes[k];
            const PointF at = map.exactPixel(node.at.x, node.at.y);
            if (many && lastTried && std::abs(at.x - *lastTried) < spacing)
                continue;
            lastTried = at.x;
            nameNode(node.name, at, k == 0 ? outward : -outward);
        }
    }

    Canvas &canvas;
    const LayoutFrame &frame;
    const PictureTexts &texts;
    LayoutBands bands;
    double zoom;
    CanvasMapping map;
    CurveMap obstacles;
    BoxSet used;
    PointF nodeI;
    PointF nodeJ;
    SideTicks side;
    PixelBox strip{};
    std::optional<PixelBox> rowBand; // the numbers along the axis, across the canvas
};

} // namespace

std::string scaleLabelText(const DrawnPlot &plot, const NumberLocale &locale)
{
    const int marked = plot.markedSamples.empty() ? 0 : plot.markedSamples.front();
    return scaleLabelText(plot.beam, plot.abscissa(marked), locale);
}

std::string scaleLabelText(const BeamValues &beam, double marked, const NumberLocale &locale)
{
    const Extreme exact = exactExtreme(beam, marked);
    return LabelPrefix + formatAtLeastSignificant(exact.deflection, LabelDigits, locale) + " mm @ "
           + formatAtLeastSignificant(exact.x / MillimetresPerMetre, LabelDigits, locale) + MetresUnit;
}

LayoutFrame elementFrame(const DrawnPlot &plot, int markedSample)
{
    const double x = plot.abscissa(markedSample);
    LayoutFrame frame;
    frame.end = plot.beam.Span;
    frame.markEnds = true;
    frame.nodes = {{NodeIName, PointF{0, 0}}, {NodeJName, PointF{plot.beam.Span, 0}}};
    frame.marker = PointF{x, plot.maxDef};
    frame.labelOffset = plot.beam.Span * LabelOffset;
    frame.designLabel = labelText(plot.maxDef, x, plot.locale);
    frame.scaleLabel = scaleLabelText(plot.beam, x, plot.locale);
    frame.locale = plot.locale;
    return frame;
}

double niceStep(double least)
{
    if (!(least > 0) || !std::isfinite(least))
        return 1;
    const double power = std::pow(10.0, std::floor(std::log10(least)));
    for (const double multiple : {1.0, 2.0, 5.0, 10.0})
        if (multiple * power >= least * (1 - 1.0e-12))
            return multiple * power;
    return 10 * power;
}

std::vector<LayoutBands> layoutSteps(const Canvas &canvas, const PictureTexts &texts)
{
    const double zoom = canvas.Zoom;
    // Node squares and handles stay wholly inside: a handle's ring reaches this far out.
    double marks = std::ceil(6 * zoom) + 1;
    // The unit shape functions' sign stands at the top of their value axis, above the 1.
    if (texts.side == PictureTexts::Side::UnitValues)
        marks += std::ceil(canvas.textSize(PositiveSign).height + (EdgeGap + 1) * zoom);
    const double gap = std::ceil(TextGap * zoom);
    // A row of numbers along the beam has room above and below the axis, wherever the axis is.
    if (texts.beamScale || texts.unitEnds)
        marks = std::max(marks, std::ceil(canvas.textSize("0").height + (NumberGap + 1) * zoom));
    const double label = texts.label == PictureTexts::Label::None ? 0 : std::ceil(canvas.textSize("M").height) + gap;
    double legend = texts.legend.empty() ? 0 : legendSize(canvas, texts.legend).height + gap;
    // The note stands beside the legend or under it, in the same band.
    if (!texts.note.empty())
        legend += noteSize(canvas, texts.note).height + gap;
    std::vector<LayoutBands> steps{
        {marks, marks},
        {marks + label + gap, marks},
        {marks + label + legend + gap, marks},
        {marks + label + gap, marks + legend},
    };
    const bool upright = canvas.size().height > canvas.size().width;
    if (upright)
        steps.erase(steps.begin(), steps.begin() + (texts.legend.empty() ? 1 : 2));
    return steps;
}

SideRoom layoutRoom(const Canvas &canvas, const LayoutFrame &frame, const PictureTexts &texts)
{
    const double zoom = canvas.Zoom;
    const double gap = TextGap * zoom;
    // The widest text that may stand beyond node i, and beyond node j.
    double before = 0;
    double after = 0;
    if (texts.beamScale) {
        // An end as a multiple of a step or with its own digits, whichever is wider.
        const auto widest = [&](double millimetres, const char *unit) {
            const double metres = millimetres / MillimetresPerMetre;
            const std::string round = beamEndNumber(metres, std::abs(metres), frame.locale) + unit;
            const std::string exact = formatAtLeastSignificant(metres, LabelDigits, frame.locale) + unit;
            return metres == 0 ? canvas.textSize("0").width
                               : std::max(canvas.textSize(round).width, canvas.textSize(exact).width);
        };
        const auto name = [&](std::size_t k) {
            return k < frame.nodes.size() ? canvas.textSize(frame.nodes[k].name).width : 0.0;
        };
        before = std::max(widest(frame.start, ""), name(0));
        after = std::max(widest(frame.end, MetresUnit), name(frame.nodes.size() - 1));
    }
    if (texts.unitEnds) {
        before = std::max(before, canvas.textSize("0").width);
        after = std::max(after, canvas.textSize("1").width);
    }
    if (texts.pinnedEnd)
        after = std::max(after, canvas.textSize(PinnedLabel).width);
    SideRoom room;
    room.left = sideWidth(canvas, texts, frame.locale) + gap + before + NumberGap * zoom + gap;
    room.right = after + NumberGap * zoom + gap;
    return room;
}

LaidOut layOutPicture(Canvas &canvas, const LayoutFrame &frame, const PictureTexts &texts, const LayoutBands &bands)
{
    return PictureLayout(canvas, frame, texts, bands).draw();
}

namespace {

// The view's horizontal extent: the design's margin of a tenth of the axis's length beside
// each end, wider where the layout needs the room, narrower on a picture taller than wide.
std::pair<double, double> horizontalView(const Canvas &canvas, const LayoutFrame &frame, const SideRoom &room)
{
    constexpr double UprightMargin = 0.04;
    constexpr double LeastBeamShare = 0.3;
    const double width = canvas.size().width;
    const bool upright = canvas.size().height > canvas.size().width;
    const double margin = upright ? UprightMargin : HorizontalMargin;
    const double usual = margin / (1 + 2 * margin);
    double left = std::max(usual, room.left / width);
    double right = std::max(usual, room.right / width);
    if (1 - left - right < LeastBeamShare) {
        const double over = (left + right - (1 - LeastBeamShare)) / 2;
        left -= over;
        right -= over;
    }
    const double beamShare = 1 - left - right;
    const double span = frame.end - frame.start;
    return {frame.start + -left / beamShare * span, frame.start + (1 + right / beamShare) * span};
}

// A vertical view grown so that what `view` holds lies between the bands.
VerticalView withBands(const VerticalView &view, const LayoutBands &bands, double height)
{
    const double inner = std::max(1.0, height - bands.top - bands.bottom);
    const double perPixel = (view.bottom - view.top) / inner;
    return VerticalView{view.top - perPixel * bands.top, view.bottom + perPixel * bands.bottom};
}

} // namespace

std::string drawLaidOut(Canvas &canvas, const LayoutFrame &frame, double left, double right,
                        const VerticalView &content, bool held, bool designView, const PictureTexts &texts,
                        const std::function<void()> &drawStrokes)
{
    // The design's view keeps its extent unless its label finds no free place: then a band
    // above the plot, a line high with a gap either side, takes the label.
    constexpr double LabelBandGap = 4;
    const double labelBand = std::ceil(canvas.textSize("M").height + 2 * LabelBandGap * canvas.Zoom);
    std::vector<LayoutBands> steps =
        designView ? std::vector<LayoutBands>{{}, {labelBand, 0}} : layoutSteps(canvas, texts);
    // Where no step finds room for everything, the label keeps its band above the plot
    // and what has no free place is left out.
    if (!designView)
        steps.push_back(steps.size() > 2 ? steps[1] : steps.front());
    for (std::size_t step = 0;; ++step) {
        const LayoutBands &bands = steps[step];
        const VerticalView view = held ? content : withBands(content, bands, canvas.size().height);
        canvas.Cls();
        // Scaled for the height first: the side scale's numbers set the room it needs.
        canvas.Scale(left, view.top, right, view.bottom);
        const auto [from, to] =
            designView ? std::pair{left, right} : horizontalView(canvas, frame, layoutRoom(canvas, frame, texts));
        canvas.Scale(from, view.top, to, view.bottom);
        drawStrokes();
        const LaidOut laid = layOutPicture(canvas, frame, texts, bands);
        if (!laid.crowded || held || step + 1 == steps.size())
            return laid.label;
    }
}

} // namespace plot
