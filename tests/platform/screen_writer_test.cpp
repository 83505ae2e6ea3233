#include "platform/screen_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// Readable stand-ins for the terminfo strings; the parameterised ones use terminfo's own
// notation, as the terminal's entry does.
TerminalCodes readable_codes(ColourDepth depth = ColourDepth::Sixteen) {
  TerminalCodes codes;
  codes.cursor_address = "<%i%p1%d,%p2%d>";
  codes.foreground = "<f%p1%d>";
  codes.background = "<b%p1%d>";
  codes.reset = "<0>";
  codes.bold = "<B>";
  codes.blink = "<K>";
  codes.reverse = "<R>";
  codes.line_drawing_on = "<A>";
  codes.line_drawing_off = "<a>";
  codes.cursor_visible = "<C>";
  codes.cursor_invisible = "<c>";
  codes.clear = "<clear>";
  codes.depth = depth;
  return codes;
}

std::array<TerminalGlyph, 256> ascii_glyphs(bool line_drawing = false) {
  std::array<TerminalGlyph, 256> glyphs;
  for (int code = 0; code < 256; ++code) glyphs[code] = {std::string(1, char(code & 127)), false};
  glyphs[0xCD] = {"\xE2\x95\x90", false};        // ═ as UTF-8
  if (line_drawing) glyphs[0xC4] = {"q", true};  // ─ through the line-drawing set
  return glyphs;
}

constexpr std::uint8_t Grey = attribute(7, 0);

struct Fixture {
  ScreenWriter writer{readable_codes(), ascii_glyphs()};
  ScreenWriter::Grid grid{};

  Fixture() { draw(); }  // the first picture: all blank
  std::string draw(std::optional<ScreenWriter::Cursor> cursor = std::nullopt, int top = 0,
                   int left = 0, int columns = 80) {
    std::string out;
    writer.draw(out, grid, top, left, columns, cursor);
    return out;
  }
  void put(int row, int col, std::uint8_t ch, std::uint8_t attr = Grey) {
    grid[static_cast<std::size_t>(row * 80 + col)] = {ch, attr};
  }
  void text(int row, int col, std::string_view s, std::uint8_t attr = Grey) {
    for (char ch : s) put(row, col++, static_cast<std::uint8_t>(ch), attr);
  }
};

TEST(ScreenWriter, TheFirstPictureClearsAndWritesEveryCellOnce) {
  ScreenWriter writer(readable_codes(), ascii_glyphs());
  ScreenWriter::Grid grid{};
  std::string out;
  writer.draw(out, grid, 0, 0, 80, std::nullopt);
  EXPECT_EQ(out.rfind("<c><0><clear><1,1><f7><b0>", 0), 0u) << out.substr(0, 40);
  // Blanks all along: each row is one move and 80 blanks, the colours said once.
  EXPECT_EQ(out.size(), std::string("<c><0><clear><f7><b0>").size() + 25 * 80 +
                            std::string("<1,1>").size() * 9 + std::string("<10,1>").size() * 16);
  // The same picture again sends nothing at all.
  out.clear();
  writer.draw(out, grid, 0, 0, 80, std::nullopt);
  EXPECT_EQ(out, "");
}

TEST(ScreenWriter, SendsOnlyTheChangedCellsAndNoResetOrParkingWhileTheCursorIsHidden) {
  Fixture f;
  f.text(4, 10, "AB");
  EXPECT_EQ(f.draw(), "<5,11>AB");
  f.put(4, 11, 'C');
  EXPECT_EQ(f.draw(), "<5,12>C");
}

TEST(ScreenWriter, AColourIsSentOnlyWhenItChangesAndForegroundAndBackgroundApart) {
  Fixture f;
  f.text(0, 0, "ab", attribute(14, 0));  // a new foreground only
  f.text(0, 2, "cd", attribute(14, 1));  // then a new background only
  f.text(0, 4, "ef", attribute(14, 1));  // nothing new
  EXPECT_EQ(f.draw(), "<1,1><f11>ab<b4>cdef");
  // The pen stays where it was: the next change in the same colours needs none.
  f.text(3, 0, "g", attribute(14, 1));
  EXPECT_EQ(f.draw(), "<4,1>g");
}

TEST(ScreenWriter, ShortGapsAreWrittenAgainAndLongOnesJumped) {
  Fixture f;
  f.put(2, 0, 'x');
  f.put(2, 7, 'y');   // six unchanged cells between: written again
  f.put(2, 15, 'z');  // seven: a move
  EXPECT_EQ(f.draw(), "<3,1>x      y<3,16>z");
}

