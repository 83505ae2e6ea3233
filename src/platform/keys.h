#pragma once
// PC key strings: one character, or NUL followed by the scan code for keys without a character.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using Key = std::string;

namespace scan {
inline constexpr int F1 = 59;  // F1-F10 are 59-68
inline constexpr int F11 = 133;
inline constexpr int F12 = 134;
inline constexpr int Home = 71;
inline constexpr int Up = 72;
inline constexpr int PageUp = 73;
inline constexpr int Left = 75;
inline constexpr int Right = 77;
inline constexpr int End = 79;
inline constexpr int Down = 80;
inline constexpr int PageDown = 81;
inline constexpr int Insert = 82;
inline constexpr int Delete = 83;
}  // namespace scan

inline Key extended_key(int scan_code) {
  return Key{'\0', static_cast<char>(scan_code)};
}
// F1 to F12 by number.
Key function_key(int n);

namespace keys {
inline const Key Enter = "\r";
inline const Key Backspace = "\b";
inline const Key Tab = "\t";
inline const Key Escape = "\x1b";
}  // namespace keys

// One key press as the keyboard delivers it. Shift matters only for the trapped page keys,
// which trap with no shift key held.
struct KeyPress {
  Key key;
  bool shift = false;
};

// The replay notation: a character stands for itself; {Enter} {Esc} {BS} {Tab} {F1}..{F12}
// {PgUp} {PgDn} {Up} {Down} {Left} {Right} {Home} {End} {Ins} {Del} are those keys; {{ is a
// brace; {dump} asks for a screen dump. Text is UTF-8; characters outside code page 437 and
// unknown names are errors.
struct ScriptItem {
  Key key;  // empty for a dump
  bool dump = false;
};
struct ScriptError {
  std::string message;
};
// Throws ScriptError.
std::vector<ScriptItem> parse_key_script(std::string_view text);

}  // namespace platform
