// The windows of the purchase, viewing and cost details: the purchase window over the
// new-title form (17) and over the title display (22), and the details window of F7 and F8 (16).
#include "console/pictures/pictures.h"

namespace console::pictures {
namespace {

using platform::attribute;

constexpr std::uint8_t Frame = attribute(0, 6);
constexpr std::uint8_t Label = attribute(15, 6);
constexpr std::uint8_t BlinkingLabel = attribute(31, 6);
constexpr std::uint8_t Well = attribute(15, 0);
constexpr std::uint8_t BlinkingWell = attribute(31, 0);
constexpr std::uint8_t Shade = attribute(10, 0);

constexpr std::uint8_t Across = 205;      // "═"
constexpr std::uint8_t LightShade = 176;  // "░"

// Three compartments stacked in the frame of rows 9 to 18, columns 31 to 71, each narrower
// than the one above: columns 32-70, 38-63 and 42-58.
ScreenImage purchase_window_base() {
  return picture({
      frame(9, 31, 10, 41, Border::Double, Frame),
      frame(12, 37, 7, 28, Border::Double, Frame),
      frame(15, 41, 4, 19, Border::Double, Frame),
      repeat(12, 32, Across, 5, Frame),
      repeat(12, 65, Across, 6, Frame),
      repeat(15, 38, Across, 3, Frame),
      repeat(15, 60, Across, 4, Frame),
      text(12, 31, "\xCC", Frame),
      text(12, 71, "\xB9", Frame),
      text(12, 37, "\xCB", Frame),
      text(12, 64, "\xCB", Frame),
      text(15, 37, "\xCC", Frame),
      text(15, 64, "\xB9", Frame),
      text(15, 41, "\xCB", Frame),
      text(15, 59, "\xCB", Frame),
      text(18, 37, "\xCA", Frame),
      text(18, 41, "\xCA", Frame),
      text(18, 59, "\xCA", Frame),
      text(18, 64, "\xCA", Frame),

      text(10, 38, "DATE TITLE PURCHASED/CREATED", BlinkingLabel),
      repeat(11, 44, ' ', 14, Well),
      text(11, 45, "__", BlinkingWell),
      text(11, 47, " / __ / __", Well),
      text(13, 40, "DATE TITLE LAST VIEWED", Label),
      repeat(14, 44, ' ', 14, Well),
      text(14, 45, "__ / __ / __", Well),
      text(16, 44, "COST OF TITLE", Label),
      repeat(17, 46, ' ', 1, Well),
      repeat(17, 47, '_', 8, Well),
      repeat(17, 55, ' ', 1, Well),
  });
}

// The parts of one window that the other has not, drawn after the common ones.
ScreenImage with(ScreenImage image, const ScreenImage& more) {
  image.rectangles.insert(image.rectangles.end(), more.rectangles.begin(), more.rectangles.end());
  image.runs.insert(image.runs.end(), more.runs.begin(), more.runs.end());
  return image;
}

}  // namespace

ScreenImage purchase_window_over_form() {
  // The new-title form seems to run on behind the window: its texts and lines that lie in
  // the rectangle outside the compartments.
  return with(purchase_window_base(), picture({
                                          text(13, 65, "e Movi", Label),
                                          text(14, 32, "\xCD\xCD\xCD\xCD\xCD", Frame),
                                          text(14, 68, "X -", Label),
                                          text(15, 32, "- Col", Label),
                                          text(15, 65, "s  U -", Label),
                                          repeat(16, 32, Across, 5, Frame),
                                          text(16, 38, "\xCD\xCD\xCE", Frame),
                                          text(16, 60, "\xCD\xCB\xCD\xCD", Frame),
                                          repeat(16, 65, Across, 6, Frame),
                                          text(17, 40, "\xBA", Frame),
                                          text(17, 61, "\xBA", Frame),
                                          text(17, 65, "OISE", Label),
                                      }));
}

ScreenImage purchase_window_over_title() {
  return with(purchase_window_base(), picture({
                                          fill(13, 33, 5, 4, LightShade, Shade),
                                          fill(13, 65, 5, 5, LightShade, Shade),
                                          fill(16, 38, 2, 3, LightShade, Shade),
                                          fill(16, 60, 2, 4, LightShade, Shade),
                                      }));
}

ScreenImage details_window() {
  constexpr std::uint8_t Yellow = attribute(14, 0);
  constexpr std::uint8_t Brown = attribute(6, 0);
  return picture({
      frame(10, 13, 11, 37, Border::Double, Yellow),
      fill(12, 16, 7, 3, LightShade, Yellow),
      fill(12, 44, 7, 3, LightShade, Yellow),
      repeat(13, 22, 249, 19, Yellow),  // "∙"
      fill(12, 17, 7, 1, 15, Brown),    // "☼"
      fill(12, 45, 7, 1, 15, Brown),
  });
}

}  // namespace console::pictures
