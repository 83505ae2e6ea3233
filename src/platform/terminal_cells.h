#pragma once
// How a text-screen cell becomes terminal cells: its colours and attributes, the glyph for a
// terminal without UTF-8, and the second column of a cell in the 40-column mode; and the
// notice shown in place of the screen on a terminal too small for it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/text_screen.h"

namespace platform {

// The curses colour number (0-15) of a PC colour (0-15).
int curses_colour(int pc_colour);

// How many colours the terminal has for the writer's use.
enum class ColourDepth { Sixteen, Eight, None };
// `colours` as the terminal reports it; 0 for a terminal without colour.
ColourDepth colour_depth(int colours);

// A cell's look on the terminal, colours as curses numbers (-1 for the terminal's own).
struct CellStyle {
  short foreground = -1;
  short background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// The look of an attribute byte. With 16 colours each foreground is its own colour; with 8 a
// bright foreground is its base colour in bold; without colour only bold and reverse are left.
CellStyle cell_style(std::uint8_t attr, ColourDepth depth);

// For a terminal that cannot show Unicode: a VT100 line-drawing letter (0 when there is none)
// and the ASCII character to use where the terminal has no line drawing either.
struct NarrowGlyph {
  char line_drawing;
  char ascii;
};
NarrowGlyph narrow_glyph(std::uint8_t code);

// In the 40-column mode each cell is two terminal columns wide: the second column carries on
// horizontal lines, shades and blocks, and is blank beside anything else.
std::uint8_t second_column(std::uint8_t code);
// The picture as the terminal shows it, 80 cells a row: in the 40-column mode (`columns` 40)
// each cell is two, its second column as second_column has it.
TextScreen::Cells terminal_grid(const TextScreen::Cells& cells, int columns);

// The lines of the notice for a terminal of `lines` by `cols`: the fullest wording whose lines
// all fit the width, down to one that fits 20 columns by 4 rows.
std::vector<std::string> size_notice(int lines, int cols);

}  // namespace platform
