// The pictures of the title display and the purchase details, read back cell by cell.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "platform/cp437.h"

namespace console {
namespace {

using platform::attribute;
using platform::TextScreen;

// Checks eight stored pictures by drawing each onto a new screen and comparing chosen rows and
// cells with written-out text and colours. drawn() makes the screen, row() reads a stretch of one
// line back as UTF-8, and times() and spaces() build the expected text. The last test draws
// nothing: it goes through the stored rectangles and runs and holds them to the area of their
// window.
std::string times(const std::string& utf8, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += utf8;
  return out;
}

std::string spaces(int count) {
  return std::string(static_cast<std::size_t>(count), ' ');
}

TextScreen drawn(ScreenId id) {
  TextScreen screen;
  draw_picture(screen, screen_image(id));
  return screen;
}

// Both ends are included, so 36 to 46 reads 11 columns. Columns are counted in cells before the
// conversion, as one character may take several bytes in UTF-8.
std::string row(const TextScreen& screen, int r, int from = 1, int to = 80) {
  std::string cp437;
  for (int col = from; col <= to; ++col) cp437 += static_cast<char>(screen.cell(r, col).ch);
  return platform::cp437_to_utf8(cp437);
}

constexpr std::uint8_t Green = attribute(2, 0), LightGreen = attribute(10, 0);

TEST(TitlePagePicture, JoinedBoxesTelevisionsAndLabels) {
  TextScreen s = drawn(1);
  const std::string H = "═";
  EXPECT_EQ(row(s, 1), "╒" + times(H, 78) + "╕");
  EXPECT_EQ(row(s, 2), "│" + spaces(16) + "╒" + times(H, 46) + "╕" + spaces(14) + "│");
  EXPECT_EQ(row(s, 3, 1, 18), "│   \\   /        │");
  EXPECT_EQ(row(s, 4, 72, 80), "  \\ /   │");
  // The two ╤ fall on columns 26 and 57, just where the box that hangs below closes with ╘ and ╛
  // in row 8. Moving either box alone breaks the joint.
  EXPECT_EQ(row(s, 6), "│   ▓▓▓▓▓        ╘" + times(H, 7) + "╤" + times(H, 30) + "╤" + times(H, 7) +
                           "╛       ▓▓▓▓▓  │");
  EXPECT_EQ(row(s, 8), "│    ╒" + times(H, 10) + "╕        ╘" + times(H, 30) + "╛        ╒" +
                           times(H, 10) + "╕  │");
  EXPECT_EQ(row(s, 9, 36, 46), "╒" + times(H, 9) + "╕");
  EXPECT_EQ(row(s, 9, 66, 77), "│      min.│");
  EXPECT_EQ(row(s, 12, 4, 28), "│ Counter Index:" + spaces(8) + "│");
  EXPECT_EQ(row(s, 15, 6, 20), "│    19       │");
  EXPECT_EQ(row(s, 15, 61, 76), "│ Title #" + spaces(6) + "│");
  EXPECT_EQ(row(s, 16, 28, 57), "╒═╧" + times(H, 24) + "╧═╕");
  // The ╧ at columns 28 and 57 carry on the sides of the box whose top is row 16, columns 28 to
  // 57.
  EXPECT_EQ(row(s, 18), "│        Reelchronicle ╒═══╧" + times(H, 28) + "╧═══╕ Press Any Key To │");
  EXPECT_EQ(row(s, 19, 24, 61), "│  Noise Reduction / Expansion" + spaces(7) + "│");
  EXPECT_EQ(row(s, 19, 67, 74), "Continue");
  EXPECT_EQ(row(s, 20, 24, 61), "╘" + times(H, 36) + "╛");
  // ↔ is code 29 in CP437, below the space, so the conversion has to give the glyph and not a
  // control character. The same goes for ☼, code 15, in the frames further down.
  EXPECT_EQ(row(s, 21), "│" + times("↔", 78) + "│");
  EXPECT_EQ(row(s, 22), "│┌" + times("─", 76) + "┐│");
  EXPECT_EQ(row(s, 25), "╘" + times(H, 78) + "╛");
  EXPECT_EQ(s.cell(9, 73).attr, LightGreen);
  EXPECT_EQ(s.cell(19, 27).attr, LightGreen);
  EXPECT_EQ(s.cell(18, 10).attr, attribute(8, 0));
  EXPECT_EQ(s.cell(6, 26).attr, Green);
  EXPECT_EQ(s.cell(5, 5).attr, Green);
}

TEST(DescriptionPagePictures, ColumnsAndLinesForms) {
  const std::string H = "═";
  TextScreen columns = drawn(6);
  EXPECT_EQ(row(columns, 1), "╓" + times("─", 78) + "╖");
  EXPECT_EQ(row(columns, 5, 1, 10), "║   ▒▒▒▒▒ ");
  EXPECT_EQ(row(columns, 7, 38, 43), "page 2");
  // The boxes differ by one column: the left one takes 12 to 37, the right one 44 to 70.
  EXPECT_EQ(row(columns, 8, 12, 70), "╔" + times(H, 24) + "╗      ╔" + times(H, 25) + "╗");
  EXPECT_EQ(row(columns, 21, 12, 37), "╚" + times(H, 24) + "╝");
  EXPECT_EQ(row(columns, 22, 30, 52), "Hit Any Key to Continue");
  EXPECT_EQ(row(columns, 23, 12, 70), " " + times(H, 57) + " ");

  TextScreen lines = drawn(7);
  EXPECT_EQ(row(lines, 1), "╒" + times(H, 78) + "╕");
  EXPECT_EQ(row(lines, 6, 1, 10), "│   ░░░░░ ");
  EXPECT_EQ(row(lines, 9, 30, 52), "Hit Any Key to Continue");
  EXPECT_EQ(row(lines, 10, 14, 68), "╔" + times(H, 53) + "╗");
  EXPECT_EQ(row(lines, 22, 14, 68), "╚" + times(H, 53) + "╝");
  EXPECT_EQ(row(lines, 24, 12, 70), " " + times(H, 57) + " ");
}

TEST(GeneralFramePicture, BandsAndSidesOnBlue) {
  TextScreen s = drawn(11);
  EXPECT_EQ(row(s, 3, 2, 79), "│" + times("↔", 76) + "│");
  EXPECT_EQ(row(s, 22, 2, 79), "│" + times("☼", 76) + "│");
  EXPECT_EQ(row(s, 7), "│☼☼☼▌▌" + spaces(68) + "▌▌☼☼☼│");
  EXPECT_EQ(s.cell(3, 3).attr, attribute(8, 1));
  EXPECT_EQ(s.cell(4, 3).attr, attribute(3, 1));
  EXPECT_EQ(s.cell(19, 2).attr, attribute(9, 1));
  // Column 75 is the first of the right-hand ▌▌, as row 7 shows: 6 columns of side, 68 spaces,
  // then the bars at 75 and 76.
  EXPECT_EQ(s.cell(19, 75).attr, attribute(5, 1));
  EXPECT_EQ(s.cell(12, 40).attr, attribute(15, 1));
}

TEST(SortingFramePicture, LayersInOrder) {
  TextScreen s = drawn(12);
  EXPECT_EQ(row(s, 3, 13, 68), "Φ►◄" + times("∞", 50) + "►◄Φ");
  EXPECT_EQ(row(s, 4, 13, 68), "Φ►◄" + times("☼", 50) + "►◄Φ");
  EXPECT_EQ(row(s, 22, 13, 68), "Φ►◄" + times("☼", 50) + "►◄Φ");
  EXPECT_EQ(row(s, 9, 5, 12), "║ ║▓▓║ ║");
  EXPECT_EQ(row(s, 8, 14, 67), "≈" + times("÷", 52) + "≈");
  EXPECT_EQ(row(s, 10, 16, 65), times("═", 50));
  EXPECT_EQ(row(s, 15, 27, 51), "Secondary File Sorting...");
  // 26 is light green, 10, plus 16 for blinking.
  EXPECT_EQ(s.cell(15, 27).attr, attribute(26, 0));
  // Black on black: whatever character the cell holds, nothing of it shows.
  EXPECT_EQ(s.cell(12, 30).attr, attribute(0, 0));
  EXPECT_EQ(s.cell(3, 20).attr, attribute(10, 2));
  EXPECT_EQ(s.cell(3, 13).attr, attribute(6, 0));
}

TEST(DetailsWindowPicture, FrameDotsAndStrips) {
  TextScreen s = drawn(16);
  EXPECT_EQ(row(s, 10, 13, 49), "╔" + times("═", 35) + "╗");
  EXPECT_EQ(row(s, 13, 13, 49), "║  ░☼░   " + times("∙", 19) + "   ░☼░  ║");
  EXPECT_EQ(row(s, 11, 13, 49), "║" + spaces(35) + "║");
  EXPECT_EQ(s.cell(13, 16).attr, attribute(14, 0));
  // In row 13 column 45 is the ☼ of the right strip, which has a darker colour than the shade
  // beside it, as at column 16.
  EXPECT_EQ(s.cell(18, 45).attr, attribute(6, 0));
}

TEST(PurchaseWindowPictures, CompartmentsOverTheFormAndOverTheTitle) {
  for (ScreenId id : {17, 22}) {
    SCOPED_TRACE(id);
    TextScreen s = drawn(id);
    EXPECT_EQ(row(s, 9, 31, 71), "╔" + times("═", 39) + "╗");
    EXPECT_EQ(row(s, 10, 38, 65), "DATE TITLE PURCHASED/CREATED");
    EXPECT_EQ(row(s, 11, 44, 57), " __ / __ / __ ");
    // The ╦ at columns 37 and 64 start the inner walls. Row 15 joins them with ╠ and ╣ and adds
    // walls at 41 and 59, so the bottom row needs ╩ at all four columns.
    EXPECT_EQ(row(s, 12, 31, 71), "╠═════╦" + times("═", 26) + "╦══════╣");
    EXPECT_EQ(row(s, 15, 37, 64), "╠═══╦" + times("═", 17) + "╦════╣");
    EXPECT_EQ(row(s, 17, 46, 55), " ________ ");
    EXPECT_EQ(row(s, 18, 31, 71), "╚═════╩═══╩" + times("═", 17) + "╩════╩══════╝");
    EXPECT_EQ(s.cell(10, 38).attr, attribute(31, 6));
    EXPECT_EQ(s.cell(13, 40).attr, attribute(15, 6));
    // The blanks to fill in blink, 31 being 15 plus 16, while the slash at column 48 stays steady.
    EXPECT_EQ(s.cell(11, 45).attr, attribute(31, 0));
    EXPECT_EQ(s.cell(11, 48).attr, attribute(15, 0));
    EXPECT_EQ(s.cell(12, 31).attr, attribute(0, 6));
  }
  // The two pictures differ in the compartments that show what lies behind the window. drawn()
  // starts from a new screen, so these scraps of the form or of the title's shading must be stored
  // in the picture itself.
  TextScreen form = drawn(17);
  EXPECT_EQ(row(form, 15, 32, 36), "- Col");
  EXPECT_EQ(row(form, 16, 60, 63), "═╦══");
  EXPECT_EQ(row(form, 17, 65, 70), "OISE  ");
  TextScreen title = drawn(22);
  EXPECT_EQ(row(title, 14, 32, 36), " ░░░░");
  EXPECT_EQ(row(title, 17, 38, 40), "░░░");
  EXPECT_EQ(row(title, 16, 60, 63), "░░░░");
  EXPECT_EQ(title.cell(14, 33).attr, attribute(10, 0));
}

struct Area {
  int row, col, height, width;
};

// Row plus height is the first row past the end, hence <= and not <. In the area {9, 31, 10, 41} a
// run of 6 cells at row 18, column 65 passes: 19 <= 19 and 71 <= 72.
bool inside(const Area& outer, int row, int col, int height, int width) {
  return row >= outer.row && col >= outer.col && row + height <= outer.row + outer.height &&
         col + width <= outer.col + outer.width;
}

TEST(TitlePictures, EachLiesInsideItsWindowArea) {
  struct Window {
    ScreenId id;
    Area area;
  };
  for (const auto& [id, area] :
       {Window{1, {1, 1, 25, 80}}, Window{6, {1, 1, 25, 80}}, Window{7, {1, 1, 25, 80}},
        Window{11, {1, 1, 25, 80}}, Window{12, {1, 1, 25, 80}}, Window{16, {10, 13, 11, 37}},
        Window{17, {9, 31, 10, 41}}, Window{22, {9, 31, 10, 41}}}) {
    SCOPED_TRACE("screen " + std::to_string(id));
    const ScreenImage& image = screen_image(id);
    // Must come before front(), which is undefined on an empty list; a failure here ends the test,
    // leaving the later windows unchecked.
    ASSERT_FALSE(image.rectangles.empty());
    const Rectangle& first = image.rectangles.front();
    // The first rectangle has to cover the area exactly, so that the picture leaves no cell of its
    // window unpainted.
    EXPECT_TRUE(first.row == area.row && first.col == area.col && first.height == area.height &&
                first.width == area.width);
    for (const auto& r : image.rectangles) {
      EXPECT_TRUE(inside(area, r.row, r.col, r.height, r.width)) << r.row << "," << r.col;
      // Rectangles with a code from 252 up have a least size: 3 rows by 2 columns passes, 2 by 2
      // does not.
      if (r.ch >= 252) {
        EXPECT_TRUE(r.height >= 3 && r.width >= 2) << r.row << "," << r.col;
      }
    }
    // A run is one row high and as wide as its number of cells, so the same test serves for it.
    for (const auto& run : image.runs)
      EXPECT_TRUE(inside(area, run.row, run.col, 1, static_cast<int>(run.cells.size())))
          << run.row << "," << run.col;
  }
}

}  // namespace
}  // namespace console
