/*
 * Turns a canvas's draw operations into SVG text, either at once through toSvg or a part at a time
 * through SvgWriting::step. The writer keeps three pieces of state: its place in the operation
 * list (op), its place in the current curve (at), and whether a path element is half written
 * (open). step moves op on only when continuePath reports the operation ended or writeShape has
 * written it whole. Coordinates go out with two decimals, except for exact curves. Text goes
 * through escaped before it enters an element or attribute, and it piles up until take hands it
 * over.
 */
#include "svgwriter.h"

#include "numberformat.h"
#include "utf8.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// A hundredth of a pixel: finer than any zoom shows.
constexpr int Decimals = 2;

// Always a point and no trailing zeros: 3.004 reads "3" and 12.5 reads "12.5"; a non-finite value
// reads "0".
std::string number(double v)
{
    return formatPlain(v, Decimals);
}

std::string colour(Rgb color)
{
    char text[8];
    // Only the low 24 bits count, as six hex digits with leading zeros (0x00ff80 writes
    // "#00ff80"); eight bytes hold '#', six digits and the terminator.
    std::snprintf(text, sizeof text, "#%06x", unsigned(color & 0xffffffu));
    return text;
}

// Text as XML may hold it, whatever bytes it came in: what is not UTF-8, and what XML
// has no place for (controls, surrogates, U+FFFE and U+FFFF), shows as U+FFFD. Tab, line
// feed and carriage return go as references, which survive in attributes too.
std::string escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t code = nextCodePoint(text, pos);
        switch (code) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        // Other code points below U+0020 become U+FFFD; nextCodePoint already gives U+FFFD for bad
        // bytes and surrogates, so appendUtf8 is only handed code points it can encode.
        default: appendUtf8(out, code < 0x20 || code == 0xfffe || code == 0xffff ? ReplacementCharacter : code);
        }
    }
    return out;
}

std::string point(PointF p)
{
    return number(p.x) + ',' + number(p.y);
}

// Every digit of a point of an exact curve, so that a file holds the curve itself.
std::string exactPoint(PointF p)
{
    return formatShortest(p.x) + ',' + formatShortest(p.y);
}

std::string dashArray(const DrawOp &op)
{
    std::string dashes;
    for (const double length : dashPattern(op.dash)) {
        if (!dashes.empty())
            dashes += ' ';
        // Each dash length is scaled by the stroke width: lengths 3 and 2 at width 2 write "6 4".
        dashes += number(length * strokeWidth(op));
    }
    // The result closes the attribute before it and opens stroke-dasharray, so it must be appended
    // just ahead of the caller's closing quote; an empty pattern adds nothing.
    return dashes.empty() ? dashes : "\" stroke-dasharray=\"" + dashes;
}

} // namespace

namespace {

std::size_t pointsOf(const DrawOp &op)
{
    // An operation without points still counts one, so fills, dots and text move the progress.
    return std::max<std::size_t>(1, op.points.size());
}

// Whether a line goes on from the one before it in the same pen: one smooth path.
bool continuesLine(const DrawOp &line, const DrawOp &next)
{
    // Same colour and width, and the next line starts exactly (double equality) where this one
    // ends.
    return next.kind == DrawOp::Line && paintedInVectors(next) && next.color == line.color
           && strokeWidth(next) == strokeWidth(line) && next.from == line.to;
}

} // namespace

std::string toSvg(const Canvas &canvas, const SvgFont &font, std::string_view title, std::string_view description)
{
    SvgWriting writing(canvas, font, title, description);
    while (!writing.step(std::size_t(-1))) {
    }
    return writing.take();
}

SvgWriting::SvgWriting(const Canvas &canvas, SvgFont font, std::string_view title, std::string_view description)
    : canvas(canvas), font(std::move(font)), width(std::to_string(canvas.size().width)),
      height(std::to_string(canvas.size().height))
{
    // Width, height and viewBox use the same pixel numbers, so one user unit is one canvas pixel.
    text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height
           + "\" viewBox=\"0 0 " + width + ' ' + height + "\">\n<title>" + escaped(title)
           + "</title>\n<desc>" + escaped(description) + "</desc>\n";
    for (const DrawOp &drawn : canvas.operations())
        total += pointsOf(drawn);
}

double SvgWriting::progress() const
{
    // An empty canvas reads as done rather than dividing by zero; otherwise, for example, 10 of 40
    // points written is 0.25.
    return finished || total == 0 ? 1 : double(before + at) / double(total);
}

std::string SvgWriting::take()
{
    return std::exchange(text, std::string());
}

