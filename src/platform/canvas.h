#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A colour as 0xAARRGGBB, opaque.
using Rgb = std::uint32_t;

constexpr Rgb rgb(int red, int green, int blue)
{
    return 0xff000000u | std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | std::uint32_t(blue);
}

struct PointF
{
    double x = 0;
    double y = 0;

    bool operator==(const PointF &) const = default;
};

struct Size
{
    int width = 0;
    int height = 0;

    bool operator==(const Size &) const = default;
};

struct SizeF
{
    double width = 0;
    double height = 0;
};

// How a line is stroked: solid, or one of the dash patterns below.
enum class Dash { Solid, Dashed, Dotted, DashDot, LongDash };

// The pattern of a dashed line: lengths of stroke and gap in turn, in pixels at a width
// of one pixel. Every face strokes with these.
const std::vector<double> &dashPattern(Dash dash);

// Where an operation is painted: everywhere, on the screen only (and its pixel copies),
// or in vector drawings only. A curve is sampled for the screen's pixels, while a vector
// drawing holds its exact form instead.
enum class Rendering { Both, ScreenOnly, VectorOnly };

// One thing the canvas was told to draw, in logical pixels of its inner area (0, 0 at
// the top-left corner, y downwards) at the position the drawing call meant: nothing is
// rounded to the pixel grid here, so a face may snap for the screen or keep the true
// positions for a vector file.
struct DrawOp
{
    enum Kind {
        Fill,     // the whole inner area
        Dot,      // a square of `width` pixels centred on `from`
        Line,     // from `from` to `to`, `width` pixels wide
        Text,     // `text` with the top-left corner of its line at `from`
        Polyline, // through `points`, one stroke, so that its dashes run on
        Bezier,   // cubic segments through `points`, one stroke: a start, then two control
                  // points and an end for each segment
    };

    Kind kind = Fill;
    Rgb color = 0;
    int width = 1;
    PointF from{};
    PointF to{};
    std::string text{};
    Dash dash = Dash::Solid;
    std::vector<PointF> points{};
    Rendering rendering = Rendering::Both;
    // Text, strokes, dashes and dots are drawn this many times their size: for
    // projection, or a picture saved larger than the screen's.
    double zoom = 1;

    bool operator==(const DrawOp &) const = default;
};

// Which operations a face paints: the screen and its pixel copies, or a vector drawing.
inline bool paintedOnScreen(const DrawOp &op)
{
    return op.rendering != Rendering::VectorOnly;
}

inline bool paintedInVectors(const DrawOp &op)
{
    return op.rendering != Rendering::ScreenOnly;
}

// How wide an operation's strokes and dots are drawn, in logical pixels: its width at its
// zoom. Dash lengths go with it.
inline double strokeWidth(const DrawOp &op)
{
    return op.width * op.zoom;
}

// Far outside any canvas, yet safe to convert to int: where coordinates are clamped
// before they are painted.
constexpr double PixelLimit = 1.0e7;

// A coordinate within the pixel limit, NaN at its low end: a true position to paint at.
double clampedPixel(double v);

// The pixel a coordinate falls in, as every face snaps the picture for the screen.
double snappedPixel(double v);

// Whether a face draws an operation at the screen's own resolution: the curves sampled for
// the screen, on a screen with more than one device pixel to the logical pixel, or zoomed
// as if on one, where snapping them to logical pixels would draw a staircase. All else,
// and everything at the design's own pixels, snaps as ever.
inline bool drawnAtDeviceResolution(const DrawOp &op, double ratio)
{
    return op.rendering == Rendering::ScreenOnly && (ratio > 1 || op.zoom > 1);
}

// Where a face paints a point of an operation on a screen of the given pixel ratio, in
// logical pixels: in the pixel it falls in (snappedPixel()), from whose top-left corner a
// face strokes as it always has; or, drawn at the device's resolution, at its true
// position, where the face centres the stroke and its device pixels resolve it.
PointF screenPoint(const DrawOp &op, PointF p, double ratio);

// Measures text in the face's own font for the canvas, in logical pixels.
class TextMetrics
{
public:
    virtual ~TextMetrics() = default;
    virtual double width(std::string_view text) const = 0;
    virtual double height() const = 0; // of one line
};

// A fixed advance per character: for drawing where no font is at hand (tests, fuzzing).
class FixedTextMetrics : public TextMetrics
{
public:
    explicit FixedTextMetrics(double advance = 6, double lineHeight = 13)
        : advance(advance), lineHeight(lineHeight)
    {
    }
    double width(std::string_view text) const override;
    double height() const override { return lineHeight; }

private:
    double advance;
    double lineHeight;
};

