// Speed of a whole member: a pasted table of many nodes read, drawn and painted as the
// desktop shows it; read alone up to a million lines, to show the work grows linearly;
// and the values at one x.
#include "desktop/canvaspainter.h"
#include "model/member.h"
#include "plot/memberplot.h"
#include "ui/memberview.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace {

// Six decimals with a point whatever the C locale: std::to_string writes "0,500000" once
// the application has taken a German environment, and the table would be refused.
std::string fixed(double value)
{
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    return std::string(text, written.ptr);
}

// A continuous beam as an analysis program writes it: nodes every half metre, a wavy
// shape, every other element under a uniform load, separated by tabs.
std::string table(int nodes)
{
    std::string text = "x (m)\ttranslation (mm)\trotation (rad)\tw (kN/m)\tEI (kN\u00b7m\u00b2)\n";
    for (int k = 0; k < nodes; ++k) {
        const double x = 0.5 * k;
        text += fixed(x) + '\t' + fixed(3 * std::sin(x / 4)) + '\t' + fixed(0.00075 * std::cos(x / 4));
        if (k % 2 == 0 && k + 1 < nodes)
            text += "\t20\t30000";
        text += '\n';
    }
    return text;
}

const QtTextMetrics &metrics()
{
    static const QtTextMetrics screen;
    return screen;
}

void MemberPastedReadDrawn(benchmark::State &state)
{
    const std::string text = table(int(state.range(0)));
    Canvas canvas(Size{int(state.range(1)), int(state.range(2))}, &metrics());
    for (auto _ : state) {
        const auto member = readMember(text);
        if (!std::holds_alternative<Member>(member)) {
            state.SkipWithError("the table was refused");
            break;
        }
        if (!std::holds_alternative<plot::DrawnMember>(plot::drawMember(canvas, std::get<Member>(member))))
            state.SkipWithError("the drawing was refused");
        benchmark::DoNotOptimize(canvasImage(canvas).constBits());
    }
    state.counters["nodes"] = double(state.range(0));
}
BENCHMARK(MemberPastedReadDrawn)
    ->Args({10000, 406, 231})
    ->Args({10000, 1920, 1080})
    ->Args({100, 1920, 1080})
    ->Unit(benchmark::kMillisecond);

// What a click of "Draw member" costs the desktop: the view reads, draws and the canvas
// is painted. Goal: under 20 ms for 10,000 nodes.
void MemberViewDrawn(benchmark::State &state)
{
    const std::string text = table(int(state.range(0)));
    MemberView view(&metrics(), {PictureFormat::Png});
    view.resize(Size{int(state.range(1)), int(state.range(2))});
    for (auto _ : state) {
        if (view.draw(text).find<face::Refuse>()) {
            state.SkipWithError("the table was refused");
            break;
        }
        benchmark::DoNotOptimize(canvasImage(view.canvas()).constBits());
    }
    state.counters["nodes"] = double(state.range(0));
}
BENCHMARK(MemberViewDrawn)->Args({10000, 406, 231})->Args({10000, 1920, 1080})->Unit(benchmark::kMillisecond);

// One step of a long table's reading, between which a face answers its events: it should
// stay well under a tenth of a second.
void MemberReadingStep(benchmark::State &state)
{
    const std::string text = table(1000000);
    std::optional<MemberTableReading> reading;
    for (auto _ : state) {
        state.PauseTiming();
        if (!reading || reading->done())
            reading.emplace(text);
        state.ResumeTiming();
        reading->step(std::size_t(state.range(0)));
    }
}
BENCHMARK(MemberReadingStep)->Arg(20000)->Unit(benchmark::kMillisecond);
// The member's scale view, and with larger text: drawn and painted as the desktop paints it.
void MemberScaleViewDrawn(benchmark::State &state)
{
    const auto member = readMember(table(int(state.range(0))));
    if (!std::holds_alternative<Member>(member)) {
        state.SkipWithError("the table was refused");
        return;
    }
    Canvas canvas(Size{int(state.range(1)), int(state.range(2))}, &metrics());
    const plot::MemberOptions options{true, double(state.range(3))};
    for (auto _ : state) {
        if (!std::holds_alternative<plot::DrawnMember>(plot::drawMember(canvas, std::get<Member>(member), {}, options)))
            state.SkipWithError("the drawing was refused");
        benchmark::DoNotOptimize(canvasImage(canvas).constBits());
    }
    state.counters["nodes"] = double(state.range(0));
}
BENCHMARK(MemberScaleViewDrawn)
    ->Args({10000, 406, 231, 1})
    ->Args({10000, 1920, 1080, 1})
    ->Args({1000, 1920, 1080, 2})
    ->Unit(benchmark::kMillisecond);

void MemberRead(benchmark::State &state)
{
    const std::string text = table(int(state.range(0)));
    for (auto _ : state) {
        const auto member = readMember(text);
        if (!std::holds_alternative<Member>(member)) {
            state.SkipWithError("the table was refused");
            break;
        }
        benchmark::DoNotOptimize(member);
    }
    // What the member keeps, per node: the same at every size.
    const Member member = std::get<Member>(readMember(text));
    state.counters["bytes_per_node"] = double(member.elements().capacity() * sizeof(MemberElement)
                                              + member.nodes().capacity() * sizeof(MemberNode))
                                       / double(member.nodes().size());
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(MemberRead)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// A header whose unit never closes, its words joined to the name one by one: linear in
// the line's length, as every other line.
void MemberHeaderUnitUnclosed(benchmark::State &state)
{
    std::string text = "x (";
    for (std::int64_t k = 0; k < state.range(0); ++k)
        text += " m";
    text += "\n0 0 0\n1 0 0\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(readMemberTable(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(MemberHeaderUnitUnclosed)->RangeMultiplier(4)->Range(1000, 256000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void MemberValuesAt(benchmark::State &state)
{
    const Member member = std::get<Member>(readMember(table(int(state.range(0)))));
    double x = member.first();
    const double step = member.length() / 997.3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(member.valuesAt(x));
        x += step;
        if (x > member.last())
            x = member.first();
    }
}
BENCHMARK(MemberValuesAt)->Arg(10000)->Arg(1000000)->Unit(benchmark::kNanosecond);

} // namespace

int main(int argc, char **argv)
{
    // The label needs fonts, so an application object, but never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The flags first: the application takes the environment's C locale, in which
    // "--benchmark_min_time=0.001" would not read as a thousandth.
    benchmark::Initialize(&argc, argv);
    QGuiApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
