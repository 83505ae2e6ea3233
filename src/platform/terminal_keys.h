#pragma once
// Turns what ncurses reads (typed characters and function-key codes) into PC key strings.
// Escape followed by a digit within half a second is F1 to F10 (0 is F10), for terminals that
// keep the function keys for themselves; a lone Escape arrives once that time has passed.
// An escape sequence that ncurses did not know for this terminal (CSI "Escape [", parameters
// and a final byte; SS3 "Escape O", parameters and one byte) is read whole and dropped: it is
// a key of another terminal type, never typed text.
#include <chrono>
#include <deque>
#include <optional>

#include "platform/keys.h"

namespace platform {

// The PC key for an ncurses function-key code (KEY_F(1), KEY_PPAGE, ...), if the PC has one.
std::optional<KeyPress> key_for_code(int code);
// The PC key for a typed character, if code page 437 has one.
std::optional<Key> key_for_character(char32_t ch);

class KeyDecoder {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds EscapeWindow{500};

  void character(char32_t ch, Clock::time_point now);
  void key_code(int code);
  // The next key: keys already decoded first, then a held Escape whose window has passed.
  std::optional<KeyPress> next(Clock::time_point now);
  bool has_ready() const { return !ready_.empty(); }
  // When a held Escape is due, if one is held.
  std::optional<Clock::time_point> escape_due() const;

 private:
  void release_escape();
  // Takes a character of the sequence being read; false when it is none (the sequence was
  // cut short, or its bytes stopped coming).
  bool sequence_character(char32_t ch, Clock::time_point now);

  std::deque<KeyPress> ready_;
  std::optional<Clock::time_point> escape_since_;
  // While a sequence is read: when its last byte came.
  std::optional<Clock::time_point> sequence_since_;
};

}  // namespace platform
