/*
 * Checks the functions that turn PC text cells, each a character code with a colour attribute,
 * into what a terminal can show. The number of colours gives a colour depth, and the depth decides
 * how an attribute becomes a cell style of curses colours, bold, blink and reverse. Other
 * functions widen the 40-column picture to 80 columns, choose replacements for glyphs a terminal
 * lacks, and word the notice for a window that is too small. They are called directly with values,
 * so no test starts curses or needs a terminal.
 */
#include "platform/terminal_cells.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/text_screen.h"

// Last, and without its function-like macros, which would take over common names.
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace platform {
namespace {

TEST(TerminalCells, PcColoursSwapRedAndBlueForCurses) {
  // The PC counts blue as 1 and red as 4, curses the other way round. So 1 and 4 change places, as
  // do 3 (cyan) and 6 (yellow), while black, green, magenta and white keep their numbers. The
  // bright half adds 8 on both sides.
  const std::vector<int> expected = {
      COLOR_BLACK,     COLOR_BLUE,        COLOR_GREEN,      COLOR_CYAN,
      COLOR_RED,       COLOR_MAGENTA,     COLOR_YELLOW,     COLOR_WHITE,
      COLOR_BLACK + 8, COLOR_BLUE + 8,    COLOR_GREEN + 8,  COLOR_CYAN + 8,
      COLOR_RED + 8,   COLOR_MAGENTA + 8, COLOR_YELLOW + 8, COLOR_WHITE + 8,
  };
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(curses_colour(pc), expected[pc]) << "PC colour " << pc;
}

TEST(TerminalCells, ColourDepthComesFromTheColourCount) {
  EXPECT_EQ(colour_depth(256), ColourDepth::Sixteen);
  EXPECT_EQ(colour_depth(16), ColourDepth::Sixteen);
  EXPECT_EQ(colour_depth(8), ColourDepth::Eight);
  // Two colours are too few for the eight base colours and count as none.
  EXPECT_EQ(colour_depth(2), ColourDepth::None);
  EXPECT_EQ(colour_depth(0), ColourDepth::None);
}

TEST(TerminalCells, SixteenColoursGiveEachForegroundItsOwnColour) {
  std::set<std::pair<short, short>> seen;
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < 16; ++foreground) {
      CellStyle style = cell_style(attribute(foreground, background), ColourDepth::Sixteen);
      EXPECT_EQ(style, (CellStyle{short(curses_colour(foreground)),
                                  short(curses_colour(background)), false, false, false}));
      // Collecting the pairs shows that no two attributes fall together: 8 backgrounds times 16
      // foregrounds must leave 128 different ones.
      seen.insert({style.foreground, style.background});
    }
  }
  EXPECT_EQ(seen.size(), 128u);
  // Blinking (foreground 16-31) is an attribute, not another colour.
  CellStyle blinking = cell_style(attribute(14 + 16, 1), ColourDepth::Sixteen);
  EXPECT_TRUE(blinking.blink);
  // Foreground 30 is 14 with 16 added for blinking, so its colour must be that of 14.
  EXPECT_EQ(blinking.foreground, cell_style(attribute(14, 1), ColourDepth::Sixteen).foreground);
}

TEST(TerminalCells, EightColoursShowABrightForegroundAsItsBaseColourInBold) {
  // 15 is 7 + 8: the base colour white, with bold standing for the 8.
  EXPECT_EQ(cell_style(attribute(15, 1), ColourDepth::Eight),
            (CellStyle{COLOR_WHITE, COLOR_BLUE, true, false, false}));
  EXPECT_EQ(cell_style(attribute(7, 1), ColourDepth::Eight),
            (CellStyle{COLOR_WHITE, COLOR_BLUE, false, false, false}));
  // 14 is bright 6, so on background 6 both colours become the same and only bold is left to tell
  // them apart.
  EXPECT_EQ(cell_style(attribute(14, 6), ColourDepth::Eight),
            (CellStyle{COLOR_YELLOW, COLOR_YELLOW, true, false, false}));
  // Every one of the 64 combinations has its colours: no pair runs out.
  EXPECT_EQ(cell_style(attribute(0, 7), ColourDepth::Eight),
            (CellStyle{COLOR_BLACK, COLOR_WHITE, false, false, false}));
}

TEST(TerminalCells, WithoutColourOnlyBoldAndReverseAreLeft) {
  // Colour -1 is the terminal's default in curses. A bright foreground still shows as bold, and
  // the dark background 1 is dropped.
  EXPECT_EQ(cell_style(attribute(15, 1), ColourDepth::None),
            (CellStyle{-1, -1, true, false, false}));
  // Black on white is the one combination here that turns into reverse.
  EXPECT_EQ(cell_style(attribute(0, 7), ColourDepth::None),
            (CellStyle{-1, -1, false, false, true}));
  EXPECT_EQ(cell_style(attribute(4 + 16, 0), ColourDepth::None),
            (CellStyle{-1, -1, false, true, false}));
}

