// Feeds arbitrary bytes to the program as the five input texts and, where they are
// accepted, redraws on a small canvas. The first byte picks the locale; the rest is
// split at newlines into the texts of node i, node j and the length.
#include "model/beamvalues.h"
#include "platform/canvas.h"
#include "plot/deflectionplot.h"
#include "plot/readout.h"
#include "ui/refusalmessage.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

namespace {

const QSize CanvasSize(64, 48);

bool isPlotColour(QRgb p)
{
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    // White, black and the greys of text; the blue curve and red marker, also where the
    // text's edges blend into them.
    return (r == g && g == b) || (r == 0 && g == 0) || (g == 0 && b == 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_redraw";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const QLocale locales[] = {QLocale::c(), QLocale("de_DE"), QLocale("fr_FR")};
    const QLocale &locale = locales[data[0] % 3];
    const QStringList parts =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)).split(u'\n');
    BeamTexts texts;
    texts.texts = {parts.value(0), parts.value(1), parts.value(2), parts.value(3), parts.mid(4).join(u'\n')};

    const auto read = readBeamValues(texts, locale);
    if (const BeamError *error = std::get_if<BeamError>(&read)) {
        if (refusalMessage(*error, locale).isEmpty() || error->text != texts[error->field])
            std::abort();
        return 0;
    }
    const BeamValues &values = std::get<BeamValues>(read);

    Canvas canvas(CanvasSize);
    const auto result = plot::drawDeflection(canvas, values);
    if (const PlotError *error = std::get_if<PlotError>(&result)) {
        if (refusalMessage(*error, QString()).isEmpty())
            std::abort();
        return 0;
    }
    // Reading values off the picture works in every column, margins included.
    const auto &drawn = std::get<plot::DrawnPlot>(result);
    for (int column = -1; column <= CanvasSize.width(); ++column)
        (void)plot::readoutText(drawn, column + 0.5, locale);
    const QImage &image = canvas.image();
    bool axis = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (!isPlotColour(p))
                std::abort();
            axis = axis || (p | 0xff000000) == qRgb(0, 0, 0);
        }
    }
    if (!axis)
        std::abort(); // the beam axis is always in view
    return 0;
}
