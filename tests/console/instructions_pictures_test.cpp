// The pictures of the instructions: the shared frame and the three introduction pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "platform/cp437.h"
#include "support/screen_text.h"

namespace console {
namespace {

using platform::attribute;
using platform::TextScreen;
using testing_support::row_text;
using testing_support::times;

// attribute takes the foreground first and the background second. The window is blue (1), the
// frame behind it magenta (5), and yellow and white are used for text in the window.
constexpr std::uint8_t BlackOnMagenta = attribute(0, 5), BlackOnBlue = attribute(0, 1),
                       BlackOnBlack = attribute(0, 0), Yellow = attribute(14, 1),
                       White = attribute(15, 1);

// A screen no picture cell looks like: whatever a picture leaves of it shows.
TextScreen drawn_over_pattern(ScreenId id) {
  // Fills all 2000 cells before drawing. On a blank screen a cell the picture skips would look
  // like one it draws as a blank; here it keeps the # and the attribute 0x7C.
  TextScreen screen;
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) screen.put(row, col, {'#', 0x7C});
  draw_picture(screen, screen_image(id));
  return screen;
}

// Checks a horizontal stretch of width cells starting at col, so columns 78 with width 3 means 78
// to 80. The message names the cell because the failing line is always this one.
void expect_attr(const TextScreen& s, int row, int col, int width, std::uint8_t attr) {
  for (int c = col; c < col + width; ++c)
    EXPECT_EQ(s.cell(row, c).attr, attr) << "row " << row << ", column " << c;
}

// The parameter is the screen to draw. The same frame test then runs once for the help frame, 15,
// and for each introduction page, 23 to 25.
class InstructionsFrame : public ::testing::TestWithParam<ScreenId> {};

TEST_P(InstructionsFrame, CoversTheWholeScreenWithShadowWindowAndBlocks) {
  TextScreen s = drawn_over_pattern(GetParam());
  // Any cell still carrying the pattern's attribute was not drawn. ASSERT stops at the first one,
  // since a missing picture would otherwise report up to 2000 failures.
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col)
      ASSERT_NE(s.cell(row, col).attr, 0x7C) << "row " << row << ", column " << col;

  // The window covers columns 5 to 80 of rows 1 to 23. The frame behind it covers columns 1 to 77
  // of rows 3 to 25, so just its left edge and its bottom show.
  EXPECT_EQ(row_text(s, 1, 1, 80), times("█", 4) + "╔" + times("═", 74) + "╗");
  // The top of the rear frame is cut off after three lines: the fifth character is already the
  // side of the window lying over it.
  EXPECT_EQ(row_text(s, 3, 1, 5), "╔═══║");
  EXPECT_EQ(row_text(s, 23, 1, 80), "║   ╚" + times("═", 74) + "╝");
  EXPECT_EQ(row_text(s, 24, 1, 1), "║");
  EXPECT_EQ(row_text(s, 24, 77, 80), "║███");
  EXPECT_EQ(row_text(s, 25, 1, 80), "╚" + times("═", 75) + "╝███");
  // The corners that neither frame reaches are filled with black blocks: columns 1 to 4 at the top
  // left and 78 to 80 at the bottom right.
  expect_attr(s, 1, 1, 4, BlackOnBlack);
  expect_attr(s, 2, 1, 4, BlackOnBlack);
  expect_attr(s, 25, 78, 3, BlackOnBlack);
  expect_attr(s, 1, 5, 76, BlackOnBlue);
  expect_attr(s, 12, 6, 1, BlackOnBlue);  // the blank inside the window
  expect_attr(s, 25, 1, 77, BlackOnMagenta);
  expect_attr(s, 12, 1, 4, BlackOnMagenta);
}

INSTANTIATE_TEST_SUITE_P(Pages, InstructionsFrame, ::testing::Values(15, 23, 24, 25));

// A piece of text in one row with one attribute. A line whose first word has another colour
// therefore takes two runs, the second starting where the first ends.
struct TextRun {
  int row, col;
  std::string text;
  std::uint8_t attr;
};

// The picture is drawn once and all runs are read from it. A run covers its own cells and the one
// after it, nothing else in the row.
void expect_runs(ScreenId id, const std::vector<TextRun>& runs) {
  TextScreen s = drawn_over_pattern(id);
  for (const auto& r : runs) {
    // Here size() is also the width in columns, which holds only while the run texts are plain
    // ASCII. A line-drawing character would count as several.
    int width = static_cast<int>(r.text.size());
    EXPECT_EQ(row_text(s, r.row, r.col, r.col + width - 1), r.text) << "screen " << id;
    expect_attr(s, r.row, r.col, width, r.attr);
    // Each run stands alone: a blank of the window follows it.
    if (r.col + width <= 78) {
      // The blank after a run catches text that is longer in the picture than in the list. Where
      // two runs adjoin, the second has to begin with a blank: "Reelchronicle" ends at column 23
      // and " is a" starts at 24.
      EXPECT_EQ(s.cell(r.row, r.col + width).ch, ' ') << r.text;
    }
  }
}

