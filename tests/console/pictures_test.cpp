// The stored pictures, drawn into a bare screen and read back cell by cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "platform/cp437.h"
#include "support/screen_text.h"

namespace console {
namespace {

using platform::attribute;
using platform::Cell;
using platform::TextScreen;
using testing_support::row_text;
using testing_support::spaces;
using testing_support::times;

// Draws stored pictures over a prepared screen and compares the result with expected text, single
// cells and blocks of colour. The starting screen matters: a cleared one imitates what a caller
// leaves behind, while a patterned one exposes each cell that a picture should have covered but
// did not. Row text carries no colour, so the drawing tests pair it with attribute checks. The
// last group does not draw at all; it walks the rectangles and runs of the images and checks their
// bounds.
struct RowCase {
  int row, from;
  std::string utf8;  // runs on from column `from`
};

// The right-hand column follows from the expected text, so a case only states where it starts. The
// ten characters of "║ llllllll" take twelve bytes; from column 71 they are read up to column 80.
// Counting bytes instead would run past the edge of the row.
void expect_rows(const TextScreen& screen, const std::vector<RowCase>& cases) {
  for (const auto& c : cases) {
    int width = 0;
    for (unsigned char byte : c.utf8) width += (byte & 0xC0) != 0x80;  // count code points
    EXPECT_EQ(row_text(screen, c.row, c.from, c.from + width - 1), c.utf8)
        << "row " << c.row << " from column " << c.from;
  }
}

// The character is the raw CP437 byte of the cell, not UTF-8: 0xD2 here is the ╥ of the row tests.
struct CellCase {
  int row, col;
  std::uint8_t ch, attr;
};

// Character and attribute are compared together as one cell. The failure text casts both to int,
// because a std::uint8_t would otherwise be streamed as a character.
void expect_cells(const TextScreen& screen, const std::vector<CellCase>& cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(screen.cell(c.row, c.col), (Cell{c.ch, c.attr}))
        << "row " << c.row << ", column " << c.col << ": got character "
        << int(screen.cell(c.row, c.col).ch) << " attribute "
        << int(screen.cell(c.row, c.col).attr);
  }
}

// Every cell of the block has the attribute.
void expect_colour(const TextScreen& screen, int row, int col, int height, int width,
                   std::uint8_t attr) {
  // The last two numbers are a size, height before width, and not an end position: 2, 13, 1, 21
  // covers columns 13 to 33 of row 2.
  for (int r = row; r < row + height; ++r)
    for (int c = col; c < col + width; ++c)
      EXPECT_EQ(screen.cell(r, c).attr, attr) << "row " << r << ", column " << c;
}

TextScreen cleared(int foreground, int background) {
  TextScreen screen;
  // The colour has to be set before the clear, which fills the blanks with it.
  screen.set_colour(foreground, background);
  screen.clear();
  return screen;
}

// A screen where every cell differs from its neighbours and from anything a picture draws.
TextScreen patterned() {
  // The letter moves on by 1 per column and by 7 per row, modulo 26, so side by side or one above
  // the other never match: cell 1,1 holds i, the one to its right j and the one below it p. A
  // blank the picture fails to draw therefore reads back as a letter.
  TextScreen screen;
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col)
      screen.put(row, col, {static_cast<std::uint8_t>('a' + (row * 7 + col) % 26), 0x7C});
  return screen;
}

// Takes the screen by value and hands back the drawn copy, so cells the picture leaves alone still
// show the starting screen.
TextScreen drawn(ScreenId id, TextScreen screen) {
  draw_picture(screen, screen_image(id));
  return screen;
}

// ---- Screen 0, the main menu ----

constexpr std::uint8_t MenuCyan = attribute(3, 1), MenuGrey = attribute(7, 1),
                       MenuWhite = attribute(15, 1), MenuBlack = attribute(0, 1),
                       MenuYellow = attribute(14, 1), MenuMagenta = attribute(13, 1),
                       MenuLightBlue = attribute(9, 1);

