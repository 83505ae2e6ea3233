#pragma once
// The bytes that bring a terminal from what it shows to the next picture: only the cells that
// changed, a colour or attribute only where it changes, the cursor moved only when it is shown,
// all in one string for one write. The escape sequences come from the terminal's terminfo
// entry, so the writer itself knows no terminal.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal_cells.h"
#include "platform/text_screen.h"

namespace platform {

// The terminfo strings the writer uses; an empty one is a capability the terminal lacks.
struct TerminalCodes {
  std::string cursor_address;  // cup, with the row and column as parameters
  std::string foreground;      // setaf, the curses colour as parameter
  std::string background;      // setab
  std::string reset;           // sgr0
  std::string bold, blink, reverse;
  std::string line_drawing_on, line_drawing_off, line_drawing_enable;  // smacs, rmacs, enacs
  std::string cursor_visible, cursor_invisible;                        // cnorm, civis
  std::string clear;
  ColourDepth depth = ColourDepth::None;
  // Writing the bottom right cell would scroll the screen (automatic margins without the
  // delayed wrap of the VT100).
  bool last_cell_scrolls = false;
};

// How one code page 437 code is written: its bytes, and whether they need the line-drawing set.
struct TerminalGlyph {
  std::string bytes;
  bool line_drawing = false;
};

class ScreenWriter {
 public:
  // The 80x25 picture in terminal cells (in the 40-column mode already two cells each).
  using Grid = TextScreen::Cells;
  static constexpr int Columns = TextScreen::MaxColumns;
  static constexpr int Rows = TextScreen::Rows;
  // A gap of up to this many unchanged cells is written again rather than jumped over: that is
  // never longer than the cursor movement.
  static constexpr int LongestRewrite = 6;

  ScreenWriter(TerminalCodes codes, const std::array<TerminalGlyph, 256>& glyphs);

  struct Cursor {
    int row, col;  // 0-based terminal position
  };
  // Appends to `out` what turns the terminal into `grid`, its top left cell at (top, left) of a
  // terminal `columns` wide, with the cursor shown there or hidden.
  void draw(std::string& out, const Grid& grid, int top, int left, int columns,
            std::optional<Cursor> cursor);
  // Appends a cleared screen with these lines written from (row, col) each and the cursor
  // hidden; what the terminal shows is then no longer a picture.
  struct Line {
    int row, col;
    std::string_view text;
  };
  void draw_lines(std::string& out, const std::vector<Line>& lines);
  // The terminal lost what it showed (a new size, a return from the shell): the next draw
  // clears it and writes every cell.
  void forget() { known_ = false; }

 private:
  struct Pen {
    int foreground = -1, background = -1;  // -1 the terminal's own
    bool bold = false, blink = false, reverse = false;
    int line_drawing = -1;  // -1 not known
  };

  void start_over(std::string& out);
  void reset_pen();
  void move(std::string& out, int row, int col);
  void put(std::string& out, Cell cell, int row, int col, int columns);
  void set_style(std::string& out, const CellStyle& style);
  void set_cursor(std::string& out, bool shown);

  TerminalCodes codes_;
  std::array<TerminalGlyph, 256> glyphs_;
  std::array<CellStyle, 256> styles_{};
  Grid shown_{};
  bool known_ = false;
  bool everything_ = false;
  bool uses_line_drawing_ = false;
  bool reset_ends_line_drawing_ = false;
  Pen pen_;
  std::optional<Cursor> at_;  // where the terminal's cursor is, when known
  std::optional<bool> cursor_shown_;
};

// The bytes of a terminfo string without its padding ("$<5>"), which only tputs understands.
std::string without_padding(std::string_view capability);

}  // namespace platform
