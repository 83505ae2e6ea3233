#pragma once
// The console toolkit: stored screen pictures and their windows, the key strip, keyboard and
// field input, prompted input, beeps and pauses.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "program.h"

namespace console {

// ---- Pictures and windows ----

using ScreenId = int;  // 0 to 25

// Character codes 252 to 255 in a rectangle draw a frame of border style 0 to 3.
enum class Border : std::uint8_t { Single = 252, Double = 253, DoubleHorizontal = 254, DoubleVertical = 255 };

struct Rectangle {
  int row, col, height, width;
  std::uint8_t ch;  // 0-251 fill, 252-255 frame
  std::uint8_t attr;
};

struct Run {
  int row, col;
  std::vector<platform::Cell> cells;
};

// Rectangles are drawn in order, then the runs in order over them; the first rectangle is the
// area a window saves.
struct ScreenImage {
  std::vector<Rectangle> rectangles;
  std::vector<Run> runs;
};

using PictureEntry = std::variant<Rectangle, Run>;
ScreenImage picture(std::initializer_list<PictureEntry> entries);
Rectangle fill(int row, int col, int height, int width, std::uint8_t ch, std::uint8_t attr);
Rectangle frame(int row, int col, int height, int width, Border style, std::uint8_t attr);
// A run of code page 437 text in one attribute.
Run text(int row, int col, std::string_view cp437, std::uint8_t attr);
// A run of one character repeated.
Run repeat(int row, int col, std::uint8_t ch, int count, std::uint8_t attr);

// The stored picture of that id; a picture not built in is empty.
const ScreenImage& screen_image(ScreenId id);
// Draws a picture into a screen (no cursor or colour change).
void draw_picture(platform::TextScreen& screen, const ScreenImage& image);

void show_screen(Program& p, ScreenId id);
void open_window(Program& p, ScreenId id);
void restore_window(Program& p, ScreenId id);

// The F2 key strip is a window too: operations that open their own window or redraw the
// screen take it off first and put it back afterwards.
void suspend_key_strip(Program& p);
void resume_key_strip(Program& p);
inline constexpr ScreenId KeyStripScreen = 20;

// ---- Sound and pauses ----

void beep(Program& p);
// The program's busy counts, as fixed pauses.
enum class Pause { Count85000, Count12222, Count2222 };
void pause(Program& p, Pause length);

// ---- Keyboard and field input ----

// Reads one key into LastKey (enabled function keys run their handlers meanwhile).
void wait_key(Program& p);

}  // namespace console
