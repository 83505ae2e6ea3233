#pragma once
// The key queue and the trapped keys. Every read goes through one poll: an enabled trapped key
// runs its handler there and then, anything else joins the queue.
#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "platform/keys.h"
#include "platform/text_screen.h"

namespace platform {

// Where keys come from: the terminal, or a replay script.
class KeyInput {
 public:
  virtual ~KeyInput() = default;
  // Shows the screen as it stands; called at every wait and check point.
  virtual void present(const TextScreen& screen) = 0;
  // One key press if there is one. While the program waits for a key (`waiting`), the input may
  // block for a short while (some tens of milliseconds) for one; at a check point it must not.
  virtual std::optional<KeyPress> read(bool waiting) = 0;
  // A fixed pause; the replay does not wait.
  virtual void sleep(std::chrono::milliseconds duration) = 0;
  virtual void bell() = 0;
  // What a screen dump cannot show, for the replay's trace: a tune as it starts, and a pause
  // of the program's busy count `count` as it begins over the screen as it stands.
  virtual void tune(std::string_view) {}
  virtual void pausing(int /*count*/, const TextScreen&) {}
};

// Trap numbers: 1 to 10 are F1 to F10; 15 and 16 are the user keys Page Down and Page Up.
namespace trap {
inline constexpr int PageDown = 15;
inline constexpr int PageUp = 16;
}  // namespace trap

class Keyboard {
 public:
  Keyboard(KeyInput& input, const TextScreen& screen) : input_(input), screen_(screen) {}

  // Whether a trap's handler runs while a pop-up window is open, or is held because it would
  // open a window or redraw the screen.
  enum class InWindow { Runs, Held };
  // Binding does not enable the key.
  void bind(int trap, std::function<void()> handler, InWindow in_window = InWindow::Runs);
  void enable(int trap);
  void disable(int trap);
  bool is_enabled(int trap) const;

  // Runs before every wait for a key, however it is asked for: the program ends its step of
  // writes there, so that none is left open while the user decides.
  void on_wait(std::function<void()> hook) { wait_hook_ = std::move(hook); }

  // Waits for the next key that no enabled trap takes.
  Key wait_key();
  // Waits as wait_key does, but gives up with nothing as soon as `stop` holds (it is asked
  // before every read, so a handler that ran meanwhile can end the wait).
  std::optional<Key> wait_key_until(const std::function<bool()>& stop);
  // A step boundary of a long loop: shows the screen, runs the handlers of trapped keys
  // pressed meanwhile and queues the other keys.
  void check_point();
  // A check point at which only the trap `live` may run; other trapped keys are dropped, as
  // while a window is open, and ordinary keys join the queue.
  void check_point_only(int live);
  // A fixed pause made of check points.
  void pause(std::chrono::milliseconds duration);
  // While traps are held (the error trap), check points read nothing and no handler runs;
  // keys wait in the terminal until the next read.
  void hold_traps(bool held) { traps_held_ = held; }

  // While a pop-up window is open, the traps bound as InWindow::Held are held: such a key,
  // when enabled, is dropped and its handler does not run. `live` names the traps the window
  // keeps for itself. Enabling and disabling go on
  // meanwhile, so every trap is as it was left when the window closes.
  void hold_for_window(std::initializer_list<int> live = {});
  void release_window();
  bool window_open() const { return window_open_; }

  KeyInput& input() { return input_; }

 private:
  struct Slot {
    std::function<void()> handler;
    bool enabled = false;
    bool running = false;
    bool held_in_window = false;
  };
  static constexpr int Slots = 17;

  void take(const KeyPress& press);
  std::optional<int> trap_for(const KeyPress& press) const;
  Slot* slot(int trap);
  const Slot* slot(int trap) const;

  KeyInput& input_;
  const TextScreen& screen_;
  std::array<Slot, Slots> slots_{};
  std::deque<Key> queue_;
  std::function<void()> wait_hook_;
  bool traps_held_ = false;
  int only_live_ = 0;  // during check_point_only
  bool window_open_ = false;
  std::array<bool, Slots> held_for_window_{};
};

}  // namespace platform
