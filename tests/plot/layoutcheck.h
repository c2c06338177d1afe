#pragma once

// What the tests ask of a laid-out picture, read off its drawing list.

#include "plot/curvemap.h"
#include "plot/deflectionplot.h"
#include "plot/scaleview.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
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

// What is wrong with a laid-out picture, if anything: texts overlapping each other,
// crossed by a stroke or outside the canvas; node squares or handles cut at the edge;
// the numbers along the beam not on one side of the axis, not starting at 0 or not
// reaching the beam's end.
inline QStringList layoutFaults(const Canvas &canvas, const plot::DrawnPlot &drawn)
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
        if (op.kind == DrawOp::Line) {
            strokes.addStroke(op.from, op.to);
        } else if (op.kind == DrawOp::Polyline && paintedOnScreen(op)) {
            strokes.addPath(op.points);
            // A handle: a closed black ring, wholly inside with its stroke.
            if (op.color == plot::AxisColor && op.points.size() > 2 && op.points.front() == op.points.back()) {
                const double half = strokeWidth(op) / 2;
                for (const PointF &p : op.points)
                    if (!insideCanvas(p.x - half, p.y - half, p.x + half, p.y + half))
                        faults << QStringLiteral("handle cut at %1,%2").arg(p.x).arg(p.y);
            }
        } else if (op.kind == DrawOp::Dot) {
            const double half = strokeWidth(op) / 2;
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

    if (drawn.options.scale && !drawn.options.unitShapeFunctions) {
        // The numbers along the beam: right of the side scale, next to the axis.
        const PointF nodeI = drawn.mapping.exactPixel(0, 0);
        const double lineHeight = canvas.textSize("0").height * drawn.options.zoom;
        // The deflection scale's line: a black vertical stroke left of node i.
        double scaleLine = 0;
        for (const DrawOp &op : canvas.operations())
            if (op.kind == DrawOp::Line && op.color == plot::AxisColor && std::abs(op.from.x - op.to.x) < 0.01
                && op.from.x < nodeI.x - 1)
                scaleLine = std::max(scaleLine, op.from.x);
        std::vector<Placed> row;
        for (const Placed &t : texts) {
            const double middle = t.box.top + t.box.height / 2;
            if (isNumber(t.text) && t.box.left > scaleLine
                && std::abs(middle - nodeI.y) < lineHeight + 6 * drawn.options.zoom)
                row.push_back(t);
        }
        std::sort(row.begin(), row.end(), [](const Placed &a, const Placed &b) { return a.box.left < b.box.left; });
        double end = 0;
        if (row.size() < 2 || row.front().text != "0" || !row.back().text.ends_with(" m")
            || !isNumber(row.back().text, &end))
            faults << QStringLiteral("beam numbers do not run from 0 to the end: %1").arg(row.size());
        else if (std::abs(end - drawn.beam.Span / 1000) > 1.0e-3 * std::abs(drawn.beam.Span / 1000))
            faults << QStringLiteral("beam numbers end at %1").arg(end);
        const bool below = !row.empty() && row.front().box.top > nodeI.y;
        for (const Placed &t : row)
            if ((t.box.top > nodeI.y) != below || (!below && t.box.bottom() > nodeI.y))
                faults << QStringLiteral("beam number \"%1\" on the other side").arg(QString::fromStdString(t.text));
    }
    // The label, where the canvas is wide enough for it.
    if (!drawn.options.unitShapeFunctions) {
        const int marked = drawn.markedSamples.empty() ? 0 : drawn.markedSamples.front();
        const std::string label = drawn.options.scale ? plot::scaleLabelText(drawn, drawn.locale)
                                                      : plot::labelText(drawn.maxDef, drawn.abscissa(marked));
        const bool fits = canvas.textSize(label).width * drawn.options.zoom < size.width / 1.2;
        const bool printed = std::any_of(texts.begin(), texts.end(), [&](const Placed &t) { return t.text == label; });
        if (printed ? drawn.label != label : fits)
            faults << QStringLiteral("no label \"%1\"").arg(QString::fromStdString(label));
    }
    return faults;
}

} // namespace layoutcheck
