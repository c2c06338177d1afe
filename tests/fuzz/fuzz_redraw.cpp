// Feeds arbitrary bytes to the core as the five input texts and, where they are
// accepted, redraws on a small canvas. The first byte picks the locale and whether the
// shape functions are drawn; the rest is split at newlines into the texts of node i,
// node j and the length. Built without Qt: the core alone.
#include "model/beamvalues.h"
#include "platform/canvas.h"
#include "platform/svgwriter.h"
#include "plot/deflectionplot.h"
#include "plot/readout.h"
#include "ui/refusalmessage.h"
#include "ui/resulttext.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const Size CanvasSize{64, 48};

bool finite(PointF p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const std::array<NumberLocale, 3> locales{
        NumberLocale{".", ","}, NumberLocale{",", "."}, NumberLocale{",", "\u202f"}};
    const NumberLocale &locale = locales[data[0] % 3];
    const plot::PlotOptions options{(data[0] & 0x80) != 0};

    BeamTexts texts;
    std::size_t field = 0;
    for (std::size_t k = 1; k < size; ++k) {
        const char c = char(data[k]);
        if (c == '\n' && field + 1 < texts.texts.size())
            ++field;
        else
            texts.texts[field] += c;
    }

    const auto read = readBeamValues(texts, locale);
    if (const BeamError *error = std::get_if<BeamError>(&read)) {
        if (refusalMessage(*error, locale).empty() || error->text != texts[error->field])
            std::abort();
        return 0;
    }
    const BeamValues &values = std::get<BeamValues>(read);

    const FixedTextMetrics metrics;
    Canvas canvas(CanvasSize, &metrics);
    const auto result = plot::drawDeflection(canvas, values, locale, options);
    if (const PlotError *error = std::get_if<PlotError>(&result)) {
        if (refusalMessage(*error, std::string()).empty() || !canvas.operations().empty())
            std::abort(); // a refusal leaves the canvas as it was
        return 0;
    }
    // Reading values off the picture works in every column, margins included, and in
    // every sample.
    const auto &drawn = std::get<plot::DrawnPlot>(result);
    for (int column = -1; column <= CanvasSize.width; ++column)
        (void)plot::readoutText(drawn, column + 0.5);
    for (int sample = 0; sample <= drawn.lastSample; ++sample)
        (void)plot::readoutForSample(drawn, sample);
    if (canvasDescription(drawn).empty() || drawn.markedSamples.empty())
        std::abort();

    // Everything drawn lies at finite positions, the label inside the canvas, and the
    // beam axis comes last.
    for (const DrawOp &op : canvas.operations()) {
        if (!finite(op.from) || !finite(op.to))
            std::abort();
        for (const PointF &p : op.points) {
            if (!finite(p))
                std::abort();
        }
        if (op.kind == DrawOp::Text && (op.from.x < -1 || op.from.y < -1 || op.from.x > CanvasSize.width))
            std::abort();
    }
    const DrawOp &axis = canvas.operations().back();
    if (axis.kind != DrawOp::Line || axis.color != plot::AxisColor || axis.width != plot::AxisWidth)
        std::abort();
    if (toSvg(canvas, SvgFont{}, "Deflected shape", drawn.label).find("</svg>") == std::string::npos)
        std::abort();
    return 0;
}
