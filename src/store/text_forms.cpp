#include <algorithm>

#include "store/store.h"

namespace store {

namespace {

// A spreadsheet takes a cell that starts with one of these for a formula (a tab or a carriage
// return can hide the start of one).
bool formula_start(std::string_view text) {
  return !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos;
}

bool is_digit(char ch) {
  return ch >= '0' && ch <= '9';
}

// Older records hold large costs as single-precision text (" 1.2E+08"): the power of ten
// after the number, 0 when there is none, bounded so that damaged text stays a number.
int exponent_at(std::string_view rest) {
  if (rest.empty() || std::string_view("EeDd").find(rest[0]) == std::string_view::npos) return 0;
  std::size_t i = 1;
  int sign = 1;
  if (i < rest.size() && (rest[i] == '-' || rest[i] == '+')) sign = rest[i++] == '-' ? -1 : 1;
  int exponent = 0;
  for (; i < rest.size() && is_digit(rest[i]); ++i)
    exponent = std::min(exponent * 10 + (rest[i] - '0'), 99);
  return sign * exponent;
}

// The most the details window has room for: "%$999,999,999,999.99" still ends inside its
// frame, so a damaged cost cannot draw over the title around it.
constexpr int MostWholeDigits = 12;
constexpr long long MostCents = 99'999'999'999'999;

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

long long cost_cents(std::string_view cost) {
  std::size_t i = cost.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  bool negative = false;
  if (cost[i] == '-' || cost[i] == '+') negative = cost[i++] == '-';
  // The digits of the number, and how many of them stand before the point.
  std::string digits;
  int whole = -1;
  for (; i < cost.size(); ++i) {
    const char ch = cost[i];
    if (ch == '.' && whole < 0) {
      whole = static_cast<int>(digits.size());
    } else if (is_digit(ch)) {
      digits += ch;
    } else {
      break;
    }
  }
  if (whole < 0) whole = static_cast<int>(digits.size());
  whole += exponent_at(cost.substr(i));
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 0;
  digits.erase(0, first);
  whole -= static_cast<int>(first);

  long long cents = MostCents;
  if (whole <= MostWholeDigits) {
    auto digit = [&](int k) {
      return k >= 0 && k < static_cast<int>(digits.size()) ? digits[k] - '0' : 0;
    };
    cents = 0;
    for (int k = 0; k < whole + 2; ++k) cents = cents * 10 + digit(k);
    if (digit(whole + 2) >= 5) ++cents;
    cents = std::min(cents, MostCents);
  }
  return negative ? -cents : cents;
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