// An introduction page's runs: the heading, the paragraphs and the hint from `hint_col`.
std::vector<TextRun> introduction(int hint_col, std::vector<TextRun> paragraphs) {
  // The list is taken by value, so the two shared runs are added to the caller's temporary. Their
  // order does not matter, as each run is checked by itself.
  paragraphs.push_back({2, 37, "INTRODUCTION", BlackOnBlue});
  // Row 24 lies below the window, on the frame behind it, hence the magenta background.
  paragraphs.push_back({24, hint_col, "hit any key to continue", BlackOnMagenta});
  return paragraphs;
}

TEST(InstructionsPictures, TheFrameOfTheHelpPages) {
  // The heading is white here, while the introduction pages have theirs in black on the same
  // columns.
  expect_runs(15, {{2, 37, "INSTRUCTIONS", White}});
  TextScreen s = drawn_over_pattern(15);
  // Rows 3 to 22 between the window's sides must be empty: 74 columns, from 6 to 79.
  for (int row = 3; row <= 22; ++row) EXPECT_EQ(row_text(s, row, 6, 79), std::string(74, ' '));
}

// clang-format off
TEST(InstructionsPictures, FirstIntroductionPage) {
  // The hint begins at column 30 on this page and at 32 on the other two, so the column is passed
  // in. Texts are compared character for character, doubled blanks included.
  expect_runs(23, introduction(30, {
      {4, 11, "Reelchronicle", Yellow},
      {4, 24, " is a customized data base for your  video tape and", White},
      {5, 11, "disc collection. It will store 1,000 different titles along with", White},
      {6, 11, "such information as  star,  year made,  year purchased,  type of", White},
      {7, 11, "recording medium, rating, title number, desciption, and more. It", White},
      {8, 11, "will then list them alphabetically or at your option,  sort them", White},
      {9, 11, "by the information found in  any  of  the  different  catogories", White},
      {10, 11, "listed.  In this way,  you may create a master list or different", White},
      {11, 11, "selective lists based on any information you chose.", White},
  }));
}

TEST(InstructionsPictures, SecondIntroductionPage) {
  // The first word of a paragraph is yellow and the rest white, so a paragraph's first row is
  // split in two, at column 15 after "If" and "It".
  expect_runs(24, introduction(32, {
      {9, 13, "If", Yellow},
      {9, 15, " scanning seems slow, try running the data files on a", White},
      {10, 13, "Ram disk.  An 286 class or faster is, of course, recom-", White},
      {11, 13, "mended.  This program is CGA compatible. It must be run", White},
      {12, 13, "with a  graphics  card.  If there are problems with the", White},
      {13, 13, "display, make certain you are running in CGA mode.", White},
      {15, 13, "It", Yellow},
      {15, 15, "  is  recommended that  the  first time you run", White},
      {16, 13, "REELCHRONICLE on your  computer,  you  use  Option 9 - DELETE", White},
      {17, 13, "ALL FILES to initialize the program's THREE Data Files.", White},
      {18, 13, "This will  insure that  the files  are  properly set-up", White},
      {19, 13, "for first time use. This will,  of course,  destroy any", White},
      {20, 13, "spurious   information   that   may  have  accidentally", White},
      {21, 13, "gotten into the files.", White},
  }));
}

TEST(InstructionsPictures, ThirdIntroductionPage) {
  // The white part starts where the yellow word ends: column 25 after the 12 characters of the
  // file name, 16 after the three of "For".
  expect_runs(25, introduction(32, {
      {4, 13, "It", Yellow},
      {4, 15, " is also wise to make back-up copies of the three data", White},
      {5, 13, "files  once  you have started putting your Reelchronicle", White},
      {6, 13, "information into them.", White},
      {8, 13, "REELCHRN.DAT", Yellow},
      {8, 25, " is always 167167 bytes in size no matter", White},
      {9, 13, "how much ( or little ) information is in it.  This is", White},
      {10, 13, "also true of REELCHR3.DAT, which always is made up of", White},
      {11, 13, "20000 bytes. REELCHR2.DAT starts at 201 bytes in size", White},
      {12, 13, "and increases by 201 bytes  every  time the  extended", White},
      {13, 13, "description option is used with a title.", White},
      {15, 13, "For", Yellow},
      {15, 16, " a hard copy of the instructions, turn on your printer", White},
      {16, 13, "and press the  F5  function  key.  Otherwise,  you may go", White},
      {17, 13, "through the instructions  on  the  screen by pressing the", White},
      {18, 13, "Page  Up and Page Down keys.  The  on-screen instructions", White},
      {19, 13, "are available only at the  beginning  of the program.  To", White},
      {20, 13, "call them again, you will have to re-start the program.", White},
  }));
}

// clang-format on

}  // namespace
}  // namespace console