TEST(MainMenuPicture, FramesTabsAndOrnamentsRowByRow) {
  // Over a screen cleared in white on black, as the instructions viewer leaves it.
  TextScreen s = drawn(0, cleared(15, 0));
  // Row 4 shows the column grid that the colour test relies on: the strips of l at 15 to 19 and 65
  // to 69, the option box edges at 21 and 63, the outer frame at 13 and 71, and the option text
  // from column 26.
  expect_rows(
      s,
      {
          {1, 1,
           spaces(5) + "\\/" + spaces(26) + "╥" + times("─", 12) + "╖" + spaces(29) + "\\/  "},
          {2, 1,
           spaces(4) + "▒▒▒▒" + spaces(4) + "╔" + times("═", 20) + "║ VIDEO MENU ║" +
               times("═", 22) + "═╗" + spaces(4) + "▒▒▒▒ "},
          {3, 13,
           "║ lllll ╓" + times("─", 12) + "╨" + times("─", 12) + "╨" + times("─", 15) +
               "╖ lllll ║"},
          {4, 1,
           spaces(10) + "l ║ lllll ║    1 - Create a New Entry File" + spaces(10) + "║ lllll ║ l" +
               spaces(7)},
          {11, 1, "   llllllll ║ lllll ║"},
          {11, 71, "║ llllllll"},
          {16, 1, "   llllllll "},
          {17, 1, "    lllllll "},
          {17, 71, "║ lllllll "},
          {23, 13,
           "║ lllll ╙" + times("─", 9) + "╥" + times("─", 17) + "╥" + times("─", 13) + "╜ lllll ║"},
          {24, 1,
           spaces(12) + "║ lllll" + spaces(11) + "║ Enter Nunber... ║" + spaces(15) + "lllll ║" +
               spaces(9)},
          {25, 1,
           spaces(12) + "╚" + times("═", 17) + "╩" + times("═", 17) + "╩" + times("═", 21) + "╝" +
               spaces(9)},
      });
}

TEST(MainMenuPicture, OptionLinesOnEveryOtherRow) {
  TextScreen s = drawn(0, cleared(15, 1));
  const std::vector<std::string> options = {"1 - Create a New Entry File",
                                            "2 - List One Entry",
                                            "3 - List All",
                                            "4 - List All (TITLE ONLY)",
                                            "5 - List All on Printer",
                                            "6 - List on Printer (TITLE ONLY)",
                                            "7 - Change One Data Element in File",
                                            "8 - Delete One Entry",
                                            "9 - Delete All Entries",
                                            "0 - End"};
  for (std::size_t i = 0; i < options.size(); ++i) {
    // Ten options on every second row fill rows 4 to 22.
    int row = 4 + 2 * static_cast<int>(i);
    // Last column of the option text, which starts at 26. For "0 - End" that is 25 + 7 = 32,
    // leaving 30 blanks up to column 62, just inside the box edge.
    int end = 25 + static_cast<int>(options[i].size());
    EXPECT_EQ(row_text(s, row, 22, 62), spaces(4) + options[i] + spaces(62 - end)) << row;
    // Row 22 holds the last option and row 23 is already the bottom line of the box, so no blank
    // row follows it.
    if (row < 22) {
      EXPECT_EQ(row_text(s, row + 1, 22, 62), spaces(41)) << row + 1;
    }
  }
  // "4 - List All" fills columns 26 to 37 in white and "(TITLE ONLY)" columns 39 to 50 in black.
  // Row 14 splits the same way, with its longer first part ending at column 44.
  expect_colour(s, 10, 26, 1, 12, MenuWhite);
  expect_colour(s, 10, 39, 1, 12, MenuBlack);
  expect_colour(s, 14, 26, 1, 19, MenuWhite);
  expect_colour(s, 14, 46, 1, 12, MenuBlack);
  expect_colour(s, 16, 26, 1, 35, MenuWhite);
}

