// The page's first module: only what its first plot needs, so that the first plot waits
// for no more than that. It reads the five fields' texts, draws the design's picture with
// every option off, describes it and says why it refuses texts, with the same core code
// and the same glue as the whole core (facade.cpp, whose own bindings are left out here);
// the linker leaves out the rest of the core. The page loads the whole core after the
// first plot and hands it the texts drawn last (accepted()), which it draws the same.
#define FIRST_PLOT_ONLY
#include "facade.cpp"

#include "model/beamvalues.h"
#include "plot/deflectionplot.h"
#include "ui/menumodel.h"
#include "ui/refusalmessage.h"
#include "ui/resulttext.h"

namespace {

class FirstPicture
{
public:
    void setLocale(const std::string &decimalPoint, const std::string &groupSeparator)
    {
        numbers = NumberLocale{decimalPoint, groupSeparator};
    }

    // As the whole core's: only the line height is needed for drawing.
    void setFont(const std::string &, double, double, double lineHeight) { metrics.lineHeight = lineHeight; }

    void resize(int width, int height)
    {
        if (picture.size() == Size{width, height})
            return;
        picture.resize(Size{width, height});
        shown.reset();
    }

    // The five texts in the fields' order; `cause` is "start" or "click". As the whole
    // core draws them with every option off and no cursor on show.
    val redraw(val texts, const std::string &cause)
    {
        BeamTexts read;
        for (std::size_t k = 0; k < BeamFields.size(); ++k)
            read.texts[k] = texts[k].as<std::string>();
        const std::variant<BeamValues, BeamError> values = readBeamValues(read, numbers);
        if (const BeamError *error = std::get_if<BeamError>(&values))
            return answer(refusalMessage(*error, numbers), error->field);
        const auto drawn = plot::drawDeflection(picture, std::get<BeamValues>(values), numbers);
        if (const PlotError *error = std::get_if<PlotError>(&drawn))
            return answer(refusalMessage(*error, error->field ? read[*error->field] : std::string()), error->field);
        shown = std::get<plot::DrawnPlot>(drawn);
        drawnTexts = read;
        return answer({}, std::nullopt, cause == "click" ? resultDescription() : std::string());
    }

    // The texts of the plot on show, for the whole core to draw, or null before the first.
    val accepted() const
    {
        return drawnTexts ? arrayOf(drawnTexts->texts, [](const std::string &text) { return text; }) : val::null();
    }

    val plot() const { return plotOf(shown); }
    std::string resultDescription() const
    {
        return shown ? canvasDescription(*shown) : std::string(design::CanvasDescriptionBeforePlot);
    }
    double revision() const { return double(picture.revision()); }
    val screenOps(double ratio) { return opsOf(picture, ratio, opNumbers); }
    val opTexts() const { return textsOf(picture); }

private:
    // A reaction as the page reads the whole core's: a refusal, or an announcement.
    static val answer(const std::string &message, std::optional<BeamField> field,
                      const std::string &announcement = {})
    {
        val answer = val::object();
        answer.set("handled", true);
        answer.set("action", std::string());
        answer.set("text", std::string());
        answer.set("status", std::string());
        answer.set("announcement", announcement);
        answer.set("message", message);
        answer.set("field", field ? val(std::string(fieldInfo(*field).objectName)) : val::null());
        answer.set("fieldTexts", val::array());
        return answer;
    }

    PageTextMetrics metrics;
    Canvas picture{Size{}, &metrics};
    NumberLocale numbers;
    std::optional<plot::DrawnPlot> shown;
    std::optional<BeamTexts> drawnTexts;
    std::vector<double> opNumbers;
};

// Whether a key pressed before the whole core is in is one it answers to, which the page
// then keeps for it: on the picture, any key the picture knows; elsewhere, a window-wide
// command's.
bool awaitsCore(const std::string &name, bool shift, bool control, bool alt, bool meta, bool onPicture)
{
    const Key key = keyNamed(name);
    if (onPicture)
        return key != Key::Other;
    const unsigned modifiers = (shift ? ShiftModifier : 0) | (control ? ControlModifier : 0)
                               | (alt ? AltModifier : 0) | (meta ? MetaModifier : 0);
    return MenuModel(PageFormats).commandForKey(key, modifiers, KeyTarget::Window).has_value();
}

} // namespace

EMSCRIPTEN_BINDINGS(first_plot)
{
    emscripten::function("design", &windowDesign);
    emscripten::function("awaitsCore", &awaitsCore);
    emscripten::class_<FirstPicture>("PagePicture")
        .constructor<>()
        .function("setLocale", &FirstPicture::setLocale)
        .function("setFont", &FirstPicture::setFont)
        .function("resize", &FirstPicture::resize)
        .function("redraw", &FirstPicture::redraw)
        .function("accepted", &FirstPicture::accepted)
        .function("plot", &FirstPicture::plot)
        .function("resultDescription", &FirstPicture::resultDescription)
        .function("revision", &FirstPicture::revision)
        .function("screenOps", &FirstPicture::screenOps)
        .function("opTexts", &FirstPicture::opTexts);
}
