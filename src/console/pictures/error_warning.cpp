#include "console/pictures/pictures.h"

namespace console::pictures {
namespace {

using platform::attribute;

constexpr std::uint8_t Sun = 15;
constexpr std::uint8_t Cross = 206;  // double-line crossing
constexpr std::uint8_t LeftRight = 29;
constexpr std::uint8_t FullBlock = 219;
constexpr std::uint8_t LightShade = 176;
constexpr std::uint8_t DoubleVertical = 186;
constexpr std::uint8_t DoubleHorizontal = 205;

constexpr std::uint8_t BlackOnRed = attribute(0, 4);
constexpr std::uint8_t RedOnGreen = attribute(4, 2);
constexpr std::uint8_t YellowOnBrown = attribute(14, 6);
constexpr std::uint8_t RedOnBrown = attribute(4, 6);
constexpr std::uint8_t GreenOnGreen = attribute(2, 2);
constexpr std::uint8_t YellowOnRed = attribute(14, 4);
constexpr std::uint8_t BlinkingYellowOnRed = attribute(30, 4);

}  // namespace

// Drawn over a screen cleared to red: the cells of rows 8 to 18 that nothing here names are
// left as the caller cleared them.
ScreenImage error_warning() {
  return picture({
      // The outermost ring of suns.
      fill(1, 1, 1, 80, Sun, BlackOnRed),
      fill(25, 1, 1, 80, Sun, BlackOnRed),
      fill(2, 1, 23, 1, Sun, BlackOnRed),
      fill(2, 80, 23, 1, Sun, BlackOnRed),

      // The second ring of suns.
      fill(2, 2, 1, 78, Sun, RedOnGreen),
      fill(24, 2, 1, 78, Sun, RedOnGreen),
      fill(3, 2, 21, 1, Sun, RedOnGreen),
      fill(3, 79, 21, 1, Sun, RedOnGreen),

      // The two bands at the top and the bottom.
      frame(3, 3, 5, 76, Border::Double, RedOnGreen),
      frame(19, 3, 5, 76, Border::Double, RedOnGreen),
      fill(4, 5, 3, 72, Cross, YellowOnBrown),
      fill(20, 5, 3, 72, Cross, YellowOnBrown),
      fill(5, 7, 1, 68, LeftRight, RedOnBrown),
      fill(21, 7, 1, 68, LeftRight, RedOnBrown),

      // The two pillars.
      fill(8, 4, 11, 1, FullBlock, GreenOnGreen),
      fill(8, 5, 11, 1, LightShade, YellowOnRed),
      fill(8, 6, 11, 3, DoubleVertical, YellowOnRed),
      fill(8, 9, 11, 1, LightShade, YellowOnRed),
      fill(8, 10, 11, 1, FullBlock, GreenOnGreen),
      fill(8, 71, 11, 1, FullBlock, GreenOnGreen),
      fill(8, 72, 11, 1, LightShade, YellowOnRed),
      fill(8, 73, 11, 3, DoubleVertical, YellowOnRed),
      fill(8, 76, 11, 1, LightShade, YellowOnRed),
      fill(8, 77, 11, 1, FullBlock, GreenOnGreen),

      // The rule between the pillars under the heading.
      repeat(11, 11, DoubleHorizontal, 60, YellowOnRed),

      text(9, 33, "WARNING !!!", YellowOnRed),
      text(10, 15, "error error error error error error error error error", BlinkingYellowOnRed),
      text(13, 17, "A problem has occurred that may have violated the", YellowOnRed),
      text(15, 15, "integrity of the current Title. Use Option 2 to view", YellowOnRed),
      text(17, 13, "this title. If it is in error, DELETE it and start again.", YellowOnRed),
  });
}

}  // namespace console::pictures