TEST(MainMenuPicture, ColoursAndTheWhiteOnBlueGround) {
  // The start is white on black, so a blank that reads white on blue was painted by the picture
  // and is not left over from the clear.
  TextScreen s = drawn(0, cleared(15, 0));
  expect_colour(s, 2, 13, 1, 21, MenuCyan);  // frame top left of the tab
  // The top line changes colour in the middle of a run of equal characters: columns 48 to 69 are
  // grey, and only the last ═ and the corner, 70 and 71, are cyan again. Row text alone cannot
  // show this.
  expect_colour(s, 2, 48, 1, 22, MenuGrey);  // the grey stretch
  expect_colour(s, 2, 70, 1, 2, MenuCyan);
  expect_colour(s, 3, 13, 22, 1, MenuCyan);
  expect_colour(s, 3, 71, 22, 1, MenuCyan);
  // The bottom line is checked in three pieces, because the joins at columns 31 and 49 belong to
  // the prompt tab and are grey.
  expect_colour(s, 25, 13, 1, 18, MenuCyan);
  expect_colour(s, 25, 32, 1, 17, MenuCyan);
  expect_colour(s, 25, 50, 1, 22, MenuCyan);
  expect_colour(s, 3, 15, 22, 5, MenuMagenta);
  expect_colour(s, 3, 65, 22, 5, MenuMagenta);
  expect_colour(s, 3, 22, 1, 12, MenuGrey);  // option box top line
  expect_colour(s, 4, 21, 20, 1, MenuGrey);
  expect_colour(s, 4, 63, 20, 1, MenuGrey);
  expect_colour(s, 24, 33, 1, 15, MenuYellow);
  expect_colour(s, 4, 11, 20, 1, MenuLightBlue);
  // Six rows, 11 to 16, and no more: on row 17 the marks are one shorter and leave columns 4 and
  // 80 blank.
  expect_colour(s, 11, 4, 6, 1, MenuLightBlue);
  expect_colour(s, 11, 80, 6, 1, MenuLightBlue);
  // Picks out the joins, where one frame's colour interrupts another's, and blanks beside the
  // drawn parts, which must have the blue ground although nothing is visible in them.
  expect_cells(s, {
                      // the tab
                      {1, 34, 0xD2, MenuGrey},
                      {1, 47, 0xB7, MenuGrey},
                      {2, 34, 0xBA, MenuGrey},
                      {2, 36, 'V', MenuWhite},
                      {2, 45, 'U', MenuWhite},
                      {2, 47, 0xBA, MenuGrey},
                      {3, 34, 0xD0, MenuGrey},
                      {3, 47, 0xD0, MenuGrey},
                      // the prompt tab and its joins
                      {23, 31, 0xD2, MenuGrey},
                      {23, 49, 0xD2, MenuGrey},
                      {24, 31, 0xBA, MenuGrey},
                      {24, 49, 0xBA, MenuGrey},
                      {25, 31, 0xCA, MenuGrey},
                      {25, 49, 0xCA, MenuGrey},
                      {23, 21, 0xD3, MenuGrey},
                      {23, 63, 0xBD, MenuGrey},
                      // shading and the marks above it
                      {2, 5, 0xB1, MenuLightBlue},
                      {3, 79, 0xB1, MenuLightBlue},
                      {1, 6, '\\', MenuLightBlue},
                      {1, 78, '/', MenuLightBlue},
                      // blanks of the ground next to every drawn part
                      {1, 1, ' ', MenuWhite},
                      {1, 33, ' ', MenuWhite},
                      {2, 12, ' ', MenuWhite},
                      {3, 14, ' ', MenuWhite},
                      {3, 20, ' ', MenuWhite},
                      {3, 64, ' ', MenuWhite},
                      {12, 70, ' ', MenuWhite},
                      {5, 40, ' ', MenuWhite},
                      {22, 62, ' ', MenuWhite},
                      {24, 32, ' ', MenuWhite},
                      {24, 48, ' ', MenuWhite},
                      {10, 38, ' ', MenuWhite},
                      {3, 11, ' ', MenuWhite},
                      {24, 11, ' ', MenuWhite},
                      {10, 4, ' ', MenuWhite},
                      {17, 80, ' ', MenuWhite},
                      {12, 12, ' ', MenuWhite},
                      {12, 72, ' ', MenuWhite},
                      {25, 80, ' ', MenuWhite},
                      {4, 5, ' ', MenuWhite},
                  });
}

// ---- Screen 10, the reel frame ----

