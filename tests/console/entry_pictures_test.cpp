// The pictures of the new-title form and of the description layouts, read back cell by cell.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "platform/cp437.h"
#include "support/screen_text.h"

namespace console {
namespace {

using platform::attribute;
using platform::TextScreen;
using testing_support::row_text;
using testing_support::spaces;
using testing_support::times;

// Draws one picture on a fresh screen, so a test sees nothing left over from another picture.
// Cells that the picture does not cover keep what a new TextScreen holds.
TextScreen drawn(ScreenId id) {
  TextScreen screen;
  draw_picture(screen, screen_image(id));
  return screen;
}

// One cell, counted from 1, and the attribute byte it must have. Text comparisons cannot see
// colours, so the tests sample them with these.
struct AttrCase {
  int row, col;
  std::uint8_t attr;
};

// Checks the listed cells only. The message names row and column because a failure is reported at
// the line in this helper, which is the same for every case.
void expect_attrs(const TextScreen& screen, const std::vector<AttrCase>& cases) {
  for (const auto& c : cases)
    EXPECT_EQ(screen.cell(c.row, c.col).attr, c.attr) << "row " << c.row << ", column " << c.col;
}

// The two-cell border at the left and right of the form. The characters are multi-byte in the
// source, so the string's size() is not its width in columns.
const std::string Shade = "▓▓";

TEST(NewTitleFormPicture, FrameDividersAndJunctions) {
  // Full rows are built from pieces that add up to 80 columns. Row 4, for example, is 2 + 2 + 72 +
  // 2 + 2. When a piece changes, another in the same row must change by as much.
  TextScreen s = drawn(2);
  const std::string H = "═";
  EXPECT_EQ(row_text(s, 1), times("▓", 80));
  EXPECT_EQ(row_text(s, 2), Shade + times(H, 76) + Shade);
  EXPECT_EQ(row_text(s, 4), Shade + " ╔" + times(H, 72) + "╗ " + Shade);
  // The upper divider stands at column 51: two shade cells, a blank, the junction at 4, then 46
  // lines. It runs from row 6 to row 8, where its lower junction closes it.
  EXPECT_EQ(row_text(s, 6), Shade + " ╠" + times(H, 46) + "╦" + times(H, 25) + "╣ " + Shade);
  // Row 8 closes the divider at column 51 and opens the next one at column 40, since 35 lines
  // follow the junction at column 4. That one goes down to the bottom of the frame.
  EXPECT_EQ(row_text(s, 8),
            Shade + " ╠" + times(H, 35) + "╦" + times(H, 10) + "╩" + times(H, 25) + "╣ " + Shade);
  // Only the left compartment is ruled at row 14, so the row is read up to column 41, one blank
  // past the junction at 40. The right compartment goes on with its list of codes.
  EXPECT_EQ(row_text(s, 14, 1, 41), Shade + " ╠" + times(H, 35) + "╣ ");
  // Three dividers meet this line: one begins at column 20, the one at 40 crosses it, and one
  // begins at 61. Row 19 closes the first again and row 22 the third.
  EXPECT_EQ(row_text(s, 16), Shade + " ╠" + times(H, 15) + "╦" + times(H, 19) + "╬" + times(H, 20) +
                                 "╦" + times(H, 15) + "╣ " + Shade);
  EXPECT_EQ(row_text(s, 19, 1, 41), Shade + " ╠" + times(H, 15) + "╩" + times(H, 19) + "╣ ");
  // The left compartment ends here while the two on the right run one row further, so the bottom
  // edge is stepped. The description label on row 22 uses the space left of the step.
  EXPECT_EQ(row_text(s, 21), Shade + " ╚" + times(H, 35) + "╣  R - Surround Sound║    N - No" +
                                 spaces(5) + "║ " + Shade);
  EXPECT_EQ(row_text(s, 22), Shade + "   PROGRAM DESCRIPTION: (Short)" + spaces(6) + "╚" +
                                 times(H, 20) + "╩" + times(H, 15) + "╝ " + Shade);
  // The description well covers columns 3 to 78, 76 cells, the same length the short description
  // field is given in its tests.
  EXPECT_EQ(row_text(s, 23), Shade + times("█", 76) + Shade);
  EXPECT_EQ(row_text(s, 25), times("▓", 80));
}

TEST(NewTitleFormPicture, LabelsListsAndWells) {
  TextScreen s = drawn(2);
  const std::string B = "█";
  // Solid blocks mark the wells where values are shown. This one takes columns 12 to 17, which is
  // why the attribute list below samples column 12 in row 3.
  EXPECT_EQ(row_text(s, 3), Shade + " TITLE # " + times(B, 6) + spaces(10) +
                                "REELCHRONICLE - NEW TITLE ENTRY" + spaces(20) + Shade);
  EXPECT_EQ(row_text(s, 5),
            Shade + " ║PROGRAM TITLE:" + spaces(2) + times(B, 52) + spaces(4) + "║ " + Shade);
  // The century is part of the picture and stands at columns 67 and 68. Only the two cells after
  // it, 69 and 70, are a well, and they match the two-digit year field.
  EXPECT_EQ(row_text(s, 7), Shade + " ║ARTIST NAME: " + times(B, 33) + "║ PROGRAM DATE: 19" +
                                times(B, 2) + spaces(6) + "║ " + Shade);
  EXPECT_EQ(row_text(s, 9), Shade + " ║ PROGRAM MEDIUM:" + times(B, 3) + spaces(16) +
                                "║ PROGRAM CLASSIFICATION:" + times(B, 3) + spaces(9) + "║ " +
                                Shade);
  // Columns 5 to 76 are the 72 cells between the frame's sides, so a text given for this range
  // leaves out border and shade.
  EXPECT_EQ(row_text(s, 13, 5, 76),
            " U - Umatic Tape  O - Other        ║ M - Musical     H - Home "
            "Movies    ");
  EXPECT_EQ(
      row_text(s, 15, 5, 76),
      " CHROMA: " + times(B, 3) + "  B - B & W  C - Color ║ K - Children  P - Sports  U - Music");
  EXPECT_EQ(row_text(s, 17, 5, 76), " RUNNING TIME: ║   COUNTER/        ║ SOUND:" + times(B, 3) +
                                        spaces(10) + "║  NOISE" + spaces(8));
  // The wells hold three and four cells, as long as the running time and counter index fields.
  EXPECT_EQ(row_text(s, 18, 5, 76), "    " + times(B, 3) + " min.   ║   INDEX NO.: " + times(B, 4) +
                                        " ║  M - Mono          ║  REDUCTION/   ");
  EXPECT_EQ(row_text(s, 19, 62, 76), "  EXPANSION:" + times(B, 3));
  EXPECT_EQ(row_text(s, 20, 5, 40), "     PROGRAM RATING: " + times(B, 4) + spaces(10) + "║");
  // Samples one cell of each kind of colouring. A block shows only its foreground, so colour 0 on
  // 6 looks black, and 28 is the blinking form of 12. Cells (2,3) and (24,78) are opposite corners
  // of the inner border.
  expect_attrs(s, {{1, 1, attribute(0, 6)},
                   {2, 3, attribute(28, 6)},
                   {24, 78, attribute(28, 6)},
                   {4, 4, attribute(0, 6)},
                   {3, 4, attribute(15, 6)},
                   {14, 68, attribute(15, 6)},
                   {3, 12, attribute(0, 6)},
                   {7, 67, attribute(15, 0)},
                   {7, 69, attribute(0, 6)},
                   {3, 20, attribute(10, 6)}});
}

TEST(LayoutChoicePicture, HeadingChoicesAndOrnaments) {
  TextScreen s = drawn(3);
  EXPECT_EQ(row_text(s, 2, 25, 54), "*  EXTENDED PROGRAM DISPLAY  *");
  EXPECT_EQ(row_text(s, 3, 25, 54), times("█", 30));
  EXPECT_EQ(row_text(s, 5, 4, 78),
            "ENTER NUMBER OF THE TYPE OF EXTENDED DESCRIPTION DISPLAY YOU WISH TO USE...");
  EXPECT_EQ(row_text(s, 7), spaces(6) + "0 - None" + spaces(11) +
                                "1 - Vertical            2 - Horizontal" + spaces(17));
  // The ornaments are staggered like a chequerboard. Here they stand at the odd columns 25 to 39,
  // eight of them; on row 10 at the even columns 26 to 38, seven of them.
  EXPECT_EQ(row_text(s, 9, 24, 40), " ◘ ◘ ◘ ◘ ◘ ◘ ◘ ◘ ");
  EXPECT_EQ(row_text(s, 10, 1, 40), "   ┌" + times("─", 16) + "┐" + spaces(3) + " ◘ ◘ ◘ ◘ ◘ ◘ ◘  ");
  EXPECT_EQ(row_text(s, 11, 47, 69), " ◘ ◘ ◘ ◘ ◘ ◘ ◘ ◘ ◘ ◘ ◘ ");
  EXPECT_EQ(row_text(s, 17, 4, 21), "└" + times("─", 16) + "┘");
  EXPECT_EQ(row_text(s, 18, 47, 69), spaces(23)) << "the second block ends on row 17";
  // The label takes columns 7 to 19, and the ornaments on the same row are again at the odd
  // columns from 25.
  EXPECT_EQ(row_text(s, 21, 1, 40), spaces(6) + "Reelchronicle" + spaces(5) + "◘ ◘ ◘ ◘ ◘ ◘ ◘ ◘ ");
  EXPECT_EQ(row_text(s, 22, 49, 51), "...");
  // The last case is the bottom right cell, so the background colour is also checked at the far
  // corner of the screen.
  expect_attrs(s, {{2, 25, attribute(15, 6)},
                   {3, 54, attribute(2, 6)},
                   {5, 4, attribute(0, 6)},
                   {7, 7, attribute(15, 6)},
                   {10, 4, attribute(2, 6)},
                   {9, 25, attribute(2, 6)},
                   {21, 7, attribute(7, 6)},
                   {22, 49, attribute(15, 6)},
                   {25, 80, attribute(0, 6)}});
}

TEST(VerticalLayoutPicture, TwoColumnsOfFiveTemplates) {
  TextScreen s = drawn(4);
  // The width both wells take together: two of 26 cells, each 3 + 20 + 3, with a gap of 2. On rows
  // without a template they read as blanks, so only the attributes below can tell them from the
  // background.
  const std::string wells = spaces(54);
  EXPECT_EQ(row_text(s, 2, 23, 59), "*  EXTENDED DESCRIPTION - VERTICAL  *");
  EXPECT_EQ(row_text(s, 4, 21, 61), "2 Columns -- 20 Letters (Maximum) per Row");
  EXPECT_EQ(row_text(s, 7), spaces(11) + wells + spaces(15));
  // Each pass covers two rows, 3r + 5 with the templates and 3r + 6 blank in text. For r = 1 that
  // is rows 8 and 9, for r = 5 rows 20 and 21.
  for (int r = 1; r <= 5; ++r) {
    SCOPED_TRACE(r);
    const std::string well = spaces(3) + times("_", 20) + spaces(3);
    // Rows 1 to 5 are labelled on the left and 6 to 10 on the right. The label 10 is one character
    // wider, so one blank fewer follows it and the line stays 80 wide.
    EXPECT_EQ(row_text(s, 3 * r + 5), "    ROW " + std::to_string(r) + "→ " + well + "  " + well +
                                          " ← ROW " + std::to_string(r + 5) +
                                          spaces(r == 5 ? 6 : 7));
    EXPECT_EQ(row_text(s, 3 * r + 6), spaces(11) + wells + spaces(15));
  }
  EXPECT_EQ(row_text(s, 22), spaces(80));
  EXPECT_EQ(row_text(s, 23), spaces(11) + times("≡", 54) + spaces(15));
  EXPECT_EQ(row_text(s, 24), row_text(s, 23));
  // Cells (8,15) and (20,62) are the first and the last underscore of all templates. In row 7,
  // column 12 is inside the left well and black, while column 38 is in the gap and has the
  // background colour.
  expect_attrs(s, {{2, 26, attribute(15, 6)},
                   {4, 21, attribute(0, 6)},
                   {8, 5, attribute(0, 6)},
                   {8, 10, attribute(0, 6)},
                   {8, 15, attribute(15, 0)},
                   {20, 62, attribute(15, 0)},
                   {7, 12, attribute(0, 0)},
                   {7, 38, attribute(0, 6)},
                   {23, 12, attribute(8, 6)}});
}

TEST(HorizontalLayoutPicture, FourTemplatesOfFifty) {
  TextScreen s = drawn(5);
  EXPECT_EQ(row_text(s, 4, 22, 58), "* EXTENDED DESCRIPTION - HORIZONTAL *");
  EXPECT_EQ(row_text(s, 6, 21, 59), "1 Column - 50 Letters (Maximum) per Row");
  EXPECT_EQ(row_text(s, 9), spaces(80));
  // Templates stand on rows 11, 14, 17 and 20. Seven blanks, the label and the arrow fill 17
  // columns, so the 50 underscores run from 18 to 67.
  for (int r = 1; r <= 4; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(row_text(s, 3 * r + 8), spaces(7) + "ROW " + std::to_string(r) + " →   " +
                                          times("_", 50) + spaces(6) + "║║" + spaces(5));
  }
  EXPECT_EQ(row_text(s, 21), spaces(73) + "║║" + spaces(5));
  EXPECT_EQ(row_text(s, 23), spaces(14) + times("═", 57) + spaces(2) + "║║" + spaces(5));
  EXPECT_EQ(row_text(s, 24), spaces(73) + "║║" + spaces(5));
  EXPECT_EQ(row_text(s, 25), spaces(80));
  // Cells (10,16) and (21,69) read as blanks but must be black: the well reaches past the
  // templates on every side. Columns 74 and 75 hold the double bar in colour 8.
  expect_attrs(s, {{4, 22, attribute(15, 6)},
                   {6, 21, attribute(0, 6)},
                   {11, 8, attribute(0, 6)},
                   {11, 14, attribute(0, 6)},
                   {11, 18, attribute(15, 0)},
                   {10, 16, attribute(0, 0)},
                   {21, 69, attribute(0, 0)},
                   {23, 15, attribute(8, 6)},
                   {10, 74, attribute(8, 6)}});
}

// The parts of the purchase window's rectangle outside its three compartments: over the form
// (17) they repeat what the form has there, over the title display (22) they are shaded.
TEST(PurchaseWindowPictures, OutsideTheCompartmentsTheFormRunsOnOrTheShadeLies) {
  // A rectangle by its top left cell and its size. The far edges are not included: row 13 with
  // height 5 covers rows 13 to 17.
  struct Area {
    int row, col, height, width;
  };
  // The plain form stays untouched as the reference, and the window is drawn on a copy of it.
  // Drawing on the only screen would leave nothing to compare with.
  const TextScreen form = drawn(2);
  TextScreen over_form = form;
  draw_picture(over_form, screen_image(17));
  const TextScreen over_title = drawn(22);
  // Visits each cell of an area and leaves the comparison to the caller. The trace gives the
  // position, since a failure inside the lambda would not say which cell it was.
  auto each_cell = [](const Area& a, auto check) {
    for (int r = a.row; r < a.row + a.height; ++r)
      for (int c = a.col; c < a.col + a.width; ++c) {
        SCOPED_TRACE(testing::Message() << "row " << r << ", column " << c);
        check(r, c);
      }
  };
  for (const Area& a :
       {Area{13, 32, 5, 5}, Area{13, 65, 5, 6}, Area{16, 38, 2, 3}, Area{16, 60, 2, 4}}) {
    each_cell(a, [&](int r, int c) {
      EXPECT_EQ(over_form.cell(r, c).ch, form.cell(r, c).ch);
      // The attribute is compared only where the form has a visible character. A blank may differ
      // in colour from the form, so just its character is required to match.
      if (form.cell(r, c).ch != ' ') {
        EXPECT_EQ(over_form.cell(r, c).attr, form.cell(r, c).attr);
      }
    });
  }
  // Close to the list above but not the same: two areas are one column narrower over the title
  // display, so the lists cannot be merged.
  for (const Area& a :
       {Area{13, 33, 5, 4}, Area{13, 65, 5, 5}, Area{16, 38, 2, 3}, Area{16, 60, 2, 4}}) {
    each_cell(a, [&](int r, int c) {
      // 176 is the light shade character in code page 437. The comparison uses the cell's code,
      // not text.
      EXPECT_EQ(over_title.cell(r, c).ch, 176);
      EXPECT_EQ(over_title.cell(r, c).attr, attribute(10, 0));
    });
  }
  // The compartments must look the same over both backgrounds. as_const gives both pointers one
  // type; without it the braced list would mix const and non-const pointers and would not compile.
  for (const TextScreen* s : {&std::as_const(over_form), &over_title}) {
    EXPECT_EQ(row_text(*s, 10, 38, 65), "DATE TITLE PURCHASED/CREATED");
    EXPECT_EQ(row_text(*s, 11, 44, 57), " __ / __ / __ ");
    EXPECT_EQ(row_text(*s, 14, 44, 57), " __ / __ / __ ");
    EXPECT_EQ(row_text(*s, 17, 46, 55), " ________ ");
    // Only the first date's blanks blink, in 31, while its slashes and the second date are steady
    // in 15. In row 17 the text starts at column 46 with a blank, so the well itself begins at 47.
    expect_attrs(*s, {{10, 38, attribute(31, 6)},
                      {11, 45, attribute(31, 0)},
                      {11, 48, attribute(15, 0)},
                      {13, 40, attribute(15, 6)},
                      {14, 45, attribute(15, 0)},
                      {16, 44, attribute(15, 6)},
                      {17, 46, attribute(15, 0)},
                      {9, 31, attribute(0, 6)}});
  }
}

}  // namespace
}  // namespace console
