#include "svgwriter.h"

#include "numberformat.h"
#include "utf8.h"

#include <cstdio>

namespace {

// A hundredth of a pixel: finer than any zoom shows.
constexpr int Decimals = 2;

std::string number(double v)
{
    return formatPlain(v, Decimals);
}

std::string colour(Rgb color)
{
    char text[8];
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
        dashes += number(length * strokeWidth(op));
    }
    return dashes.empty() ? dashes : "\" stroke-dasharray=\"" + dashes;
}

} // namespace

std::string toSvg(const Canvas &canvas, const SvgFont &font, std::string_view title, std::string_view description)
{
    const Size size = canvas.size();
    const std::string width = std::to_string(size.width);
    const std::string height = std::to_string(size.height);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height
                      + "\" viewBox=\"0 0 " + width + ' ' + height + "\">\n<title>" + escaped(title)
                      + "</title>\n<desc>" + escaped(description) + "</desc>\n";

    const auto &ops = canvas.operations();
    for (std::size_t k = 0; k < ops.size(); ++k) {
        const DrawOp &op = ops[k];
        if (!paintedInVectors(op))
            continue;
        switch (op.kind) {
        case DrawOp::Fill:
            svg += "<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"" + colour(op.color) + "\"/>\n";
            break;
        case DrawOp::Dot:
            svg += "<rect x=\"" + number(op.from.x - strokeWidth(op) / 2) + "\" y=\""
                   + number(op.from.y - strokeWidth(op) / 2) + "\" width=\"" + number(strokeWidth(op))
                   + "\" height=\"" + number(strokeWidth(op)) + "\" fill=\"" + colour(op.color) + "\"/>\n";
            break;
        case DrawOp::Line: {
            std::string path = "M" + point(op.from) + " L" + point(op.to);
            // Segments that continue one another in the same pen make one smooth path.
            while (k + 1 < ops.size() && ops[k + 1].kind == DrawOp::Line && paintedInVectors(ops[k + 1])
                   && ops[k + 1].color == op.color && strokeWidth(ops[k + 1]) == strokeWidth(op)
                   && ops[k + 1].from == ops[k].to) {
                ++k;
                path += ' ' + point(ops[k].to);
            }
            svg += "<path d=\"" + path + "\" fill=\"none\" stroke=\"" + colour(op.color) + "\" stroke-width=\""
                   + number(strokeWidth(op)) + "\" stroke-linecap=\"square\" stroke-linejoin=\"round\"/>\n";
            break;
        }
        case DrawOp::Polyline: {
            std::string path;
            for (std::size_t n = 0; n < op.points.size(); ++n) {
                path += n == 0 ? "M" : n == 1 ? " L" : " ";
                path += point(op.points[n]);
            }
            svg += "<path d=\"" + path + "\" fill=\"none\" stroke=\"" + colour(op.color) + "\" stroke-width=\""
                   + number(strokeWidth(op)) + dashArray(op) + "\"/>\n";
            break;
        }
        case DrawOp::Bezier: {
            if (op.points.empty())
                break;
            std::string path = "M";
            path += exactPoint(op.points.front());
            for (std::size_t n = 1; n + 2 < op.points.size(); n += 3)
                path += " C" + exactPoint(op.points[n]) + ' ' + exactPoint(op.points[n + 1]) + ' '
                        + exactPoint(op.points[n + 2]);
            // Solid, it ends square as a line does; dashed, flat as every face dashes.
            svg += "<path d=\"" + path + "\" fill=\"none\" stroke=\"" + colour(op.color) + "\" stroke-width=\""
                   + number(strokeWidth(op)) + (op.dash == Dash::Solid ? "\" stroke-linecap=\"square" : "")
                   + dashArray(op) + "\"/>\n";
            break;
        }
        case DrawOp::Text:
            svg += "<text x=\"" + number(op.from.x) + "\" y=\"" + number(op.from.y + font.ascent * op.zoom)
                   + "\" font-family=\"" + escaped(font.families) + "\" font-size=\"" + number(font.pixelSize * op.zoom)
                   + "\" fill=\"" + colour(op.color) + "\">" + escaped(op.text) + "</text>\n";
            break;
        }
    }
    return svg + "</svg>\n";
}
