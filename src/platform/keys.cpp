/*
 * Turns a replay script into the keys it stands for, in one pass from left to right. Text in
 * braces is looked up as a key name; other text is decoded from UTF-8 into one-byte code page 437
 * keys. The first mistake throws, so a caller gets the whole list or none of it.
 */
#include "platform/keys.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "platform/cp437.h"

namespace platform {
namespace {

const std::array<std::pair<std::string_view, int>, 11> ExtendedNames = {{
    {"PgUp", scan::PageUp},
    {"PgDn", scan::PageDown},
    {"Up", scan::Up},
    {"Down", scan::Down},
    {"Left", scan::Left},
    {"Right", scan::Right},
    {"Home", scan::Home},
    {"End", scan::End},
    {"Ins", scan::Insert},
    {"Del", scan::Delete},
    {"F11", scan::F11},
}};

std::optional<Key> named_key(std::string_view name) {
  if (name == "Enter") return keys::Enter;
  if (name == "Esc") return keys::Escape;
  if (name == "BS") return keys::Backspace;
  if (name == "Tab") return keys::Tab;
  if (name == "F12") return extended_key(scan::F12);
  for (const auto& [text, code] : ExtendedNames)
    if (name == text) return extended_key(code);
  // At most two digits keep n below 100: F10 gives 10, F01 counts as F1, and F0 or F13 is unknown.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int n = 0;
    for (char ch : name.substr(1)) {
      if (ch < '0' || ch > '9') return std::nullopt;
      n = n * 10 + (ch - '0');
    }
    if (n >= 1 && n <= 10) return function_key(n);
  }
  return std::nullopt;
}

}  // namespace

Key function_key(int n) {
  // F1 to F10 have consecutive scan codes (F10 is 59 + 10 - 1 = 68), but F11 and F12 lie apart
  // from them. The number is not checked, so callers must keep it within 1 to 12.
  if (n == 11) return extended_key(scan::F11);
  if (n == 12) return extended_key(scan::F12);
  return extended_key(scan::F1 + n - 1);
}

std::vector<ScriptItem> parse_key_script(std::string_view text) {
  std::vector<ScriptItem> items;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '{') {
      // Tested before the search for a closing brace, so {{Up} gives a brace and then the plain
      // characters U, p and }.
      if (i + 1 < text.size() && text[i + 1] == '{') {
        items.push_back({"{"});
        i += 2;
        continue;
      }
      auto close = text.find('}', i);
      if (close == std::string_view::npos) throw ScriptError{"unclosed { in key script"};
      auto name = text.substr(i + 1, close - i - 1);
      // The error below counts back from here to the name's first byte, from 0: byte 3 when the
      // brace is at byte 2.
      i = close + 1;
      if (name == "dump") {
        items.push_back({"", true});
      } else if (auto key = named_key(name)) {
        items.push_back({*key});
      } else {
        // A name is echoed only when it is short plain text: the script reaches the terminal.
        bool plain = name.size() <= 20 && std::all_of(name.begin(), name.end(), [](char ch) {
                       return ch >= ' ' && ch < 127;
                     });
        throw ScriptError{plain ? "unknown key {" + std::string(name) + "} in key script"
                                : "unknown key name at byte " +
                                      std::to_string(i - name.size() - 1) + " of the key script"};
      }
      continue;
    }
    auto ch = next_utf8(text, i);
    if (!ch) throw ScriptError{"key script is not valid UTF-8"};
    if (*ch == '\n' || *ch == '\r') continue;  // line breaks only lay the script out
    // Control codes skip the code page lookup, so a raw tab byte gives the same key as {Tab}.
    if (*ch < 32 || *ch == 127) {
      items.push_back({Key(1, static_cast<char>(*ch))});
      continue;
    }
    auto code = unicode_to_cp437(*ch);
    if (!code) {
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(*ch));
      throw ScriptError{"key script character " + std::string(name) + " has no code page 437 key"};
    }
    items.push_back({Key(1, static_cast<char>(*code))});
  }
  return items;
}

}  // namespace platform
