// The cost as it is stored and as the details window shows it, and the stored dates.
#include <algorithm>

#include "entry/entry.h"

namespace entry {
namespace {

bool is_digit(char ch) {
  return ch >= '0' && ch <= '9';
}

}  // namespace

std::string cost_text(std::string_view typed) {
  std::string whole, fraction;
  bool point = false;
  for (char ch : typed) {
    if (is_digit(ch)) {
      (point ? fraction : whole) += ch;
    } else if (ch == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  whole.erase(0, whole.find_first_not_of('0'));
  fraction.erase(fraction.find_last_not_of('0') + 1);
  std::string number = whole;
  if (!fraction.empty()) number += "." + fraction;
  if (number.empty()) number = "0";
  // The blank stands where a sign would be, as numbers are written, when the field has room.
  if (number.size() < 8) number = " " + number;
  number.resize(8, ' ');
  return number;
}

long long cost_cents(std::string_view cost) {
  std::size_t i = cost.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  bool negative = false;
  if (cost[i] == '-' || cost[i] == '+') negative = cost[i++] == '-';
  long long cents = 0;
  int decimals = -1;  // digits after the point so far; -1 before the point
  bool round_up = false;
  for (; i < cost.size(); ++i) {
    const char ch = cost[i];
    if (ch == '.' && decimals < 0) {
      decimals = 0;
      continue;
    }
    if (!is_digit(ch)) break;
    if (decimals < 0) {
      // A stored field has eight characters; longer text cannot be a cost.
      if (cents > 1'000'000'000'000) break;
      cents = cents * 10 + (ch - '0');
    } else if (decimals < 2) {
      cents = cents * 10 + (ch - '0');
      ++decimals;
    } else {
      if (decimals == 2) round_up = ch >= '5';
      ++decimals;
    }
  }
  for (int d = std::max(decimals, 0); d < 2; ++d) cents *= 10;
  if (round_up) ++cents;
  return negative ? -cents : cents;
}

std::string money_text(long long cents) {
  const bool negative = cents < 0;
  if (negative) cents = -cents;
  std::string dollars = std::to_string(cents / 100);
  for (int at = static_cast<int>(dollars.size()) - 3; at > 0; at -= 3) dollars.insert(at, ",");
  const int rest = static_cast<int>(cents % 100);
  std::string text = std::string(negative ? "-" : "") + "$" + dollars + "." +
                     static_cast<char>('0' + rest / 10) + static_cast<char>('0' + rest % 10);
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
