#include "platform/terminal.h"

#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/cp437.h"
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

struct Glyph {
  wchar_t ch = L' ';
  attr_t extra = A_NORMAL;
};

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

Glyph narrow(std::uint8_t code) {
  NarrowGlyph narrow = narrow_glyph(code);
  if (narrow.line_drawing != 0) {
    // acs_map holds the terminal's own line-drawing character, or a plain one without the
    // alternate set when the terminal has none.
    chtype acs = NCURSES_ACS(narrow.line_drawing);
    if (acs & A_ALTCHARSET) return {static_cast<wchar_t>(acs & A_CHARTEXT), A_ALTCHARSET};
  }
  return {static_cast<wchar_t>(static_cast<unsigned char>(narrow.ascii)), A_NORMAL};
}

std::array<Glyph, 256> make_glyphs(bool utf8) {
  std::array<Glyph, 256> glyphs;
  for (int code = 0; code < 256; ++code) {
    auto byte = static_cast<std::uint8_t>(code);
    auto ch = static_cast<wchar_t>(cp437_to_unicode(byte));
    glyphs[code] = utf8 && ::wcwidth(ch) == 1 ? Glyph{ch, A_NORMAL} : narrow(byte);
  }
  return glyphs;
}

// Terminfo strings may carry padding ("$<5>"), which only tputs understands; a plain write
// goes without it.
void append_capability(std::string& out, const char* name) {
  const char* value = ::tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return;
  std::string_view text(value);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "$<") == 0) {
      auto close = text.find('>', i);
      if (close != std::string_view::npos) {
        i = close;
        continue;
      }
    }
    out += text[i];
  }
}

// What endwin would send, written by the guard when there is no time for endwin.
std::string reset_sequence(int lines) {
  std::string out;
  append_capability(out, "sgr0");
  append_capability(out, "op");
  if (const char* cup = ::tigetstr("cup"); cup != nullptr && cup != reinterpret_cast<char*>(-1)) {
    if (const char* to_last_line = ::tiparm(cup, std::max(lines - 1, 0), 0)) out += to_last_line;
  }
  append_capability(out, "cnorm");
  append_capability(out, "rmkx");
  append_capability(out, "rmcup");
  return out;
}

}  // namespace

struct Terminal::State {
  SCREEN* screen = nullptr;
  ColourPairs pairs{0, 0};
  std::array<Glyph, 256> glyphs{};
  KeyDecoder decoder;
  std::optional<TerminalGuard> guard;
  bool drawn = false;
  Frame last;
  TextScreen::Cells last_cells{};
  int cursor_visibility = -1;

  CellStyle style_for(std::uint8_t attr);
  cchar_t cell(std::uint8_t code, CellStyle style) const;
  void draw_screen(const TextScreen& screen, int top, int left);
  void draw_notice(int lines, int cols);
  void show_cursor(bool shown);
};

CellStyle Terminal::State::style_for(std::uint8_t attr) {
  auto choice = pairs.choose(attr);
  if (choice.fresh)
    ::init_pair(choice.fresh->pair, choice.fresh->foreground, choice.fresh->background);
  return choice.style;
}

cchar_t Terminal::State::cell(std::uint8_t code, CellStyle style) const {
  const Glyph& glyph = glyphs[code];
  attr_t attrs = glyph.extra;
  if (style.bold) attrs |= A_BOLD;
  if (style.blink) attrs |= A_BLINK;
  if (style.reverse) attrs |= A_REVERSE;
  const wchar_t text[2] = {glyph.ch, L'\0'};
  cchar_t out;
  ::setcchar(&out, text, attrs, style.pair, nullptr);
  return out;
}

void Terminal::State::draw_screen(const TextScreen& screen, int top, int left) {
  const auto& cells = screen.visible();
  const bool wide = screen.visible_columns() == 40;
  std::array<cchar_t, ScreenColumns> row{};
  for (int r = 0; r < ScreenRows; ++r) {
    for (int c = 0; c < ScreenColumns; ++c) {
      const int source = wide ? c / 2 : c;
      const Cell& from = cells[r * ScreenColumns + source];
      const bool second = wide && c % 2 == 1;
      row[c] = cell(second ? second_column(from.ch) : from.ch, style_for(from.attr));
    }
    ::wmove(stdscr, top + r, left);
    ::wadd_wchnstr(stdscr, row.data(), ScreenColumns);
  }
}

void Terminal::State::draw_notice(int lines, int cols) {
  const std::vector<std::string> text = size_notice(lines, cols);
  const int top = std::max(0, (lines - static_cast<int>(text.size())) / 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int width = static_cast<int>(text[i].size());
    ::mvwaddnstr(stdscr, top + static_cast<int>(i), std::max(0, (cols - width) / 2),
                 text[i].c_str(), std::min(width, cols));
  }
}

void Terminal::State::show_cursor(bool shown) {
  const int visibility = shown ? 1 : 0;
  if (visibility == cursor_visibility) return;
  ::curs_set(visibility);
  cursor_visibility = visibility;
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
    ::keypad(stdscr, TRUE);
    ::set_escdelay(25);
    if (::has_colors()) {
      ::start_color();
      s.pairs = ColourPairs(COLORS, COLOR_PAIRS);
    }
    s.glyphs = make_glyphs(utf8_locale());
    s.show_cursor(false);
    // ncurses puts its own SIGINT and SIGTERM handlers in at newterm; ours go over them.
    s.guard.emplace(STDOUT_FILENO, saved, reset_sequence(getmaxy(stdscr)));
  } catch (...) {
    ::endwin();
    ::delscreen(s.screen);
    throw;
  }
}

Terminal::~Terminal() {
  State& s = *state_;
  s.guard.reset();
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
  // Called at every wait and check point: most calls find nothing new.
  if (s.drawn && frame == s.last && (!fits || screen.visible() == s.last_cells)) return;

  if (!s.drawn || frame.lines != s.last.lines || frame.cols != s.last.cols) {
    ::werase(stdscr);
    ::clearok(curscr, TRUE);
    s.guard->set_reset(reset_sequence(frame.lines));
  }
  const int top = (frame.lines - ScreenRows) / 2, left = (frame.cols - ScreenColumns) / 2;
  if (fits) {
    s.draw_screen(screen, top, left);
    s.last_cells = screen.visible();
  } else {
    s.draw_notice(frame.lines, frame.cols);
  }
  s.show_cursor(frame.cursor_shown);
  if (frame.cursor_shown) {
    const int scale = frame.columns == 40 ? 2 : 1;
    ::wmove(stdscr, top + frame.cursor_row - 1, left + (frame.cursor_col - 1) * scale);
  }
  ::wnoutrefresh(stdscr);
  ::doupdate();
  s.last = frame;
  s.drawn = true;
}

std::optional<KeyPress> Terminal::read(bool waiting) {
  State& s = *state_;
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
  ::wtimeout(stdscr, static_cast<int>(wait.count()));
  wint_t ch = 0;
  const int result = ::wget_wch(stdscr, &ch);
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
  ::beep();
}

}  // namespace platform
