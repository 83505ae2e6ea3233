#include "console/pictures/pictures.h"

namespace console::pictures {
namespace {

using platform::attribute;

constexpr std::uint8_t Cyan = attribute(3, 1);
constexpr std::uint8_t Black = attribute(0, 1);
constexpr std::uint8_t Grey = attribute(7, 1);
constexpr std::uint8_t LightBlue = attribute(9, 1);
constexpr std::uint8_t LightMagenta = attribute(13, 1);
constexpr std::uint8_t Yellow = attribute(14, 1);
constexpr std::uint8_t White = attribute(15, 1);

}  // namespace

ScreenImage main_menu() {
  return picture({
      // The whole screen in the menu's white on blue, also after a screen cleared in another
      // colour (the instructions viewer leaves white on black).
      fill(1, 1, 25, 80, ' ', White),

      // Outer double frame; a frame blanks its inside in its own colour, so the inside is put
      // back to the ground colour.
      frame(2, 13, 24, 59, Border::Double, Cyan),
      fill(3, 14, 22, 57, ' ', White),

      // The columns of "l" on either side, inside the outer frame.
      fill(3, 15, 22, 5, 'l', LightMagenta),
      fill(3, 65, 22, 5, 'l', LightMagenta),

      // The option box: single horizontal and double vertical lines.
      frame(3, 21, 21, 43, Border::DoubleVertical, Grey),
      fill(4, 22, 19, 41, ' ', White),

      // Two solid triangles of "l" pointing outward, each column two rows shorter than the
      // one nearer the frame.
      fill(4, 11, 20, 1, 'l', LightBlue),
      fill(5, 10, 18, 1, 'l', LightBlue),
      fill(6, 9, 16, 1, 'l', LightBlue),
      fill(7, 8, 14, 1, 'l', LightBlue),
      fill(8, 7, 12, 1, 'l', LightBlue),
      fill(9, 6, 10, 1, 'l', LightBlue),
      fill(10, 5, 8, 1, 'l', LightBlue),
      fill(11, 4, 6, 1, 'l', LightBlue),
      fill(4, 73, 20, 1, 'l', LightBlue),
      fill(5, 74, 18, 1, 'l', LightBlue),
      fill(6, 75, 16, 1, 'l', LightBlue),
      fill(7, 76, 14, 1, 'l', LightBlue),
      fill(8, 77, 12, 1, 'l', LightBlue),
      fill(9, 78, 10, 1, 'l', LightBlue),
      fill(10, 79, 8, 1, 'l', LightBlue),
      fill(11, 80, 6, 1, 'l', LightBlue),

      // The two blocks of shading with "\/" above them.
      fill(2, 5, 2, 4, 0xB1, LightBlue),
      fill(2, 76, 2, 4, 0xB1, LightBlue),
      text(1, 6, "\\/", LightBlue),
      text(1, 77, "\\/", LightBlue),

      // The grey stretch of the outer frame's top line, right of the title tab.
      repeat(2, 48, 0xCD, 22, Grey),

      // The title tab, standing on the option box's top line.
      text(1, 34, "\xD2", Grey),
      repeat(1, 35, 0xC4, 12, Grey),
      text(1, 47, "\xB7", Grey),
      text(2, 34, "\xBA ", Grey),
      text(2, 36, "VIDEO MENU", White),
      text(2, 46, " \xBA", Grey),
      text(3, 34, "\xD0", Grey),
      text(3, 47, "\xD0", Grey),

      // The options, one on every other row.
      text(4, 26, "1 - Create a New Entry File", White),
      text(6, 26, "2 - List One Entry", White),
      text(8, 26, "3 - List All", White),
      text(10, 26, "4 - List All", White),
      text(10, 39, "(TITLE ONLY)", Black),
      text(12, 26, "5 - List All on Printer", White),
      text(14, 26, "6 - List on Printer", White),
      text(14, 46, "(TITLE ONLY)", Black),
      text(16, 26, "7 - Change One Data Element in File", White),
      text(18, 26, "8 - Delete One Entry", White),
      text(20, 26, "9 - Delete All Entries", White),
      text(22, 26, "0 - End", White),

      // The prompt tab, from the option box's bottom line down to the outer frame's.
      text(23, 31, "\xD2", Grey),
      text(23, 49, "\xD2", Grey),
      text(24, 31, "\xBA", Grey),
      text(24, 49, "\xBA", Grey),
      text(24, 33, "Enter Nunber...", Yellow),
      text(25, 31, "\xCA", Grey),
      text(25, 49, "\xCA", Grey),
  });
}

}  // namespace console::pictures
