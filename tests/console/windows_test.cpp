// Windows: what an open saves, what a restore puts back, and what they leave alone.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "support/headless.h"

namespace console {
namespace {

using platform::Cell;
using testing_support::Headless;
using testing_support::TempDir;

struct Area {
  int row, col, height, width;
  bool holds(int r, int c) const {
    return r >= row && r < row + height && c >= col && c < col + width;
  }
};

constexpr Area AdultFilterArea{9, 9, 10, 54};
constexpr Area KeyStripArea{22, 1, 4, 80};

using Cells = platform::TextScreen::Cells;

// Every cell different from its neighbours, in colours no picture uses.
void fill_varied(platform::TextScreen& screen, int seed) {
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col)
      screen.put(row, col,
                 {static_cast<std::uint8_t>((row * 80 + col + seed) % 256),
                  static_cast<std::uint8_t>(0x70 + (row + col + seed) % 8)});
}

Cells snapshot(const platform::TextScreen& screen) {
  Cells cells{};
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) cells[(row - 1) * 80 + col - 1] = screen.cell(row, col);
  return cells;
}

Cell at(const Cells& cells, int row, int col) {
  return cells[(row - 1) * 80 + col - 1];
}

struct WindowTest : ::testing::Test {
  TempDir dir;
  Headless h{"", dir.path.string()};
};

// A stored picture is drawn from the cells it was flattened to: over any screen, in either
// width, that must leave just what its rectangles and runs drawn one by one leave.
TEST(StoredPictures, DrawnFlatTheyLeaveWhatTheirRectanglesAndRunsLeave) {
  for (int id = 0; id < catalogue::ScreenCount; ++id) {
    const ScreenImage& stored = screen_image(id);
    ASSERT_FALSE(stored.flat.empty()) << "picture " << id;
    const ScreenImage unflattened{stored.rectangles, stored.runs, {}};
    for (int columns : {80, 40}) {
      platform::TextScreen flat, drawn;
      flat.set_mode(columns);
      drawn.set_mode(columns);
      fill_varied(flat, id);
      fill_varied(drawn, id);
      draw_picture(flat, stored);
      draw_picture(drawn, unflattened);
      EXPECT_EQ(snapshot(flat), snapshot(drawn)) << "picture " << id << ", " << columns;
    }
  }
}

TEST_F(WindowTest, OpenThenRestoreLeavesEveryCellAsItWas) {
  for (ScreenId id : {18, 20}) {
    SCOPED_TRACE("screen " + std::to_string(id));
    fill_varied(h.screen, id);
    const Cells before = snapshot(h.screen);
    open_window(h.program, id);
    EXPECT_NE(snapshot(h.screen), before);
    restore_window(h.program, id);
    EXPECT_EQ(snapshot(h.screen), before);
  }
}

TEST_F(WindowTest, ShowAndOpenChangeOnlyTheWindowArea) {
  struct Case {
    const char* operation;
    void (*run)(Program&, ScreenId);
  };
  const Case operations[] = {{"show", show_screen}, {"open", open_window}};
  for (const auto& [id, area] : {std::pair{18, AdultFilterArea}, std::pair{20, KeyStripArea}}) {
    for (const auto& op : operations) {
      SCOPED_TRACE(std::string(op.operation) + " screen " + std::to_string(id));
      fill_varied(h.screen, 3);
      const Cells before = snapshot(h.screen);
      op.run(h.program, id);
      for (int row = 1; row <= 25; ++row) {
        for (int col = 1; col <= 80; ++col) {
          Cell now = h.screen.cell(row, col);
          if (area.holds(row, col)) {
            // The varied colours are not in the picture, so every covered cell shows it.
            EXPECT_NE(now.attr, at(before, row, col).attr) << row << "," << col;
          } else {
            EXPECT_EQ(now, at(before, row, col)) << row << "," << col;
          }
        }
      }
    }
  }
}

TEST_F(WindowTest, RestoreWithoutAnOpenWritesBackWhatTheBufferHeldLast) {
  // The F6 area is saved from one screen, then the strip's smaller area from another: the
  // buffer then starts with the strip's cells and goes on with the rest of the F6 area.
  fill_varied(h.screen, 1);
  const Cells first = snapshot(h.screen);
  open_window(h.program, 18);
  restore_window(h.program, 18);
  fill_varied(h.screen, 2);
  const Cells second = snapshot(h.screen);
  open_window(h.program, 20);
  restore_window(h.program, 20);

  restore_window(h.program, 18);
  const int strip_cells = KeyStripArea.height * KeyStripArea.width;
  for (int i = 0; i < AdultFilterArea.height * AdultFilterArea.width; ++i) {
    int row = AdultFilterArea.row + i / AdultFilterArea.width;
    int col = AdultFilterArea.col + i % AdultFilterArea.width;
    Cell expected =
        i < strip_cells ? at(second, KeyStripArea.row + i / 80, 1 + i % 80) : at(first, row, col);
    ASSERT_EQ(h.screen.cell(row, col), expected) << "buffer cell " << i;
  }
  EXPECT_EQ(h.screen.cell(8, 9), at(second, 8, 9));
  EXPECT_EQ(h.screen.cell(19, 62), at(second, 19, 62));
  EXPECT_EQ(h.screen.cell(9, 63), at(second, 9, 63));
}

TEST_F(WindowTest, TextOutputGoesOnAtTheOldCursorInTheOldColours) {
  struct Case {
    const char* operation;
    void (*run)(Program&, ScreenId);
    ScreenId id;
  };
  for (const auto& c :
       {Case{"show", show_screen, 0}, Case{"show", show_screen, 18}, Case{"open", open_window, 18},
        Case{"restore", restore_window, 18}, Case{"show", show_screen, 20},
        Case{"open", open_window, 20}, Case{"restore", restore_window, 20}}) {
    SCOPED_TRACE(std::string(c.operation) + " screen " + std::to_string(c.id));
    h.screen.set_colour(30, 4);
    h.screen.locate(7, 33);
    c.run(h.program, c.id);
    EXPECT_EQ(h.screen.cursor_row(), 7);
    EXPECT_EQ(h.screen.cursor_col(), 33);
    EXPECT_EQ(h.screen.foreground(), 30);
    EXPECT_EQ(h.screen.background(), 4);
    h.screen.print("Z");
    EXPECT_EQ(h.screen.cell(7, 33), (Cell{'Z', platform::attribute(30, 4)}));
  }
}

}  // namespace
}  // namespace console
