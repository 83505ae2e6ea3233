#include <array>
#include <cstdio>
#include <map>

#include "platform/cp437.h"
#include "tools/internal.h"

namespace tools {
namespace {

// Every character of the PC set, glyphs of 1-31 and 127 included, to its byte. Byte 0 has no
// character of its own (it shows as a blank), so a blank always comes back as 32.
const std::map<char32_t, std::uint8_t>& cp437_bytes() {
  static const std::map<char32_t, std::uint8_t> bytes = [] {
    std::map<char32_t, std::uint8_t> table;
    for (int code = 255; code >= 1; --code)
      table[platform::cp437_to_unicode(static_cast<std::uint8_t>(code))] =
          static_cast<std::uint8_t>(code);
    return table;
  }();
  return bytes;
}

std::string code_point(char32_t ch) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(ch));
  return text;
}

// The next character of UTF-8 text at `i`, or nothing when the bytes there are not UTF-8
// (overlong forms, surrogates and values past U+10FFFF included).
std::optional<char32_t> next_character(std::string_view text, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  int extra = lead < 0x80           ? 0
              : (lead >> 5) == 0x6  ? 1
              : (lead >> 4) == 0xE  ? 2
              : (lead >> 3) == 0x1E ? 3
                                    : -1;
  if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) return std::nullopt;
  char32_t ch = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char next = byte(i + k);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    ch = (ch << 6) | (next & 0x3F);
  }
  static constexpr std::array<char32_t, 4> Least{0, 0x80, 0x800, 0x10000};
  if (ch < Least[extra] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return std::nullopt;
  i += static_cast<std::size_t>(extra) + 1;
  return ch;
}

}  // namespace

std::string to_utf8(std::string_view cp437) {
  // One table of the 256 encodings: an export converts every byte of a thousand records.
  static const std::array<std::string, 256> encodings = [] {
    std::array<std::string, 256> table;
    for (int code = 0; code < 256; ++code)
      table[code] = platform::utf8(platform::cp437_to_unicode(static_cast<std::uint8_t>(code)));
    return table;
  }();
  std::string text;
  text.reserve(cp437.size());
  for (char ch : cp437) {
    auto code = static_cast<unsigned char>(ch);
    if (code >= 32 && code < 127)
      text += ch;
    else
      text += encodings[code];
  }
  return text;
}

Decoded from_utf8(std::string_view utf8) {
  Decoded decoded;
  decoded.cp437.reserve(utf8.size());
  const auto& bytes = cp437_bytes();
  for (std::size_t i = 0; i < utf8.size();) {
    // Printable ASCII is the same byte in both, and nearly all of any catalogue.
    auto code = static_cast<unsigned char>(utf8[i]);
    if (code >= 32 && code < 127) {
      decoded.cp437 += utf8[i++];
      continue;
    }
    auto ch = next_character(utf8, i);
    if (!ch) {
      decoded.error = "is not valid UTF-8";
      return decoded;
    }
    auto found = bytes.find(*ch);
    if (found == bytes.end()) {
      decoded.error = *ch == '\n' || *ch == '\r' ? "holds a line break"
                                                 : "holds " + code_point(*ch) +
                                                       ", which the PC character set does not have";
      return decoded;
    }
    decoded.cp437 += static_cast<char>(found->second);
  }
  return decoded;
}

std::string escaped(std::string_view text) {
  constexpr int Longest = 60;
  std::string out;
  int characters = 0;
  for (std::size_t i = 0; i < text.size(); ++characters) {
    if (characters == Longest) return out + "...";
    std::size_t start = i;
    auto ch = next_character(text, i);
    if (!ch) ++i;
    if (!ch || *ch < 0x20 || (*ch >= 0x7F && *ch < 0xA0)) {
      for (std::size_t k = start; k < i; ++k) {
        char code[8];
        std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned char>(text[k]));
        out += code;
      }
    } else {
      out.append(text.substr(start, i - start));
    }
  }
  return out;
}

std::string shown(std::string_view value) {
  return "\"" + escaped(value) + "\"";
}

}  // namespace tools
