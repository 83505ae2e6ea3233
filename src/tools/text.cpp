/*
 * Turns UTF-8 from outside into code page 437, and turns raw bytes into printable text for
 * messages. Both loops step through platform::next_utf8, which moves the index past the character
 * it decodes. from_utf8 gives up at the first character it cannot convert, while escaped carries
 * on over bad bytes.
 */
#include <cstdio>

#include "platform/cp437.h"
#include "tools/internal.h"

namespace tools {
namespace {

std::string code_point(char32_t ch) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(ch));
  return text;
}

}  // namespace

Decoded from_utf8(std::string_view utf8) {
  Decoded decoded;
  decoded.cp437.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    // Printable ASCII is the same byte in both, and nearly all of any catalogue.
    auto code = static_cast<unsigned char>(utf8[i]);
    if (code >= 32 && code < 127) {
      decoded.cp437 += utf8[i++];
      continue;
    }
    auto ch = platform::next_utf8(utf8, i);
    if (!ch) {
      decoded.error = "is not valid UTF-8";
      return decoded;
    }
    auto found = platform::unicode_to_cp437(*ch);
    // A euro sign ends here as "holds U+20AC, which the PC character set does not have", a phrase
    // that needs a subject put before it.
    if (!found) {
      decoded.error = *ch == '\n' || *ch == '\r' ? "holds a line break"
                                                 : "holds " + code_point(*ch) +
                                                       ", which the PC character set does not have";
      return decoded;
    }
    decoded.cp437 += static_cast<char>(*found);
  }
  return decoded;
}

std::string escaped(std::string_view text) {
  constexpr int Longest = 60;
  std::string out;
  int characters = 0;
  for (std::size_t i = 0; i < text.size(); ++characters) {
    // Tested before character 61 is read, so a text of exactly 60 gets no dots.
    if (characters == Longest) return out + "...";
    std::size_t start = i;
    auto ch = platform::next_utf8(text, i);
    if (!ch) ++i;
    // U+0085 is two bytes in UTF-8 and comes out as \xc2\x85.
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
