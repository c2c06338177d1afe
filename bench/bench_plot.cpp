// Speed of the deflection function, of one complete redraw on canvases of the window's
// inner size at 96 dpi, of a full-HD and of a 4K width, of the pointer's readout, and of
// drawing the picture as SVG and PDF for saving.
#include "model/deflection.h"
#include "platform/canvas.h"
#include "plot/deflectionplot.h"
#include "plot/readout.h"
#include "ui/picturefile.h"

#include <QBuffer>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

const BeamValues Defaults = std::get<BeamValues>(readBeamValues(BeamTexts::defaults(), QLocale::c()));
const QSize DesignInner(406, 231);

void FunctionEval1Default(benchmark::State &state)
{
    double x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FunctionEval1(Defaults, x));
        x += 1.0;
        if (x > Defaults.Span)
            x = 0;
    }
}
BENCHMARK(FunctionEval1Default);

void DrawFunction(benchmark::State &state)
{
    Canvas canvas(QSize(int(state.range(0)), int(state.range(1))));
    for (auto _ : state) {
        if (!std::holds_alternative<plot::DrawnPlot>(plot::drawDeflection(canvas, Defaults)))
            state.SkipWithError("the redraw was refused");
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
    state.counters["columns"] = double(state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(DrawFunction)
    ->Args({406, 231})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// The same sampling without the canvas's clear: the part that grows with the width alone.
void DrawFunctionFixedHeight(benchmark::State &state)
{
    Canvas canvas(QSize(int(state.range(0)), 231));
    for (auto _ : state) {
        benchmark::DoNotOptimize(plot::drawDeflection(canvas, Defaults));
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(DrawFunctionFixedHeight)
    ->Arg(406)
    ->Arg(1920)
    ->Arg(3840)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

plot::DrawnPlot drawnDefaults()
{
    Canvas canvas(DesignInner);
    return std::get<plot::DrawnPlot>(plot::drawDeflection(canvas, Defaults));
}

// One pointer move: the readout at a column next to the marker, with the exact extreme.
void ReadoutText(benchmark::State &state)
{
    const plot::DrawnPlot drawn = drawnDefaults();
    const QLocale locale;
    double column = 160;
    for (auto _ : state) {
        benchmark::DoNotOptimize(plot::readoutText(drawn, column, locale));
        column = column < 168 ? column + 1 : 160;
    }
}
BENCHMARK(ReadoutText)->Unit(benchmark::kMicrosecond);

template <bool (*write)(QIODevice &, const plot::DrawnPlot &)>
void ExportVector(benchmark::State &state)
{
    const plot::DrawnPlot drawn = drawnDefaults();
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        if (!write(buffer, drawn))
            state.SkipWithError("the picture was not drawn");
        benchmark::DoNotOptimize(buffer.data().size());
    }
}
BENCHMARK(ExportVector<writeSvg>)->Name("ExportSvg")->Unit(benchmark::kMillisecond);
BENCHMARK(ExportVector<writePdf>)->Name("ExportPdf")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The label needs fonts, so an application object, but never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
