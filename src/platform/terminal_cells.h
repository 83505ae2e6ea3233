#pragma once
// How a text-screen cell becomes terminal cells: colours and colour pairs, the glyph for a
// terminal without UTF-8, and the second column of a cell in the 40-column mode; and the
// notice shown in place of the screen on a terminal too small for it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The curses colour number (0-15) of a PC colour (0-15).
int curses_colour(int pc_colour);

struct CellStyle {
  short pair = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// A colour pair the terminal must be told about before its first use (curses colours).
struct PairColours {
  short pair;
  short foreground;
  short background;
  friend bool operator==(const PairColours&, const PairColours&) = default;
};

// Colour pairs for attribute bytes. With 16 colours and enough pairs each (foreground,
// background) has its own pair; with 8 colours a bright foreground is its base colour in bold
// and pairs are handed out on first use while they last; without colour only bold and reverse
// are left.
class ColourPairs {
 public:
  // `colours` and `pairs` as the terminal reports them; 0 for a terminal without colour.
  ColourPairs(int colours, int pairs);

  struct Choice {
    CellStyle style;
    std::optional<PairColours> fresh;
  };
  Choice choose(std::uint8_t attr);

 private:
  enum class Depth { Sixteen, Eight, None };
  Depth depth_;
  int pairs_;
  short next_pair_ = 1;
  std::array<short, 128> pair_of_{};  // 0 while not handed out
};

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

// The lines of the notice for a terminal of `lines` by `cols`: the fullest wording whose lines
// all fit the width, down to one that fits 20 columns by 4 rows.
std::vector<std::string> size_notice(int lines, int cols);

}  // namespace platform
