// The values of a title as the screen names them, as plain text.
#include "catalogue/catalogue.h"
#include "platform/cp437.h"
#include "web/internal.h"

namespace web {

// A stored "85" is shown as "1985"; a year that is not all digits is shown as it was typed.
std::string year_shown(const store::TitleRecord& title) {
  const std::string year = title.year();
  if (year == "00") return "";
  if (platform::all_digits(year)) return "19" + year;
  return plain(year);
}

// Not escaped for HTML; a page has to do that itself.
std::string medium_shown(const store::TitleRecord& title) {
  return plain(catalogue::medium_name(title.medium()));
}

std::string classification_shown(const store::TitleRecord& title) {
  return plain(catalogue::classification_name(title.classification()));
}

std::string rating_shown(const store::TitleRecord& title) {
  return plain(catalogue::rating_name(title.rating()));
}

std::string cost_shown(const store::PurchaseRecord& purchase) {
  // Compared as stored, before cents_of, so that missing purchase details give an empty text and
  // not an amount.
  if (purchase.cost() == store::NoPurchaseCost) return "";
  return store::money_shown(ledger::cents_of(purchase));
}

}  // namespace web
