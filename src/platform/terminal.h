#pragma once
// The terminal front end on ncursesw: shows the text screen on a real terminal and turns the
// terminal's keys into PC key strings. The terminal is given back on every way out.
#include <memory>
#include <stdexcept>

#include "platform/keyboard.h"

namespace platform {

class Terminal : public KeyInput {
 public:
  // Takes over the terminal; throws std::runtime_error when there is none to take.
  Terminal();
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void present(const TextScreen& screen) override;
  std::optional<KeyPress> read(bool waiting) override;
  void sleep(std::chrono::milliseconds duration) override;
  void bell() override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
