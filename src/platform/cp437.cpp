/*
 * Maps bytes to Unicode through two fixed tables and derives the rest from them: the reverse
 * lookup sorts the forward mapping by character on first use, and the string conversion keeps the
 * UTF-8 form of each code. A changed table entry therefore changes both directions together. The
 * decoder goes through text one character at a time, the caller holding the index it advances. The
 * trimming, case and digit helpers work on plain bytes and keep no state.
 */
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform {
namespace {

constexpr std::array<char16_t, 32> Low = {
    u' ',      u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC'};

constexpr std::array<char16_t, 128> High = {
    u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7',
    u'\u00EA', u'\u00EB', u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5',
    u'\u00C9', u'\u00E6', u'\u00C6', u'\u00F4', u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9',
    u'\u00FF', u'\u00D6', u'\u00DC', u'\u00A2', u'\u00A3', u'\u00A5', u'\u20A7', u'\u0192',
    u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u00F1', u'\u00D1', u'\u00AA', u'\u00BA',
    u'\u00BF', u'\u2310', u'\u00AC', u'\u00BD', u'\u00BC', u'\u00A1', u'\u00AB', u'\u00BB',
    u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u2561', u'\u2562', u'\u2556',
    u'\u2555', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u255C', u'\u255B', u'\u2510',
    u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u255E', u'\u255F',
    u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u2567',
    u'\u2568', u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B',
    u'\u256A', u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580',
    u'\u03B1', u'\u00DF', u'\u0393', u'\u03C0', u'\u03A3', u'\u03C3', u'\u00B5', u'\u03C4',
    u'\u03A6', u'\u0398', u'\u03A9', u'\u03B4', u'\u221E', u'\u03C6', u'\u03B5', u'\u2229',
    u'\u2261', u'\u00B1', u'\u2265', u'\u2264', u'\u2320', u'\u2321', u'\u00F7', u'\u2248',
    u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u207F', u'\u00B2', u'\u25A0', u'\u00A0'};

}  // namespace

// Codes from 128 index High from 0, so 176 reads High[48], U+2591. Code 127 is in neither table
// and must be caught before the last line, where its index would be -1.
char32_t cp437_to_unicode(std::uint8_t code) {
  if (code < 32) return Low[code];
  if (code == 127) return U'\u2302';
  if (code < 127) return code;
  return High[code - 128];
}

std::optional<std::uint8_t> unicode_to_cp437(char32_t ch) {
  if (ch >= 32 && ch < 127) return static_cast<std::uint8_t>(ch);
  // Sorted by character once: the tools convert every field of a thousand records.
  using Entry = std::pair<char32_t, std::uint8_t>;
  // The size is exact: 31 codes from 1 to 31 and 129 from 127 to 255 make 160. A change to the
  // filter below must change it too.
  static const std::array<Entry, 160> table = [] {
    std::array<Entry, 160> entries{};
    std::size_t n = 0;
    for (int code = 1; code < 256; ++code)
      if (code < 32 || code >= 127)
        entries[n++] = {cp437_to_unicode(static_cast<std::uint8_t>(code)),
                        static_cast<std::uint8_t>(code)};
    std::sort(entries.begin(), entries.end());
    return entries;
  }();
  // Pairs compare by character, then by byte. No entry has byte 0, so {ch, 0} sorts just before
  // the entry for ch; without such an entry the search stops at the next larger character, hence
  // the second test.
  const auto found = std::lower_bound(table.begin(), table.end(), Entry{ch, 0});
  if (found == table.end() || found->first != ch) return std::nullopt;
  return found->second;
}

std::string utf8(char32_t ch) {
  std::string out;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    // U+00E9 comes here: 0xE9 >> 6 is 3, giving 0xC3, and its low six bits, 0x29, give 0xA9.
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
  return out;
}

std::string cp437_to_utf8(std::string_view cp437) {
  // One table of the 256 encodings: an export converts every byte of a thousand records.
  static const std::array<std::string, 256> encodings = [] {
    std::array<std::string, 256> table;
    for (int code = 0; code < 256; ++code)
      table[code] = utf8(cp437_to_unicode(static_cast<std::uint8_t>(code)));
    return table;
  }();
  std::string text;
  text.reserve(cp437.size());
  for (char ch : cp437) {
    // A plain char may be signed, and bytes from 128 up would then give a negative index.
    const auto code = static_cast<unsigned char>(ch);
    // Printable ASCII is the same byte in both, and nearly all of any catalogue.
    if (code >= 32 && code < 127)
      text += ch;
    else
      text += encodings[code];
  }
  return text;
}

std::optional<char32_t> next_utf8(std::string_view text, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  // The lead byte is read before the length is checked, so the caller must pass `i` below
  // text.size().
  const unsigned char lead = byte(i);
  const int extra = lead < 0x80           ? 0
                    : (lead >> 5) == 0x6  ? 1
                    : (lead >> 4) == 0xE  ? 2
                    : (lead >> 3) == 0x1E ? 3
                                          : -1;
  if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) return std::nullopt;
  // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three extra bytes.
  // E2 96 92 starts as 2, becomes 0x96, then 0x2592.
  char32_t ch = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const unsigned char next = byte(i + static_cast<std::size_t>(k));
    if ((next & 0xC0) != 0x80) return std::nullopt;
    ch = (ch << 6) | (next & 0x3F);
  }
  // The smallest value that needs each length: C1 BF decodes to 0x7F, below 0x80, and is refused
  // as overlong.
  static constexpr std::array<char32_t, 4> Least{0, 0x80, 0x800, 0x10000};
  if (ch < Least[extra] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return std::nullopt;
  i += static_cast<std::size_t>(extra) + 1;
  return ch;
}

std::string_view trim(std::string_view text) {
  text = trim_right(text);
  // For a blank text the search gives npos, and substr would throw; min turns it into the size,
  // here 0. The result points into the caller's characters, which must outlive it.
  return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

std::string_view trim_right(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

std::string upper_case(std::string text) {
  for (char& ch : text)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return text;
}

std::string lower_case(std::string text) {
  for (char& ch : text)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return text;
}

bool all_digits(std::string_view text) {
  // all_of is true for an empty range, so emptiness is tested first.
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

}  // namespace platform
