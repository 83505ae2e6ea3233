#pragma once
// The headless front end: keys from a script, the screen dumped as text (and SVG pictures)
// on request. Pauses do not wait.
#include <deque>
#include <ostream>
#include <string>

#include "platform/keyboard.h"

namespace platform {

class ReplayInput : public KeyInput {
 public:
  // With an empty `svg_directory` no pictures are written.
  ReplayInput(std::vector<ScriptItem> script, std::ostream& out, std::string svg_directory = "");

  void present(const TextScreen& screen) override { screen_ = &screen; }
  // Dumps come out as they are met; when the script has no key left for a wait, the screen
  // is dumped once more and the program ends.
  std::optional<KeyPress> read(bool waiting) override;
  void sleep(std::chrono::milliseconds) override {}
  void bell() override;
  void tune(std::string_view tune) override;
  void pausing(int count, const TextScreen& screen) override;
  // Writes a line to `trace` for every beep, tune and pause; a pause is followed by the
  // screen as it stands, as in a dump.
  void set_trace(std::ostream* trace) { trace_ = trace; }

  int beeps() const { return beeps_; }
  int dumps() const { return dumps_; }
  bool finished() const { return script_.empty(); }

 private:
  void dump();

  std::deque<ScriptItem> script_;
  std::ostream& out_;
  std::string svg_directory_;
  const TextScreen* screen_ = nullptr;
  std::ostream* trace_ = nullptr;
  int beeps_ = 0;
  int dumps_ = 0;
};

// One line per row (as many characters as the mode has columns, UTF-8), then "--".
std::string text_dump(const TextScreen& screen);
// The screen as an SVG picture in its real colours.
std::string svg_picture(const TextScreen& screen);

}  // namespace platform