TEST(ReelFramePicture, ReelsWindowAndBars) {
  // Over the patterned screen the blanks inside the window must come from the picture itself; a
  // cell it skipped would show a letter.
  TextScreen s = drawn(10, patterned());
  const std::string reel_top = "┌" + times("─", 9) + "┐";
  const std::string reel_bottom = "└" + times("─", 9) + "┘";
  // Eleven characters, standing in columns 3 to 13 on the left and 68 to 78 on the right. The
  // colour loops below use these positions: the arrows, for example, fall on 5, 8 and 11, and on
  // 70, 73 and 76.
  const std::string reel_middle = "││↕│║↕║│↕││";
  const std::string window_inside = "║" + spaces(48) + "║";
  expect_rows(s,
              {
                  {1, 1, "┌" + times("─", 78) + "┐"},
                  {2, 1, "│║" + reel_top + "║║╔" + times("═", 48) + "╗║║" + reel_top + "║│"},
                  {3, 1, "│║│┌─┐ ↕ ┌─┐│║║" + window_inside + "║║│┌─┐ ↕ ┌─┐│║│"},
                  {4, 1, "│║" + reel_middle + "║║" + window_inside + "║║" + reel_middle + "║│"},
                  {22, 1, "│║" + reel_middle + "║║" + window_inside + "║║" + reel_middle + "║│"},
                  {23, 1, "│║│└─┘ ↕ └─┘│║║" + window_inside + "║║│└─┘ ↕ └─┘│║│"},
                  {24, 1, "│║" + reel_bottom + "║║╚" + times("═", 48) + "╝║║" + reel_bottom + "║│"},
                  {25, 1, "└" + times("─", 78) + "┘"},
              });
  expect_colour(s, 1, 1, 1, 80, attribute(15, 0));
  expect_colour(s, 2, 80, 24, 1, attribute(15, 0));
  // These double bars run from row 2 to row 24, inside the top and bottom border, so the height is
  // 23.
  for (int col : {2, 14, 15, 66, 67, 79}) expect_colour(s, 2, col, 23, 1, attribute(1, 0));
  for (int col : {3, 4, 6, 10, 12, 13, 68, 69, 71, 75, 77, 78})  // reel and narrow frames
    expect_colour(s, 3, col, 21, 1, attribute(0, 1));
  expect_colour(s, 2, 72, 1, 7, attribute(0, 1));
  // The hub bars begin one row lower than the frames around them, at row 4, and end at row 22.
  // Rows 3 and 23 are blank in these columns and keep the frame colour, as the cell checks at the
  // end of the test confirm.
  for (int col : {7, 9, 72, 74}) expect_colour(s, 4, col, 19, 1, attribute(7, 1));
  // The middle arrows start at row 3 and run to row 23, two rows longer than the outer ones, whose
  // columns hold the ─ of the narrow frames on those two rows.
  for (int col : {8, 73}) expect_colour(s, 3, col, 21, 1, attribute(9, 0));
  for (int col : {5, 11, 70, 76}) expect_colour(s, 4, col, 19, 1, attribute(5, 1));
  expect_colour(s, 2, 16, 23, 50, attribute(15, 1));
  expect_cells(s, {{3, 7, ' ', attribute(0, 1)},
                   {23, 74, ' ', attribute(0, 1)},
                   {3, 5, 0xC4, attribute(0, 1)},
                   {23, 11, 0xC4, attribute(0, 1)}});
}

// ---- Screen 13, the title-list frame ----

TEST(TitleListFramePicture, FrameAndFilmStrips) {
  TextScreen s = drawn(13, patterned());
  // Seven characters, in columns 2 to 8 on the left and 73 to 79 on the right. Three colours share
  // them: the outer bars have the frame colour, the ticks at 3, 7, 74 and 78 are cyan, and the
  // three bars between the ticks have the film colour.
  const std::string strip_inside = "║├║║║┤║";
  expect_rows(s, {
                     {1, 1, "╒" + times("═", 78) + "╕"},
                     {2, 1, "│╓─────╖" + spaces(64) + "╓─────╖│"},
                     {3, 1, "│" + strip_inside + spaces(64) + strip_inside + "│"},
                     {23, 1, "│" + strip_inside + spaces(64) + strip_inside + "│"},
                     {24, 1, "│╙─────╜" + spaces(64) + "╙─────╜│"},
                     {25, 1, "╘" + times("═", 78) + "╛"},
                 });
  const std::uint8_t frame = attribute(13, 1), cyan = attribute(3, 1), film = attribute(1, 5),
                     ground = attribute(15, 1);
  expect_colour(s, 1, 1, 1, 80, frame);
  expect_colour(s, 2, 1, 23, 1, frame);
  expect_colour(s, 2, 2, 1, 7, frame);
  expect_colour(s, 3, 8, 21, 1, frame);
  expect_colour(s, 24, 73, 1, 8, frame);
  for (int col : {3, 7, 74, 78}) expect_colour(s, 3, col, 21, 1, cyan);
  expect_colour(s, 3, 4, 21, 3, film);
  expect_colour(s, 3, 75, 21, 3, film);
  // The area between the strips, columns 9 to 72, is checked for colour on all of rows 2 to 24,
  // while its blanks are read back only on four of those rows.
  expect_colour(s, 2, 9, 23, 64, ground);
}

// ---- Screen 14, the error warning ----

