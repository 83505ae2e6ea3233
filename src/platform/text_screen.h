#pragma once
// The PC's colour text screen: 25 rows of 80 or 40 cells, each a code page 437 byte and an
// attribute, with a cursor and current colours for ordinary text output.
#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

// Attribute byte: bits 0-3 foreground, 4-6 background, 7 blinking.
inline constexpr std::uint8_t attribute(int foreground, int background) {
  // A foreground of 16 to 31 is the same colour blinking.
  return static_cast<std::uint8_t>(((foreground & 16) << 3) | ((background & 7) << 4) |
                                   (foreground & 15));
}
inline constexpr int foreground_of(std::uint8_t attr) {
  return attr & 15;
}
inline constexpr int background_of(std::uint8_t attr) {
  return (attr >> 4) & 7;
}
inline constexpr bool blinks(std::uint8_t attr) {
  return (attr & 128) != 0;
}

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = attribute(7, 0);
  friend bool operator==(const Cell&, const Cell&) = default;
};

class TextScreen {
 public:
  static constexpr int Rows = 25;
  static constexpr int MaxColumns = 80;
  using Cells = std::array<Cell, Rows * MaxColumns>;

  // Switches to 40 or 80 columns; clears the screen in the current colours.
  void set_mode(int columns);
  int columns() const { return columns_; }

  // Rows and columns count from 1; out-of-range cells are ignored on write and blank on read.
  Cell cell(int row, int col) const;
  // Inline: pictures and text put every cell through here.
  void put(int row, int col, Cell cell) {
    if (row < 1 || row > Rows || col < 1 || col > columns_) return;
    cells_[static_cast<std::size_t>((row - 1) * MaxColumns + (col - 1))] = cell;
  }

  // Ordinary text output.
  void locate(int row, int col);
  int cursor_row() const { return row_; }
  int cursor_col() const { return col_; }
  // foreground 0-31 (16-31 blinking), background 0-7.
  void set_colour(int foreground, int background);
  void set_foreground(int foreground);
  void set_background(int background);
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  std::uint8_t current_attribute() const { return attribute(foreground_, background_); }
  // Prints code page 437 bytes at the cursor, all of them as glyphs, wrapping at the right edge.
  void print(std::string_view text);
  void print_at(int row, int col, std::string_view text) {
    locate(row, col);
    print(text);
  }
  void new_line();
  // Fills the screen with blanks in the current colours and homes the cursor.
  void clear();

  // Whether the front end shows the text cursor (prompted line input does).
  void show_cursor(bool shown) { cursor_shown_ = shown; }
  bool cursor_shown() const { return cursor_shown_; }

  // Hidden drawing: while held, the front end keeps showing the picture of the moment of hold().
  void hold();
  void release() { held_ = false; }
  const Cells& visible() const { return held_ ? shown_ : cells_; }
  // Width of what is visible (the mode at the moment of hold() while held).
  int visible_columns() const { return held_ ? shown_columns_ : columns_; }

 private:
  void scroll_up();

  Cells cells_{};
  Cells shown_{};
  bool held_ = false;
  int shown_columns_ = 80;
  int columns_ = 80;
  int row_ = 1;
  int col_ = 1;
  int foreground_ = 7;
  int background_ = 0;
  bool cursor_shown_ = false;
};

}  // namespace platform
