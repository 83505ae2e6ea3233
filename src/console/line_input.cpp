// The platform's prompted line input: a prompt, a typed line, and "Redo from start" for a line
// that does not give what was asked.
#include <algorithm>
#include <optional>
#include <string>

#include "console/console.h"
#include "platform/cp437.h"

namespace console {
namespace {

using platform::Key;
using platform::TextScreen;
namespace keys = platform::keys;

constexpr std::size_t LongestLine = 255;

struct CursorShown {
  TextScreen& screen;
  explicit CursorShown(TextScreen& s) : screen(s) { screen.show_cursor(true); }
  ~CursorShown() { screen.show_cursor(false); }
};

void blank_out(TextScreen& screen, int row, int col, std::size_t count) {
  screen.print_at(row, col, std::string(count, ' '));
}

// Reads a line with echo at the cursor, kept on its row; the cursor stays on that row.
std::string read_line(Program& p) {
  TextScreen& screen = p.screen;
  // A prompt that filled its row leaves the cursor past the edge.
  if (screen.cursor_col() > screen.columns()) screen.new_line();
  const int row = screen.cursor_row(), start = screen.cursor_col();
  const std::size_t room =
      std::min(LongestLine, static_cast<std::size_t>(screen.columns() - start + 1));
  CursorShown cursor(screen);
  std::string line;
  for (;;) {
    wait_key(p);
    const Key& key = p.input.LastKey;
    if (key == keys::Enter) return line;
    if (key == keys::Backspace) {
      if (!line.empty()) {
        line.pop_back();
        blank_out(screen, row, start + static_cast<int>(line.size()), 1);
      }
    } else if (key == keys::Escape) {
      blank_out(screen, row, start, line.size());
      line.clear();
    } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= ' ') {
      if (line.size() < room) {
        screen.locate(row, start + static_cast<int>(line.size()));
        screen.print(key);
        line += key;
      } else {
        beep(p);
      }
    }
    // Function keys, cursor keys and control characters are not part of a typed line.
    screen.locate(row, std::min(start + static_cast<int>(line.size()), screen.columns()));
  }
}

// Asks until `parse` takes the line; a refused line gets "Redo from start" on the next row and
// the prompt again on the row after it.
template <typename Parse>
auto prompted(Program& p, std::string_view prompt, PromptMark mark, Parse parse) {
  for (;;) {
    p.screen.print(prompt);
    if (mark == PromptMark::Question) p.screen.print("? ");
    const std::string line = read_line(p);
    if (auto value = parse(line)) {
      // The next row without scrolling: a prompt near the bottom must not move the picture.
      p.screen.locate(std::min(p.screen.cursor_row() + 1, TextScreen::Rows), 1);
      return *value;
    }
    p.screen.new_line();
    p.screen.print("Redo from start");
    p.screen.new_line();
  }
}

bool is_digit(char ch) {
  return ch >= '0' && ch <= '9';
}

// A decimal number, blanks anywhere ignored: sign, digits with one point, an exponent (E or D),
// rounded to the nearest whole number, halves away from zero.
std::optional<int> whole_number(std::string_view line) {
  std::string s;
  for (char ch : line)
    if (ch != ' ') s += ch;
  std::size_t i = 0;
  const bool negative = i < s.size() && s[i] == '-';
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  std::string digits;
  long long point = 0;  // digits before the decimal point
  bool seen_point = false;
  for (; i < s.size(); ++i) {
    if (is_digit(s[i])) {
      digits += s[i];
      if (!seen_point) ++point;
    } else if (s[i] == '.' && !seen_point) {
      seen_point = true;
    } else {
      break;
    }
  }
  if (i < s.size()) {
    const char letter = s[i++];
    if (digits.empty() || (letter != 'E' && letter != 'e' && letter != 'D' && letter != 'd'))
      return std::nullopt;
    const bool exponent_negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    if (i == s.size()) return std::nullopt;
    long long exponent = 0;
    for (; i < s.size(); ++i) {
      if (!is_digit(s[i])) return std::nullopt;
      exponent = std::min(exponent * 10 + (s[i] - '0'), 100000LL);
    }
    point += exponent_negative ? -exponent : exponent;
  }
  const std::size_t lead = digits.find_first_not_of('0');
  if (lead == std::string::npos) return 0;
  digits.erase(0, lead);
  point -= static_cast<long long>(lead);
  if (point > 5) return std::nullopt;
  long magnitude = 0;
  for (long long k = 0; k < point; ++k)
    magnitude = magnitude * 10 + (k < static_cast<long long>(digits.size()) ? digits[k] - '0' : 0);
  if (point >= 0 && point < static_cast<long long>(digits.size()) && digits[point] >= '5')
    ++magnitude;
  const long value = negative ? -magnitude : magnitude;
  if (value < -32768 || value > 32767) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<std::string> single_item(std::string_view line) {
  const std::string_view item = platform::trim(line);
  if (item.empty() || item[0] != '"') {
    if (item.find(',') != std::string_view::npos) return std::nullopt;
    return std::string(item);
  }
  const auto close = item.find('"', 1);
  if (close == std::string_view::npos) return std::string(item.substr(1));
  // Whatever follows the closing quote would be a second item.
  if (close + 1 != item.size()) return std::nullopt;
  return std::string(item.substr(1, close - 1));
}

}  // namespace

int input_number(Program& p, std::string_view prompt, PromptMark mark) {
  return prompted(p, prompt, mark, whole_number);
}

std::string input_line(Program& p, std::string_view prompt, PromptMark mark) {
  return prompted(p, prompt, mark,
                  [](const std::string& line) { return std::optional<std::string>(line); });
}

std::string input_item(Program& p, std::string_view prompt, PromptMark mark) {
  return prompted(p, prompt, mark, single_item);
}

}  // namespace console