TEST(ErrorWarningPicture, RingsBandsPillarsAndText) {
  const std::uint8_t caller = attribute(10, 4);  // cleared to red, foreground kept
  TextScreen s = drawn(14, cleared(10, 4));
  const std::string band_top = "╔" + times("═", 74) + "╗";
  const std::string band_bottom = "╚" + times("═", 74) + "╝";
  // Drawn from column 3, the crossings fill columns 5 to 76, with a blank on each side before the
  // bars at 3 and 78. In the arrow rows only the two outermost crossings at each end remain, so
  // the arrows fill 7 to 74.
  const std::string crossings = "║ " + times("╬", 72) + " ║";
  const std::string arrows = "║ ╬╬" + times("↔", 68) + "╬╬ ║";
  const std::string pillar = "█░║║║░█";
  expect_rows(s, {
                     {1, 1, times("☼", 80)},
                     {2, 1, times("☼", 80)},
                     {3, 1, "☼☼" + band_top + "☼☼"},
                     {4, 3, crossings},
                     {5, 3, arrows},
                     {6, 3, crossings},
                     {7, 3, band_bottom},
                     {8, 1, "☼☼ " + pillar + spaces(60) + pillar + " ☼☼"},
                     {18, 1, "☼☼ " + pillar + spaces(60) + pillar + " ☼☼"},
                     {9, 11, spaces(22) + "WARNING !!!" + spaces(27)},
                     {10, 11, "    error error error error error error error error error   "},
                     {11, 1, "☼☼ " + pillar + times("═", 60) + pillar + " ☼☼"},
                     {13, 11, "      A problem has occurred that may have violated the     "},
                     {15, 11, "    integrity of the current Title. Use Option 2 to view    "},
                     {17, 11, "  this title. If it is in error, DELETE it and start again. "},
                     {19, 3, band_top},
                     {20, 3, crossings},
                     {21, 3, arrows},
                     {22, 3, crossings},
                     {23, 1, "☼☼" + band_bottom + "☼☼"},
                     {24, 1, times("☼", 80)},
                     {25, 1, times("☼", 80)},
                 });
  const std::uint8_t black_red = attribute(0, 4), red_green = attribute(4, 2),
                     yellow_brown = attribute(14, 6), red_brown = attribute(4, 6),
                     green = attribute(2, 2), yellow_red = attribute(14, 4);
  // Both rings use the same character, so only colour tells them apart: the outer one on the edge
  // of the screen is black on red, the inner one a cell further in is red on green.
  expect_colour(s, 1, 1, 1, 80, black_red);
  expect_colour(s, 25, 1, 1, 80, black_red);
  expect_colour(s, 2, 1, 23, 1, black_red);
  expect_colour(s, 2, 80, 23, 1, black_red);
  expect_colour(s, 2, 2, 1, 78, red_green);
  expect_colour(s, 24, 2, 1, 78, red_green);
  expect_colour(s, 3, 2, 21, 1, red_green);
  expect_colour(s, 3, 79, 21, 1, red_green);
  expect_colour(s, 3, 3, 1, 76, red_green);
  expect_colour(s, 23, 3, 1, 76, red_green);
  expect_colour(s, 4, 5, 1, 72, yellow_brown);
  expect_colour(s, 22, 5, 1, 72, yellow_brown);
  expect_colour(s, 5, 7, 1, 68, red_brown);
  expect_colour(s, 21, 7, 1, 68, red_brown);
  // The solid outer columns of the four pillar sides, on rows 8 to 18. Foreground and background
  // are equal here, so the text check is what proves that the block character is there.
  for (int col : {4, 10, 71, 77}) expect_colour(s, 8, col, 11, 1, green);
  expect_colour(s, 8, 5, 11, 5, yellow_red);
  expect_colour(s, 8, 72, 11, 5, yellow_red);
  expect_colour(s, 11, 11, 1, 60, yellow_red);
  // Nine words of five letters with eight single blanks between them take 45 + 8 = 53 columns, 15
  // to 67. The blanks between the words belong to the run; columns 14 and 68 just outside keep the
  // caller's colour.
  expect_colour(s, 10, 15, 1, 53, attribute(30, 4));
  // For each message line the first and last visible characters are tested, which pins down where
  // its coloured run begins and ends. Neighbouring blanks must still have the colour the screen
  // was cleared to.
  expect_cells(s, {
                      {4, 4, ' ', red_green},
                      {6, 77, ' ', red_green},
                      {9, 33, 'W', yellow_red},
                      {9, 43, '!', yellow_red},
                      {13, 17, 'A', yellow_red},
                      {13, 65, 'e', yellow_red},
                      {15, 15, 'i', yellow_red},
                      {15, 66, 'w', yellow_red},
                      {17, 13, 't', yellow_red},
                      {17, 69, '.', yellow_red},
                      // blanks of rows 8 to 18 stay as the caller cleared them
                      {8, 3, ' ', caller},
                      {18, 78, ' ', caller},
                      {8, 11, ' ', caller},
                      {12, 40, ' ', caller},
                      {9, 32, ' ', caller},
                      {9, 44, ' ', caller},
                      {10, 14, ' ', caller},
                      {10, 68, ' ', caller},
                      {16, 70, ' ', caller},
                      {17, 12, ' ', caller},
                  });
}

