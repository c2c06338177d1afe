// Speed of the deflection function and of one complete redraw on canvases of the
// window's inner size at 96 dpi, of a full-HD and of a 4K width.
#include "model/deflection.h"
#include "platform/canvas.h"
#include "plot/deflectionplot.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

const BeamValues Defaults{10, 0.005, -5, -0.008, 1.0e4};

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
        if (plot::drawDeflection(canvas, Defaults))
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
        plot::drawDeflection(canvas, Defaults);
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