bool SvgWriting::step(std::size_t parts)
{
    const std::vector<DrawOp> &ops = canvas.operations();
    // Each pass is one part: a whole shape, one piece of a path, or the closing tag.
    for (std::size_t written = 0; written < parts && !finished; ++written) {
        if (op >= ops.size()) {
            text += "</svg>\n";
            finished = true;
            break;
        }
        const DrawOp &current = ops[op];
        const bool curve = current.kind == DrawOp::Line || current.kind == DrawOp::Polyline
                           || current.kind == DrawOp::Bezier;
        // continuePath returns true while the same operation has more to write, so op stays put;
        // the comma makes the writeShape branch false, so op moves on.
        if (paintedInVectors(current) && curve ? continuePath(current) : (writeShape(current), false))
            continue;
        before += pointsOf(current);
        // The next curve starts from its first point.
        at = 0;
        ++op;
    }
    return finished;
}

void SvgWriting::writeShape(const DrawOp &op)
{
    if (!paintedInVectors(op))
        return;
    switch (op.kind) {
    case DrawOp::Fill:
        text += "<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"" + colour(op.color) + "\"/>\n";
        break;
    case DrawOp::Dot:
        // A square of the stroke width centred on the point: at x 10 with width 3 it spans 8.5 to
        // 11.5.
        text += "<rect x=\"" + number(op.from.x - strokeWidth(op) / 2) + "\" y=\""
                + number(op.from.y - strokeWidth(op) / 2) + "\" width=\"" + number(strokeWidth(op))
                + "\" height=\"" + number(strokeWidth(op)) + "\" fill=\"" + colour(op.color) + "\"/>\n";
        break;
    case DrawOp::Text:
        // SVG places text by its baseline, so y moves down by the ascent, scaled by the
        // operation's zoom like the size.
        text += "<text x=\"" + number(op.from.x) + "\" y=\"" + number(op.from.y + font.ascent * op.zoom)
                + "\" font-family=\"" + escaped(font.families) + "\" font-size=\"" + number(font.pixelSize * op.zoom)
                + "\" fill=\"" + colour(op.color) + "\">" + escaped(op.text) + "</text>\n";
        break;
    default:
        break;
    }
}

bool SvgWriting::continuePath(const DrawOp &op)
{
    const std::vector<DrawOp> &ops = canvas.operations();
    switch (op.kind) {
    case DrawOp::Line:
        // Only the first line of a run writes M and both its points; later lines find open set,
        // their end already written by the line before.
        if (!open) {
            text += "<path d=\"M" + point(op.from) + " L" + point(op.to);
            open = true;
        }
        // A run of lines is one path: the next line's end goes on it, and the next step
        // carries on from that line.
        if (this->op + 1 < ops.size() && continuesLine(op, ops[this->op + 1])) {
            text += ' ' + point(ops[this->op + 1].to);
            // This operation ends but open stays set, so the next line's pass only looks further
            // ahead.
            return false;
        }
        text += "\" fill=\"none\" stroke=\"" + colour(op.color) + "\" stroke-width=\"" + number(strokeWidth(op))
                + "\" stroke-linecap=\"square\" stroke-linejoin=\"round\"/>\n";
        open = false;
        return false;
    case DrawOp::Polyline:
        if (!open) {
            text += "<path d=\"";
            open = true;
        }
        if (at < op.points.size()) {
            // The first point moves, the second starts a lineto, and later bare points continue
            // it.
            text += at == 0 ? "M" : at == 1 ? " L" : " ";
            text += point(op.points[at]);
            ++at;
            return true;
        }
        text += "\" fill=\"none\" stroke=\"" + colour(op.color) + "\" stroke-width=\"" + number(strokeWidth(op))
                + dashArray(op) + "\"/>\n";
        open = false;
        return false;
    case DrawOp::Bezier:
        if (op.points.empty())
            return false;
        if (!open) {
            text += "<path d=\"M" + exactPoint(op.points.front());
            open = true;
            // The move is a part of its own; at now marks the first control point.
            at = 1;
            return true;
        }
        // Each segment takes three points; fewer than three left over are not written.
        if (at + 2 < op.points.size()) {
            text += " C" + exactPoint(op.points[at]) + ' ' + exactPoint(op.points[at + 1]) + ' '
                    + exactPoint(op.points[at + 2]);
            at += 3;
            return true;
        }
        // Solid, it ends square as a line does; dashed, flat as every face dashes.
        text += "\" fill=\"none\" stroke=\"" + colour(op.color) + "\" stroke-width=\"" + number(strokeWidth(op))
                + (op.dash == Dash::Solid ? "\" stroke-linecap=\"square" : "") + dashArray(op) + "\"/>\n";
        open = false;
        return false;
    default:
        return false;
    }
}
