#include "platform/terminal.h"

#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/cp437.h"
#include "platform/screen_writer.h"
#include "platform/terminal_cells.h"
#include "platform/terminal_guard.h"
#include "platform/terminal_keys.h"

// Last, and without its function-like macros: they would take over names like erase and clear.
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace platform {
namespace {

constexpr int ScreenColumns = TextScreen::MaxColumns;
constexpr int ScreenRows = TextScreen::Rows;
// While the program waits for a key, one read blocks at most this long.
constexpr std::chrono::milliseconds ReadSlice{40};
// At most about 60 refreshes a second: more only cost bytes the eye never sees.
constexpr std::chrono::milliseconds FrameTime{16};

// What was last sent, apart from the cells themselves.
struct Frame {
  int lines = 0;
  int cols = 0;
  int columns = 0;
  bool cursor_shown = false;
  int cursor_row = 0;
  int cursor_col = 0;
  friend bool operator==(const Frame&, const Frame&) = default;
};

bool utf8_locale() {
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

std::string capability(const char* name) {
  const char* value = ::tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return "";
  return without_padding(value);
}

// The terminal's own character for a VT100 line-drawing letter, from its pairs of letter and
// character (acsc); a letter it lacks is drawn in ASCII.
TerminalGlyph narrow(std::uint8_t code, std::string_view line_drawing_pairs) {
  NarrowGlyph narrow = narrow_glyph(code);
  for (std::size_t i = 0; narrow.line_drawing != 0 && i + 1 < line_drawing_pairs.size(); i += 2)
    if (line_drawing_pairs[i] == narrow.line_drawing)
      return {std::string(1, line_drawing_pairs[i + 1]), true};
  return {std::string(1, narrow.ascii), false};
}

std::array<TerminalGlyph, 256> make_glyphs(bool utf8_text) {
  const std::string pairs = capability("smacs").empty() ? std::string() : capability("acsc");
  std::array<TerminalGlyph, 256> glyphs;
  for (int code = 0; code < 256; ++code) {
    auto byte = static_cast<std::uint8_t>(code);
    const char32_t ch = cp437_to_unicode(byte);
    glyphs[code] = utf8_text && ::wcwidth(static_cast<wchar_t>(ch)) == 1
                       ? TerminalGlyph{utf8(ch), false}
                       : narrow(byte, pairs);
  }
  return glyphs;
}

TerminalCodes terminal_codes() {
  TerminalCodes codes;
  codes.cursor_address = capability("cup");
  codes.reset = capability("sgr0");
  codes.bold = capability("bold");
  codes.blink = capability("blink");
  codes.reverse = capability("rev");
  codes.line_drawing_on = capability("smacs");
  codes.line_drawing_off = capability("rmacs");
  codes.line_drawing_enable = capability("enacs");
  codes.cursor_visible = capability("cnorm");
  codes.cursor_invisible = capability("civis");
  codes.clear = capability("clear");
  codes.foreground = capability("setaf");
  codes.background = capability("setab");
  const bool colour = !codes.foreground.empty() && !codes.background.empty();
  codes.depth = colour_depth(colour ? ::tigetnum("colors") : 0);
  codes.last_cell_scrolls = ::tigetflag("am") > 0 && ::tigetflag("xenl") <= 0;
  return codes;
}

// What endwin would send, written by the guard when there is no time for endwin.
std::string reset_sequence(int lines) {
  std::string out = capability("sgr0") + capability("op");
  if (const char* cup = ::tigetstr("cup"); cup != nullptr && cup != reinterpret_cast<char*>(-1)) {
    if (const char* to_last_line = ::tiparm(cup, std::max(lines - 1, 0), 0)) out += to_last_line;
  }
  return out + capability("cnorm") + capability("rmkx") + capability("rmcup");
}

// Set when the program comes back from being stopped: the shell may have drawn over the screen.
volatile std::sig_atomic_t continued = 0;

void on_continue(int) {
  continued = 1;
}

}  // namespace

// The screen as it stood at a present.
struct Snapshot {
  Frame frame;
  TextScreen::Cells cells{};
};

// The program's thread hands each screen over; a painter thread of its own shows it once the
// screen has stood a frame's time, or at once when the program waits for a key or beeps. So a
// quick run of changes (a page being built, the title animation) goes out as one refresh, and
// a screen is shown even while the program is busy elsewhere (a slow printer, say).
struct Terminal::State {
  SCREEN* screen = nullptr;
  // Keys are read through a pad: reading never makes ncurses draw, the writer does all of it.
  WINDOW* keys = nullptr;
  KeyDecoder decoder;
  std::optional<TerminalGuard> guard;
  struct sigaction previous_continue {};

  // Shared with the painter, under the mutex.
  std::mutex mutex;
  std::condition_variable wake, painted;
  Snapshot next;
  bool dirty = false, urgent = false, stop = false;
  int bells = 0;
  std::chrono::steady_clock::time_point dirty_since;
  std::uint64_t handed = 0, shown = 0;  // screens handed over, and shown up to

  // The painter's own.
  std::thread painter;
  std::optional<ScreenWriter> writer;
  std::string bell_bytes;
  bool drawn = false;
  Frame last;
  TextScreen::Cells last_cells{};
  std::string out;

  void paint_loop();
  void paint(const Snapshot& snapshot, int bells);
  void show_now();
  void draw_notice(int lines, int cols);
};

void Terminal::State::draw_notice(int lines, int cols) {
  const std::vector<std::string> text = size_notice(lines, cols);
  const int top = std::max(0, (lines - static_cast<int>(text.size())) / 2);
  const auto width_left = static_cast<std::size_t>(std::max(cols, 0));
  std::vector<ScreenWriter::Line> placed;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int width = static_cast<int>(text[i].size());
    placed.push_back({top + static_cast<int>(i), std::max(0, (cols - width) / 2),
                      std::string_view(text[i]).substr(0, width_left)});
  }
  writer->draw_lines(out, placed);
}

Terminal::Terminal() : state_(std::make_unique<State>()) {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
    throw std::runtime_error(
        "standard input and output must be a terminal (--replay runs without one)");
  std::setlocale(LC_ALL, "");
  termios saved{};
  if (::tcgetattr(STDOUT_FILENO, &saved) != 0)
    throw std::runtime_error("cannot read the terminal's modes");
  State& s = *state_;
  s.screen = ::newterm(nullptr, stdout, stdin);
  if (s.screen == nullptr) {
    const char* type = std::getenv("TERM");
    throw std::runtime_error(std::string("cannot use the terminal (TERM=") + (type ? type : "") +
                             ")");
  }
  try {
    ::raw();
    ::noecho();
    ::nonl();
    ::set_escdelay(25);
    s.keys = ::newpad(1, 1);
    if (s.keys == nullptr) throw std::runtime_error("cannot read the keyboard");
    ::keypad(s.keys, TRUE);
    // ncurses gives the cursor back at the end only when it hid it itself.
    ::curs_set(0);
    s.writer.emplace(terminal_codes(), make_glyphs(utf8_locale()));
    struct sigaction action {};
    action.sa_handler = on_continue;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGCONT, &action, &s.previous_continue);
    // ncurses puts its own SIGINT and SIGTERM handlers in at newterm; ours go over them.
    s.guard.emplace(STDOUT_FILENO, saved, reset_sequence(getmaxy(stdscr)));
    s.bell_bytes = capability("bel");
    if (s.bell_bytes.empty()) s.bell_bytes = "\a";
    s.painter = std::thread([&s] { s.paint_loop(); });
  } catch (...) {
    if (s.keys) ::delwin(s.keys);
    ::endwin();
    ::delscreen(s.screen);
    throw;
  }
}

