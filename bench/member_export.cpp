// Copying and saving a long member's values and saving its picture, in steps as the
// desktop does them: one run of one of them on a member of `nodes` nodes, its steps, their
// longest, the whole time, and where the text went. Run under /usr/bin/time -v for the
// peak memory of each on its own. A PDF is painted as the desktop paints it, its page
// written whole at its last step.
//   member_export copy|csv|svg|pdf [nodes] [file]
#include "desktop/canvaspainter.h"
#include "desktop/picturefile.h"
#include "ui/memberview.h"

#include <QFile>
#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// An analysis program's table: every element loaded, a hinge-free continuous beam.
std::string table(int nodes)
{
    std::string text;
    text.reserve(std::size_t(nodes) * 40);
    for (int k = 0; k < nodes; ++k)
        text += std::to_string(k) + "\t" + std::to_string(k % 5) + "\t0.0001" + (k + 1 < nodes ? "\t12.5\t35000\n" : "\n");
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string what = argc > 1 ? argv[1] : "copy";
    const int nodes = argc > 2 ? std::atoi(argv[2]) : 1'000'000;
    const std::string path = argc > 3 ? argv[3] : "/dev/null";
    // Only a PDF needs the fonts of a window system.
    std::unique_ptr<QGuiApplication> fonts = what == "pdf" ? std::make_unique<QGuiApplication>(argc, argv) : nullptr;
    std::unique_ptr<QtTextMetrics> metrics = fonts ? std::make_unique<QtTextMetrics>() : nullptr;

    MemberView view(metrics.get(), {PictureFormat::Png, PictureFormat::Svg, PictureFormat::Pdf});
    view.resize(Size{640, 300});
    view.startDrawing(table(nodes));
    while (!view.drawingStep()) {
    }
    view.finishDrawing();
    if (!view.drawn()) {
        std::fprintf(stderr, "not drawn: %s\n", view.result().c_str());
        return 1;
    }

    const Clock::time_point start = Clock::now();
    QFile pdfFile(QString::fromStdString(path));
    std::unique_ptr<PdfPainting> pdf;
    const Canvas *drawing = nullptr;
    if (what == "svg") {
        if (!view.startSvg(SvgFont{"sans-serif", 11, 9}))
            return 1;
    } else if (what == "pdf") {
        drawing = view.startPieces();
        if (!drawing || !pdfFile.open(QIODevice::WriteOnly))
            return 1;
        pdf = std::make_unique<PdfPainting>(pdfFile, drawing->size());
    } else {
        view.startValues(what == "csv" ? std::optional<CsvKind>(CsvKind::CommaPoint) : std::nullopt);
    }
    std::ofstream file(path, std::ios::binary);
    std::string copied;
    std::size_t bytes = 0;
    int steps = 0;
    double longest = 0;
    double progressShownAt = -1;
    for (bool done = false; !done; ++steps) {
        const Clock::time_point step = Clock::now();
        done = view.exportStep();
        if (pdf) {
            pdf->paint(*drawing, view.takePieces());
            if (done && !pdf->finish())
                return 1;
            bytes = std::size_t(pdfFile.size());
        }
        const std::string part = view.takeExported();
        bytes += part.size();
        if (what == "copy")
            copied += part; // the clipboard takes the whole text
        else if (!pdf)
            file.write(part.data(), std::streamsize(part.size()));
        longest = std::max(longest, secondsSince(step));
        if (progressShownAt < 0 && view.showsExportProgress(secondsSince(start)))
            progressShownAt = secondsSince(start);
    }
    const std::string word = view.finishExport();
    std::printf("%s of %d nodes: %zu bytes in %d steps, %.2f s, longest step %.1f ms, progress shown at %.2f s%s%s\n",
                what.c_str(), nodes, bytes, steps, secondsSince(start), longest * 1000, progressShownAt,
                word.empty() ? "" : "; ", word.c_str());
    return 0;
}
