// The title display: the television-set page of a title (1) and the two forms of its second
// page, for a description in two columns (6) or in four lines (7).
#include "console/pictures/pictures.h"

namespace console::pictures {
namespace {

using platform::attribute;

constexpr std::uint8_t Green = attribute(2, 0);
constexpr std::uint8_t LightGreen = attribute(10, 0);
constexpr std::uint8_t DarkGrey = attribute(8, 0);

// Both tees have a double bar and a single stem, to fit boxes with double top and bottom lines and
// single sides.
constexpr std::uint8_t DownTee = 209;  // "╤"
constexpr std::uint8_t UpTee = 207;    // "╧"
constexpr std::uint8_t Arrows = 29;    // "↔"
constexpr std::uint8_t Across = 205;   // "═"

// A television set with its aerial, at columns `col` to `col` + 4, its screen in `shade`.
std::vector<Run> television(int col, std::uint8_t shade) {
  // The aerial is a V: its arms start at the outer columns in row 3 and close in by one column in
  // row 4, above a screen two rows high.
  return {
      text(3, col, "\\", Green),       text(3, col + 4, "/", Green),
      text(4, col + 1, "\\", Green),   text(4, col + 3, "/", Green),
      repeat(5, col, shade, 5, Green), repeat(6, col, shade, 5, Green),
  };
}

// Appends the two sets as runs, so they are drawn over every rectangle and after the picture's own
// texts. The image is taken by value, and the extended copy is what the caller gets back.
ScreenImage with_televisions(ScreenImage image, std::uint8_t shade) {
  for (int col : {5, 73})
    for (auto& run : television(col, shade)) image.runs.push_back(run);
  return image;
}

}  // namespace

// The outer frame covers all 25 rows and 80 columns and blanks its inside, so nothing of an
// earlier screen remains. Joined boxes share a row: title and artist meet in row 6, and the lower
// three in rows 16 and 18. The later frame overwrites the shared line, and the tees then mark
// where the narrower box's sides meet it. The artist box starts at column 26 and is 32 wide, so
// its right side, and the second tee, is at 26 + 32 - 1 = 57. Moving or resizing a box means
// moving its tees too.
ScreenImage title_page() {
  return with_televisions(
      picture({
          frame(1, 1, 25, 80, Border::DoubleHorizontal, Green),
          frame(8, 6, 3, 12, Border::DoubleHorizontal, Green),    // chroma
          frame(8, 66, 3, 12, Border::DoubleHorizontal, Green),   // running time
          frame(11, 4, 3, 25, Border::DoubleHorizontal, Green),   // counter
          frame(11, 55, 3, 24, Border::DoubleHorizontal, Green),  // sound
          frame(14, 6, 3, 15, Border::DoubleHorizontal, Green),   // year
          frame(14, 61, 3, 16, Border::DoubleHorizontal, Green),  // title number
          frame(9, 36, 3, 11, Border::DoubleHorizontal, Green),   // rating
          frame(22, 2, 3, 78, Border::Single, Green),             // short description

          // Five joined boxes: each one's top line is the bottom line of the one above.
          frame(2, 18, 5, 48, Border::DoubleHorizontal, Green),   // title
          frame(6, 26, 3, 32, Border::DoubleHorizontal, Green),   // artist
          frame(14, 30, 3, 26, Border::DoubleHorizontal, Green),  // program type
          frame(16, 28, 3, 30, Border::DoubleHorizontal, Green),  // medium
          frame(18, 24, 3, 38, Border::DoubleHorizontal, Green),  // noise reduction
          repeat(6, 26, DownTee, 1, Green),
          repeat(6, 57, DownTee, 1, Green),
          repeat(16, 30, UpTee, 1, Green),
          repeat(16, 55, UpTee, 1, Green),
          repeat(18, 28, UpTee, 1, Green),
          repeat(18, 57, UpTee, 1, Green),

          text(9, 73, "min.", LightGreen),
          text(12, 6, "Counter Index:", LightGreen),
          text(15, 11, "19", LightGreen),
          text(15, 63, "Title #", LightGreen),
          text(19, 27, "Noise Reduction / Expansion", LightGreen),
          text(18, 10, "Reelchronicle", DarkGrey),
          text(18, 63, "Press Any Key To", DarkGrey),
          text(19, 67, "Continue", DarkGrey),
          repeat(21, 2, Arrows, 78, Green),
      }),
      0xB2);  // "▓"
}

// The two boxes take rows 8 to 21 and are 24 and 25 columns wide inside. That leaves row 7 for the
// page mark, row 22 for the prompt and rows 23 and 24 for the double lines.
ScreenImage description_columns_page() {
  return with_televisions(picture({
                              frame(1, 1, 25, 80, Border::DoubleVertical, Green),
                              frame(2, 18, 5, 48, Border::DoubleVertical, Green),
                              frame(8, 12, 14, 26, Border::Double, Green),
                              frame(8, 44, 14, 27, Border::Double, Green),
                              fill(23, 13, 2, 57, Across, Green),
                              text(7, 38, "page 2", Green),
                              text(22, 30, "Hit Any Key to Continue", Green),
                          }),
                          0xB1);  // "▒"
}

// The single box runs from row 10 to row 22 and is 53 columns wide inside. It takes the row that
// holds the prompt on the two-column page, so here the prompt stands above the box in row 9.
ScreenImage description_lines_page() {
  return with_televisions(picture({
                              frame(1, 1, 25, 80, Border::DoubleHorizontal, Green),
                              frame(2, 18, 5, 48, Border::DoubleHorizontal, Green),
                              frame(10, 14, 13, 55, Border::Double, Green),
                              fill(23, 13, 2, 57, Across, Green),
                              text(7, 38, "page 2", Green),
                              text(9, 30, "Hit Any Key to Continue", Green),
                          }),
                          0xB0);  // "░"
}

// Leaves rows 7 to 19, columns 7 to 74, blank in white on blue for other text. The bands above and
// below lie inside their own frames, and the side strips fill the columns between the outer border
// and the free area.
ScreenImage general_frame() {
  constexpr std::uint8_t White = attribute(15, 1);
  constexpr std::uint8_t Sun = 15;         // "☼"
  constexpr std::uint8_t HalfBlock = 221;  // "▌"
  return picture({
      frame(1, 1, 25, 80, Border::DoubleHorizontal, White),
      frame(2, 2, 5, 78, Border::DoubleHorizontal, White),
      frame(20, 2, 5, 78, Border::DoubleHorizontal, White),
      fill(3, 3, 1, 76, Arrows, attribute(8, 1)),
      fill(5, 3, 1, 76, Arrows, attribute(8, 1)),
      fill(4, 3, 1, 76, Sun, attribute(3, 1)),
      fill(21, 3, 1, 76, Arrows, attribute(8, 1)),
      fill(23, 3, 1, 76, Arrows, attribute(8, 1)),
      fill(22, 3, 1, 76, Sun, attribute(3, 1)),
      fill(7, 2, 13, 3, Sun, attribute(9, 1)),
      fill(7, 77, 13, 3, Sun, attribute(9, 1)),
      fill(7, 5, 13, 2, HalfBlock, attribute(5, 1)),
      fill(7, 75, 13, 2, HalfBlock, attribute(5, 1)),
  });
}

}  // namespace console::pictures