TEST(TerminalCells, SecondColumnCarriesOnLinesAndShades) {
  struct Case {
    std::uint8_t code;
    std::uint8_t second;
  };
  const std::vector<Case> cases = {
      {0xCD, 0xCD},  // ═
      {0xC4, 0xC4},  // ─
      {0xCB, 0xCD},  // ╦
      {0xCA, 0xCD},  // ╩
      {0xC9, 0xCD},  // ╔
      {0xC8, 0xCD},  // ╚
      {0xDA, 0xC4},  // ┌
      {0xC7, 0xC4},  // ╟ has a single line to the right
      {0xC6, 0xCD},  // ╞ has a double one
      {0xD5, 0xCD},  // ╒
      {0xD6, 0xC4},  // ╓
      {0xBB, ' '},   // ╗
      {0xBC, ' '},   // ╝
      {0xBA, ' '},   // ║
      {0xB3, ' '},   // │
      {0xD9, ' '},   // ┘
      {0xB0, 0xB0},  // ░
      {0xB1, 0xB1},  // ▒
      {0xB2, 0xB2},  // ▓
      {0xDB, 0xDB},  // █
      {0xDC, 0xDC},  // ▄
      {'R', ' '},   {' ', ' '}, {0x00, ' '}, {0x01, ' '}, {0xDD, ' '}, {0xFF, ' '},
  };
  // The cast to int makes a failure print the code as a number; a uint8_t would come out as a
  // character.
  for (const auto& c : cases) EXPECT_EQ(second_column(c.code), c.second) << "code " << int(c.code);
}

TEST(TerminalCells, TheFortyColumnModeTakesTwoTerminalCellsACell) {
  TextScreen::Cells cells{};
  cells[0] = {'A', attribute(14, 1)};
  cells[1] = {0xCD, attribute(7, 0)};
  // Rows stay 80 cells apart even in the 40-column mode, so index 39 is the last used cell of the
  // first row and index 80 the first of the second.
  cells[39] = {'Z', attribute(7, 0)};
  cells[80] = {0xC9, attribute(15, 4)};
  const TextScreen::Cells grid = terminal_grid(cells, 40);
  // Column c goes to columns 2c and 2c + 1 under the same attribute: cell 39 lands on 78 and 79.
  EXPECT_EQ(grid[0], (Cell{'A', attribute(14, 1)}));
  EXPECT_EQ(grid[1], (Cell{' ', attribute(14, 1)}));
  EXPECT_EQ(grid[2], (Cell{0xCD, attribute(7, 0)}));
  EXPECT_EQ(grid[3], (Cell{0xCD, attribute(7, 0)}));
  EXPECT_EQ(grid[78], (Cell{'Z', attribute(7, 0)}));
  EXPECT_EQ(grid[79], (Cell{' ', attribute(7, 0)}));
  EXPECT_EQ(grid[80], (Cell{0xC9, attribute(15, 4)}));
  EXPECT_EQ(grid[81], (Cell{0xCD, attribute(15, 4)}));
  // The 80-column picture is the terminal's as it stands.
  EXPECT_EQ(terminal_grid(cells, 80), cells);
}

TEST(TerminalCells, NarrowGlyphsUseLineDrawingOrAscii) {
  struct Case {
    std::uint8_t code;
    // The letter that selects the glyph in the terminal's line-drawing set, or 0 where that set
    // has none and the ASCII character has to do.
    char line_drawing;
    char ascii;
  };
  const std::vector<Case> cases = {
      {'A', 0, 'A'},    {'~', 0, '~'},    {0x00, 0, ' '},   {0xCD, 'q', '='}, {0xC4, 'q', '-'},
      {0xBA, 'x', '|'}, {0xC9, 'l', '+'}, {0xBB, 'k', '+'}, {0xC8, 'm', '+'}, {0xBC, 'j', '+'},
      {0xCE, 'n', '+'}, {0xCB, 'w', '+'}, {0xB0, 'a', '#'}, {0xDB, '0', '#'}, {0x82, 0, 'e'},
      {0x9A, 0, 'U'},   {0x01, 0, 'o'},   {0x0D, 0, '?'},   {0x18, '-', '^'}, {0xF8, 'f', 'o'},
      {0xF1, 'g', '+'}, {0x7F, 0, '^'},   {0xFF, 0, ' '},
  };
  for (const auto& c : cases) {
    auto glyph = narrow_glyph(c.code);
    EXPECT_EQ(glyph.line_drawing, c.line_drawing) << "code " << int(c.code);
    EXPECT_EQ(glyph.ascii, c.ascii) << "code " << int(c.code);
  }
  // The fallback must be printable for each of the 256 codes, since a control character sent as
  // text would upset the terminal.
  for (int code = 0; code < 256; ++code) {
    char ascii = narrow_glyph(static_cast<std::uint8_t>(code)).ascii;
    EXPECT_TRUE(ascii >= 32 && ascii < 127) << "code " << code;
  }
}

TEST(TerminalCells, TheSizeNoticeFitsEveryTerminalFrom20By5AndSaysTheSize) {
  for (int cols = 20; cols <= 120; ++cols) {
    for (int lines = 5; lines <= 40; ++lines) {
      // From 80 by 25 on the picture itself fits, so those sizes are left out.
      if (cols >= 80 && lines >= 25) continue;
      const auto notice = size_notice(lines, cols);
      ASSERT_LE(static_cast<int>(notice.size()), lines) << cols << " by " << lines;
      std::string all;
      for (const auto& line : notice) {
        ASSERT_LE(static_cast<int>(line.size()), cols) << cols << " by " << lines << ": " << line;
        // A blank joins the lines so that words split by a line break are still found; "80
        // columns" may be spread over two lines in a narrow window.
        all += line + " ";
      }
      // The notice names the columns first, although size_notice takes the lines first.
      const std::string size = std::to_string(cols) + " by " + std::to_string(lines);
      EXPECT_NE(all.find(size), std::string::npos) << all;
      EXPECT_NE(all.find("80 columns"), std::string::npos) << all;
      EXPECT_NE(all.find("25 rows"), std::string::npos) << all;
    }
  }
  EXPECT_EQ(size_notice(20, 60)[1], "of at least 80 columns by 25 rows.") << "the full wording";
}

}  // namespace
}  // namespace platform
