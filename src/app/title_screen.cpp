#include <chrono>
#include <random>

#include "app/internal.h"

namespace app {
namespace {

using platform::attribute;
using platform::Cell;
using platform::TextScreen;

void put_text(TextScreen& screen, int row, int col, std::string_view cp437, std::uint8_t attr) {
  for (char ch : cp437) screen.put(row, col++, Cell{static_cast<std::uint8_t>(ch), attr});
}

void put_repeat(TextScreen& screen, int row, int col, std::uint8_t ch, int count,
                std::uint8_t attr) {
  for (int i = 0; i < count; ++i) screen.put(row, col + i, Cell{ch, attr});
}

// A double-line box: "╔═…═╗", "║" sides, "╚═…═╝".
void double_box(TextScreen& screen, int top, int left, int height, int width, std::uint8_t attr) {
  int bottom = top + height - 1, right = left + width - 1;
  screen.put(top, left, {201, attr});
  put_repeat(screen, top, left + 1, 205, width - 2, attr);
  screen.put(top, right, {187, attr});
  for (int row = top + 1; row < bottom; ++row) {
    screen.put(row, left, {186, attr});
    screen.put(row, right, {186, attr});
  }
  screen.put(bottom, left, {200, attr});
  put_repeat(screen, bottom, left + 1, 205, width - 2, attr);
  screen.put(bottom, right, {188, attr});
}

void television(TextScreen& screen, int left) {
  const auto attr = attribute(9, 1);
  screen.put(4, left, {'\\', attr});
  screen.put(4, left + 4, {'/', attr});
  screen.put(5, left + 1, {'\\', attr});
  screen.put(5, left + 3, {'/', attr});
  for (int row = 6; row <= 9; ++row) put_repeat(screen, row, left, 178, 5, attr);
}

// The inner box in the pass colour; the product name inside is left as it stands.
void inner_box(TextScreen& screen, std::uint8_t attr) {
  put_text(screen, 5, 11, "\xC9", attr);
  put_repeat(screen, 5, 12, 205, 18, attr);
  put_text(screen, 5, 30, "\xBB", attr);
  put_text(screen, 6, 11, "\xBA  ", attr);
  put_text(screen, 6, 28, "  \xBA", attr);
  put_text(screen, 7, 11, "\xC8", attr);
  put_repeat(screen, 7, 12, 205, 18, attr);
  put_text(screen, 7, 30, "\xBC", attr);
}

}  // namespace

void draw_title_picture(TextScreen& screen) {
  const auto white = attribute(15, 1);
  put_repeat(screen, 1, 1, 176, 40, white);
  put_repeat(screen, 25, 1, 176, 40, white);
  for (int row = 2; row <= 24; ++row) {
    screen.put(row, 1, {176, white});
    screen.put(row, 40, {176, white});
  }
  double_box(screen, 3, 10, 7, 22, attribute(14, 1));
  double_box(screen, 5, 11, 3, 20, attribute(0, 1));
  put_text(screen, 6, 14, "REELCHRONICLE", white);
  television(screen, 3);
  television(screen, 34);
  const auto black_ground = attribute(15, 0);
  put_text(screen, 10, 13, "\xD5", black_ground);
  put_repeat(screen, 10, 14, 205, 14, black_ground);
  put_text(screen, 10, 28, "\xB8", black_ground);
  put_text(screen, 11, 13, "\xB3 FILE MANAGER \xB3", black_ground);
  put_text(screen, 12, 13, "\xD4", black_ground);
  put_repeat(screen, 12, 14, 205, 14, black_ground);
  put_text(screen, 12, 28, "\xBE", black_ground);
  put_text(screen, 13, 17, "ver 3.05", attribute(14, 1));
}

void animate_title(TextScreen& screen, const std::function<int()>& random_colour,
                   const std::function<void(const AnimationStep&)>& after_step) {
  int band = 8, fresh = 0, previous = 0;
  for (int pass = 1; pass <= 49; ++pass) {
    ++band;
    if (band == 15) band = 0;
    if (band == 1) band = 2;
    for (int row : {16, 19}) put_repeat(screen, row, 2, 203, 38, attribute(band, 1));
    for (int row : {17, 20}) put_repeat(screen, row, 2, 202, 38, attribute(band, 1));
    // For band 14 this is 16: black, blinking.
    inner_box(screen, attribute(band + 2, 1));
    for (int j = 1; j <= 18; ++j) {
      do {
        fresh = random_colour();
      } while (fresh == 1 || fresh == previous);
      screen.put(4, 11 + j, {177, attribute(fresh, 1)});
      std::swap(fresh, previous);
      screen.put(8, 30 - j, {177, attribute(fresh, 1)});
      after_step({pass, j, band, previous, fresh});
    }
  }
}

void run_title_animation(Program& p) {
  std::uniform_int_distribution<int> colours(0, 15);
  // 882 steps in about two seconds, so the animation stays visible on a fast terminal.
  animate_title(
      p.screen, [&p, &colours] { return colours(p.shell.random); },
      [&p](const AnimationStep&) { p.keyboard.pause(std::chrono::milliseconds(2)); });
}

}  // namespace app
