// Screen 8, the listing menu, drawn into a bare screen and read back.
#include <gtest/gtest.h>

#include "console/console.h"
#include "platform/cp437.h"

namespace {

using platform::attribute;

// Draws one stored picture over a white-on-blue screen and reads it back, first as text and then
// as single colour attributes. The row reader gathers the CP437 bytes of an inclusive column range
// and converts them together, so the expected rows can be written as UTF-8. Text comparison
// ignores attributes, so the cell checks after it cover colour and blinking.
std::string row_utf8(const platform::TextScreen& s, int row, int from, int to) {
  std::string cp437;
  for (int col = from; col <= to; ++col) cp437 += static_cast<char>(s.cell(row, col).ch);
  return platform::cp437_to_utf8(cp437);
}

TEST(ListingMenuPicture, RowsAndColours) {
  platform::TextScreen s;
  s.set_colour(15, 1);
  s.clear();
  console::draw_picture(s, console::screen_image(8));
  // The repeated piece may be several bytes long, which the string constructor taking a count and
  // a char cannot express.
  auto times = [](const std::string& utf8, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += utf8;
    return out;
  };
  struct Row {
    int row, from;
    std::string utf8;
  };
  for (const auto& [row, from, utf8] : std::vector<Row>{
           {1, 1, "   " + times("▌", 6) + "╔" + times("═", 60) + "╗" + times("▐", 6) + "   "},
           {2, 10, "║   ▲▲▲    "},
           {3, 13, "╓───╖        List REELCHRONICLE Files by...        ╓───╖"},
           {4, 24, "┌" + times("─", 32) + "┐"},
           {5, 24, "│   Carriage Return - LIST ALL   │"},
           {9, 13, "║║║║║   1 - Word in Title     5 - Program Type     ║║║║║"},
           {10, 21, times("▄", 40)},
           {12, 21, "2 - Artist Name       6 - Color or B & W"},
           {15, 21, "3 - Date              7 - Rating"},
           {18, 21, "4 - Recording Medium  8 - Sound Type"},
           {19, 21, times("▄", 40)},
           {21, 21, "        9 - Word in Description"},
           {22, 21, times("─", 40)},
           {23, 13, "╙───╜    Please Enter Type of Listing desired ...  ╙───╜"},
           {24, 64, " ▼▼▼   ║"},
           {25, 10, "╚" + times("═", 60) + "╝"},
       }) {
    // UTF-8 continuation bytes have the top bits 10 and are skipped, leaving one count per
    // character. Row 25 has 62 characters in 186 bytes and so ends at column 71.
    int width = 0;
    for (unsigned char byte : utf8) width += (byte & 0xC0) != 0x80;
    EXPECT_EQ(row_utf8(s, row, from, from + width - 1), utf8) << "row " << row;
  }
  EXPECT_EQ(s.cell(1, 4).attr, attribute(1, 0));
  EXPECT_EQ(s.cell(12, 77).attr, attribute(1, 0));
  EXPECT_EQ(s.cell(12, 10).attr, attribute(15, 1));
  EXPECT_EQ(s.cell(5, 24).attr, attribute(3, 1));
  EXPECT_EQ(s.cell(3, 13).attr, attribute(7, 1));
  EXPECT_EQ(s.cell(9, 14).attr, attribute(9, 1));
  EXPECT_EQ(s.cell(9, 15).attr, attribute(1, 7));
  EXPECT_EQ(s.cell(2, 65).attr, attribute(9, 1));
  EXPECT_EQ(s.cell(8, 40).attr, attribute(9, 1));
  EXPECT_EQ(s.cell(21, 29).attr, attribute(15, 1));
  EXPECT_EQ(s.cell(23, 22).attr, attribute(15, 1));
  // The prompt text starts at column 22 and its three dots at 59; the blank before them must not
  // blink.
  EXPECT_TRUE(platform::blinks(s.cell(23, 59).attr));
  EXPECT_FALSE(platform::blinks(s.cell(23, 58).attr));
}

}  // namespace
