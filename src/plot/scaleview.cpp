#include "scaleview.h"

#include "model/deflection.h"
#include "pixelpen.h"
#include "platform/numberformat.h"
#include "unitformat.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace plot {
namespace {

// Sizes in pixels at a zoom of one.
constexpr double TextGap = 4;        // between a text and what it names
constexpr double EdgeGap = 2;        // between the deflection scale's numbers and the edge
constexpr double NodeMark = 5;       // the side of a node's square
constexpr double ArrowHead = 4;      // the sign convention's arrow
// Ticks are this far apart at least: along the beam, and up the deflection scale.
constexpr double BeamTickGap = 50;
constexpr double DeflectionTickGap = 28;
// The label's place is searched on a grid this fine, nearest to the marker first.
constexpr double SearchStep = 4;
// The label's places searched at most this many grid steps from the marker each way.
constexpr int SearchRings = 60;
// Significant digits of the label's numbers: a tiny deflection reads as itself, not 0.
constexpr int LabelDigits = 4;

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

// The deflection scale's ticks and numbers, and the column of its line.
struct DeflectionTicks
{
    std::vector<std::pair<double, std::string>> ticks;
    double line = 0;
};

DeflectionTicks deflectionTicks(const Canvas &canvas, const NumberLocale &locale)
{
    const CanvasMapping map = canvas.mapping();
    const double zoom = canvas.Zoom;
    const double height = canvas.size().height;
    const double first = std::min(map.top, map.top + map.height);
    const double extent = std::abs(map.height);
    const double step = niceStep(extent * DeflectionTickGap * zoom / std::max(height, 1.0));
    const int decimals = stepDecimals(step);
    DeflectionTicks result;
    double widest = canvas.textSize(MillimetresUnit).width;
    for (long k = long(std::ceil(first / step)); k * step <= first + extent; ++k) {
        const double value = k * step;
        result.ticks.push_back({value, formatDecimal(value, decimals, locale)});
        widest = std::max(widest, canvas.textSize(result.ticks.back().second).width);
    }
    result.line = std::ceil((EdgeGap + TextGap / 2 + TickLength) * zoom + widest);
    return result;
}

class ScaleView
{
public:
    ScaleView(Canvas &canvas, const DrawnPlot &plot, const CurveMap &curves, const std::vector<PixelBox> &taken)
        : canvas(canvas), plot(plot), obstacles(curves), used(taken), zoom(canvas.Zoom),
          map(canvas.mapping())
    {
        nodeI = map.exactPixel(0, 0);
        nodeJ = map.exactPixel(plot.beam.Span, 0);
        // The deflection scale's strip along the left edge is its own.
        strip = PixelBox{0, 0, deflectionTicks(canvas, plot.locale).line + 1, double(canvas.size().height)};
        // Texts keep clear of the axis and the red lines too.
        obstacles.addStroke(nodeI, nodeJ);
        for (const int sample : plot.markedSamples) {
            const double x = plot.abscissa(sample);
            obstacles.addStroke(map.exactPixel(x, 0), map.exactPixel(x, FunctionEval1(plot.beam, x)));
        }
    }

    std::string draw()
    {
        canvas.DrawWidth = 1;
        std::string label = scaleLabelText(plot, plot.locale);
        drawLabel(label);
        drawNodes();
        drawBeamTicks();
        drawDeflectionScale();
        return label;
    }

private:
    double px(double size) const { return size * zoom; }

    bool free(const PixelBox &box) const
    {
        const PixelBox padded{box.left - 1, box.top - 1, box.width + 2, box.height + 2};
        // The cheap tests first: most places fail them.
        return inside(canvas, box) && !strip.overlaps(box) && clearOf(box, used) && !obstacles.crosses(padded);
    }

    // The label beside the red line where it crosses nothing: at the design's side of the
    // line first, then the other, then beyond the extreme, then the nearest free place.
    void drawLabel(const std::string &label)
    {
        const SizeF size = canvas.textSize(label);
        const double w = std::ceil(size.width);
        const double h = std::ceil(size.height);
        const int marked = plot.markedSamples.empty() ? 0 : plot.markedSamples.front();
        const PointF foot = map.exactPixel(plot.abscissa(marked), 0);
        const PointF tip = map.exactPixel(plot.abscissa(marked), plot.maxDef);
        const double middle = (foot.y + tip.y) / 2 - h / 2;
        const double gap = px(TextGap);
        const double beyond = tip.y >= foot.y ? tip.y + gap : tip.y - gap - h;
        const std::vector<PixelBox> preferred{
            {foot.x + gap, middle, w, h},   {foot.x - gap - w, middle, w, h}, {foot.x + gap, beyond, w, h},
            {foot.x - gap - w, beyond, w, h}, {foot.x - w / 2, beyond, w, h},
        };
        auto chosen = std::find_if(preferred.begin(), preferred.end(), [&](const PixelBox &b) {
            return free(PixelBox{std::floor(b.left), std::floor(b.top), w, h});
        });
        PixelBox box = chosen != preferred.end() ? *chosen : nearestFree(w, h, PointF{foot.x, middle + h / 2});
        box = PixelBox{std::floor(box.left), std::floor(box.top), w, h};
        used.push_back(box);
        printAt(canvas, label, box);
    }

