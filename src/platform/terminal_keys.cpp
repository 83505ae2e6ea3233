#include "platform/terminal_keys.h"

#include <array>
#include <utility>

#include "platform/cp437.h"

// Last, and without its function-like macros, which would take over common names.
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace platform {
namespace {

struct CodeKey {
  int code;
  int scan_code;
  bool shift;
};

// Keypad corners and the vt220 Find/Select keys stand for the keys printed on them.
const std::array<CodeKey, 26> CodeKeys = {{
    {KEY_UP, scan::Up, false},
    {KEY_DOWN, scan::Down, false},
    {KEY_LEFT, scan::Left, false},
    {KEY_RIGHT, scan::Right, false},
    {KEY_HOME, scan::Home, false},
    {KEY_END, scan::End, false},
    {KEY_PPAGE, scan::PageUp, false},
    {KEY_NPAGE, scan::PageDown, false},
    {KEY_IC, scan::Insert, false},
    {KEY_DC, scan::Delete, false},
    {KEY_A1, scan::Home, false},
    {KEY_A3, scan::PageUp, false},
    {KEY_C1, scan::End, false},
    {KEY_C3, scan::PageDown, false},
    {KEY_FIND, scan::Home, false},
    {KEY_SELECT, scan::End, false},
    {KEY_SR, scan::Up, true},
    {KEY_SF, scan::Down, true},
    {KEY_SLEFT, scan::Left, true},
    {KEY_SRIGHT, scan::Right, true},
    {KEY_SHOME, scan::Home, true},
    {KEY_SEND, scan::End, true},
    {KEY_SPREVIOUS, scan::PageUp, true},
    {KEY_SNEXT, scan::PageDown, true},
    {KEY_SIC, scan::Insert, true},
    {KEY_SDC, scan::Delete, true},
}};

}  // namespace

std::optional<KeyPress> key_for_code(int code) {
  if (code >= KEY_F(1) && code <= KEY_F(12)) return KeyPress{function_key(code - KEY_F0)};
  if (code == KEY_ENTER) return KeyPress{keys::Enter};
  if (code == KEY_BACKSPACE) return KeyPress{keys::Backspace};
  for (const auto& entry : CodeKeys)
    if (entry.code == code) return KeyPress{extended_key(entry.scan_code), entry.shift};
  return std::nullopt;
}

std::optional<Key> key_for_character(char32_t ch) {
  // A NUL key would read as the start of a two-character key.
  if (ch == 0) return std::nullopt;
  // Terminals send DEL for the backspace key; the PC sends 8.
  if (ch == 127) return keys::Backspace;
  if (ch < 32) return Key(1, static_cast<char>(ch));
  // The glyph of a control code is no key a PC keyboard sends.
  if (auto code = unicode_to_cp437(ch); code && *code >= 32 && *code != 127)
    return Key(1, static_cast<char>(*code));
  return std::nullopt;
}

void KeyDecoder::character(char32_t ch, Clock::time_point now) {
  if (sequence_since_ && sequence_character(ch, now)) return;
  if (escape_since_) {
    const bool in_time = now - *escape_since_ < EscapeWindow;
    if (ch >= '0' && ch <= '9' && in_time) {
      escape_since_.reset();
      ready_.push_back({function_key(ch == '0' ? 10 : static_cast<int>(ch - '0'))});
      return;
    }
    if ((ch == '[' || ch == 'O') && in_time) {
      escape_since_.reset();
      sequence_since_ = now;
      return;
    }
    release_escape();
  }
  if (ch == 27) {
    escape_since_ = now;
    return;
  }
  if (auto key = key_for_character(ch)) ready_.push_back({*key});
}

void KeyDecoder::key_code(int code) {
  sequence_since_.reset();
  release_escape();
  if (auto press = key_for_code(code)) ready_.push_back(*press);
}

std::optional<KeyPress> KeyDecoder::next(Clock::time_point now) {
  if (!ready_.empty()) {
    KeyPress press = std::move(ready_.front());
    ready_.pop_front();
    return press;
  }
  if (escape_since_ && now - *escape_since_ >= EscapeWindow) {
    escape_since_.reset();
    return KeyPress{keys::Escape};
  }
  return std::nullopt;
}

std::optional<KeyDecoder::Clock::time_point> KeyDecoder::escape_due() const {
  if (!escape_since_) return std::nullopt;
  return *escape_since_ + EscapeWindow;
}

bool KeyDecoder::sequence_character(char32_t ch, Clock::time_point now) {
  const bool in_time = now - *sequence_since_ < EscapeWindow;
  sequence_since_.reset();
  if (!in_time) return false;
  // Parameters (digits, ';', '<' to '?') and intermediates (' ' to '/') go on; a final
  // byte ('@' to '~') ends the sequence.
  if (ch >= 0x20 && ch <= 0x3F) {
    sequence_since_ = now;
    return true;
  }
  return ch >= 0x40 && ch <= 0x7E;
}

void KeyDecoder::release_escape() {
  if (!escape_since_) return;
  escape_since_.reset();
  ready_.push_back({keys::Escape});
}

}  // namespace platform
