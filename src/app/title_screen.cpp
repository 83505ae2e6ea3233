/*
 * Paints the title picture and animates it. The still picture must come first, because the
 * animation repaints only the bands, the inner box's border and the cells above and below that
 * box. Colours and the wait after each step come in through callbacks, so the loop itself holds
 * neither randomness nor timing.
 */
#include <chrono>
#include <random>

#include "app/internal.h"
#include "console/console.h"

namespace app {
namespace {

using console::Border;
using console::fill;
using console::frame;
using console::repeat;
using console::text;
using platform::attribute;
using platform::TextScreen;

constexpr std::uint8_t White = attribute(15, 1);

std::string horizontals(int count) {
  return std::string(static_cast<std::size_t>(count), '\xCD');
}

// A television set of five columns from `left`, rows 4 to 9.
console::ScreenImage television(int left) {
  const auto blue = attribute(9, 1);
  return console::picture({
      text(4, left, "\\", blue),
      text(4, left + 4, "/", blue),
      text(5, left + 1, "\\", blue),
      text(5, left + 3, "/", blue),
      fill(6, left, 4, 5, 178, blue),
  });
}

// The inner box in the colour of the pass; the product name inside is left as it stands.
console::ScreenImage inner_box(std::uint8_t attr) {
  // Row 6 is written in two pieces, columns 11 to 13 and 28 to 30, so the name starting at column
  // 14 survives each repaint.
  return console::picture({
      text(5, 11, "\xC9" + horizontals(18) + "\xBB", attr),
      text(6, 11, "\xBA  ", attr),
      text(6, 28, "  \xBA", attr),
      text(7, 11, "\xC8" + horizontals(18) + "\xBC", attr),
  });
}

}  // namespace

void draw_title_picture(TextScreen& screen) {
  const auto black_ground = attribute(15, 0);
  // Pieces run from back to front: each fill or frame covers part of the one before.
  const console::ScreenImage title = console::picture({
      fill(1, 1, 25, 40, 176, White),
      fill(2, 2, 23, 38, ' ', White),
      // The outer box, blank inside in white on blue.
      frame(3, 10, 7, 22, Border::Double, attribute(14, 1)),
      fill(4, 11, 5, 20, ' ', White),
      frame(5, 11, 3, 20, Border::Double, attribute(0, 1)),
      fill(6, 12, 1, 18, ' ', White),
      text(6, 14, "REELCHRONICLE", White),
      text(10, 13, "\xD5" + horizontals(14) + "\xB8", black_ground),
      text(11, 13, "\xB3 FILE MANAGER \xB3", black_ground),
      text(12, 13, "\xD4" + horizontals(14) + "\xBE", black_ground),
      text(13, 17, "ver 3.05", attribute(14, 1)),
  });
  console::draw_picture(screen, title);
  console::draw_picture(screen, television(3));
  console::draw_picture(screen, television(34));
}

// random_colour must vary: a source that kept giving 1, or one same number, would never leave the
// inner do loop.
void animate_title(TextScreen& screen, const std::function<int()>& random_colour,
                   const std::function<void(const AnimationStep&)>& after_step) {
  // The band colour runs 9 to 14 in passes 1 to 6, is 0 in pass 7 and 2 in pass 8; 1 is skipped
  // because it is the background.
  int band = 8, fresh = 0, previous = 0;
  for (int pass = 1; pass <= 49; ++pass) {
    ++band;
    if (band == 15) band = 0;
    if (band == 1) band = 2;
    const auto bands = attribute(band, 1);
    const console::ScreenImage band_rows = console::picture({
        repeat(16, 2, 203, 38, bands),
        repeat(17, 2, 202, 38, bands),
        repeat(19, 2, 203, 38, bands),
        repeat(20, 2, 202, 38, bands),
    });
    console::draw_picture(screen, band_rows);
    // For band 14 this is 16: black, blinking.
    console::draw_picture(screen, inner_box(attribute(band + 2, 1)));
    for (int j = 1; j <= 18; ++j) {
      do {
        fresh = random_colour();
      } while (fresh == 1 || fresh == previous);
      screen.put(4, 11 + j, {177, attribute(fresh, 1)});
      // After the swap, previous holds the colour just drawn on top and fresh the top colour of
      // the step before, which goes to the bottom. Drawing 5 then 9 gives top 5, bottom 0, then
      // top 9, bottom 5.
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