    // Clear of the other texts and the deflection scale, inside the canvas, crossing a
    // curve only where nothing better is near.
    bool clearOfTexts(const PixelBox &box) const
    {
        return inside(canvas, box) && clearOf(box, used) && !strip.overlaps(box);
    }

    // The free place nearest to a point, searched on a grid in rings around it, nearest
    // ring first and so only as far as needed; where no place within reach crosses no
    // curve, the nearest clear of the texts; failing that, inside the canvas by the point.
    PixelBox nearestFree(double w, double h, PointF centre) const
    {
        const double step = px(SearchStep);
        const int reach = int(std::ceil(std::max(canvas.size().width, canvas.size().height) / step));
        const int rings = std::min(reach, SearchRings);
        auto nearestWhere = [&](auto &&acceptable) -> std::optional<PixelBox> {
            for (int ring = 0; ring <= rings; ++ring) {
                std::optional<PixelBox> best;
                double bestDistance = 0;
                for (int i = -ring; i <= ring; ++i) {
                    for (int j = -ring; j <= ring; ++j) {
                        if (std::max(std::abs(i), std::abs(j)) != ring)
                            continue;
                        const PixelBox box{std::floor(centre.x - w / 2 + i * step),
                                           std::floor(centre.y - h / 2 + j * step), w, h};
                        const double distance = std::hypot(i, j);
                        if ((!best || distance < bestDistance) && acceptable(box)) {
                            best = box;
                            bestDistance = distance;
                        }
                    }
                }
                if (best)
                    return best;
            }
            return std::nullopt;
        };
        if (const auto box = nearestWhere([&](const PixelBox &b) { return free(b); }))
            return *box;
        if (const auto box = nearestWhere([&](const PixelBox &b) { return clearOfTexts(b); }))
            return *box;
        const double left = std::clamp(centre.x + px(TextGap), 0.0, std::max(0.0, canvas.size().width - w));
        const double top = std::clamp(centre.y - h / 2, 0.0, std::max(0.0, canvas.size().height - h));
        return PixelBox{left, top, w, h};
    }

    // The nodes as squares on the axis, named beyond the element's ends.
    void drawNodes()
    {
        canvas.ForeColor = AxisColor;
        canvas.DrawWidth = int(NodeMark);
        canvas.PSet(0, 0);
        canvas.PSet(float(plot.beam.Span), 0);
        canvas.DrawWidth = 1;
        const double outward = nodeI.x <= nodeJ.x ? -1 : 1;
        nameNode(NodeIName, nodeI, outward);
        nameNode(NodeJName, nodeJ, -outward);
    }

    // A node's name above its mark, else below, else beyond the end; where none is
    // free, beyond the end all the same.
    void nameNode(const char *name, PointF node, double outward)
    {
        const SizeF size = canvas.textSize(name);
        const double gap = px(TextGap / 2 + NodeMark / 2);
        const double centre = node.x - size.width / 2;
        const PixelBox beyond =
            textBox(canvas, name, outward < 0 ? node.x - gap - size.width : node.x + gap, node.y - size.height / 2);
        const std::vector<PixelBox> places{textBox(canvas, name, centre, node.y - gap - size.height),
                                           textBox(canvas, name, centre, node.y + gap), beyond};
        auto place = std::find_if(places.begin(), places.end(), [&](const PixelBox &b) { return free(b); });
        if (place == places.end())
            place = std::find_if(places.begin(), places.end(), [&](const PixelBox &b) { return clearOfTexts(b); });
        const PixelBox box = place != places.end() ? *place : nearestFree(size.width, size.height, node);
        used.push_back(box);
        printAt(canvas, name, box);
    }