Terminal::~Terminal() {
  State& s = *state_;
  {
    std::lock_guard lock(s.mutex);
    s.stop = true;
  }
  s.wake.notify_one();
  s.painter.join();
  s.guard.reset();
  ::sigaction(SIGCONT, &s.previous_continue, nullptr);
  // ncurses knows nothing of what the writer left: the colours go back before it moves on.
  write_to_terminal(STDOUT_FILENO, capability("sgr0"));
  ::delwin(s.keys);
  ::endwin();
  ::delscreen(s.screen);
}

void Terminal::present(const TextScreen& screen) {
  State& s = *state_;
  Frame frame;
  frame.lines = getmaxy(stdscr);
  frame.cols = getmaxx(stdscr);
  frame.columns = screen.visible_columns();
  const bool fits = frame.lines >= ScreenRows && frame.cols >= ScreenColumns;
  frame.cursor_shown = fits && screen.cursor_shown();
  if (frame.cursor_shown) {
    frame.cursor_row = std::clamp(screen.cursor_row(), 1, ScreenRows);
    frame.cursor_col = std::clamp(screen.cursor_col(), 1, frame.columns);
  }
  {
    std::lock_guard lock(s.mutex);
    s.next.frame = frame;
    s.next.cells = screen.visible();
    if (!s.dirty) s.dirty_since = std::chrono::steady_clock::now();
    s.dirty = true;
    ++s.handed;
  }
  s.wake.notify_one();
}

