#pragma once
// The program's text: code page 437 <-> Unicode, the one UTF-8 decoder, blank trimming and
// the case of letters.
// Codes 1-31 and 127 are their PC glyphs (never control codes); code 0 is shown as a blank.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

char32_t cp437_to_unicode(std::uint8_t code);
// The code page 437 byte for a Unicode character, if it has one: every glyph of the table,
// those of 1-31 and 127 included. Byte 0 has no character of its own, so a blank is 32.
std::optional<std::uint8_t> unicode_to_cp437(char32_t ch);
std::string utf8(char32_t ch);
// A string of code page 437 bytes as UTF-8 text.
std::string cp437_to_utf8(std::string_view cp437);
// The next character of UTF-8 text at `i`, advancing `i` past it; nothing, `i` unmoved, when
// the bytes there are not UTF-8 (cut sequences, overlong forms, surrogates and values past
// U+10FFFF included).
std::optional<char32_t> next_utf8(std::string_view text, std::size_t& i);

// The text without its blanks at both ends, and without its trailing blanks.
std::string_view trim(std::string_view text);
std::string_view trim_right(std::string_view text);

// The letters a-z and A-Z only: the accented letters of code page 437 (and UTF-8 bytes) stay as
// they are, as the PC's own case change leaves them.
std::string upper_case(std::string text);
std::string lower_case(std::string text);
// At least one character, and only the digits 0-9.
bool all_digits(std::string_view text);

}  // namespace platform
