/*
 * Builds the menu of lettered elements that can be changed, as nested boxes drawn from the outside
 * inwards. A frame blanks its inside, so the smaller boxes, the inner bars and the texts must
 * follow the frame around them.
 */
#include "console/pictures/pictures.h"

namespace console::pictures {
namespace {

using platform::attribute;

// 186 is 0xBA, the escape written in the heading. There the literal is broken after it because the
// C of CHANGE is a hex digit and would be read as part of the escape.
constexpr std::uint8_t Bar = 186;    // double vertical line
constexpr std::uint8_t Block = 219;  // full block

constexpr std::uint8_t BlackOnBlue = attribute(0, 1);
constexpr std::uint8_t BlackOnGrey = attribute(0, 7);
// The full blocks hide the grey behind them. They span columns 9 to 71, and the white frame then
// covers 10 to 70, so one column of blocks is left on each side.
constexpr std::uint8_t BlueOnGrey = attribute(1, 7);
constexpr std::uint8_t WhiteOnBlue = attribute(15, 1);
constexpr std::uint8_t CyanOnBlue = attribute(3, 1);

}  // namespace

// The letter menu of the change operation, drawn over a screen cleared in white on blue.
ScreenImage letter_menu() {
  // clang-format off
  return picture({
      frame(2, 5, 24, 71, Border::Double, BlackOnBlue),
      frame(3, 7, 22, 67, Border::Double, BlackOnGrey),
      fill(4, 9, 20, 63, Block, BlueOnGrey),
      frame(4, 10, 20, 61, Border::Single, WhiteOnBlue),

      fill(5, 12, 18, 1, Bar, CyanOnBlue),
      fill(5, 68, 18, 1, Bar, CyanOnBlue),
      fill(1, 2, 25, 1, Bar, BlackOnBlue),
      fill(1, 79, 25, 1, Bar, BlackOnBlue),

      frame(20, 14, 3, 53, Border::Double, WhiteOnBlue),

      repeat(1, 24, '_', 31, WhiteOnBlue),
      text(2, 23, "\x11\xBA" "CHANGE ONE ELEMENT OF DISPLAY" "\xBA\x10", WhiteOnBlue),

      text(6, 15, "A - Program Title", WhiteOnBlue),
      text(8, 15, "B - Artist's Name", WhiteOnBlue),
      text(10, 15, "C - Program Medium", WhiteOnBlue),
      text(12, 15, "D - Chroma", WhiteOnBlue),
      text(14, 15, "E - Running Time", WhiteOnBlue),
      text(16, 15, "F - Counter\\Index No.", WhiteOnBlue),
      text(6, 41, "G - Date", WhiteOnBlue),
      text(8, 41, "H - Program Classification", WhiteOnBlue),
      text(10, 41, "I - Sound", WhiteOnBlue),
      text(12, 41, "J - Noise Reduct\\Expansion", WhiteOnBlue),
      text(14, 41, "K - Rating", WhiteOnBlue),
      text(16, 41, "L - Short Description", WhiteOnBlue),
      text(18, 28, "M - Expanded Description", WhiteOnBlue),

      text(21, 18, "\x11\xBA", WhiteOnBlue),
      text(21, 21, "Enter LETTER of Catagory to be changed...", WhiteOnBlue),
      text(21, 63, "\xBA\x10", WhiteOnBlue),
  });
  // clang-format on
}

}  // namespace console::pictures
