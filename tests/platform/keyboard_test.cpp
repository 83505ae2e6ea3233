/*
 * Drives a Keyboard with scripted presses and checks which keys run a bound handler and which
 * reach the caller. Presses wait in FakeInput until a check point or a wait reads them; a key that
 * runs no handler is handed back by wait_key, while a trapped one is swallowed. A test therefore
 * sets up its handlers and switches first, queues the presses, and only then calls the keyboard.
 * Handlers report through captured locals or the fixture's counter.
 */
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include "platform/errors.h"

namespace platform {
namespace {

// Keys typed at check points and waits alike, in order; a wait with none left ends the run.
struct FakeInput : KeyInput {
  std::deque<KeyPress> pending;
  int presents = 0;
  void present(const TextScreen&) override { ++presents; }
  std::optional<KeyPress> read(bool waiting) override {
    if (pending.empty() && !waiting) return std::nullopt;
    if (pending.empty()) throw EndProgram{};
    KeyPress press = pending.front();
    pending.pop_front();
    return press;
  }
  void sleep(std::chrono::milliseconds) override {}
  void bell() override {}
};

struct KeyboardTest : ::testing::Test {
  TextScreen screen;
  FakeInput input;
  // Built from input and screen, so it stays declared after them: members are initialised in
  // declaration order.
  Keyboard keyboard{input, screen};
  int f2_runs = 0;
  void type(std::initializer_list<Key> keys) {
    // Only the key is given, so the press keeps its default second member; the page key test fills
    // in both.
    for (const auto& key : keys) input.pending.push_back({key});
  }
};

TEST_F(KeyboardTest, EnabledTrapRunsAndIsSwallowedDisabledArrivesAsKey) {
  keyboard.bind(2, [&] { ++f2_runs; });
  keyboard.enable(2);
  // One wait takes both presses: F2 runs its handler and the wait goes on to "x".
  type({function_key(2), "x"});
  EXPECT_EQ(keyboard.wait_key(), "x");
  EXPECT_EQ(f2_runs, 1);

  keyboard.disable(2);
  type({function_key(2)});
  EXPECT_EQ(keyboard.wait_key(), function_key(2));
  EXPECT_EQ(f2_runs, 1);
}

// The store commits in the wait hook: a step written before any wait, a key typed ahead and
// a handler's own wait included, is closed before the key is handed over, and a check point,
// which is no wait for the user, closes nothing.
TEST_F(KeyboardTest, TheWaitHookClosesEveryStepBeforeAKeyIsHandedOver) {
  bool open_step = false;
  keyboard.on_wait([&] { open_step = false; });
  open_step = true;
  type({"a"});
  keyboard.check_point();  // "a" is queued here
  EXPECT_TRUE(open_step);
  // The check point has already emptied the fake input, so this key comes from the keyboard's own
  // queue, and the hook must run on that path too.
  EXPECT_EQ(keyboard.wait_key(), "a");
  EXPECT_FALSE(open_step) << "a key typed ahead";

  bool closed_in_handler = false;
  keyboard.bind(2, [&] {
    open_step = true;
    keyboard.wait_key();
    closed_in_handler = !open_step;
    // Opened again after the inner wait, so the outer wait has to call the hook once more before
    // it returns "c".
    open_step = true;
  });
  keyboard.enable(2);
  // F2 starts the handler, whose own wait takes "b"; "c" is left for the outer wait.
  type({function_key(2), "b", "c"});
  EXPECT_EQ(keyboard.wait_key(), "c");
  EXPECT_TRUE(closed_in_handler) << "the handler's own wait";
  EXPECT_FALSE(open_step) << "what the handler wrote after its wait";
}

TEST_F(KeyboardTest, AnUnboundEnabledKeyArrivesAsKey) {
  keyboard.enable(3);
  type({function_key(3)});
  EXPECT_EQ(keyboard.wait_key(), function_key(3));
}

TEST_F(KeyboardTest, HandlerIsNotStartedAgainByItsOwnKeyButOthersInterruptIt) {
  int f6_runs = 0;
  keyboard.bind(6, [&] {
    ++f6_runs;
    keyboard.check_point();  // F6 pressed again during its own pause
    keyboard.check_point();  // F2 interrupts it
  });
  keyboard.bind(2, [&] { ++f2_runs; });
  keyboard.enable(6);
  keyboard.enable(2);
  // The first F6 starts the handler, which reads the second F6 and then F2 at its check points.
  // The second F6 neither starts a nested run nor turns up as a key before "y".
  type({function_key(6), function_key(6), function_key(2), "y"});
  EXPECT_EQ(keyboard.wait_key(), "y");
  EXPECT_EQ(f6_runs, 1);
  EXPECT_EQ(f2_runs, 1);
}

TEST_F(KeyboardTest, KeysAtCheckPointsQueueInOrder) {
  type({"a", "b"});
  keyboard.check_point();
  keyboard.check_point();
  EXPECT_EQ(keyboard.wait_key(), "a");
  EXPECT_EQ(keyboard.wait_key(), "b");
}

TEST_F(KeyboardTest, HeldTrapsReadNothingUntilReleased) {
  keyboard.bind(1, [] { throw EndProgram{}; });
  keyboard.enable(1);
  type({function_key(1)});
  keyboard.hold_traps(true);
  keyboard.pause(std::chrono::milliseconds(100));
  // The press is still in the input: holding leaves it unread instead of reading and dropping it.
  EXPECT_EQ(input.pending.size(), 1u);
  EXPECT_GT(input.presents, 0);  // the screen is still shown
  keyboard.hold_traps(false);
  EXPECT_THROW(keyboard.wait_key(), EndProgram);
}

TEST_F(KeyboardTest, AnOpenWindowDropsTheTrapsThatDrawAndKeepsItsOwnKeys) {
  // Eleven entries let the trap number be the index; entry 0 stays zero.
  std::array<int, 11> runs{};
  // Bound as the program binds them: all but F1 and F5 held in a window.
  for (int trap = 1; trap <= 10; ++trap) {
    const bool held = trap != 1 && trap != 5;
    keyboard.bind(
        trap, [&runs, trap] { ++runs[trap]; },
        held ? Keyboard::InWindow::Held : Keyboard::InWindow::Runs);
    keyboard.enable(trap);
  }
  keyboard.disable(4);
  // F7 and F8 are the window's own keys, so they run although they were bound as Held.
  keyboard.hold_for_window({7, 8});
  keyboard.disable(3);  // switched while the window is open
  keyboard.enable(4);
  type({function_key(2), function_key(3), function_key(4), function_key(5), function_key(6),
        function_key(7), function_key(8), function_key(9), function_key(10), function_key(1), "x"});
  EXPECT_EQ(keyboard.wait_key(), function_key(3)) << "a disabled key is an ordinary key";
  EXPECT_EQ(keyboard.wait_key(), "x") << "the held keys are dropped, not kept";
  EXPECT_EQ(runs, (std::array<int, 11>{0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0}));

  // Releasing keeps the switches made while the window was open: F3 stays disabled and F4, enabled
  // meanwhile, now runs.
  keyboard.release_window();
  EXPECT_FALSE(keyboard.is_enabled(3));
  type({function_key(2), function_key(4), function_key(9), "y"});
  EXPECT_EQ(keyboard.wait_key(), "y");
  EXPECT_EQ(runs[2], 1);
  EXPECT_EQ(runs[4], 1);
  EXPECT_EQ(runs[9], 1);
}

TEST_F(KeyboardTest, PageKeysTrapOnlyWithoutShift) {
  int pages = 0;
  keyboard.bind(trap::PageDown, [&] { ++pages; });
  keyboard.enable(trap::PageDown);
  // The second member is the shift state: this press is shifted and arrives as a key, the next one
  // is trapped.
  input.pending.push_back({extended_key(scan::PageDown), true});
  input.pending.push_back({extended_key(scan::PageDown), false});
  input.pending.push_back({"z"});
  EXPECT_EQ(keyboard.wait_key(), extended_key(scan::PageDown));
  EXPECT_EQ(keyboard.wait_key(), "z");
  EXPECT_EQ(pages, 1);
}

TEST_F(KeyboardTest, AHandlerThatThrowsCanRunAgainLater) {
  keyboard.bind(5, [&] {
    ++f2_runs;
    throw DeviceError{25};
  });
  keyboard.enable(5);
  // One press for each wait. The second run shows that the exception also ended the handler's
  // running state, which would otherwise block its own key.
  type({function_key(5), function_key(5)});
  EXPECT_THROW(keyboard.wait_key(), DeviceError);
  EXPECT_THROW(keyboard.wait_key(), DeviceError);
  EXPECT_EQ(f2_runs, 2);
}

TEST_F(KeyboardTest, WaitKeyUntilGivesUpOnceAHandlerMetTheConditionAndKeepsLaterKeys) {
  bool flag = false;
  keyboard.bind(trap::PageUp, [&] { flag = true; });
  keyboard.enable(trap::PageUp);
  type({"a", extended_key(scan::PageUp), "b"});
  auto until_flag = [&] { return flag; };
  EXPECT_EQ(keyboard.wait_key_until(until_flag), std::optional<Key>("a"));
  // This wait reads PageUp, whose handler sets the flag, and returns empty with "b" still to come.
  EXPECT_EQ(keyboard.wait_key_until(until_flag), std::nullopt);
  flag = false;
  EXPECT_EQ(keyboard.wait_key_until(until_flag), std::optional<Key>("b"));
}

}  // namespace
}  // namespace platform
