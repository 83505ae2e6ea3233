/*
 * Builds stored pictures, draws them, and opens and closes them as windows. A picture is a list of
 * rectangles and a list of runs; flatten() can reduce both to ready runs of cells, which
 * draw_picture() then prefers. Opening a window copies the screen under the picture's first
 * rectangle into the program's one SaveBuffer, and restoring copies it back. Since the key strip
 * uses the same buffer, only one saved area can be held at a time, and a restore must follow its
 * own open before another window is opened.
 */
#include <algorithm>
#include <array>
#include <memory>

#include "console/console.h"

namespace console {
namespace {

using platform::Cell;

struct BorderChars {
  std::uint8_t top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};

constexpr BorderChars Borders[4] = {
    {218, 191, 192, 217, 196, 179},
    {201, 187, 200, 188, 205, 186},
    {213, 184, 212, 190, 205, 179},
    {214, 183, 211, 189, 196, 186},
};

// `Screen` is anything with put(row, col, cell): the screen, or the canvas of flatten().
template <typename Screen>
void draw_rectangle(Screen& screen, const Rectangle& r) {
  // Character codes 252 to 255 are not fill characters but choose a border: 253 gives Borders[1],
  // the double one. Those four glyphs therefore cannot be used in a fill.
  if (r.ch < 252) {
    for (int row = r.row; row < r.row + r.height; ++row)
      for (int col = r.col; col < r.col + r.width; ++col) screen.put(row, col, {r.ch, r.attr});
    return;
  }
  const BorderChars& b = Borders[r.ch - 252];
  int bottom = r.row + r.height - 1;
  int right = r.col + r.width - 1;
  for (int row = r.row; row <= bottom; ++row) {
    for (int col = r.col; col <= right; ++col) {
      bool top = row == r.row, low = row == bottom, left = col == r.col, end = col == right;
      std::uint8_t ch = ' ';
      if (top || low) {
        // In a frame one row high or one column wide, the top and left corners win.
        ch = left  ? (top ? b.top_left : b.bottom_left)
             : end ? (top ? b.top_right : b.bottom_right)
                   : b.horizontal;
      } else if (left || end) {
        ch = b.vertical;
      }
      screen.put(row, col, {ch, r.attr});
    }
  }
}

template <typename Screen>
void draw_runs(Screen& screen, const std::vector<Run>& runs) {
  for (const auto& run : runs)
    for (std::size_t i = 0; i < run.cells.size(); ++i)
      screen.put(run.row, run.col + static_cast<int>(i), run.cells[i]);
}

template <typename Screen>
void draw_entries(Screen& screen, const ScreenImage& image) {
  // Rectangles go first whatever the order in picture(), so a run always lies over them.
  for (const auto& r : image.rectangles) draw_rectangle(screen, r);
  draw_runs(screen, image.runs);
}

// The cells a picture leaves on a screen of 80 columns, and which of them it touches.
struct Canvas {
  static constexpr int Rows = platform::TextScreen::Rows;
  static constexpr int Columns = platform::TextScreen::MaxColumns;
  std::array<Cell, Rows * Columns> cells{};
  std::array<bool, Rows * Columns> touched{};
  void put(int row, int col, Cell cell) {
    // Cells outside the canvas are dropped; without this, one past column 80 would land at the
    // start of the next row.
    if (row < 1 || row > Rows || col < 1 || col > Columns) return;
    const auto i = static_cast<std::size_t>((row - 1) * Columns + (col - 1));
    cells[i] = cell;
    touched[i] = true;
  }
};

// Shown when a picture meant as a window has no area to save.
void window_error(Program& p) {
  const char* message = "WINOP ERROR";
  for (int i = 0; message[i]; ++i)
    p.screen.put(9, 35 + i, {static_cast<std::uint8_t>(message[i]), 140});
  p.keyboard.wait_key();
}

}  // namespace

// Sorts the entries into two lists. Order is kept within each list but not between them, so a fill
// placed after a text still ends up beneath it.
ScreenImage picture(std::initializer_list<PictureEntry> entries) {
  ScreenImage image;
  for (const auto& entry : entries) {
    if (const auto* r = std::get_if<Rectangle>(&entry)) {
      image.rectangles.push_back(*r);
    } else {
      image.runs.push_back(std::get<Run>(entry));
    }
  }
  return image;
}

Rectangle fill(int row, int col, int height, int width, std::uint8_t ch, std::uint8_t attr) {
  return {row, col, height, width, ch, attr};
}

Rectangle frame(int row, int col, int height, int width, Border style, std::uint8_t attr) {
  return {row, col, height, width, static_cast<std::uint8_t>(style), attr};
}

Run text(int row, int col, std::string_view cp437, std::uint8_t attr) {
  Run run{row, col, {}};
  for (char ch : cp437) run.cells.push_back({static_cast<std::uint8_t>(ch), attr});
  return run;
}

Run repeat(int row, int col, std::uint8_t ch, int count, std::uint8_t attr) {
  return {row, col, std::vector<Cell>(static_cast<std::size_t>(count), Cell{ch, attr})};
}

// Draws the picture on a canvas and stores what is finally visible, so covered cells are not drawn
// again. The rectangles stay, because windows take their area from the first one. After a change
// to the rectangles or runs this must be called again, or draw_picture() goes on using the old
// result.
void flatten(ScreenImage& image) {
  image.flat.clear();
  auto canvas = std::make_unique<Canvas>();
  draw_entries(*canvas, image);
  for (int row = 0; row < Canvas::Rows; ++row) {
    const auto* touched = &canvas->touched[static_cast<std::size_t>(row * Canvas::Columns)];
    const auto* cells = &canvas->cells[static_cast<std::size_t>(row * Canvas::Columns)];
    for (int col = 0; col < Canvas::Columns;) {
      // Untouched cells end a run, so the screen shows through there. If only indexes 4 to 6 of a
      // row are touched, the result is one run of three cells at column 5.
      if (!touched[col]) {
        ++col;
        continue;
      }
      int end = col;
      while (end < Canvas::Columns && touched[end]) ++end;
      image.flat.push_back({row + 1, col + 1, std::vector<Cell>(cells + col, cells + end)});
      col = end;
    }
  }
}

void draw_picture(platform::TextScreen& screen, const ScreenImage& image) {
  if (image.flat.empty())
    draw_entries(screen, image);
  else
    draw_runs(screen, image.flat);
}

void show_screen(Program& p, ScreenId id) {
  draw_picture(p.screen, screen_image(id));
}

void open_window(Program& p, ScreenId id, std::initializer_list<int> live_traps) {
  if (id != catalogue::KeyStripScreen) p.keyboard.hold_for_window(live_traps);
  const ScreenImage& image = screen_image(id);
  if (image.rectangles.empty()) {
    window_error(p);
    draw_picture(p.screen, image);
    return;
  }
  // Only this area is saved, so parts of the picture outside it would stay on the screen after a
  // restore. Saving must come before drawing, or the buffer would hold the window itself.
  const Rectangle& area = image.rectangles.front();
  std::size_t i = 0;
  for (int row = area.row; row < area.row + area.height; ++row)
    for (int col = area.col; col < area.col + area.width && i < p.SaveBuffer.size(); ++col)
      p.SaveBuffer[i++] = p.screen.cell(row, col);
  draw_picture(p.screen, image);
}

void open_window(Program& p, ScreenId id) {
  open_window(p, id, {});
}

void restore_window(Program& p, ScreenId id) {
  // The hold is released before the area is checked, which matches open_window(), where it is
  // taken before the same check.
  if (id != catalogue::KeyStripScreen) p.keyboard.release_window();
  const ScreenImage& image = screen_image(id);
  if (image.rectangles.empty()) {
    window_error(p);
    return;
  }
  const Rectangle& area = image.rectangles.front();
  std::size_t i = 0;
  for (int row = area.row; row < area.row + area.height; ++row)
    for (int col = area.col; col < area.col + area.width && i < p.SaveBuffer.size(); ++col)
      p.screen.put(row, col, p.SaveBuffer[i++]);
}

bool key_strip_on_screen(const Program& p) {
  // Operations clear and redraw the screen without telling the strip, so what is on the screen
  // is the only reliable witness; pasting the save area back over a screen that no longer
  // shows the strip would bring back rows of an earlier screen.
  platform::TextScreen strip;
  const ScreenImage& image = screen_image(catalogue::KeyStripScreen);
  draw_picture(strip, image);
  // Taken without a check for emptiness, so the key strip's picture must have at least one
  // rectangle.
  const Rectangle& area = image.rectangles.front();
  for (int row = area.row; row < area.row + area.height; ++row)
    for (int col = area.col; col < area.col + area.width; ++col)
      if (!(p.screen.cell(row, col) == strip.cell(row, col))) return false;
  return true;
}

void suspend_key_strip(Program& p) {
  // KeyStripShown stays set, which lets resume_key_strip() bring the strip back.
  if (p.shell.KeyStripShown && key_strip_on_screen(p)) restore_window(p, catalogue::KeyStripScreen);
}

void resume_key_strip(Program& p) {
  // Opening a strip that is already there would save its own cells as the background.
  if (p.shell.KeyStripShown && !key_strip_on_screen(p)) open_window(p, catalogue::KeyStripScreen);
}

}  // namespace console
