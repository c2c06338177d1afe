/*
 * Decodes and encodes UTF-8 one code point at a time; escaped text reads with nextCodePoint and
 * writes back with appendUtf8.
 */
#include "utf8.h"

char32_t nextCodePoint(std::string_view text, std::size_t &pos)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(pos);
    // The lead byte's high bits give the length; a continuation byte or 0xF8 to 0xFF gives 0. pos
    // must be inside the text.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;
    if (length == 0 || pos + length > text.size()) {
        ++pos;
        return ReplacementCharacter;
    }
    // Masks off the length marker: for "é", C3 A9, 0xC3 & 0x1F is 3, then 3 << 6 | 0x29 is U+00E9.
    char32_t code = length == 1 ? lead : lead & (0x7f >> length);
    for (int k = 1; k < length; ++k) {
        if ((byte(pos + k) & 0xc0) != 0x80) {
            ++pos;
            return ReplacementCharacter;
        }
        code = code << 6 | (byte(pos + k) & 0x3f);
    }
    pos += length;
    static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // A value below the smallest for its length was written overlong, such as C0 80 for U+0000.
    if (code < Smallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return ReplacementCharacter;
    return code;
}

void appendUtf8(std::string &out, char32_t code)
{
    // Writes the shortest form for the value's range, without checking it.
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xc0 | code >> 6);
        out += char(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        out += char(0xe0 | code >> 12);
        out += char(0x80 | (code >> 6 & 0x3f));
        out += char(0x80 | (code & 0x3f));
    } else {
        out += char(0xf0 | code >> 18);
        out += char(0x80 | (code >> 12 & 0x3f));
        out += char(0x80 | (code >> 6 & 0x3f));
        out += char(0x80 | (code & 0x3f));
    }
}