// ---- Screen 18, the F6 window ----

TEST(AdultFilterPicture, NestedFramesAndMessage) {
  // The window covers rows 9 to 18 and columns 9 to 62, and over the patterned screen even its
  // inner blanks have to be drawn.
  TextScreen s = drawn(18, patterned());
  const std::string blocks = "█";
  expect_rows(
      s,
      {
          {9, 9, "┌" + times("─", 52) + "┐"},
          {10, 9, "│" + times("☼", 52) + "│"},
          {11, 9, "│☼☼┌" + times("─", 46) + "┐☼☼│"},
          {12, 9, "│☼☼│ " + times(blocks, 44) + " │☼☼│"},
          {13, 9, "│☼☼│ " + times(blocks, 12) + "F6 OPTION ENTERED" + times(blocks, 15) + " │☼☼│"},
          {14, 9,
           "│☼☼│ " + times(blocks, 6) + "Adult Titles Will Not Be Listed" + times(blocks, 7) +
               " │☼☼│"},
          {15, 9, "│☼☼│ " + times(blocks, 44) + " │☼☼│"},
          {16, 9, "│☼☼└" + times("─", 46) + "┘☼☼│"},
          {17, 9, "│" + times("☼", 52) + "│"},
          {18, 9, "└" + times("─", 52) + "┘"},
      });
  expect_colour(s, 9, 9, 1, 54, attribute(15, 1));
  expect_colour(s, 10, 9, 8, 1, attribute(15, 1));
  expect_colour(s, 18, 9, 1, 54, attribute(15, 1));
  expect_colour(s, 10, 10, 1, 52, attribute(1, 3));
  // The band is two columns wide at the sides but one row high at the top and bottom, so the left
  // side is a block of 6 by 2 on rows 11 to 16.
  expect_colour(s, 11, 10, 6, 2, attribute(1, 3));
  expect_colour(s, 17, 10, 1, 52, attribute(1, 3));
  expect_colour(s, 11, 12, 1, 48, 159);
  expect_colour(s, 12, 13, 4, 1, 159);
  expect_colour(s, 12, 58, 4, 1, 159);
  expect_colour(s, 16, 12, 1, 48, 159);
  // The blocks have equal foreground and background, so the character code has to be checked as
  // well as the colour. The messages interrupt them at columns 26 to 42 and 20 to 50, and the cell
  // checks look at the block on either side of each message.
  expect_colour(s, 12, 14, 1, 44, attribute(0, 0));
  expect_colour(s, 13, 26, 1, 17, attribute(15, 0));
  expect_colour(s, 14, 20, 1, 31, attribute(11, 0));
  expect_cells(s, {{13, 25, 219, attribute(0, 0)},
                   {13, 43, 219, attribute(0, 0)},
                   {14, 19, 219, attribute(0, 0)},
                   {14, 51, 219, attribute(0, 0)}});
}

// ---- Screen 20, the function-key strip ----

TEST(KeyStripPicture, KeysInWhiteTheRestInGreen) {
  TextScreen s = drawn(20, patterned());
  expect_rows(
      s, {
             {22, 1, "╒" + times("═", 78) + "╕"},
             {23, 1,
              "│ F1-End F2-Show F List F3-Print Title F4-Print Card F6-Not List Adult Titles  │"},
             {24, 1,
              "│      F7 - Show Last Viewed F8 - Change Last Viewed F9 - Add Last Viewed      │"},
             {25, 1, "╘" + times("═", 78) + "╛"},
         });
  const std::uint8_t green = attribute(10, 0), white = attribute(15, 0);
  struct KeyName {
    int row, col;
  };
  // Position of the F of each key name. The single F in "Show F List" at column 18 is missing on
  // purpose: it is ordinary text and has to be green.
  const std::vector<KeyName> keys = {{23, 3},  {23, 10}, {23, 25}, {23, 40},
                                     {23, 54}, {24, 8},  {24, 30}, {24, 54}};
  for (int row = 22; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      bool key = false;
      // A key name is two cells wide, the F and its digit; the hyphen after it is green again.
      for (const auto& k : keys) key = key || (row == k.row && (col == k.col || col == k.col + 1));
      EXPECT_EQ(s.cell(row, col).attr, key ? white : green) << "row " << row << ", column " << col;
    }
  }
}

