#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr char32_t ReplacementCharacter = 0xfffd;

// Reads one code point of UTF-8 at `pos` and moves past it. A byte that starts no
// sequence, or a sequence cut short, reads as the replacement character one byte at a
// time; a whole sequence that decodes to no code point (overlong, a surrogate, beyond
// U+10FFFF) reads as one replacement character.
char32_t nextCodePoint(std::string_view text, std::size_t &pos);

void appendUtf8(std::string &out, char32_t code);
