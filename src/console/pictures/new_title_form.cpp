/*
 * Builds the form for entering a new title by painting in layers. The ground comes first, then the
 * border and the outline frame, which blanks its inside and so must precede the rest. Dividers,
 * inner verticals and input wells follow, then the junction characters that replace line cells
 * where lines meet, and last the labels. Moving a line therefore means moving its junctions, and
 * any wells and labels beside it, by hand.
 */
#include "console/pictures/pictures.h"

namespace console::pictures {
namespace {

using platform::attribute;

// The border is one row deep at the top and bottom but two columns wide at the sides, where it
// covers rows 2 to 24.
constexpr std::uint8_t DarkShade = 178;
// Fills the whole cell with the foreground colour, so a well looks black although its attribute
// has a brown background.
constexpr std::uint8_t FullBlock = 219;
// Full-width dividers are 72 cells from column 5 and end on column 76, leaving 4 and 77 to the
// outline. Row 16, for example, then gets junctions at columns 4, 20, 40, 61 and 77.
constexpr std::uint8_t Horizontal = 205;
// Verticals are given in pieces that skip the rows where a divider meets them. Column 40 has
// pieces on rows 9 to 13, 15, 17 to 18 and 20; junctions on rows 8, 14, 16, 19, 21 and 22 close
// the gaps.
constexpr std::uint8_t Vertical = 186;

// Used for blanks only, so the foreground 10 does not show; the background 6 has to match that of
// Black and White, or labels and lines would stand on patches of another colour.
constexpr std::uint8_t Ground = attribute(10, 6);
constexpr std::uint8_t Black = attribute(0, 6);
constexpr std::uint8_t White = attribute(15, 6);
// For the fixed "19" of the date on columns 67 and 68. The well of two cells starts at column 69,
// so on the black background both look like one field of four.
constexpr std::uint8_t WhiteOnBlack = attribute(15, 0);
constexpr std::uint8_t BlinkingLightRed = attribute(28, 6);

// An input well: a black bar of full blocks.
Rectangle well(int row, int col, int width) {
  // Wells are painted after the dividers and would overwrite them, so a width must stop short of
  // the next line: the artist's well has 33 cells from column 18 and ends on 50, just before the
  // vertical at 51.
  return fill(row, col, 1, width, FullBlock, Black);
}

}  // namespace

// The new-title form. The frame's lines are drawn piece by piece: its bottom steps down from
// row 21 to row 22 at column 40, and the dividers meet the verticals in junctions.
ScreenImage new_title_form() {
  // clang-format off
  return picture({
      fill(1, 1, 25, 80, ' ', Ground),

      // The shaded border and the two blinking lines.
      fill(1, 1, 1, 80, DarkShade, Black),
      fill(25, 1, 1, 80, DarkShade, Black),
      fill(2, 1, 23, 2, DarkShade, Black),
      fill(2, 79, 23, 2, DarkShade, Black),
      fill(2, 3, 1, 76, Horizontal, BlinkingLightRed),
      fill(24, 3, 1, 76, Horizontal, BlinkingLightRed),

      // The outline, rows 4 to 22; left of column 40 it ends on row 21.
      frame(4, 4, 19, 74, Border::Double, Black),
      fill(22, 4, 1, 36, ' ', Ground),
      fill(21, 5, 1, 35, Horizontal, Black),

      // Dividers and inner verticals.
      fill(6, 5, 1, 72, Horizontal, Black),
      fill(7, 51, 1, 1, Vertical, Black),
      fill(8, 5, 1, 72, Horizontal, Black),
      fill(9, 40, 5, 1, Vertical, Black),
      fill(14, 5, 1, 35, Horizontal, Black),
      fill(15, 40, 1, 1, Vertical, Black),
      fill(16, 5, 1, 72, Horizontal, Black),
      fill(17, 20, 2, 1, Vertical, Black),
      fill(17, 40, 2, 1, Vertical, Black),
      fill(17, 61, 5, 1, Vertical, Black),
      fill(19, 5, 1, 35, Horizontal, Black),
      fill(20, 40, 1, 1, Vertical, Black),

      // The input wells.
      well(3, 12, 6), well(5, 21, 52), well(7, 18, 33), well(7, 69, 2), well(9, 21, 3),
      well(9, 65, 3), well(15, 14, 3), well(17, 48, 3), well(18, 9, 3), well(18, 35, 4),
      well(19, 74, 3), well(20, 26, 4), well(23, 3, 76),

      // Junctions: ╠ ╣ ╦ ╩ ╬ ╚.
      text(6, 4, "\xCC", Black), text(6, 51, "\xCB", Black), text(6, 77, "\xB9", Black),
      text(8, 4, "\xCC", Black), text(8, 40, "\xCB", Black), text(8, 51, "\xCA", Black),
      text(8, 77, "\xB9", Black),
      text(14, 4, "\xCC", Black), text(14, 40, "\xB9", Black),
      text(16, 4, "\xCC", Black), text(16, 20, "\xCB", Black), text(16, 40, "\xCE", Black),
      text(16, 61, "\xCB", Black), text(16, 77, "\xB9", Black),
      text(19, 4, "\xCC", Black), text(19, 20, "\xCA", Black), text(19, 40, "\xB9", Black),
      text(21, 4, "\xC8", Black), text(21, 40, "\xB9", Black),
      text(22, 40, "\xC8", Black), text(22, 61, "\xCA", Black),

      text(3, 4, "TITLE #", White),
      text(3, 28, "REELCHRONICLE - NEW TITLE ENTRY", White),
      text(5, 5, "PROGRAM TITLE:", White),
      text(7, 5, "ARTIST NAME:", White),
      text(7, 53, "PROGRAM DATE:", White),
      text(7, 67, "19", WhiteOnBlack),
      text(9, 6, "PROGRAM MEDIUM:", White),
      text(9, 42, "PROGRAM CLASSIFICATION:", White),

      text(10, 6, "B - Beta Tape", White),    text(10, 23, "L - Laser Disc", White),
      text(11, 6, "V - VHS Tape", White),     text(11, 23, "X - CED Disc", White),
      text(12, 6, "C - VHS-C Tape", White),   text(12, 23, "E - 8mm Tape", White),
      text(13, 6, "U - Umatic Tape", White),  text(13, 23, "O - Other", White),

      text(10, 42, "A - Action", White),      text(10, 58, "S - Sci-Fi/Horror", White),
      text(11, 42, "C - Comedy", White),      text(11, 58, "I - Instruction", White),
      text(12, 42, "D - Drama", White),       text(12, 58, "O - Documentary", White),
      text(13, 42, "M - Musical", White),     text(13, 58, "H - Home Movies", White),
      text(14, 42, "W - Western", White),     text(14, 56, "N - Dance", White),
      text(14, 68, "X - Misc.", White),
      text(15, 42, "K - Children", White),    text(15, 56, "P - Sports  U - Music", White),

      text(15, 6, "CHROMA:", White),
      text(15, 19, "B - B & W  C - Color", White),
      text(17, 6, "RUNNING TIME:", White),
      text(17, 24, "COUNTER/", White),
      text(17, 42, "SOUND:", White),
      text(17, 64, "NOISE", White),
      text(18, 13, "min.", White),
      text(18, 24, "INDEX NO.:", White),
      text(18, 43, "M - Mono", White),
      text(18, 64, "REDUCTION/", White),
      text(19, 43, "H - Hi-Fi Mono", White),
      text(19, 64, "EXPANSION:", White),
      text(20, 10, "PROGRAM RATING:", White),
      text(20, 43, "S - Hi-Fi Stereo", White),
      text(20, 66, "Y - Yes", White),
      text(21, 43, "R - Surround Sound", White),
      text(21, 66, "N - No", White),
      text(22, 6, "PROGRAM DESCRIPTION: (Short)", White),
  });
  // clang-format on
}

}  // namespace console::pictures
