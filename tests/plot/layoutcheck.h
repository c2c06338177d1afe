#pragma once

// What the tests ask of a laid-out picture, read off its drawing list.

#include "plot/curvemap.h"
#include "plot/deflectionplot.h"
#include "plot/memberplot.h"
#include "plot/scaleview.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace layoutcheck {

struct Placed
{
    plot::PixelBox box;
    std::string text;
};

// The texts of a drawing where the faces put them: in the pixel their corner falls in.
inline std::vector<Placed> placedTexts(const Canvas &canvas)
{
    std::vector<Placed> texts;
    for (const DrawOp &op : canvas.operations()) {
        if (op.kind != DrawOp::Text)
            continue;
        const SizeF size = canvas.textSize(op.text); // the canvas's zoom is back to 1 after drawing
        texts.push_back({plot::PixelBox{std::floor(op.from.x), std::floor(op.from.y), std::ceil(size.width * op.zoom),
                                        std::ceil(size.height * op.zoom)},
                         op.text});
    }
    return texts;
}

inline bool isNumber(const std::string &text, double *value = nullptr)
{
    bool ok = false;
    const double v = QString::fromStdString(text).chopped(text.ends_with(" m") ? 2 : 0).toDouble(&ok);
    if (value)
        *value = v;
    return ok;
}

// What a laid-out picture should show, from what its drawing says it drew.
struct Expected
{
    CanvasMapping mapping;
    double zoom = 1;
    // Numbers along the axis from `start` to `end` (mm), in metres, the last with its unit.
    bool axisRow = false;
    double start = 0;
    double end = 0;
    std::vector<std::string> names; // of the nodes
    // The label, which must be printed where the canvas is wide enough for it, and what the
    // drawing says it printed.
    std::optional<std::string> label;
    std::string printed;
};

