#pragma once
// Screen rows as UTF-8 text, so that expected rows in picture tests read like the screen.
#include <string>

#include "platform/cp437.h"
#include "platform/text_screen.h"

namespace testing_support {

inline std::string times(const std::string& utf8, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += utf8;
  return out;
}

inline std::string spaces(int count) {
  return std::string(static_cast<std::size_t>(count), ' ');
}

// Columns from..to of a row.
inline std::string row_text(const platform::TextScreen& screen, int row, int from = 1,
                            int to = 80) {
  std::string cp437;
  for (int col = from; col <= to; ++col) cp437 += static_cast<char>(screen.cell(row, col).ch);
  return platform::cp437_to_utf8(cp437);
}

}  // namespace testing_support
