// The picture that stands while the listings search for the next title (12).
#include "console/pictures/pictures.h"

namespace console::pictures {

// The picture is built up in layers, so the order of the list matters. Solid blocks at the top and
// bottom are overlaid by rows of ornament, and the centre is first filled with division signs and
// then covered by a dark panel at rows 9 to 18, columns 16 to 65. That panel is drawn black on
// black, which makes its block character look like empty space; the lines at rows 9, 10 and 18
// must therefore come after it. The arrow columns come last among the fills because they replace
// ornament at the edges. The message is a run, drawn after all rectangles, in light green, 10,
// plus 16 for blinking.
ScreenImage sorting_frame() {
  using platform::attribute;
  constexpr std::uint8_t Green = attribute(2, 0);
  constexpr std::uint8_t BlackOnGreen = attribute(0, 2);
  constexpr std::uint8_t Block = 219;  // "█"
  constexpr std::uint8_t Bar = 186;    // "║"
  // Named for how the code page 437 glyphs look.
  constexpr std::uint8_t Infinity = 236, Phi = 232, Wave = 247, Divide = 246, Across = 205;
  // Later parts cover earlier ones.
  return picture({
      frame(1, 1, 25, 80, Border::DoubleHorizontal, Green),
      frame(2, 3, 23, 76, Border::DoubleVertical, Green),
      frame(3, 5, 21, 8, Border::Double, Green),
      frame(3, 69, 21, 8, Border::Double, Green),
      fill(4, 7, 19, 1, Bar, BlackOnGreen),
      fill(4, 10, 19, 1, Bar, BlackOnGreen),
      fill(4, 71, 19, 1, Bar, BlackOnGreen),
      fill(4, 74, 19, 1, Bar, BlackOnGreen),
      fill(4, 8, 19, 2, 0xB2, BlackOnGreen),  // "▓"
      fill(4, 72, 19, 2, 0xB2, BlackOnGreen),
      fill(3, 15, 4, 52, Block, Green),
      fill(21, 14, 3, 53, Block, Green),
      fill(4, 16, 2, 50, 15, BlackOnGreen),  // "☼"
      fill(22, 15, 1, 51, 15, BlackOnGreen),
      fill(3, 15, 1, 52, Infinity, attribute(10, 2)),
      fill(6, 15, 1, 52, Infinity, attribute(10, 2)),
      fill(23, 14, 1, 53, Infinity, attribute(10, 2)),
      fill(21, 14, 1, 53, Infinity, attribute(10, 2)),
      fill(3, 13, 21, 1, Phi, attribute(6, 0)),
      fill(3, 68, 21, 1, Phi, attribute(6, 0)),
      fill(7, 14, 1, 54, Wave, Green),
      fill(20, 14, 1, 54, Wave, Green),
      fill(8, 14, 12, 1, Wave, Green),
      fill(8, 67, 12, 1, Wave, Green),
      fill(8, 15, 12, 52, Divide, BlackOnGreen),
      fill(9, 16, 10, 50, Block, attribute(0, 0)),
      fill(9, 16, 1, 50, Across, Green),
      fill(10, 16, 1, 50, Across, Green),
      fill(18, 16, 1, 50, Across, Green),
      fill(3, 14, 4, 1, 16, BlackOnGreen),  // "►"
      fill(21, 14, 3, 1, 16, BlackOnGreen),
      fill(3, 66, 4, 1, 16, BlackOnGreen),
      fill(21, 66, 3, 1, 16, BlackOnGreen),
      fill(3, 15, 4, 1, 17, BlackOnGreen),  // "◄"
      fill(21, 15, 3, 1, 17, BlackOnGreen),
      fill(3, 67, 4, 1, 17, BlackOnGreen),
      fill(21, 67, 3, 1, 17, BlackOnGreen),
      text(15, 27, "Secondary File Sorting...", attribute(26, 0)),
  });
}

}  // namespace console::pictures