// What is wrong with a laid-out picture, if anything: texts overlapping each other,
// crossed by a stroke as wide as it is drawn, or outside the canvas; node squares or
// handles cut at the edge; the numbers along the axis not on one side of it, not
// starting at its start or not reaching its end.
inline QStringList layoutFaults(const Canvas &canvas, const Expected &expected)
{
    QStringList faults;
    const Size size = canvas.size();
    const std::vector<Placed> texts = placedTexts(canvas);
    plot::CurveMap strokes(size.width);
    std::vector<plot::PixelBox> marks;
    auto insideCanvas = [&](double left, double top, double right, double bottom) {
        return left >= 0 && top >= 0 && right <= size.width && bottom <= size.height;
    };
    for (const DrawOp &op : canvas.operations()) {
        const double half = strokeWidth(op) / 2;
        if (op.kind == DrawOp::Line) {
            strokes.addStroke(op.from, op.to, half);
        } else if (op.kind == DrawOp::Polyline && paintedOnScreen(op)) {
            strokes.addPath(op.points, half);
            // A handle: a closed black ring, wholly inside with its stroke.
            if (op.color == plot::AxisColor && op.points.size() > 2 && op.points.front() == op.points.back()) {
                for (const PointF &p : op.points)
                    if (!insideCanvas(p.x - half, p.y - half, p.x + half, p.y + half))
                        faults << QStringLiteral("handle cut at %1,%2").arg(p.x).arg(p.y);
            }
        } else if (op.kind == DrawOp::Dot) {
            marks.push_back(plot::PixelBox{op.from.x - half, op.from.y - half, 2 * half, 2 * half});
            if (op.width > 1 && !insideCanvas(op.from.x - half, op.from.y - half, op.from.x + half, op.from.y + half))
                faults << QStringLiteral("node square cut at %1,%2").arg(op.from.x).arg(op.from.y);
        }
    }
    for (std::size_t a = 0; a < texts.size(); ++a) {
        const auto &[box, text] = texts[a];
        const QString name = QString::fromStdString(text);
        if (!insideCanvas(box.left, box.top, box.right(), box.bottom()))
            faults << QStringLiteral("\"%1\" outside at %2,%3").arg(name).arg(box.left).arg(box.top);
        if (strokes.crosses(box))
            faults << QStringLiteral("\"%1\" crossed by a stroke at %2,%3").arg(name).arg(box.left).arg(box.top);
        for (const plot::PixelBox &mark : marks)
            if (mark.overlaps(box))
                faults << QStringLiteral("\"%1\" over a mark").arg(name);
        for (std::size_t b = a + 1; b < texts.size(); ++b)
            if (box.overlaps(texts[b].box))
                faults << QStringLiteral("\"%1\" over \"%2\"").arg(name, QString::fromStdString(texts[b].text));
    }

    if (expected.axisRow) {
        // The numbers along the axis: right of the side scale, next to the axis.
        const PointF start = expected.mapping.exactPixel(expected.start, 0);
        const double lineHeight = canvas.textSize("0").height * expected.zoom;
        // The deflection scale's line: a black vertical stroke left of the axis's start.
        double scaleLine = 0;
        for (const DrawOp &op : canvas.operations())
            if (op.kind == DrawOp::Line && op.color == plot::AxisColor && std::abs(op.from.x - op.to.x) < 0.01
                && op.from.x < start.x - 1)
                scaleLine = std::max(scaleLine, op.from.x);
        // The nodes' names are drawn last, and the member's are numbers too.
        auto names = texts.end();
        while (names != texts.begin()
               && std::find(expected.names.begin(), expected.names.end(), (names - 1)->text) != expected.names.end())
            --names;
        std::vector<Placed> row;
        for (const Placed &t : std::vector<Placed>(texts.begin(), names)) {
            const double middle = t.box.top + t.box.height / 2;
            if (isNumber(t.text) && t.box.left > scaleLine
                && std::abs(middle - start.y) < lineHeight + 6 * expected.zoom)
                row.push_back(t);
        }
        std::sort(row.begin(), row.end(), [](const Placed &a, const Placed &b) { return a.box.left < b.box.left; });
        const auto near = [](double value, double metres) {
            return std::abs(value - metres) <= 1.0e-3 * std::max(std::abs(metres), 1.0e-9);
        };
        double first = 0;
        double end = 0;
        if (row.size() < 2 || !row.back().text.ends_with(" m") || !isNumber(row.front().text, &first)
            || !isNumber(row.back().text, &end))
            faults << QStringLiteral("axis numbers do not run from its start to its end: %1").arg(row.size());
        else if (!near(first, expected.start / 1000) || !near(end, expected.end / 1000))
            faults << QStringLiteral("axis numbers run from %1 to %2").arg(first).arg(end);
        const bool below = !row.empty() && row.front().box.top > start.y;
        for (const Placed &t : row)
            if ((t.box.top > start.y) != below || (!below && t.box.bottom() > start.y))
                faults << QStringLiteral("axis number \"%1\" on the other side").arg(QString::fromStdString(t.text));
    }
    // The label, where the canvas is wide enough for it.
    if (expected.label) {
        const std::string &label = *expected.label;
        const bool fits = canvas.textSize(label).width * expected.zoom < size.width / 1.2;
        const bool printed = std::any_of(texts.begin(), texts.end(), [&](const Placed &t) { return t.text == label; });
        if (printed ? expected.printed != label : fits)
            faults << QStringLiteral("no label \"%1\"").arg(QString::fromStdString(label));
    }
    return faults;
}

inline QStringList layoutFaults(const Canvas &canvas, const plot::DrawnPlot &drawn)
{
    Expected expected;
    expected.mapping = drawn.mapping;
    expected.zoom = drawn.options.zoom;
    expected.axisRow = drawn.options.scale && !drawn.options.unitShapeFunctions;
    expected.end = drawn.beam.Span;
    if (!drawn.options.unitShapeFunctions) {
        const int marked = drawn.markedSamples.empty() ? 0 : drawn.markedSamples.front();
        expected.label = drawn.options.scale ? plot::scaleLabelText(drawn, drawn.locale)
                                             : plot::labelText(drawn.maxDef, drawn.abscissa(marked));
    }
    expected.printed = drawn.label;
    return layoutFaults(canvas, expected);
}

inline QStringList layoutFaults(const Canvas &canvas, const plot::DrawnMember &drawn, const Member &member)
{
    Expected expected;
    expected.mapping = drawn.mapping;
    expected.zoom = drawn.options.zoom;
    expected.axisRow = drawn.options.scale;
    expected.start = drawn.first;
    expected.end = drawn.first + drawn.length;
    for (std::size_t k = 1; k <= member.nodes().size(); ++k)
        expected.names.push_back(std::to_string(k));
    expected.label = drawn.options.scale ? plot::memberScaleLabelText(drawn.largest)
                                         : plot::memberLabelText(drawn.largest);
    expected.printed = drawn.label;
    return layoutFaults(canvas, expected);
}

} // namespace layoutcheck