// How a canvas's coordinates become logical pixels of its inner area: pixels as they
// are, or a user scale from the corners Scale() was given. The canvas converts every
// drawing call with it; a copy taken after drawing converts exactly as the drawing did.
struct CanvasMapping
{
    Size size;           // of the inner area, in logical pixels
    bool pixels = true;  // no user scale
    double left = 0;     // the user scale: the top-left corner and the extent, either of
    double top = 0;      // which may be negative
    double width = 1;
    double height = 1;
    PointF origin{}; // see Canvas::setOrigin()

    // From single precision, as the drawing calls take coordinates.
    PointF toPixel(float x, float y) const;
    // A point of polyline(), dot() or line(): single precision relative to the origin.
    PointF pointPixel(PointF user) const;
    // From double precision, for points that must not lose digits on the way.
    PointF exactPixel(double x, double y) const;
    PointF fromPixel(PointF pixel) const;
};

// A drawing surface in the manner of a picture box: the drawing members keep their
// familiar names, coordinates are single-precision and follow either pixels or a user
// scale set by Scale(), whose axes may run backwards. What is drawn is kept as a list of
// operations from the last Cls() on, which a face paints with its own means.
class Canvas
{
public:
    static constexpr int UserScaleMode = 0;
    static constexpr int PixelScaleMode = 3;
    static constexpr Rgb BackColor = rgb(255, 255, 255);

    explicit Canvas(Size size = {}, const TextMetrics *metrics = nullptr);

    // The inner area in logical pixels. A new size starts a blank canvas.
    void resize(Size size);
    Size size() const { return logicalSize; }

    // How text is measured; without metrics of its own the canvas uses a fixed advance.
    void setTextMetrics(const TextMetrics *metrics) { textMetrics = metrics; }

    void Cls();
    float ScaleWidth() const;
    float ScaleHeight() const;
    void Scale(double x1, double y1, double x2, double y2);
    void PSet(float x, float y);
    void Line(float x, float y, Rgb color);
    void Line(float x1, float y1, float x2, float y2, Rgb color);
    void Print(std::string_view text);
    // PSet() and Line() taking their points as polyline() does, relative to the origin.
    void dot(PointF at);
    void line(PointF from, PointF to, Rgb color);
    // A line through points in the current coordinates, in one stroke, each taken in single
    // precision relative to the origin.
    void polyline(const std::vector<PointF> &points, Rgb color, Dash dash);
    // Where the points of polyline(), dot() and line() are taken relative to: (0, 0) unless
    // set after Scale(), which a drawing far from 0 does (a member a thousand kilometres
    // along), so that its points keep a pixel's digits in single precision. A drawing about
    // 0 is the same either way.
    void setOrigin(PointF origin) { userOrigin = origin; }
    // Cubic Bezier segments through points in the current coordinates (a start, then two
    // control points and an end for each), converted in double precision, in one stroke:
    // the exact form of a curve for vector drawings only. The screen keeps the samples
    // drawn for it with ScreenOnly set.
    void bezier(const std::vector<PointF> &points, Rgb color, Dash dash);
    // Whether bezier() keeps what it is given: a canvas only ever shown on a screen need not,
    // and a drawing may then leave out computing the exact curves too.
    void setKeepsVectors(bool keep) { vectorsKept = keep; }
    bool keepsVectors() const { return vectorsKept; }

    // Size of a text in logical pixels when printed on the canvas, at the canvas's zoom.
    SizeF textSize(std::string_view text) const;

    // Conversions between the current coordinates and logical pixels of the inner area.
    CanvasMapping mapping() const
    {
        return CanvasMapping{logicalSize, ScaleMode == PixelScaleMode, scaleLeft, scaleTop, scaleWidth, scaleHeight,
                             userOrigin};
    }
    PointF toPixel(float x, float y) const { return mapping().toPixel(x, y); }
    PointF fromPixel(PointF pixel) const { return mapping().fromPixel(pixel); }

    // What has been drawn since the last Cls(), in order, and a count that changes with
    // every drawing call, so that a face knows when to paint again.
    const std::vector<DrawOp> &operations() const { return ops; }
    std::uint64_t revision() const { return changes; }

    int ScaleMode = PixelScaleMode;
    Rgb ForeColor = rgb(0, 0, 0);
    int DrawWidth = 1;
    float CurrentX = 0;
    float CurrentY = 0;
    // While set, what is drawn shows on the screen only: the samples of a curve that
    // bezier() draws exactly for vector drawings.
    bool ScreenOnly = false;
    // What is drawn from now on has its text, strokes, dashes and dots this many times
    // their size; positions are not scaled.
    double Zoom = 1;

private:
    void record(DrawOp op);
    Rendering rendering() const { return ScreenOnly ? Rendering::ScreenOnly : Rendering::Both; }

    Size logicalSize;
    const TextMetrics *textMetrics = nullptr;
    std::vector<DrawOp> ops;
    std::uint64_t changes = 0;
    bool vectorsKept = true;
    double scaleLeft = 0;
    double scaleTop = 0;
    double scaleWidth = 1;
    double scaleHeight = 1;
    PointF userOrigin{};
};
