// Screen 19, the printer window of the title label and the index card, drawn into a bare
// screen and read back.
#include <gtest/gtest.h>

#include "console/console.h"
#include "platform/cp437.h"

namespace {

using platform::attribute;

// Draws picture 19 onto a cleared screen and compares what the cells then hold with the window as
// it should look. The cells are read as CP437 bytes and turned into UTF-8, so the expected rows
// can be written with the frame characters themselves. Text is compared over the full window,
// colours at ten chosen cells.
TEST(PrinterWindowPicture, TwoFilledFramesTheHeadingAndTheBlinkingShades) {
  platform::TextScreen s;
  s.set_colour(10, 0);
  s.clear();
  console::draw_picture(s, console::screen_image(19));
  auto row = [&s](int r) {
    std::string cp437;
    for (int col = 15; col <= 61; ++col) cp437 += static_cast<char>(s.cell(r, col).ch);
    return platform::cp437_to_utf8(cp437);
  };
  auto times = [](const std::string& utf8, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += utf8;
    return out;
  };
  const std::string shade = "░░░";
  // A middle must fill 33 columns: 4 + 3 + 33 + 3 + 4 gives the 47 that row() reads.
  auto inner = [&](const std::string& middle) {  // columns 18 to 58 of rows 12 to 17
    return "║ ║ " + shade + middle + shade + " ║ ║";
  };
  const std::vector<std::string> rows = {
      "╔" + times("═", 45) + "╗",
      "║ ╔" + times("═", 41) + "╗ ║",
      inner("   ««««    INDEX CARD    »»»»    "),
      inner("      " + times("─", 20) + "       "),
      inner("   MAKE CERTAIN PRINTER IS ON    "),
      inner(std::string(33, ' ')),
      inner(" HIT SPACE BAR TO START PRINTING "),
      inner(std::string(33, ' ')),
      "║ ╚" + times("═", 41) + "╝ ║",
      "╚" + times("═", 45) + "╝",
  };
  for (int r = 10; r <= 19; ++r)
    EXPECT_EQ(row(r), rows[static_cast<std::size_t>(r - 10)]) << "row " << r;
  EXPECT_EQ(row(9), std::string(47, ' ')) << "nothing above the window";

  // Foreground 30 is 14 plus 16 for blinking, expected in the shades at columns 19 to 21 and 55 to
  // 57. Columns 25 and 50 are the outer ends of the heading's arrows.
  struct Colour {
    int row, col;
    std::uint8_t attr;
  } colours[] = {
      {10, 15, attribute(0, 2)},  {11, 16, attribute(0, 2)},  {14, 30, attribute(0, 2)},
      {12, 33, attribute(0, 2)},  {12, 25, attribute(8, 2)},  {12, 50, attribute(8, 2)},
      {12, 19, attribute(30, 2)}, {17, 21, attribute(30, 2)}, {12, 55, attribute(30, 2)},
      {17, 57, attribute(30, 2)},
  };
  for (const auto& c : colours)
    EXPECT_EQ(s.cell(c.row, c.col).attr, c.attr) << "row " << c.row << ", column " << c.col;
}

}  // namespace
