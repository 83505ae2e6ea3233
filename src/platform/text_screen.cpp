/*
 * Keeps the picture in one flat array of 25 rows by 80 cells in either mode, so at 40 columns the
 * right half of a row is out of reach. Text runs from print through put, taking the colours
 * current at that moment. While held, drawing changes cells_ and shown_ stays as it was.
 */
#include "platform/text_screen.h"

#include <algorithm>

namespace platform {

void TextScreen::set_mode(int columns) {
  columns_ = columns == 40 ? 40 : 80;
  clear();
}

Cell TextScreen::cell(int row, int col) const {
  if (row < 1 || row > Rows || col < 1 || col > columns_) return Cell{' ', current_attribute()};
  return cells_[(row - 1) * MaxColumns + (col - 1)];
}

void TextScreen::locate(int row, int col) {
  row_ = std::clamp(row, 1, Rows);
  col_ = std::clamp(col, 1, columns_);
}

void TextScreen::set_colour(int foreground, int background) {
  set_foreground(foreground);
  set_background(background);
}

void TextScreen::set_foreground(int foreground) {
  foreground_ = foreground & 31;
}
void TextScreen::set_background(int background) {
  background_ = background & 7;
}

void TextScreen::print(std::string_view text) {
  for (char ch : text) {
    // Wrapping waits for the next character, so filling the last column of row 25 does not scroll
    // yet.
    if (col_ > columns_) new_line();
    put(row_, col_, Cell{static_cast<std::uint8_t>(ch), current_attribute()});
    ++col_;
  }
}

void TextScreen::new_line() {
  col_ = 1;
  if (row_ < Rows) {
    ++row_;
  } else {
    scroll_up();
  }
}

void TextScreen::scroll_up() {
  std::copy(cells_.begin() + MaxColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - MaxColumns, cells_.end(), Cell{' ', current_attribute()});
}

void TextScreen::clear() {
  cells_.fill(Cell{' ', current_attribute()});
  row_ = 1;
  col_ = 1;
}

void TextScreen::hold() {
  // A repeated hold must not replace the kept picture with a half-drawn one.
  if (held_) return;
  shown_ = cells_;
  shown_columns_ = columns_;
  held_ = true;
}

}  // namespace platform
