#pragma once
// A quick reader for JSON as the export writes it, handing the same events to the same handler
// as nlohmann's SAX parser does. It gives up (returns false) on anything it does not vouch for:
// a syntax error, an escape it does not know, a number it would not read exactly the same; the
// caller then reads the text again with nlohmann's parser, whose verdict and messages stand.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"

namespace tools {

// `object_lines` gets the line of each object of the top-level array as it is met, before its
// start_object.
template <typename Sax>
bool scan_json(std::string_view s, Sax& sax, std::vector<int>& object_lines) {
  // Lines are counted only up to each object of the top-level array, a stretch at a time.
  int line = 1;
  std::size_t counted = 0;
  auto line_at = [&](std::size_t end) {
    const char* at = s.data() + counted;
    const char* const stop = s.data() + end;
    while ((at = static_cast<const char*>(
                std::memchr(at, '\n', static_cast<std::size_t>(stop - at)))) != nullptr) {
      ++line;
      ++at;
    }
    counted = end;
    return line;
  };
  std::size_t i = 0;
  auto skip_blanks = [&] {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t')) ++i;
  };
  std::string text;
  auto read_string = [&]() -> bool {
    ++i;  // the opening quote
    text.clear();
    for (;;) {
      const std::size_t start = i;
      auto plain = [&](unsigned char c) { return c != '"' && c != '\\' && c >= 0x20 && c < 0x80; };
      while (i < s.size() && plain(static_cast<unsigned char>(s[i]))) ++i;
      text.append(s.data() + start, i - start);
      if (i >= s.size()) return false;
      const unsigned char c = static_cast<unsigned char>(s[i]);
      if (c == '"') {
        ++i;
        return true;
      }
      if (c < 0x20) return false;
      if (c >= 0x80) {
        const std::size_t from = i;
        if (!platform::next_utf8(s, i)) return false;
        text.append(s.data() + from, i - from);
        continue;
      }
      // A backslash: the one-character escapes only.
      if (i + 1 >= s.size()) return false;
      const char escaped = s[i + 1];
      const char* from = "\"\\/bfnrt";
      const char* to = "\"\\/\b\f\n\r\t";
      const char* found = std::char_traits<char>::find(from, 8, escaped);
      if (found == nullptr) return false;
      text += to[found - from];
      i += 2;
    }
  };
  // Whole numbers of up to 18 digits and plain decimals; anything else is left to nlohmann.
  auto read_number = [&]() -> bool {
    const std::size_t start = i;
    if (s[i] == '-') ++i;
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
    if (s[i] == '0') {
      ++i;
    } else {
      while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    }
    bool decimal = false;
    if (i < s.size() && s[i] == '.') {
      decimal = true;
      ++i;
      const std::size_t digits = i;
      while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
      if (i == digits) return false;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) return false;
    const std::string_view token = s.substr(start, i - start);
    if (!decimal) {
      if (token.size() > 18) return false;
      std::int64_t value = 0;
      std::from_chars(token.data(), token.data() + token.size(), value);
      if (value < 0) return sax.number_integer(value);
      return sax.number_unsigned(static_cast<std::uint64_t>(value));
    }
    // Digits enough to overflow are left to nlohmann, which refuses them.
    if (token.size() > 40) return false;
    const std::string copy(token);
    return sax.number_float(std::strtod(copy.c_str(), nullptr), copy);
  };
  auto literal = [&](std::string_view word) {
    if (s.substr(i, word.size()) != word) return false;
    i += word.size();
    return true;
  };

  // What each open container expects next.
  enum class Expect { Value, MemberOrEnd, Member, CommaOrEnd };
  std::vector<char> open;  // '{' or '['
  Expect expect = Expect::Value;
  bool first_in_array = false;
  for (;;) {
    skip_blanks();
    // Blanks only after the value.
    if (expect == Expect::CommaOrEnd && open.empty()) return i == s.size();
    if (i >= s.size()) return false;
    const char c = s[i];
    if (expect == Expect::MemberOrEnd || expect == Expect::Member) {
      if (c == '}' && expect == Expect::MemberOrEnd) {
        ++i;
        open.pop_back();
        if (!sax.end_object()) return false;
        expect = Expect::CommaOrEnd;
      } else if (c == '"') {
        if (!read_string() || !sax.key(text)) return false;
        skip_blanks();
        if (i >= s.size() || s[i] != ':') return false;
        ++i;
        expect = Expect::Value;
        first_in_array = false;
        continue;
      } else {
        return false;
      }
    } else if (expect == Expect::CommaOrEnd) {
      if (c == ',') {
        ++i;
        expect = open.back() == '{' ? Expect::Member : Expect::Value;
        first_in_array = false;
        continue;
      }
      if (c != (open.back() == '{' ? '}' : ']')) return false;
      ++i;
      const char closed = open.back();
      open.pop_back();
      if (!(closed == '{' ? sax.end_object() : sax.end_array())) return false;
    } else {  // a value
      if (c == ']' && first_in_array) {
        ++i;
        open.pop_back();
        if (!sax.end_array()) return false;
        first_in_array = false;
        expect = Expect::CommaOrEnd;
        continue;
      }
      first_in_array = false;
      bool ok = true;
      if (c == '{') {
        if (open.size() == 1 && open.back() == '[') {
          object_lines.push_back(line_at(i));
        }
        ++i;
        open.push_back('{');
        if (!sax.start_object(std::size_t(-1))) return false;
        expect = Expect::MemberOrEnd;
        continue;
      } else if (c == '[') {
        ++i;
        open.push_back('[');
        if (!sax.start_array(std::size_t(-1))) return false;
        first_in_array = true;
        continue;
      } else if (c == '"') {
        ok = read_string() && sax.string(text);
      } else if (c == '-' || (c >= '0' && c <= '9')) {
        ok = read_number();
      } else if (c == 't') {
        ok = literal("true") && sax.boolean(true);
      } else if (c == 'f') {
        ok = literal("false") && sax.boolean(false);
      } else if (c == 'n') {
        ok = literal("null") && sax.null();
      } else {
        ok = false;
      }
      if (!ok) return false;
      expect = Expect::CommaOrEnd;
    }
  }
}

}  // namespace tools