// ---- Screen 21, the classification list ----

TEST(ClassificationListPicture, TwoColumnsOnABlueGround) {
  TextScreen s = drawn(21, patterned());
  struct Line {
    int row;
    std::string left, right;  // letter and name
  };
  const std::vector<Line> lines = {{14, "A Action", "U Music"},
                                   {15, "C Comedy", "N Dance"},
                                   {16, "D Drama", "O Documentary"},
                                   {17, "H Home Movies", "P Sports"},
                                   {18, "I Instruction", "S Sci-Fi/Horror"},
                                   {19, "M Musical", "W Western"},
                                   {20, "K Children", "X Misc."}};
  // Turns "A Action" into "A - Action" by taking the letter and skipping the blank after it, then
  // pads to the column width. The entry must fit that width: "S - Sci-Fi/Horror" has 17 characters
  // and fills the right column exactly.
  auto column = [](const std::string& entry, int width) {
    std::string text = entry.substr(0, 1) + " - " + entry.substr(2);
    return text + spaces(width - static_cast<int>(text.size()));
  };
  for (const auto& line : lines)
    EXPECT_EQ(row_text(s, line.row, 24, 60), column(line.left, 20) + column(line.right, 17))
        << line.row;
  const std::uint8_t white = attribute(15, 1), grey = attribute(7, 1);
  for (int row = 14; row <= 20; ++row) {
    for (int col = 24; col <= 60; ++col) {
      // The left column starts at 24 and the right one at 44, so their dashes stand at 26 and 46,
      // the only grey cells.
      EXPECT_EQ(s.cell(row, col).attr, col == 26 || col == 46 ? grey : white)
          << "row " << row << ", column " << col;
    }
  }
  // Nothing around the list is touched.
  const TextScreen before = patterned();
  for (auto [row, col] : {std::pair{13, 24}, {21, 60}, {14, 23}, {20, 61}, {13, 60}})
    EXPECT_EQ(s.cell(row, col), before.cell(row, col)) << row << "," << col;
}

// ---- Screen 9, the letter menu of the change operation ----

TEST(LetterMenuPicture, FramesBlocksHeadingAndLetters) {
  // The screen starts in the same white on blue that the text uses, so blanks and white text here
  // do not show whether the picture set the colour itself. The frame colours differ from the start
  // and do show it.
  TextScreen s = drawn(9, cleared(15, 1));
  const std::string outer_bar = "║";
  expect_rows(s, {
                     {1, 1, " ║" + spaces(21) + times("_", 31) + spaces(24) + "║ "},
                     {2, 2,
                      "║  ╔" + times("═", 17) + "◄║CHANGE ONE ELEMENT OF DISPLAY║►" +
                          times("═", 19) + "╗   ║"},
                     {3, 7, "╔" + times("═", 65) + "╗"},
                     {4, 7, "║ █┌" + times("─", 59) + "┐█ ║"},
                     {5, 7, "║ █│ ║" + spaces(55) + "║ │█ ║"},
                     {6, 12, "║  A - Program Title" + spaces(9) + "G - Date"},
                     {8, 15, "B - Artist's Name         H - Program Classification"},
                     {10, 15, "C - Program Medium        I - Sound"},
                     {12, 15, "D - Chroma                J - Noise Reduct\\Expansion"},
                     {14, 15, "E - Running Time          K - Rating"},
                     {16, 15, "F - Counter\\Index No.     L - Short Description"},
                     {18, 28, "M - Expanded Description"},
                     {20, 12, "║ ╔" + times("═", 51) + "╗ ║"},
                     {21, 14, "║   ◄║ Enter LETTER of Catagory to be changed... ║► ║"},
                     {22, 12, "║ ╚" + times("═", 51) + "╝ ║"},
                     {23, 7, "║ █└" + times("─", 59) + "┘█ ║"},
                     {24, 7, "╚" + times("═", 65) + "╝"},
                     {25, 2, "║  ╚" + times("═", 69) + "╝   ║"},
                 });
  expect_colour(s, 1, 2, 25, 1, attribute(0, 1));
  expect_colour(s, 1, 79, 25, 1, attribute(0, 1));
  expect_colour(s, 3, 7, 1, 67, attribute(0, 7));
  expect_colour(s, 4, 9, 20, 1, attribute(1, 7));
  expect_colour(s, 4, 71, 20, 1, attribute(1, 7));
  expect_colour(s, 5, 12, 18, 1, attribute(3, 1));
  expect_colour(s, 5, 68, 18, 1, attribute(3, 1));
  // From the ◄ at column 23 to the ► at 55: 29 letters and blanks, two bars and two arrows make 33
  // white cells in the middle of the black frame line.
  expect_colour(s, 2, 23, 1, 33, attribute(15, 1));
  expect_colour(s, 21, 15, 1, 51, attribute(15, 1));
  expect_cells(s, {{2, 5, 0xC9, attribute(0, 1)}, {25, 75, 0xBC, attribute(0, 1)}});
}

