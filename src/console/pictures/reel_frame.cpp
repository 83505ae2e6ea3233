/*
 * Builds a full-screen picture of two upright reels with a central window between them. It is one
 * list of rectangles painted in order: the outer frame blanks the screen, each reel's wide frame
 * blanks its own strip, and the narrower frames and single-column fills then go on top.
 */
#include "console/pictures/pictures.h"

namespace console::pictures {
namespace {

using platform::attribute;

constexpr std::uint8_t Bar = 186;    // double vertical line
constexpr std::uint8_t UpDown = 18;  // up-down arrow

constexpr std::uint8_t WhiteOnBlack = attribute(15, 0);
constexpr std::uint8_t BlackOnBlue = attribute(0, 1);
constexpr std::uint8_t GreyOnBlue = attribute(7, 1);
constexpr std::uint8_t LightBlueOnBlack = attribute(9, 0);
constexpr std::uint8_t MagentaOnBlue = attribute(5, 1);
constexpr std::uint8_t WhiteOnBlue = attribute(15, 1);
constexpr std::uint8_t BlueOnBlack = attribute(1, 0);

}  // namespace

ScreenImage reel_frame() {
  // The parts fill columns 2 to 79 inside the outer frame without overlap: bar 2, reel 3-13, bars
  // 14-15, window 16-65, bars 66-67, reel 68-78, bar 79. The right reel is the left one moved by
  // 65 columns, so a change to one part needs the same change 65 columns away.
  return picture({
      frame(1, 1, 25, 80, Border::Single, WhiteOnBlack),

      // The left reel.
      frame(2, 3, 23, 11, Border::Single, BlackOnBlue),
      frame(3, 4, 21, 3, Border::Single, BlackOnBlue),
      frame(3, 10, 21, 3, Border::Single, BlackOnBlue),
      fill(4, 7, 19, 1, Bar, GreyOnBlue),
      fill(4, 9, 19, 1, Bar, GreyOnBlue),
      fill(3, 8, 21, 1, UpDown, LightBlueOnBlack),
      fill(4, 5, 19, 1, UpDown, MagentaOnBlue),
      fill(4, 11, 19, 1, UpDown, MagentaOnBlue),

      // The right reel.
      frame(2, 68, 23, 11, Border::Single, BlackOnBlue),
      frame(3, 69, 21, 3, Border::Single, BlackOnBlue),
      frame(3, 75, 21, 3, Border::Single, BlackOnBlue),
      fill(4, 72, 19, 1, Bar, GreyOnBlue),
      fill(4, 74, 19, 1, Bar, GreyOnBlue),
      fill(3, 73, 21, 1, UpDown, LightBlueOnBlack),
      fill(4, 70, 19, 1, UpDown, MagentaOnBlue),
      fill(4, 76, 19, 1, UpDown, MagentaOnBlue),

      // The central window.
      frame(2, 16, 23, 50, Border::Double, WhiteOnBlue),

      // The bars in the gaps between edge, reels and window.
      fill(2, 2, 23, 1, Bar, BlueOnBlack),
      fill(2, 14, 23, 1, Bar, BlueOnBlack),
      fill(2, 15, 23, 1, Bar, BlueOnBlack),
      fill(2, 66, 23, 1, Bar, BlueOnBlack),
      fill(2, 67, 23, 1, Bar, BlueOnBlack),
      fill(2, 79, 23, 1, Bar, BlueOnBlack),
  });
}

}  // namespace console::pictures
