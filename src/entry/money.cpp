// Money and the stored dates as the details window shows them.
#include <string>

#include "entry/entry.h"
#include "store/store.h"

namespace entry {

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