// Returns once everything handed over is on the terminal.
void Terminal::State::show_now() {
  std::unique_lock lock(mutex);
  if (shown == handed && bells == 0) return;
  urgent = true;
  wake.notify_one();
  const std::uint64_t target = handed;
  painted.wait(lock, [&] { return (shown >= target && bells == 0) || stop; });
}

void Terminal::State::paint_loop() {
  // Signals are for the program's thread, which ncurses and the guard expect them on.
  sigset_t all;
  sigfillset(&all);
  ::pthread_sigmask(SIG_BLOCK, &all, nullptr);
  std::unique_lock lock(mutex);
  for (;;) {
    wake.wait(lock, [&] { return stop || dirty || bells > 0; });
    if (stop) return;
    if (!urgent && bells == 0)
      wake.wait_until(lock, dirty_since + FrameTime, [&] { return stop || urgent || bells > 0; });
    if (stop) return;
    const Snapshot snapshot = next;
    const std::uint64_t generation = handed;
    const int rings = bells;
    dirty = urgent = false;
    bells = 0;
    lock.unlock();
    paint(snapshot, rings);
    lock.lock();
    shown = generation;
    painted.notify_all();
  }
}

void Terminal::State::paint(const Snapshot& snapshot, int rings) {
  State& s = *this;
  const Frame& frame = snapshot.frame;
  const bool fits = frame.lines >= ScreenRows && frame.cols >= ScreenColumns;
  if (continued) {
    continued = 0;
    s.drawn = false;
  }
  s.out.clear();
  // Called at every wait and check point: most calls find nothing new.
  if (!s.drawn || !(frame == s.last) || (fits && !(snapshot.cells == s.last_cells))) {
    if (!s.drawn || frame.lines != s.last.lines || frame.cols != s.last.cols) {
      s.writer->forget();
      s.guard->set_reset(reset_sequence(frame.lines));
    }
    const int top = (frame.lines - ScreenRows) / 2, left = (frame.cols - ScreenColumns) / 2;
    if (fits) {
      std::optional<ScreenWriter::Cursor> cursor;
      if (frame.cursor_shown) {
        const int scale = frame.columns == 40 ? 2 : 1;
        cursor =
            ScreenWriter::Cursor{top + frame.cursor_row - 1, left + (frame.cursor_col - 1) * scale};
      }
      s.writer->draw(s.out, terminal_grid(snapshot.cells, frame.columns), top, left, frame.cols,
                     cursor);
      s.last_cells = snapshot.cells;
    } else {
      s.draw_notice(frame.lines, frame.cols);
    }
    s.last = frame;
    s.drawn = true;
  }
  for (int i = 0; i < rings; ++i) s.out += bell_bytes;
  // A failed write is a terminal gone away: the program ends at its next read.
  write_to_terminal(STDOUT_FILENO, s.out);
}

std::optional<KeyPress> Terminal::read(bool waiting) {
  State& s = *state_;
  if (waiting) s.show_now();
  using Clock = KeyDecoder::Clock;
  if (s.decoder.has_ready()) return s.decoder.next(Clock::now());
  auto wait = std::chrono::milliseconds(0);
  if (waiting) {
    wait = ReadSlice;
    if (auto due = s.decoder.escape_due()) {
      auto until_due = std::chrono::ceil<std::chrono::milliseconds>(*due - Clock::now());
      wait = std::clamp(until_due, std::chrono::milliseconds(0), ReadSlice);
    }
  }
  ::wtimeout(s.keys, static_cast<int>(wait.count()));
  wint_t ch = 0;
  const int result = ::wget_wch(s.keys, &ch);
  const auto now = Clock::now();
  if (result == KEY_CODE_YES) {
    // A resize is no key: the next present sees the new size and draws everything again.
    if (ch != KEY_RESIZE) s.decoder.key_code(static_cast<int>(ch));
  } else if (result == OK) {
    s.decoder.character(static_cast<char32_t>(ch), now);
  }
  return s.decoder.next(now);
}

void Terminal::sleep(std::chrono::milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

void Terminal::bell() {
  State& s = *state_;
  {
    std::lock_guard lock(s.mutex);
    ++s.bells;
  }
  s.wake.notify_one();
}

}  // namespace platform
