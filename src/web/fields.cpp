// The values of a title as the screen names them, as plain text.
#include <algorithm>

#include "catalogue/catalogue.h"
#include "web/internal.h"

namespace web {
namespace {

bool all_digits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

}  // namespace

std::string year_shown(const store::TitleRecord& title) {
  const std::string year = title.year();
  if (year == "00") return "";
  if (all_digits(year)) return "19" + year;
  return plain(year);
}

std::string medium_shown(const store::TitleRecord& title) {
  return plain(catalogue::medium_name(title.medium()));
}

std::string classification_shown(const store::TitleRecord& title) {
  return plain(catalogue::classification_name(title.classification()));
}

std::string rating_shown(const store::TitleRecord& title) {
  return plain(catalogue::rating_name(title.rating()));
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

std::string cost_shown(const store::PurchaseRecord& purchase) {
  if (purchase.cost() == store::NoPurchaseCost) return "";
  return money_shown(ledger::cents_of(purchase));
}

}  // namespace web