    // Ticks along the beam every 1, 2 or 5 times a power of ten metres from node i, numbered below
    // the axis or, where that is taken, above it; the last number that has room for it
    // carries the unit.
    void drawBeamTicks()
    {
        const double metres = std::abs(plot.beam.Span) / MillimetresPerMetre;
        const double length = std::abs(nodeJ.x - nodeI.x);
        const double step = niceStep(metres * px(BeamTickGap) / std::max(length, 1.0));
        const int last = int(std::floor(metres / step + 1.0e-9));
        const double direction = plot.beam.Span < 0 ? -1 : 1;
        const int decimals = stepDecimals(step);
        std::vector<std::pair<std::string, PixelBox>> numbers;
        for (int k = 0; k <= last; ++k) {
            const double at = k * step;
            const PointF foot = map.exactPixel(direction * at * MillimetresPerMetre, 0);
            strokePixels(canvas, PointF{foot.x, foot.y - px(TickLength) / 2}, PointF{foot.x, foot.y + px(TickLength) / 2});
            // The abscissa's own sign: a negative length runs the other way.
            const std::string number = formatDecimal(direction * at + 0.0, decimals, plot.locale);
            const SizeF size = canvas.textSize(number);
            const double left = foot.x - size.width / 2;
            const double gap = px(TickLength) / 2 + 1;
            for (const PixelBox &box : {textBox(canvas, number, left, foot.y + gap),
                                        textBox(canvas, number, left, foot.y - gap - size.height)}) {
                if (free(box)) {
                    used.push_back(box);
                    numbers.push_back({number, box});
                    break;
                }
            }
        }
        for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) {
            const std::string withUnit = it->first + MetresUnit;
            const PixelBox wider = textBox(canvas, withUnit, it->second.left, it->second.top);
            const PixelBox extra{it->second.right(), wider.top, wider.right() - it->second.right(), wider.height};
            if (free(extra)) {
                it->first = withUnit;
                it->second = wider;
                used.push_back(extra);
                break;
            }
        }
        for (const auto &[number, box] : numbers)
            printAt(canvas, number, box);
    }

    // A scale of deflection in millimetres along the left edge, its unit at the top and
    // an arrow down with a plus sign at the bottom: deflection is positive downward.
    void drawDeflectionScale()
    {
        const double height = canvas.size().height;
        const auto [ticks, line] = deflectionTicks(canvas, plot.locale);
        strokePixels(canvas, PointF{line, 0}, PointF{line, height - 1});

        const PixelBox unit = textBox(canvas, MillimetresUnit, line - px(TickLength) - canvas.textSize(MillimetresUnit).width - px(TextGap) / 2, 0);
        printAt(canvas, MillimetresUnit, unit);
        used.push_back(unit);

        const double tip = height - 1 - px(EdgeGap);
        strokePixels(canvas, PointF{line - px(ArrowHead), tip - px(ArrowHead)}, PointF{line, tip});
        strokePixels(canvas, PointF{line + px(ArrowHead), tip - px(ArrowHead)}, PointF{line, tip});
        const SizeF plus = canvas.textSize(PositiveSign);
        const PixelBox sign = textBox(canvas, PositiveSign, line - px(ArrowHead) - px(TextGap) / 2 - plus.width,
                                      tip - plus.height);
        printAt(canvas, PositiveSign, sign);
        used.push_back(sign);

        for (const auto &[value, number] : ticks) {
            const double y = map.exactPixel(0, value).y;
            strokePixels(canvas, PointF{line - px(TickLength), y}, PointF{line, y});
            const SizeF size = canvas.textSize(number);
            const PixelBox box =
                textBox(canvas, number, line - px(TickLength) - px(TextGap) / 2 - size.width, y - size.height / 2);
            if (inside(canvas, box) && clearOf(box, used)) {
                used.push_back(box);
                printAt(canvas, number, box);
            }
        }
    }

    Canvas &canvas;
    const DrawnPlot &plot;
    CurveMap obstacles;
    std::vector<PixelBox> used;
    double zoom;
    CanvasMapping map;
    PointF nodeI;
    PointF nodeJ;
    PixelBox strip;
};

} // namespace

std::string scaleLabelText(const DrawnPlot &plot, const NumberLocale &locale)
{
    const int marked = plot.markedSamples.empty() ? 0 : plot.markedSamples.front();
    const Extreme exact = exactExtreme(plot.beam, plot.abscissa(marked));
    return LabelPrefix + formatAtLeastSignificant(exact.deflection, LabelDigits, locale) + " mm @ "
           + formatAtLeastSignificant(exact.x / MillimetresPerMetre, LabelDigits, locale) + MetresUnit;
}

double deflectionScaleWidth(const Canvas &canvas, const NumberLocale &locale)
{
    return deflectionTicks(canvas, locale).line + 1;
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

std::string drawScaleView(Canvas &canvas, const DrawnPlot &plot, const CurveMap &curves,
                          const std::vector<PixelBox> &taken)
{
    return ScaleView(canvas, plot, curves, taken).draw();
}

} // namespace plot
