#include "platform/keys.h"

#include <array>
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
  if (n == 11) return extended_key(scan::F11);
  if (n == 12) return extended_key(scan::F12);
  return extended_key(scan::F1 + n - 1);
}

std::vector<ScriptItem> parse_key_script(std::string_view text) {
  std::vector<ScriptItem> items;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '{') {
      if (i + 1 < text.size() && text[i + 1] == '{') {
        items.push_back({"{"});
        i += 2;
        continue;
      }
      auto close = text.find('}', i);
      if (close == std::string_view::npos) throw ScriptError{"unclosed { in key script"};
      auto name = text.substr(i + 1, close - i - 1);
      i = close + 1;
      if (name == "dump") {
        items.push_back({"", true});
      } else if (auto key = named_key(name)) {
        items.push_back({*key});
      } else {
        throw ScriptError{"unknown key {" + std::string(name) + "} in key script"};
      }
      continue;
    }
    auto ch = next_utf8(text, i);
    if (!ch) throw ScriptError{"key script is not valid UTF-8"};
    if (*ch == '\n' || *ch == '\r') continue;  // line breaks only lay the script out
    if (*ch < 32 || *ch == 127) {
      items.push_back({Key(1, static_cast<char>(*ch))});
      continue;
    }
    auto code = unicode_to_cp437(*ch);
    if (!code) throw ScriptError{"key script character " + utf8(*ch) + " has no code page 437 key"};
    items.push_back({Key(1, static_cast<char>(*code))});
  }
  return items;
}

}  // namespace platform
