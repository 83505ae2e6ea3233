/*
 * Checks a screen of character and colour cells addressed by row and column from 1. Each screen
 * test sets up its own screen, changes it through the cursor, the colours, the mode or direct
 * puts, then reads back cells and cursor. Holding separates the picture shown from the cells being
 * written, so the last test reads both sides of a release.
 */
#include "platform/text_screen.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Attribute, PacksForegroundBackgroundAndBlink) {
  EXPECT_EQ(attribute(15, 1), 0x1F);
  // The foreground's low four bits, the background's three bits shifted by four and a blink bit of
  // 128 add up: 31 on 1 is 15 + 16 + 128 = 159.
  EXPECT_EQ(attribute(31, 1), 159);   // blinking white on blue
  EXPECT_EQ(attribute(30, 4), 206);   // blinking yellow on red
  EXPECT_EQ(attribute(12, 8), 0x0C);  // backgrounds have three bits
  EXPECT_TRUE(blinks(attribute(16, 1)));
  EXPECT_EQ(foreground_of(attribute(16, 1)), 0);
}

TEST(TextScreen, PrintUsesCurrentColoursAndWrapsAtTheRightEdge) {
  TextScreen screen;
  screen.set_colour(14, 4);
  screen.locate(3, 79);
  screen.print("ABC");
  EXPECT_EQ(screen.cell(3, 79), (Cell{'A', attribute(14, 4)}));
  EXPECT_EQ(screen.cell(3, 80).ch, 'B');
  EXPECT_EQ(screen.cell(4, 1).ch, 'C');
  EXPECT_EQ(screen.cursor_row(), 4);
  EXPECT_EQ(screen.cursor_col(), 2);
}

TEST(TextScreen, ControlBytesAreGlyphsNotActions) {
  TextScreen screen;
  screen.locate(1, 1);
  screen.print(std::string("\r\n\a\x0f", 4));
  EXPECT_EQ(screen.cell(1, 1).ch, '\r');
  EXPECT_EQ(screen.cell(1, 4).ch, 0x0f);
  EXPECT_EQ(screen.cursor_row(), 1);
}

TEST(TextScreen, ClearFillsInTheCurrentBackgroundAndHomesTheCursor) {
  TextScreen screen;
  screen.set_colour(15, 1);
  screen.locate(10, 10);
  screen.set_background(4);
  screen.clear();
  // Only the background changed since set_colour, so the blanks keep foreground 15.
  EXPECT_EQ(screen.cell(25, 80), (Cell{' ', attribute(15, 4)}));
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_col(), 1);
}

TEST(TextScreen, NewLineOnTheLastRowScrollsUp) {
  TextScreen screen;
  screen.locate(2, 1);
  screen.print("second");
  screen.locate(25, 1);
  screen.print("last");
  screen.new_line();
  // Scrolling moves each row up by one, so row 2 lands on row 1.
  EXPECT_EQ(screen.cell(1, 1).ch, 's');
  EXPECT_EQ(screen.cell(24, 1).ch, 'l');
  EXPECT_EQ(screen.cell(25, 1).ch, ' ');
}

TEST(TextScreen, FortyColumnModeIgnoresCellsBeyondColumnForty) {
  TextScreen screen;
  screen.set_mode(40);
  screen.put(1, 41, {'X', 7});
  screen.locate(1, 40);
  screen.print("ab");
  EXPECT_EQ(screen.cell(1, 40).ch, 'a');
  EXPECT_EQ(screen.cell(2, 1).ch, 'b');
  EXPECT_EQ(screen.columns(), 40);
}

TEST(TextScreen, HoldShowsTheOldPictureUntilRelease) {
  TextScreen screen;
  screen.put(1, 1, {'A', 7});
  screen.hold();
  screen.set_mode(40);
  screen.put(1, 1, {'B', 7});
  EXPECT_EQ(screen.visible()[0].ch, 'A');
  // The held picture keeps its own width too.
  EXPECT_EQ(screen.visible_columns(), 80);
  screen.release();
  EXPECT_EQ(screen.visible()[0].ch, 'B');
  EXPECT_EQ(screen.visible_columns(), 40);
}

}  // namespace
}  // namespace platform
