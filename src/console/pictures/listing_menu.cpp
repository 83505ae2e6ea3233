/*
 * Builds the menu for choosing what to list by: a central box between two striped margins, with a
 * reel down each side and the numbered options in the middle. Each frame comes before what stands
 * inside it, because a frame blanks its inside. Columns 1 to 3 and 78 to 80 are not drawn.
 */
#include "console/pictures/pictures.h"

namespace console::pictures {
namespace {

using platform::attribute;

constexpr std::uint8_t LeftHalf = 221;   // "▌"
constexpr std::uint8_t RightHalf = 222;  // "▐"
constexpr std::uint8_t Bar = 186;        // "║"
constexpr std::uint8_t Up = 30;          // "▲"
constexpr std::uint8_t Down = 31;        // "▼"
constexpr std::uint8_t Rule = 196;       // "─"
// Underlines a pair of options from the row below, as row 10 does for row 9; 40 cells from column
// 21 end on column 60.
constexpr std::uint8_t LowHalf = 220;    // "▄"

constexpr std::uint8_t BlueOnBlack = attribute(1, 0);
constexpr std::uint8_t White = attribute(15, 1);
// 31 is White's 15 plus 16. It serves the three dots after the prompt, which need a run of their
// own for it.
constexpr std::uint8_t BlinkingWhite = attribute(31, 1);
constexpr std::uint8_t Cyan = attribute(3, 1);
constexpr std::uint8_t Grey = attribute(7, 1);
constexpr std::uint8_t LightBlue = attribute(9, 1);
// Puts the blue in front of grey, so the middle track of a reel (column 15 or 66) stands out from
// the light blue tracks beside it.
constexpr std::uint8_t BlueOnGrey = attribute(1, 7);

}  // namespace

ScreenImage listing_menu() {
  return picture({
      fill(1, 4, 25, 6, LeftHalf, BlueOnBlack),
      fill(1, 72, 25, 6, RightHalf, BlueOnBlack),
      frame(1, 10, 25, 62, Border::Double, White),
      frame(4, 24, 3, 34, Border::Single, Cyan),

      // The two reels: a light blue track either side of a blue one.
      frame(3, 13, 21, 5, Border::DoubleVertical, Grey),
      fill(4, 14, 19, 1, Bar, LightBlue),
      fill(4, 15, 19, 1, Bar, BlueOnGrey),
      fill(4, 16, 19, 1, Bar, LightBlue),
      frame(3, 64, 21, 5, Border::DoubleVertical, Grey),
      fill(4, 65, 19, 1, Bar, LightBlue),
      fill(4, 66, 19, 1, Bar, BlueOnGrey),
      fill(4, 67, 19, 1, Bar, LightBlue),

      repeat(2, 14, Up, 3, LightBlue),
      repeat(2, 65, Up, 3, LightBlue),
      repeat(24, 14, Down, 3, LightBlue),
      repeat(24, 65, Down, 3, LightBlue),

      text(3, 26, "List REELCHRONICLE Files by...", White),
      text(5, 28, "Carriage Return - LIST ALL", Cyan),
      repeat(8, 21, Rule, 40, LightBlue),
      repeat(22, 21, Rule, 40, LightBlue),
      repeat(10, 21, LowHalf, 40, LightBlue),
      repeat(13, 21, LowHalf, 40, LightBlue),
      repeat(16, 21, LowHalf, 40, LightBlue),
      repeat(19, 21, LowHalf, 40, LightBlue),

      text(9, 21, "1 - Word in Title", White),
      text(9, 43, "5 - Program Type", White),
      text(12, 21, "2 - Artist Name", White),
      text(12, 43, "6 - Color or B & W", White),
      text(15, 21, "3 - Date", White),
      text(15, 43, "7 - Rating", White),
      text(18, 21, "4 - Recording Medium", White),
      text(18, 43, "8 - Sound Type", White),
      text(21, 29, "9 - Word in Description", White),

      text(23, 22, "Please Enter Type of Listing desired", White),
      text(23, 59, "...", BlinkingWhite),
  });
}

}  // namespace console::pictures
