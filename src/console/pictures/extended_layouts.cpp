/*
 * Builds the pictures for extended descriptions: the choice of layout, and the screens for ten
 * short rows or four long ones. Each starts from fixed entries given to picture() and then appends
 * runs computed in loops. Later runs lie over earlier ones, so the appended ones must follow the
 * ground and the black wells.
 */
#include <string>

#include "console/pictures/pictures.h"

namespace console::pictures {
namespace {

using platform::attribute;

constexpr std::uint8_t FullBlock = 219;
constexpr std::uint8_t InverseBullet = 8;  // ◘
constexpr std::uint8_t Identical = 240;    // ≡
constexpr std::uint8_t DoubleVertical = 186;
constexpr std::uint8_t DoubleHorizontal = 205;

// Equal to Black; this name goes with blank fills, where only the background shows.
constexpr std::uint8_t Ground = attribute(0, 6);
constexpr std::uint8_t Black = attribute(0, 6);
constexpr std::uint8_t White = attribute(15, 6);
constexpr std::uint8_t Green = attribute(2, 6);
constexpr std::uint8_t Grey = attribute(7, 6);
constexpr std::uint8_t DarkGrey = attribute(8, 6);
// Shares the black background of Well, so the underscores leave no brown cells inside a well.
constexpr std::uint8_t Template = attribute(15, 0);
constexpr std::uint8_t Well = attribute(0, 0);

// A block of "◘" with every other cell blank, the top-left cell a "◘".
void checkers(ScreenImage& image, int row, int col, int height, int width) {
  // One run per row. The parity of r + c shifts every second row by a cell: row 0 has its "◘" at
  // offsets 0, 2, 4 and row 1 at 1, 3, 5.
  for (int r = 0; r < height; ++r) {
    std::string cells;
    for (int c = 0; c < width; ++c) cells += (r + c) % 2 == 0 ? char(InverseBullet) : ' ';
    image.runs.push_back(text(row + r, col, cells, Green));
  }
}

const std::string Underscores20(20, '_');
const std::string Underscores50(50, '_');

}  // namespace

// The choice of the description's layout.
ScreenImage layout_choice() {
  ScreenImage image = picture({
      fill(1, 1, 25, 80, ' ', Ground),
      fill(3, 25, 1, 30, FullBlock, Green),
      frame(10, 4, 8, 18, Border::Single, Green),
      text(2, 25, "*  EXTENDED PROGRAM DISPLAY  *", White),
      text(5, 4, "ENTER NUMBER OF THE TYPE OF EXTENDED DESCRIPTION DISPLAY YOU WISH", Black),
      text(5, 70, "TO USE...", Black),
      text(7, 7, "0 - None", White),
      text(7, 26, "1 - Vertical            2 - Horizontal", White),
      text(21, 7, "Reelchronicle", Grey),
      text(22, 49, "...", White),
  });
  // Odd heights and widths put a "◘" in all four corners: at 13 by 15 the last cell has r + c = 12
  // + 14 = 26, which is even.
  checkers(image, 9, 25, 13, 15);
  checkers(image, 11, 48, 7, 21);
  return image;
}

// Ten rows of 20 in two columns of five.
ScreenImage vertical_layout() {
  ScreenImage image = picture({
      fill(1, 1, 25, 80, ' ', Ground),
      fill(7, 12, 15, 26, ' ', Well),
      fill(7, 40, 15, 26, ' ', Well),
      fill(23, 12, 2, 54, Identical, DarkGrey),
      text(2, 23, "*", White),
      text(2, 26, "EXTENDED DESCRIPTION - VERTICAL", White),
      text(2, 59, "*", White),
      text(4, 21, "2 Columns -- 20 Letters (Maximum) per Row", Black),
  });
  // The rows come out as 8, 11, 14, 17 and 20, which leaves one line of the wells (rows 7 to 21)
  // free above the first field and below the last. For r = 5, ROW 5 stands at the left and ROW 10
  // at the right.
  for (int r = 1; r <= 5; ++r) {
    const int row = 3 * r + 5;
    image.runs.push_back(text(row, 15, Underscores20, Template));
    image.runs.push_back(text(row, 43, Underscores20, Template));
    image.runs.push_back(text(row, 5, "ROW " + std::to_string(r), Black));
    // In code page 437, 1A is a right arrow and 1B a left one, so both point at the wells.
    image.runs.push_back(text(row, 10, "\x1A", Black));
    image.runs.push_back(text(row, 67, "\x1B", Black));
    image.runs.push_back(text(row, 69, "ROW " + std::to_string(r + 5), Black));
  }
  return image;
}

// Four rows of 50.
ScreenImage horizontal_layout() {
  ScreenImage image = picture({
      fill(1, 1, 25, 80, ' ', Ground),
      fill(10, 16, 12, 54, ' ', Well),
      fill(10, 74, 15, 2, DoubleVertical, DarkGrey),
      fill(23, 15, 1, 57, DoubleHorizontal, DarkGrey),
      text(4, 22, "* EXTENDED DESCRIPTION - HORIZONTAL *", White),
      text(6, 21, "1 Column - 50 Letters (Maximum) per Row", Black),
  });
  // Gives rows 11, 14, 17 and 20, inside the well on rows 10 to 21.
  for (int r = 1; r <= 4; ++r) {
    const int row = 3 * r + 8;
    image.runs.push_back(text(row, 18, Underscores50, Template));
    image.runs.push_back(text(row, 8, "ROW " + std::to_string(r), Black));
    image.runs.push_back(text(row, 14, "\x1A", Black));
  }
  return image;
}

}  // namespace console::pictures
