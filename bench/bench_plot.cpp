// Speed of the deflection function, of one complete redraw on canvases of the window's
// inner size at 96 dpi, of a full-HD and of a 4K width (the core's drawing list alone,
// and painted on the screen's image), of the scale view's and the teaching views' redraws,
// of the pointer's readout, of drawing the picture as SVG and PDF for saving, of a PNG
// saved 8000 pixels wide, and of the values as text: one answer for an x typed in, and the
// CSV file of a plot drawn 4000 pixels wide; one step of dragging a handle.
#include "desktop/canvaspainter.h"
#include "desktop/picturefile.h"
#include "desktop/pngbands.h"
#include "model/deflection.h"
#include "plot/deflectionplot.h"
#include "plot/handles.h"
#include "plot/readout.h"
#include "ui/pictureview.h"
#include "ui/valuestable.h"
#include "ui/valuetexts.h"

#include <QBuffer>
#include <QImageWriter>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

const BeamValues Defaults = std::get<BeamValues>(readBeamValues(BeamTexts::defaults()));
const Size DesignInner{406, 231};

const QtTextMetrics &metrics()
{
    static const QtTextMetrics screen;
    return screen;
}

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
    Canvas canvas(Size{int(state.range(0)), int(state.range(1))}, &metrics());
    for (auto _ : state) {
        if (!std::holds_alternative<plot::DrawnPlot>(plot::drawDeflection(canvas, Defaults)))
            state.SkipWithError("the redraw was refused");
        benchmark::DoNotOptimize(canvasImage(canvas).constBits());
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

// The redraw as the core does it in every face: the drawing list, nothing painted.
void DrawFunctionListOnly(benchmark::State &state)
{
    Canvas canvas(Size{int(state.range(0)), 231}, &metrics());
    for (auto _ : state) {
        benchmark::DoNotOptimize(plot::drawDeflection(canvas, Defaults));
        benchmark::DoNotOptimize(canvas.operations().data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(DrawFunctionListOnly)
    ->Arg(406)
    ->Arg(1920)
    ->Arg(3840)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// The learning view's redraw: the four terms and their legend as well, painted.
void DrawFunctionWithShapeFunctions(benchmark::State &state)
{
    Canvas canvas(DesignInner, &metrics());
    for (auto _ : state) {
        if (!std::holds_alternative<plot::DrawnPlot>(
                plot::drawDeflection(canvas, Defaults, {}, plot::PlotOptions{true})))
            state.SkipWithError("the redraw was refused");
        benchmark::DoNotOptimize(canvasImage(canvas).constBits());
    }
}
BENCHMARK(DrawFunctionWithShapeFunctions)->Unit(benchmark::kMicrosecond);

void DrawFunctionWithShapeFunctionsListOnly(benchmark::State &state)
{
    Canvas canvas(DesignInner, &metrics());
    for (auto _ : state)
        benchmark::DoNotOptimize(plot::drawDeflection(canvas, Defaults, {}, plot::PlotOptions{true}));
}
BENCHMARK(DrawFunctionWithShapeFunctionsListOnly)->Unit(benchmark::kMicrosecond);

// The scale view's redraw at the design size, alone and with the terms: the drawing
// list, and painted. Its goal is half a millisecond.
void DrawFunctionWithScale(benchmark::State &state)
{
    Canvas canvas(DesignInner, &metrics());
    plot::PlotOptions options;
    options.scale = true;
    options.shapeFunctions = state.range(0) != 0;
    const bool painted = state.range(1) != 0;
    for (auto _ : state) {
        if (!std::holds_alternative<plot::DrawnPlot>(plot::drawDeflection(canvas, Defaults, {}, options)))
            state.SkipWithError("the redraw was refused");
        if (painted)
            benchmark::DoNotOptimize(canvasImage(canvas).constBits());
        benchmark::DoNotOptimize(canvas.operations().data());
    }
}
BENCHMARK(DrawFunctionWithScale)
    ->ArgNames({"terms", "painted"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

// The teaching views' redraws, painted: the unit shape functions in place of the curve
// (0), and a pinned curve beneath the curve and its terms (1).
void DrawTeachingView(benchmark::State &state)
{
    const plot::PlotOptions options = state.range(0) == 0
                                          ? plot::PlotOptions{.unitShapeFunctions = true}
                                          : plot::PlotOptions{.shapeFunctions = true,
                                                              .pinned = BeamValues{0, 0, 20, 0.003, 1.0e4}};
    Canvas canvas(DesignInner, &metrics());
    for (auto _ : state) {
        if (!std::holds_alternative<plot::DrawnPlot>(plot::drawDeflection(canvas, Defaults, {}, options)))
            state.SkipWithError("the redraw was refused");
        benchmark::DoNotOptimize(canvasImage(canvas).constBits());
    }
}
BENCHMARK(DrawTeachingView)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One step of the keyboard's walk: the readout of the next sample, with the terms.
void KeyboardStep(benchmark::State &state)
{
    Canvas canvas(DesignInner, &metrics());
    const auto drawn =
        std::get<plot::DrawnPlot>(plot::drawDeflection(canvas, Defaults, {}, plot::PlotOptions{true}));
    int sample = 150;
    for (auto _ : state) {
        benchmark::DoNotOptimize(plot::readoutForSample(drawn, sample));
        sample = sample < 165 ? sample + 1 : 150;
    }
}
BENCHMARK(KeyboardStep)->Unit(benchmark::kMicrosecond);

// One pointer move: the readout at a column next to the marker, with the exact extreme.
void ReadoutText(benchmark::State &state)
{
    Canvas canvas(DesignInner, &metrics());
    const auto drawn = std::get<plot::DrawnPlot>(plot::drawDeflection(canvas, Defaults));
    double column = 160;
    for (auto _ : state) {
        benchmark::DoNotOptimize(plot::readoutText(drawn, column));
        column = column < 168 ? column + 1 : 160;
    }
}
BENCHMARK(ReadoutText)->Unit(benchmark::kMicrosecond);

void ExportSvg(benchmark::State &state)
{
    Canvas canvas(DesignInner, &metrics());
    const auto drawn = std::get<plot::DrawnPlot>(plot::drawDeflection(canvas, Defaults));
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        if (!writeSvg(buffer, canvas, drawn))
            state.SkipWithError("the picture was not written");
        benchmark::DoNotOptimize(buffer.data().size());
    }
}
BENCHMARK(ExportSvg)->Unit(benchmark::kMillisecond);

void ExportPdf(benchmark::State &state)
{
    Canvas canvas(DesignInner, &metrics());
    (void)plot::drawDeflection(canvas, Defaults);
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        if (!writePdf(buffer, canvas))
            state.SkipWithError("the picture was not written");
        benchmark::DoNotOptimize(buffer.data().size());
    }
}
BENCHMARK(ExportPdf)->Unit(benchmark::kMillisecond);

// "Save picture as PNG" at 8000 pixels wide: the picture drawn anew at that width,
// painted a band of rows at a time, and encoded, as the window saves it; the rows per
// band given, and the terms shown or not (their dashed curves reach through most bands,
// each band painting the outlines of the dashes that reach it). Goal: under 200 ms of
// CPU time, with the terms too.
void SavePngAt8000(benchmark::State &state)
{
    PictureView view(&metrics(), {PictureFormat::Png});
    view.resize(DesignInner);
    if (!view.redraw(BeamTexts::defaults(), RedrawCause::Start).message().empty())
        state.SkipWithError("the redraw was refused");
    if (state.range(1))
        (void)view.run(Command::ShowShapeFunctions);
    qint64 bytes = 0;
    for (auto _ : state) {
        const std::optional<Canvas> sized = view.pictureAt(8000);
        if (!sized) {
            state.SkipWithError("the picture was not drawn");
            break;
        }
        const QByteArray png = PngBands::ofCanvas(*sized, int(state.range(0)));
        if (png.isEmpty())
            state.SkipWithError("the picture was not written");
        bytes = png.size();
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(SavePngAt8000)
    ->ArgNames({"rows", "terms"})
    ->Args({PngBandRows / 2, 0})
    ->Args({PngBandRows, 0})
    ->Args({PngBandRows * 4, 0})
    ->Args({PngBandRows, 1})
    ->Unit(benchmark::kMillisecond);

// The same through Qt's PNG writer on the whole image painted at once, at the writer's
// quality given (-1: its default), for comparison.
void SavePngAt8000QtWriter(benchmark::State &state)
{
    PictureView view(&metrics(), {PictureFormat::Png});
    view.resize(DesignInner);
    if (!view.redraw(BeamTexts::defaults(), RedrawCause::Start).message().empty())
        state.SkipWithError("the redraw was refused");
    qint64 bytes = 0;
    for (auto _ : state) {
        const std::optional<Canvas> sized = view.pictureAt(8000);
        if (!sized) {
            state.SkipWithError("the picture was not drawn");
            break;
        }
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        writer.setQuality(int(state.range(0)));
        if (!writer.write(canvasImage(*sized)))
            state.SkipWithError("the picture was not written");
        bytes = buffer.data().size();
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(SavePngAt8000QtWriter)->Arg(-1)->Arg(0)->Arg(50)->Arg(80)->Arg(100)->Unit(benchmark::kMillisecond);

// Their parts: the drawing list alone (0), and painted whole without encoding (1).
void SavePngAt8000Drawing(benchmark::State &state)
{
    PictureView view(&metrics(), {PictureFormat::Png});
    view.resize(DesignInner);
    (void)view.redraw(BeamTexts::defaults(), RedrawCause::Start);
    for (auto _ : state) {
        const std::optional<Canvas> sized = view.pictureAt(8000);
        if (state.range(0))
            benchmark::DoNotOptimize(canvasImage(*sized).constBits());
        else
            benchmark::DoNotOptimize(sized->operations().data());
    }
}
BENCHMARK(SavePngAt8000Drawing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// And the encoding alone, of the picture painted whole beforehand.
void SavePngAt8000Encoding(benchmark::State &state)
{
    PictureView view(&metrics(), {PictureFormat::Png});
    view.resize(DesignInner);
    (void)view.redraw(BeamTexts::defaults(), RedrawCause::Start);
    const QImage image = canvasImage(*view.pictureAt(8000));
    for (auto _ : state)
        benchmark::DoNotOptimize(PngBands::ofImage(image).size());
}
BENCHMARK(SavePngAt8000Encoding)->Unit(benchmark::kMillisecond);

// The values at an x typed in: reading the entry and writing the sentence. Goal: under
// 50 us.
void ValuesAtAnswer(benchmark::State &state)
{
    for (auto _ : state) {
        const auto x = readAbscissa("3.85 m", Defaults.Span);
        if (!std::holds_alternative<double>(x))
            state.SkipWithError("the entry was refused");
        benchmark::DoNotOptimize(valuesAtText(Defaults, std::get<double>(x)));
    }
}
BENCHMARK(ValuesAtAnswer)->Unit(benchmark::kMicrosecond);

// "Save values as CSV" for a step of a thousand rows, the most a question asks for, with a
// pinned curve: the rows read, the table written with its rounding, and the file. Goal:
// under 5 ms.
void ValuesCsv(benchmark::State &state)
{
    for (auto _ : state) {
        const auto places = readValuesQuestion("every 12.5 mm", Defaults.Span);
        const ValuesTable table = valuesTable(Defaults, BeamValues{0, 0, 12, 0.006, 3000},
                                              std::get<TablePlaces>(places));
        benchmark::DoNotOptimize(tableCsv(table, CsvKind::Spreadsheet, NumberLocale{",", "."}));
    }
}
BENCHMARK(ValuesCsv)->Unit(benchmark::kMillisecond);

// One step of dragging node i's translation, event to pixels: the view's answer to a
// pointer move (the values, the fields' texts, the plot on the held view) and the canvas
// painted on the screen's image; with the shape functions too. Goal: under 1 ms.
void DragStep(benchmark::State &state)
{
    PictureView view(&metrics(), {PictureFormat::Png});
    view.resize(DesignInner);
    (void)view.redraw(BeamTexts::defaults(), RedrawCause::Start);
    if (state.range(0))
        (void)view.run(Command::ShowShapeFunctions);
    (void)view.run(Command::DragEnds);
    const plot::DrawnPlot &drawn = *view.drawn();
    const PointF handle = plot::handleFor(drawn.beam, BeamField::Def_i).at;
    const PointF at = drawn.mapping.toPixel(float(handle.x), float(handle.y));
    if (!view.pointerPress(at, BeamTexts::defaults()).handled)
        state.SkipWithError("the press missed the handle");
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 20;
        const Reaction reaction = view.pointerMove(PointF{at.x, at.y + step});
        benchmark::DoNotOptimize(reaction.actions.data());
        benchmark::DoNotOptimize(canvasImage(view.canvas()).constBits());
    }
    state.SetLabel(state.range(0) ? "with shape functions" : "");
}
BENCHMARK(DragStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
