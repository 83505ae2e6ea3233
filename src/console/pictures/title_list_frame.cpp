#include "console/pictures/pictures.h"

namespace console::pictures {
namespace {

using platform::attribute;

constexpr std::uint8_t Tee = 195;      // "├"
constexpr std::uint8_t Bar = 186;      // "║"
constexpr std::uint8_t LeftTee = 180;  // "┤"

constexpr std::uint8_t LightMagentaOnBlue = attribute(13, 1);
constexpr std::uint8_t WhiteOnBlue = attribute(15, 1);
constexpr std::uint8_t CyanOnBlue = attribute(3, 1);
constexpr std::uint8_t BlueOnMagenta = attribute(1, 5);

}  // namespace

ScreenImage title_list_frame() {
  return picture({
      frame(1, 1, 25, 80, Border::DoubleHorizontal, LightMagentaOnBlue),
      // The frame blanks its inside in its own colour; the list area goes back to the white on
      // blue the lists are printed in.
      fill(2, 9, 23, 64, ' ', WhiteOnBlue),

      // The left film strip.
      frame(2, 2, 23, 7, Border::DoubleVertical, LightMagentaOnBlue),
      fill(3, 3, 21, 1, Tee, CyanOnBlue),
      fill(3, 4, 21, 3, Bar, BlueOnMagenta),
      fill(3, 7, 21, 1, LeftTee, CyanOnBlue),

      // The right film strip.
      frame(2, 73, 23, 7, Border::DoubleVertical, LightMagentaOnBlue),
      fill(3, 74, 21, 1, Tee, CyanOnBlue),
      fill(3, 75, 21, 3, Bar, BlueOnMagenta),
      fill(3, 78, 21, 1, LeftTee, CyanOnBlue),
  });
}

}  // namespace console::pictures
