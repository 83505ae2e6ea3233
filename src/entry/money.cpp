// The cost as it is stored and as the details window shows it, and the stored dates.
#include <algorithm>

#include "entry/entry.h"

namespace entry {
namespace {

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

std::string money_text(long long cents) {
  const std::string text = store::money_shown(cents);
  // Too wide for its 14 columns: shown whole after a "%", as numbers are that overflow.
  if (text.size() > 14) return "%" + text;
  return std::string(14 - text.size(), ' ') + text;
}

std::string date_text(std::string_view date) {
  std::string text(date.substr(0, 6));
  text.resize(6, ' ');
  return text.substr(0, 2) + "/" + text.substr(2, 2) + "/" + text.substr(4, 2);
}

}  // namespace entry
