#include "platform/terminal_cells.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/text_screen.h"

namespace platform {
namespace {

// The PC counts its colour bits blue, green, red; curses counts red, green, blue.
constexpr std::array<int, 8> CursesBase = {0, 4, 2, 6, 1, 5, 3, 7};

// Box drawing 0xB3-0xDA as VT100 line-drawing letters by shape, double lines as single ones.
constexpr std::string_view BoxShapes = "xuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl";
// The line leaving each of 0xB3-0xDA to the right: single, double or none.
constexpr std::string_view RightArms = ".............ssssssdsddddddddsdssddssd.s";

// The escaped question marks matter where trigraphs are honoured: an unescaped pair before '-'
// would fold into one character and shift every later entry.
constexpr std::string_view AsciiLow = " oo****o#o#\?\?\?\?*><|!\?\?-|^v><L-^v";
constexpr std::string_view AsciiHigh =
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao\?--\?\?!<>###|++++++|+++++++++-++++++++=++"
    "+++++++++++#####aBGpSsutFOOd8fen=+><()/~o..vn2# ";

constexpr std::array<std::pair<std::uint8_t, char>, 23> LineDrawingSymbols = {{
    {0x04, '`'}, {0x07, '~'}, {0x10, '+'}, {0x11, ','}, {0x18, '-'}, {0x19, '.'},
    {0x1A, '+'}, {0x1B, ','}, {0x1E, '-'}, {0x1F, '.'}, {0x9C, '}'}, {0xB0, 'a'},
    {0xB1, 'a'}, {0xB2, 'a'}, {0xDB, '0'}, {0xE3, '{'}, {0xF1, 'g'}, {0xF2, 'z'},
    {0xF3, 'y'}, {0xF8, 'f'}, {0xF9, '~'}, {0xFA, '~'}, {0xFE, '0'},
}};

char ascii_of(std::uint8_t code) {
  if (code < 32) return AsciiLow[code];
  if (code == 127) return '^';
  if (code < 127) return static_cast<char>(code);
  return AsciiHigh[code - 128];
}

bool is_box(std::uint8_t code) {
  return code >= 0xB3 && code <= 0xDA;
}

}  // namespace

// Bit 8, the brightness, passes through unchanged: PC 9 becomes 4 | 8 = 12.
int curses_colour(int pc_colour) {
  return CursesBase[pc_colour & 7] | (pc_colour & 8);
}

ColourDepth colour_depth(int colours) {
  return colours >= 16  ? ColourDepth::Sixteen
         : colours >= 8 ? ColourDepth::Eight
                        : ColourDepth::None;
}

CellStyle cell_style(std::uint8_t attr, ColourDepth depth) {
  const int foreground = foreground_of(attr), background = background_of(attr);
  CellStyle style;
  style.blink = blinks(attr);
  // Without colour both numbers stay -1, so the terminal's own colours are used.
  if (depth == ColourDepth::None) {
    style.bold = foreground >= 8;
    // Light grey is the monochrome screen's reverse video.
    style.reverse = background == 7;
    return style;
  }
  const bool sixteen = depth == ColourDepth::Sixteen;
  // Bright foregrounds need bold only with eight colours: 14 becomes 3 in bold there, but plain 11
  // with sixteen.
  style.bold = !sixteen && foreground >= 8;
  style.foreground = static_cast<short>(curses_colour(sixteen ? foreground : foreground & 7));
  style.background = static_cast<short>(curses_colour(background));
  return style;
}

NarrowGlyph narrow_glyph(std::uint8_t code) {
  NarrowGlyph glyph{0, ascii_of(code)};
  if (is_box(code)) {
    glyph.line_drawing = BoxShapes[code - 0xB3];
    return glyph;
  }
  // A code found in neither table keeps letter 0, leaving just the ASCII character.
  for (const auto& [symbol, letter] : LineDrawingSymbols)
    if (symbol == code) glyph.line_drawing = letter;
  return glyph;
}

std::uint8_t second_column(std::uint8_t code) {
  switch (code) {
    case 0xB0:  // ░
    case 0xB1:  // ▒
    case 0xB2:  // ▓
    case 0xDB:  // █
    case 0xDC:  // ▄
    case 0xDF:  // ▀
      return code;
    default:
      break;
  }
  // Only the arm leaving to the right matters, since this column lies right of the glyph: 0xC9 is
  // entry 22, 'd', so 0xCD follows it.
  if (is_box(code)) {
    char arm = RightArms[code - 0xB3];
    if (arm == 's') return 0xC4;
    if (arm == 'd') return 0xCD;
  }
  return ' ';
}

TextScreen::Cells terminal_grid(const TextScreen::Cells& cells, int columns) {
  if (columns != 40) return cells;
  constexpr int Width = TextScreen::MaxColumns;
  TextScreen::Cells grid{};
  for (int r = 0; r < TextScreen::Rows; ++r) {
    for (int c = 0; c < Width; ++c) {
      // Rows stay 80 cells apart even in the 40-column mode, and only the first 40 are read:
      // columns 78 and 79 both come from cell 39.
      const Cell& from = cells[static_cast<std::size_t>(r * Width + c / 2)];
      grid[static_cast<std::size_t>(r * Width + c)] =
          c % 2 == 1 ? Cell{second_column(from.ch), from.attr} : from;
    }
  }
  return grid;
}

std::vector<std::string> size_notice(int lines, int cols) {
  const std::string size = std::to_string(cols) + " by " + std::to_string(lines);
  const std::vector<std::vector<std::string>> wordings = {
      {"REELCHRONICLE needs a terminal", "of at least 80 columns by 25 rows.",
       "Please make this window larger.", "(It is " + size + " now.)"},
      {"REELCHRONICLE needs", "80 columns, 25 rows.", "Please enlarge it.",
       "(It is " + size + ".)"},
  };
  // Only the width is tested, and the fullest wording comes first: its longest line takes 34
  // columns.
  for (const auto& wording : wordings) {
    const bool fits = std::all_of(wording.begin(), wording.end(), [cols](const std::string& line) {
      return static_cast<int>(line.size()) <= cols;
    });
    if (fits) return wording;
  }
  // Below 20 columns nothing fits; the short wording is returned anyway, and the caller must cut
  // its lines.
  return wordings.back();
}

}  // namespace platform
