/*
 * Builds the strip of function key hints on rows 22 to 25. Each hint is two runs, the key in white
 * and its meaning in green, and the second starts right where the first ends.
 */
#include "console/pictures/pictures.h"

namespace console::pictures {
namespace {

constexpr std::uint8_t Green = platform::attribute(10, 0);
constexpr std::uint8_t White = platform::attribute(15, 0);

}  // namespace

ScreenImage key_strip() {
  // The frame comes first because it blanks its inside, where both lines of hints stand.
  return picture({
      frame(22, 1, 4, 80, Border::DoubleHorizontal, Green),

      text(23, 3, "F1", White),
      text(23, 5, "-End", Green),
      text(23, 10, "F2", White),
      text(23, 12, "-Show F List", Green),
      text(23, 25, "F3", White),
      text(23, 27, "-Print Title", Green),
      text(23, 40, "F4", White),
      text(23, 42, "-Print Card", Green),
      text(23, 54, "F6", White),
      text(23, 56, "-Not List Adult Titles", Green),

      text(24, 8, "F7", White),
      text(24, 10, " - Show Last Viewed", Green),
      text(24, 30, "F8", White),
      text(24, 32, " - Change Last Viewed", Green),
      text(24, 54, "F9", White),
      text(24, 56, " - Add Last Viewed", Green),
  });
}

}  // namespace console::pictures