TEST(ScreenWriter, AnAttributeIsSwitchedOffByTheResetAndTheColoursFollowAgain) {
  Fixture f;
  f.put(0, 0, 'b', attribute(7 + 16, 0));  // blinking
  f.put(0, 1, 'n', Grey);
  EXPECT_EQ(f.draw(), "<1,1><K>b<0><f7><b0>n");
}

TEST(ScreenWriter, EightColoursMakeBrightForegroundsBold) {
  ScreenWriter writer(readable_codes(ColourDepth::Eight), ascii_glyphs());
  ScreenWriter::Grid grid{};
  std::string out;
  writer.draw(out, grid, 0, 0, 80, std::nullopt);
  grid[0] = {'W', attribute(15, 1)};
  grid[1] = {'w', attribute(7, 1)};
  out.clear();
  writer.draw(out, grid, 0, 0, 80, std::nullopt);
  EXPECT_EQ(out, "<1,1><B><b4>W<0><f7><b4>w");
}

TEST(ScreenWriter, TheLineDrawingSetIsSwitchedOnlyWhereItChanges) {
  for (const std::string reset : {"<0>", "<0><a>"}) {
    SCOPED_TRACE(reset);
    TerminalCodes codes = readable_codes();
    codes.reset = reset;
    Fixture f;
    f.writer = ScreenWriter(codes, ascii_glyphs(true));
    f.draw();
    f.text(1, 0, "\xC4\xC4-\xCD");
    EXPECT_EQ(f.draw(), "<2,1><A>qq<a>-\xE2\x95\x90");
    // After a reset that does not say what it does to the set, the set is named again.
    f.put(2, 0, 'q', attribute(7 + 16, 0));
    f.put(2, 1, 'r');
    EXPECT_EQ(f.draw(), "<3,1><K>q" + reset + "<f7><b0>" + (reset == "<0>" ? "<a>" : "") + "r");
  }
}

TEST(ScreenWriter, TheCursorMovesAndShowsOnlyWhenShown) {
  Fixture f;
  EXPECT_EQ(f.draw(ScreenWriter::Cursor{10, 20}), "<11,21><C>");
  f.put(10, 20, 'a');
  // The cell under the cursor is written, and the cursor put back on it.
  EXPECT_EQ(f.draw(ScreenWriter::Cursor{10, 20}), "a<11,21>");
  f.put(10, 21, 'b');
  EXPECT_EQ(f.draw(ScreenWriter::Cursor{10, 23}), "ab<11,24>");
  EXPECT_EQ(f.draw(), "<c>");
  EXPECT_EQ(f.draw(), "");
}

TEST(ScreenWriter, PlacesThePictureAndNeverCountsOnTheWrapAtTheRightMargin) {
  Fixture f;
  f.writer.forget();
  f.draw({}, 2, 5, 90);  // a larger terminal: the picture in its middle
  f.put(0, 79, 'e');
  f.put(1, 0, 's');
  EXPECT_EQ(f.draw({}, 2, 5, 90), "<3,85>e<4,6>s");
  // In a terminal just as wide, the cell after the last column is reached by a move.
  f.writer.forget();
  f.draw();
  f.put(3, 79, '1');
  f.put(4, 0, '2');
  EXPECT_EQ(f.draw(), "<4,80>1<5,1>2");
}

TEST(ScreenWriter, ATerminalThatScrollsAtTheLastCellNeverGetsIt) {
  TerminalCodes codes = readable_codes();
  codes.last_cell_scrolls = true;
  ScreenWriter writer(codes, ascii_glyphs());
  ScreenWriter::Grid grid{};
  grid[24 * 80 + 79] = {'X', Grey};
  grid[24 * 80 + 78] = {'Y', Grey};
  std::string out;
  writer.draw(out, grid, 0, 0, 80, std::nullopt);
  EXPECT_NE(out.find("Y"), std::string::npos);
  EXPECT_EQ(out.find("X"), std::string::npos);
}

TEST(ScreenWriter, LinesOfANoticeClearTheScreenAndThePictureIsDrawnAnewAfterThem) {
  Fixture f;
  f.text(0, 0, "menu");
  f.draw();
  std::string out;
  f.writer.draw_lines(out, {{3, 2, "small"}, {4, 1, "window"}});
  EXPECT_EQ(out, "<0><clear><4,3>small<5,2>window");
  const std::string again = f.draw();
  EXPECT_EQ(again.rfind("<0><clear><1,1><f7><b0>menu", 0), 0u) << again.substr(0, 40);
}

TEST(ScreenWriter, PaddingIsLeftOutOfTerminfoStrings) {
  EXPECT_EQ(without_padding("\x1b[H\x1b[2J$<50>"), "\x1b[H\x1b[2J");
  EXPECT_EQ(without_padding("a$<5*/>b"), "ab");
  EXPECT_EQ(without_padding("$ and $<"), "$ and $<");
}

}  // namespace
}  // namespace platform
