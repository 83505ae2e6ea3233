/*
 * Builds the escape sequences and characters for the next picture in the caller's string; sending
 * it is left to the caller. The draw method compares the grid with shown_ and writes cells through
 * put, which sets the style and character set first. The members pen_, at_ and cursor_shown_
 * follow the terminal's state as it will be once the bytes arrive, so each string must be sent
 * whole and in order. After draw_lines or forget, the next draw starts from a cleared screen.
 */
#include "platform/screen_writer.h"

#include <utility>

// Last, and without its function-like macros: they would take over names like erase and clear.
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace platform {
namespace {

void append_parameterised(std::string& out, const std::string& capability, int first,
                          int second = 0) {
  if (capability.empty()) return;
  if (const char* bytes = ::tiparm(capability.c_str(), first, second)) out += bytes;
}

}  // namespace

std::string without_padding(std::string_view capability) {
  std::string out;
  for (std::size_t i = 0; i < capability.size(); ++i) {
    if (capability.compare(i, 2, "$<") == 0) {
      auto close = capability.find('>', i);
      if (close != std::string_view::npos) {
        // The loop's increment steps over the closing bracket: "a$<5>b" gives "ab". An opening
        // without a close is kept as text.
        i = close;
        continue;
      }
    }
    out += capability[i];
  }
  return out;
}

ScreenWriter::ScreenWriter(TerminalCodes codes, const std::array<TerminalGlyph, 256>& glyphs)
    : codes_(std::move(codes)), glyphs_(glyphs) {
  for (int attr = 0; attr < 256; ++attr)
    styles_[attr] = cell_style(static_cast<std::uint8_t>(attr), codes_.depth);
  for (const TerminalGlyph& glyph : glyphs_)
    uses_line_drawing_ = uses_line_drawing_ || glyph.line_drawing;
  // Without line drawing in use the set is left as it is; never switching it is the same.
  if (!uses_line_drawing_) pen_.line_drawing = 0;
  // An empty string would be found in any reset, hence the first test.
  reset_ends_line_drawing_ = !codes_.line_drawing_off.empty() &&
                             codes_.reset.find(codes_.line_drawing_off) != std::string::npos;
}

void ScreenWriter::start_over(std::string& out) {
  // Reset before clear, because many terminals fill the cleared screen with the current background
  // colour.
  out += codes_.reset;
  out += codes_.line_drawing_enable;
  out += codes_.clear;
  reset_pen();
  at_.reset();
  // Nothing is left to compare with: every cell is written.
  everything_ = true;
  known_ = true;
}

// After a reset the character set is known only if the reset string switches line drawing off or
// no glyph uses it; otherwise it stays at -1, and the next put sends the on or off string.
void ScreenWriter::reset_pen() {
  const int line_drawing = pen_.line_drawing;
  pen_ = Pen{};
  if (reset_ends_line_drawing_) {
    pen_.line_drawing = 0;
  } else if (!uses_line_drawing_) {
    pen_.line_drawing = line_drawing;
  }
}

void ScreenWriter::move(std::string& out, int row, int col) {
  append_parameterised(out, codes_.cursor_address, row, col);
  at_ = Cursor{row, col};
}

void ScreenWriter::set_style(std::string& out, const CellStyle& style) {
  // An attribute is only switched off by the reset, which takes the colours with it.
  if ((pen_.bold && !style.bold) || (pen_.blink && !style.blink) ||
      (pen_.reverse && !style.reverse)) {
    // Going from bold to plain in the same colours resets first; the pen's colours fall back to
    // -1, so both are sent again below.
    out += codes_.reset;
    reset_pen();
  }
  if (style.bold && !pen_.bold) out += codes_.bold;
  if (style.blink && !pen_.blink) out += codes_.blink;
  if (style.reverse && !pen_.reverse) out += codes_.reverse;
  pen_.bold = style.bold;
  pen_.blink = style.blink;
  pen_.reverse = style.reverse;
  if (style.foreground >= 0 && style.foreground != pen_.foreground) {
    append_parameterised(out, codes_.foreground, style.foreground);
    pen_.foreground = style.foreground;
  }
  if (style.background >= 0 && style.background != pen_.background) {
    append_parameterised(out, codes_.background, style.background);
    pen_.background = style.background;
  }
}

void ScreenWriter::put(std::string& out, Cell cell, int row, int col, int columns) {
  set_style(out, styles_[cell.attr]);
  const TerminalGlyph& glyph = glyphs_[cell.ch];
  const int line_drawing = glyph.line_drawing ? 1 : 0;
  if (pen_.line_drawing != line_drawing) {
    out += glyph.line_drawing ? codes_.line_drawing_on : codes_.line_drawing_off;
    pen_.line_drawing = line_drawing;
  }
  out += glyph.bytes;
  // At the right margin the cursor waits to wrap: where it goes next depends on the terminal.
  if (col + 1 < columns) {
    at_ = Cursor{row, col + 1};
  } else {
    at_.reset();
  }
}

void ScreenWriter::set_cursor(std::string& out, bool shown) {
  // The member starts empty, which equals neither value, so the first call sends its string.
  if (cursor_shown_ == shown) return;
  out += shown ? codes_.cursor_visible : codes_.cursor_invisible;
  cursor_shown_ = shown;
}

void ScreenWriter::draw(std::string& out, const Grid& grid, int top, int left, int columns,
                        std::optional<Cursor> cursor) {
  // Hiding comes before the cells, showing only after the cursor is in its place.
  if (!cursor) set_cursor(out, false);
  if (!known_) start_over(out);
  for (int r = 0; r < Rows; ++r) {
    const Cell* now = &grid[static_cast<std::size_t>(r * Columns)];
    Cell* before = &shown_[static_cast<std::size_t>(r * Columns)];
    const int row = top + r;
    for (int c = 0; c < Columns; ++c) {
      if (!everything_ && now[c] == before[c]) continue;
      const int col = left + c;
      if (codes_.last_cell_scrolls && r == Rows - 1 && col == columns - 1) continue;
      // With the cursor at column 10, a change at 14 rewrites the 4 cells between, while one at 17
      // is 7 away and takes a move. A distance of 0 needs neither.
      const bool near =
          at_ && at_->row == row && at_->col <= col && col - at_->col <= LongestRewrite;
      if (near) {
        for (int gap = at_->col - left; gap < c; ++gap)
          put(out, now[gap], row, left + gap, columns);
      } else {
        move(out, row, col);
      }
      put(out, now[c], row, col, columns);
      before[c] = now[c];
    }
  }
  everything_ = false;
  if (cursor) {
    if (!at_ || at_->row != cursor->row || at_->col != cursor->col)
      move(out, cursor->row, cursor->col);
    set_cursor(out, true);
  }
}

void ScreenWriter::draw_lines(std::string& out, const std::vector<Line>& lines) {
  set_cursor(out, false);
  start_over(out);
  for (const Line& line : lines) {
    move(out, line.row, line.col);
    out += line.text;
  }
  at_.reset();
  // Set by start_over just above, but the lines are not recorded in shown_, so the next draw must
  // not compare with it.
  known_ = false;
}

}  // namespace platform
