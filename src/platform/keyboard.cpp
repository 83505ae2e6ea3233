/*
 * Reads key presses from the input and either runs the handler bound to a key or queues the key
 * for the next wait. Check points drain whatever input is there without blocking, while waits
 * serve the queue first and then read one press at a time. Handlers run inside these calls, so
 * they can re-enter the class or leave it by an exception.
 */
#include "platform/keyboard.h"

#include <algorithm>

namespace platform {

Keyboard::Slot* Keyboard::slot(int trap) {
  // Numbers without a slot give null, which makes bind, enable and disable do nothing for them.
  if ((trap >= 1 && trap <= 10) || trap == trap::PageDown || trap == trap::PageUp)
    return &slots_[trap];
  return nullptr;
}

const Keyboard::Slot* Keyboard::slot(int trap) const {
  return const_cast<Keyboard*>(this)->slot(trap);
}

void Keyboard::bind(int trap, std::function<void()> handler, InWindow in_window) {
  if (auto* s = slot(trap)) {
    s->handler = std::move(handler);
    s->held_in_window = in_window == InWindow::Held;
  }
}

void Keyboard::enable(int trap) {
  if (auto* s = slot(trap)) s->enabled = true;
}

void Keyboard::disable(int trap) {
  if (auto* s = slot(trap)) s->enabled = false;
}

bool Keyboard::is_enabled(int trap) const {
  const auto* s = slot(trap);
  return s && s->enabled;
}

// The held set is worked out afresh from the bindings at this moment; a bind made later counts
// only from the next call.
void Keyboard::hold_for_window(std::initializer_list<int> live) {
  window_open_ = true;
  for (int trap = 0; trap < Slots; ++trap)
    held_for_window_[trap] =
        slots_[trap].held_in_window && std::find(live.begin(), live.end(), trap) == live.end();
}

void Keyboard::release_window() {
  window_open_ = false;
  held_for_window_.fill(false);
}

std::optional<int> Keyboard::trap_for(const KeyPress& press) const {
  if (press.key.size() != 2 || press.key[0] != '\0') return std::nullopt;
  int code = static_cast<unsigned char>(press.key[1]);
  // Function keys are matched before the shift test, so they trap with or without shift, while
  // shifted page keys do not.
  if (code >= scan::F1 && code < scan::F1 + 10) return code - scan::F1 + 1;
  if (press.shift) return std::nullopt;
  if (code == scan::PageDown) return trap::PageDown;
  if (code == scan::PageUp) return trap::PageUp;
  return std::nullopt;
}

void Keyboard::take(const KeyPress& press) {
  auto trap = trap_for(press);
  Slot* s = trap ? slot(*trap) : nullptr;
  // This test comes first: a key that is disabled or unbound is queued even under an open window,
  // and only an enabled one can be dropped below.
  if (!s || !s->enabled || !s->handler) {
    queue_.push_back(press.key);
    return;
  }
  // Its handler would draw over the open window and its one save area.
  if (held_for_window_[*trap]) return;
  if (only_live_ && *trap != only_live_) return;
  // A handler's own key does not start it again while it runs.
  if (s->running) return;
  // The destructor clears the flag even when the handler throws; otherwise the trap would stay
  // dead.
  struct Running {
    Slot& s;
    ~Running() { s.running = false; }
  } guard{*s};
  s->running = true;
  s->handler();
}

void Keyboard::check_point() {
  input_.present(screen_);
  if (traps_held_) return;
  while (auto press = input_.read(false)) take(*press);
}

void Keyboard::check_point_only(int live) {
  struct Only {
    int& live;
    ~Only() { live = 0; }
  } only{only_live_};
  only_live_ = live;
  check_point();
}

Key Keyboard::wait_key() {
  // The stop condition never holds, so the result always has a key.
  return *wait_key_until([] { return false; });
}

std::optional<Key> Keyboard::wait_key_until(const std::function<bool()>& stop) {
  for (;;) {
    if (stop()) return std::nullopt;
    // A key typed ahead is waited for too.
    if (wait_hook_) wait_hook_();
    if (!queue_.empty()) {
      Key key = queue_.front();
      queue_.pop_front();
      return key;
    }
    input_.present(screen_);
    if (auto press = input_.read(true)) take(*press);
  }
}

// A pause of 50 ms sleeps 20, 20 and 10, with four check points. Time spent in handlers is not
// subtracted.
void Keyboard::pause(std::chrono::milliseconds duration) {
  constexpr std::chrono::milliseconds Slice{20};
  auto remaining = duration;
  do {
    check_point();
    auto step = std::min(remaining, Slice);
    input_.sleep(step);
    remaining -= step;
  } while (remaining.count() > 0);
  check_point();
}

}  // namespace platform
