#include <algorithm>

#include "store/store.h"

namespace store {

namespace {

// A spreadsheet takes a cell that starts with one of these for a formula (a tab or a carriage
// return can hide the start of one).
bool formula_start(std::string_view text) {
  return !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos;
}

}  // namespace

// "=1" is written '=1 and "'=1" is written ''=1, so taking one quote off on reading gives every
// text back.
bool needs_csv_guard(std::string_view text) {
  return formula_start(text.substr(std::min(text.find_first_not_of('\''), text.size())));
}

void append_csv_field(std::string& out, std::string_view text) {
  std::string guarded;
  if (needs_csv_guard(text)) {
    guarded = "'" + std::string(text);
    text = guarded;
  }
  bool plain = std::none_of(text.begin(), text.end(), [](char ch) {
    return ch == ',' || ch == '"' || ch == '\r' || ch == '\n';
  });
  if (plain) {
    out += text;
    return;
  }
  out += '"';
  for (char ch : text) {
    if (ch == '"') out += '"';
    out += ch;
  }
  out += '"';
}

std::string money_shown(long long cents) {
  const bool negative = cents < 0;
  if (negative) cents = -cents;
  std::string dollars = std::to_string(cents / 100);
  for (int at = static_cast<int>(dollars.size()) - 3; at > 0; at -= 3) dollars.insert(at, ",");
  const int rest = static_cast<int>(cents % 100);
  return std::string(negative ? "-" : "") + "$" + dollars + "." +
         static_cast<char>('0' + rest / 10) + static_cast<char>('0' + rest % 10);
}

int running_minutes(std::string_view stored) {
  std::size_t i = stored.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  const bool negative = stored[i] == '-';
  if (stored[i] == '-' || stored[i] == '+') ++i;
  int value = 0;
  for (; i < stored.size() && stored[i] >= '0' && stored[i] <= '9'; ++i)
    value = value * 10 + stored[i] - '0';
  return negative ? -value : value;
}

}  // namespace store
