#pragma once
// Gives the terminal back when the program leaves by a signal or std::terminate: puts back the
// terminal modes of before, writes the bytes that undo the screen modes, then lets the signal
// or the termination go on as it would have. One guard at a time.
#include <termios.h>

#include <string_view>

namespace platform {

// Writes all of `bytes` to the terminal `fd`, or as much as it takes before it fails; safe in a
// signal handler.
void write_to_terminal(int fd, std::string_view bytes);

class TerminalGuard {
 public:
  // `fd` is the terminal, `saved` its modes before the program took it, `reset` the bytes
  // that undo the program's screen modes. Throws std::runtime_error while another guard is on.
  TerminalGuard(int fd, const termios& saved, std::string_view reset);
  // Puts the handlers of before back; the owner then gives the terminal back itself.
  ~TerminalGuard();
  TerminalGuard(const TerminalGuard&) = delete;
  TerminalGuard& operator=(const TerminalGuard&) = delete;

  // The reset bytes change with the terminal's size (they end on its last line).
  void set_reset(std::string_view reset);
};

}  // namespace platform
