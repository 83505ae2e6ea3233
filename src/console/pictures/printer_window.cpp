/*
 * Builds the double-framed window that tells the user to ready the printer and press the space
 * bar. The outer frame stands first because its area is what opening a window saves, and
 * everything else lies within it.
 */
#include "console/pictures/pictures.h"

namespace console::pictures {

ScreenImage printer_window() {
  using platform::attribute;
  const auto window = attribute(0, 2);
  // 30 is yellow, 14, plus 16 for blinking.
  const auto shade = attribute(30, 2);  // blinking yellow
  return picture({
      frame(10, 15, 10, 47, Border::Double, window),
      frame(11, 17, 8, 43, Border::Double, window),
      fill(12, 19, 6, 3, 176, shade),  // light shade
      fill(12, 55, 6, 3, 176, shade),
      text(12, 25, "\xAE\xAE\xAE\xAE", attribute(8, 2)),  // four "«"
      text(12, 33, "INDEX CARD", window),
      text(12, 47, "\xAF\xAF\xAF\xAF", attribute(8, 2)),  // four "»"
      repeat(13, 28, 196, 20, window),                    // "─"
      text(14, 25, "MAKE CERTAIN PRINTER IS ON", window),
      text(16, 23, "HIT SPACE BAR TO START PRINTING", window),
  });
}

}  // namespace console::pictures
