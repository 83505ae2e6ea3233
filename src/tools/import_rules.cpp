// The forms' rules for the values of one imported row: what the new-title form or a change of
// one field would store for what was typed, and a refusal where no form could have stored it.
#include <algorithm>
#include <string_view>

#include "catalogue/catalogue.h"
#include "platform/cp437.h"
#include "tools/internal.h"

namespace tools {
namespace {

using platform::all_digits;
using platform::trim;
using platform::trim_right;
using platform::upper_case;

// The cost as the form stores it, for digits with at most one point; nothing for any other
// text, or for a number that needs more than the field's 8 characters (the form's field could
// not have taken it, and cutting it would change its value).
std::optional<std::string> stored_cost(std::string_view typed) {
  auto point = typed.find('.');
  std::string_view whole = typed.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? "" : typed.substr(point + 1);
  if (whole.empty() && fraction.empty()) return std::nullopt;
  if ((!whole.empty() && !all_digits(whole)) || (!fraction.empty() && !all_digits(fraction)))
    return std::nullopt;
  whole = whole.substr(std::min(whole.find_first_not_of('0'), whole.size()));
  fraction = fraction.substr(0, fraction.find_last_not_of('0') + 1);
  std::size_t length = std::max<std::size_t>(whole.size(), fraction.empty() ? 1 : 0) +
                       (fraction.empty() ? 0 : fraction.size() + 1);
  if (length > 8) return std::nullopt;
  return store::cost_text(std::string(whole) + (fraction.empty() ? "" : ".") +
                          std::string(fraction));
}

// The ratings as the forms take them: "NR, G, PG, PG-13, R, NC-17, X, XXX".
std::string rating_names() {
  std::string names;
  for (const catalogue::Code& code : catalogue::Rating.codes)
    names += (names.empty() ? "" : ", ") + std::string(code.name);
  return names;
}

class RowRules {
 public:
  RowRules(const ImportRow& row, std::vector<Refusal>& refused) : row_(row), refused_(refused) {}

  bool accepted() const { return accepted_; }

  void refuse(int column, std::string reason) {
    refused_.push_back({row_.line, column_name(column), std::move(reason)});
    accepted_ = false;
  }

  // The value in the PC character set with its padding blanks taken off (and its leading
  // blanks, where the form removes them), checked against the field's width; nothing when
  // refused.
  std::optional<std::string> text(int column, std::size_t width, bool leading_removed = false) {
    Decoded decoded = from_utf8(row_.values[column]);
    if (!decoded.error.empty()) {
      refuse(column, decoded.error);
      return std::nullopt;
    }
    std::string_view value = decoded.cp437;
    value = leading_removed ? trim(value) : trim_right(value);
    if (value.size() > width) {
      refuse(column, "is " + std::to_string(value.size()) + " characters long; the field holds " +
                         std::to_string(width));
      return std::nullopt;
    }
    return std::string(value);
  }

  // A value of plain ASCII with the blanks around it taken off.
  std::string word(int column) { return std::string(trim(row_.values[column])); }
  const ImportRow& row() const { return row_; }

  // A one-character code as the forms take it: any character of the PC set, a letter
  // upper-cased, a blank for a value of blanks; `fallback` when empty.
  std::string code(int column, const catalogue::CodeTable& table) {
    if (row_.values[column].empty()) return std::string(table.default_code);
    Decoded decoded = from_utf8(row_.values[column]);
    if (!decoded.error.empty()) {
      refuse(column, decoded.error);
      return {};
    }
    std::string_view value = trim(decoded.cp437);
    if (value.empty()) return " ";
    if (value.size() != 1)
      refuse(column, shown(row_.values[column]) + " is not a " + std::string(table.field) +
                         " code, which is one character");
    return upper_case(std::string(value));
  }