// ---- What every picture keeps ----

struct Area {
  int row, col, height, width;
};

// Compares positions one past the end, so touching the edge is allowed. A run of 80 cells from
// column 1 ends at 81, the same as the whole screen, and passes; started at column 2 it ends at 82
// and fails.
bool inside(const Area& outer, int row, int col, int height, int width) {
  return row >= outer.row && col >= outer.col && row + height <= outer.row + outer.height &&
         col + width <= outer.col + outer.width;
}

TEST(StoredPictures, FramesRunsAndWindowAreasKeepTheirBounds) {
  const Area whole{1, 1, 25, 80};
  for (ScreenId id : {0, 9, 10, 13, 14, 18, 20, 21}) {
    SCOPED_TRACE("screen " + std::to_string(id));
    const ScreenImage& image = screen_image(id);
    // An unknown id gives an empty image, and the loops below would pass over it without checking
    // anything.
    ASSERT_FALSE(image.rectangles.empty());
    for (const auto& r : image.rectangles) {
      EXPECT_TRUE(inside(whole, r.row, r.col, r.height, r.width)) << r.row << "," << r.col;
      EXPECT_GE(r.height, 1);
      EXPECT_GE(r.width, 1);
      // Rectangles whose character code is 252 or more are treated as frames and need a minimum
      // size; plain fills may be a single cell.
      if (r.ch >= 252) {
        EXPECT_GE(r.height, 3) << "frame at " << r.row << "," << r.col;
        EXPECT_GE(r.width, 2) << "frame at " << r.row << "," << r.col;
      }
    }
    for (const auto& run : image.runs) {
      EXPECT_FALSE(run.cells.empty()) << run.row << "," << run.col;
      // A run lies on one row, so its cell count is its width and it must end by column 80 without
      // wrapping.
      EXPECT_TRUE(inside(whole, run.row, run.col, 1, static_cast<int>(run.cells.size())))
          << "run at " << run.row << "," << run.col;
    }
  }
}

// A window is drawn over whatever is on the screen, so its first rectangle has to match the
// expected area exactly and everything after it has to stay within. Being merely on the screen, as
// the test above demands, would not be enough.
TEST(StoredPictures, WindowsLieInsideTheirExactArea) {
  struct Window {
    ScreenId id;
    Area area;
  };
  for (const auto& [id, area] : {Window{18, {9, 9, 10, 54}}, Window{20, {22, 1, 4, 80}}}) {
    SCOPED_TRACE("screen " + std::to_string(id));
    const ScreenImage& image = screen_image(id);
    // This has to stop the test, because front on an empty sequence is undefined.
    ASSERT_FALSE(image.rectangles.empty());
    const Rectangle& first = image.rectangles.front();
    EXPECT_EQ(first.row, area.row);
    EXPECT_EQ(first.col, area.col);
    EXPECT_EQ(first.height, area.height);
    EXPECT_EQ(first.width, area.width);
    for (const auto& r : image.rectangles)
      EXPECT_TRUE(inside(area, r.row, r.col, r.height, r.width)) << r.row << "," << r.col;
    for (const auto& run : image.runs)
      EXPECT_TRUE(inside(area, run.row, run.col, 1, static_cast<int>(run.cells.size())))
          << run.row << "," << run.col;
  }
}

TEST(StoredPictures, AnIdOutsideTheCatalogueIsEmpty) {
  // Covers an id below the range, 26, and one far above it: each must give an image without
  // rectangles or runs, not fail.
  for (ScreenId id : {-1, 26, 1000}) {
    EXPECT_TRUE(screen_image(id).rectangles.empty()) << id;
    EXPECT_TRUE(screen_image(id).runs.empty()) << id;
  }
}

}  // namespace
}  // namespace console
