#pragma once
// Code page 437 <-> Unicode. Codes 1-31 and 127 are their PC glyphs (never control codes);
// code 0 is shown as a blank.
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

char32_t cp437_to_unicode(std::uint8_t code);
// The code page 437 byte for a Unicode character, if it has one (used for typed keys).
std::optional<std::uint8_t> unicode_to_cp437(char32_t ch);
std::string utf8(char32_t ch);
// A string of code page 437 bytes as UTF-8 text.
std::string cp437_to_utf8(const std::string& cp437);

}  // namespace platform