 private:
  const ImportRow& row_;
  std::vector<Refusal>& refused_;
  bool accepted_ = true;
};

void take_number(RowRules& rules, NewTitle& title) {
  std::string typed = rules.word(Number);
  if (typed.empty()) return;
  if (!all_digits(typed) || typed.size() > 4 || std::stoi(typed) < 1 || std::stoi(typed) > 1000) {
    rules.refuse(Number, shown(typed) + " is not a title number from 1 to 1000");
    return;
  }
  title.number = std::stoi(typed);
}

void take_texts(RowRules& rules, store::TitleRecord& record) {
  // The form removes the title's leading blanks and upper-cases it as it echoes.
  if (auto title = rules.text(Title, catalogue::field::Title.width, true))
    record.set_title(upper_case(*title));
  if (auto artist = rules.text(Artist, catalogue::field::Artist.width)) record.set_artist(*artist);
  if (auto description = rules.text(ShortDescription, catalogue::field::ShortDescription.width))
    record.set_short_description(*description);
}

// A year of the 1900s (1985) as its last two digits; anything else of up to two characters as
// typed, as a change of the year stores it.
void take_year(RowRules& rules, store::TitleRecord& record) {
  auto typed = rules.text(Year, std::string::npos, true);
  if (!typed) return;
  bool full_year = typed->size() == 4 && typed->starts_with("19") && all_digits(*typed);
  if (typed->size() > 2 && !full_year) {
    rules.refuse(Year, shown(rules.word(Year)) +
                           " is not a year from 1900 to 1999 (or two characters at most)");
    return;
  }
  if (full_year) typed->erase(0, 2);
  record.set_year(typed->empty() ? "00" : *typed);
}

// The running time and the counter as typed; what Enter alone stores when empty.
void take_counts(RowRules& rules, store::TitleRecord& record) {
  if (auto minutes = rules.text(RunningTime, catalogue::field::RunningTime.width))
    record.set_running_time(minutes->empty() ? "000" : *minutes);
  if (auto counter = rules.text(CounterIndex, catalogue::field::CounterIndex.width))
    record.set_counter_index(counter->empty() ? "0000" : *counter);
}

void take_codes(RowRules& rules, store::TitleRecord& record) {
  record.set_medium(rules.code(Medium, catalogue::Medium));
  record.set_classification(rules.code(Classification, catalogue::Classification));
  record.set_chroma(rules.code(Chroma, catalogue::Chroma));
  record.set_sound(rules.code(Sound, catalogue::Sound));
  record.set_noise_reduction(rules.code(NoiseReduction, catalogue::NoiseReduction));

  std::string typed = upper_case(rules.word(Rating));
  if (!typed.empty() && !catalogue::find_rating(typed))
    rules.refuse(Rating, shown(typed) + " is not a rating (" + rating_names() + ")");
  else
    record.set_rating(catalogue::rating_code(typed));
}

// The description lines as the 200 characters of the extended record.
void take_description(RowRules& rules, NewTitle& title) {
  std::string form = rules.word(ExtendedForm);
  int width = 0, lines = 0;
  if (form == "table") {
    width = 20, lines = 10;
    title.title.set_extended_form(1);
  } else if (form == "paragraph") {
    width = 50, lines = 4;
    title.title.set_extended_form(2);
  } else if (!form.empty() && form != "none") {
    rules.refuse(ExtendedForm, shown(form) + " is not a description form (table, paragraph)");
    return;
  }
  std::string text;
  for (int k = 0; k < lines; ++k) {
    auto line = rules.text(Extended1 + k, static_cast<std::size_t>(width));
    if (!line) continue;
    line->resize(static_cast<std::size_t>(width), ' ');
    text += *line;
  }
  for (int k = lines; k < 10; ++k) {
    if (rules.word(Extended1 + k).empty()) continue;
    rules.refuse(Extended1 + k, lines == 0 ? "a description line needs extended_form table or "
                                             "paragraph"
                                           : "a paragraph description has four lines");
  }
  if (lines > 0) title.description = text;
}

// An ISO date of the 1900s as six digits month-day-year; any two digits for month and day, as
// the form takes them. A last-viewed date of another century is the one of a viewing the row
// gives the ledger, which keeps it in full.
std::optional<std::string> stored_date(RowRules& rules, int column) {
  std::string typed = rules.word(column);
  if (typed.empty()) return "000000";
  bool shape = typed.size() == 10 && typed[4] == '-' && typed[7] == '-' &&
               all_digits(typed.substr(0, 4)) && all_digits(typed.substr(5, 2)) &&
               all_digits(typed.substr(8, 2));
  if (!shape) {
    rules.refuse(column, shown(typed) + " is not a date like 1991-01-02");
    return std::nullopt;
  }
  const bool kept_in_full = column == LastViewed && viewing_given(rules.row(), typed);
  if (!typed.starts_with("19") && !kept_in_full) {
    rules.refuse(column, shown(typed) + " is not in the 1900s, the only century kept");
    return std::nullopt;
  }
  return ledger::stored_date(typed);
}

void take_purchase(RowRules& rules, store::PurchaseRecord& purchase) {
  auto purchased = stored_date(rules, Purchased);
  auto last_viewed = stored_date(rules, LastViewed);
  std::string typed = rules.word(Cost);
  auto cost = typed.empty() ? store::cost_text("") : stored_cost(typed);
  if (!cost)
    rules.refuse(Cost, shown(typed) +
                           " is not a cost of digits with at most one decimal point "
                           "in 8 characters");
  if (!purchased || !last_viewed || !cost) return;
  purchase.set_purchased(*purchased);
  purchase.set_last_viewed(*last_viewed);
  purchase.set_cost(*cost);
  if (*purchased == "000000" && *last_viewed == "000000" && purchase.cost_value() == 0)
    purchase.set_no_purchase();
}

}  // namespace

std::optional<NewTitle> accept_row(const ImportRow& row, std::vector<Refusal>& refused) {
  RowRules rules(row, refused);
  NewTitle title;
  title.line = row.line;
  title.title.set_status(store::InUseMarker);
  take_number(rules, title);
  take_texts(rules, title.title);
  take_year(rules, title.title);
  take_codes(rules, title.title);
  take_counts(rules, title.title);
  take_description(rules, title);
  take_purchase(rules, title.purchase);
  if (!rules.accepted() || !take_ledger_rows(row, title, refused)) return std::nullopt;
  return title;
}

}  // namespace tools
