// The ledger in exports and imports: CSV columns place, on_loan_to, lent_on, due_on and
// viewings (one "DATE NOTE" a line, newest first); in JSON, place and the arrays loans and
// viewings.
#include <nlohmann/json.hpp>

#include "tools/internal.h"

namespace tools {
namespace {

// The refusals of one row's ledger values, and the rows they give.
class LedgerRules {
 public:
  LedgerRules(const ImportRow& row, std::vector<Refusal>& refused, std::string title)
      : row_(row), refused_(refused), title_(std::move(title)) {}

  bool accepted() const { return accepted_; }
  // A refusal never stops the checking, so one pass can report several faults of the row;
  // accepted_ is never set back to true, so a single one refuses the whole row.
  void refuse(const std::string& field, const std::string& reason) {
    refused_.push_back({row_.line, field, reason});
    accepted_ = false;
  }

  void text(const std::string& field, const std::string& value, const std::string& what,
            std::size_t longest) {
    auto fault = ledger::text_fault(value, what, longest);
    if (!fault.empty()) refuse(field, fault);
  }
  // A full date as an export writes it; `today` is for the command line only.
  std::string date(const std::string& field, const std::string& value) {
    // The word is ruled out before parse_date sees it, so that an imported file means the same on
    // whatever day it is read.
    auto date = value == "today" ? std::nullopt : ledger::parse_date(value);
    if (!date) refuse(field, "\"" + value + "\" is not a date like 2026-12-25");
    // A refused date comes back empty so that the caller can go on to its other values; accepted_
    // is already false by then.
    return date.value_or("");
  }

  void place(const std::string& place) {
    if (place.empty()) return;
    text(column_name(Place), place, "the place", ledger::LongestPlace);
    rows.place = ledger::Place{0, title_, place};
  }

  // Taken by value because the dates are replaced by their parsed form and the title is filled in
  // before the loan is kept.
  void loan(const std::string& field, ledger::Loan loan) {
    text(field, loan.borrower, "the borrower's name", ledger::LongestName);
    loan.lent_on = date(field, loan.lent_on);
    if (!loan.due_on.empty()) loan.due_on = date(field, loan.due_on);
    if (!loan.returned_on.empty()) loan.returned_on = date(field, loan.returned_on);
    // The comparisons below need parsed dates, and a refused one is now empty. The flag covers the
    // whole row, so after any earlier refusal, even of the place, a loan gets only its text and
    // date checks.
    if (!accepted_) return;
    // Year-month-day text of fixed width sorts as the dates do, so comparing strings is enough:
    // 1991-01-02 comes before 1991-01-10. A loan due on the day it was lent passes.
    if (!loan.due_on.empty() && loan.due_on < loan.lent_on)
      refuse(field, "the due date " + loan.due_on + " is before the lending date " + loan.lent_on);
    if (!loan.returned_on.empty() && loan.returned_on < loan.lent_on)
      refuse(field,
             "the return date " + loan.returned_on + " is before the lending date " + loan.lent_on);
    // An empty return date marks a loan as still open. Any number of returned loans may stand
    // beside the one open loan.
    if (loan.returned_on.empty() && rows.loan) refuse(field, "a title is on one loan at a time");
    loan.title = title_;
    // The open loan is held twice, here and in the list of all loans; this copy has to come before
    // the move below empties `loan`.
    if (loan.returned_on.empty()) rows.loan = loan;
    rows.loans.push_back(std::move(loan));
  }

  void viewing(const std::string& field, const std::string& date, const std::string& note) {
    // The parameter `date` hides the method of that name, hence this->.
    ledger::Viewing viewing{0, title_, this->date(field, date), note};
    if (!note.empty()) text(field, note, "the note", ledger::LongestNote);
    rows.viewings.push_back(std::move(viewing));
  }

  // Filled even while values are being refused, so it is fit for use only when accepted() holds at
  // the end.
  ledger::TitleLedger rows;

 private:
  const ImportRow& row_;
  std::vector<Refusal>& refused_;
  std::string title_;
  bool accepted_ = true;
};

void take_csv_columns(const ImportRow& row, LedgerRules& rules) {
  const TitleRow& values = row.values;
  rules.place(values[Place]);
  // Any one of the three columns means a loan, so a due date standing alone is refused rather than
  // dropped. The return date is passed empty: these columns can only describe an open loan.
  if (!values[OnLoanTo].empty() || !values[LentOn].empty() || !values[DueOn].empty()) {
    if (values[OnLoanTo].empty() || values[LentOn].empty())
      rules.refuse(column_name(OnLoanTo), "a loan needs both on_loan_to and lent_on");
    else
      rules.loan(column_name(OnLoanTo),
                 {0, "", values[OnLoanTo], values[LentOn], values[DueOn], ""});
  }
  // Written newest first, one a line; kept in that order.
  std::string_view lines = values[Viewings];
  while (!lines.empty()) {
    auto end = lines.find('\n');
    std::string line(lines.substr(0, end));
    // The last line may lack a line end; the rest then becomes empty and the loop stops.
    lines = end == std::string_view::npos ? std::string_view{} : lines.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    // Only the first blank divides: "1991-01-02 seen with friends" gives the date 1991-01-02 and
    // the note "seen with friends". A line without a blank is all date.
    auto blank = line.find(' ');
    rules.viewing(column_name(Viewings), line.substr(0, blank),
                  blank == std::string::npos ? "" : line.substr(blank + 1));
  }
}

// A member of a JSON object as text: absent or null is empty; anything else but text is
// refused.
std::string member(const nlohmann::json& object, const char* name, const std::string& field,
                   LedgerRules& rules) {
  // Null counts as absent because append_ledger_members writes null for an empty due or return
  // date, and an exported file must read back the same.
  auto found = object.find(name);
  if (found == object.end() || found->is_null()) return "";
  if (!found->is_string()) {
    rules.refuse(field, std::string(name) + " is not text");
    return "";
  }
  return found->get<std::string>();
}

bool only_members(const nlohmann::json& object, std::initializer_list<const char*> names,
                  const std::string& field, LedgerRules& rules) {
  if (!object.is_object()) {
    rules.refuse(field, "holds something that is not an object");
    return false;
  }
  // An unknown name, such as "due" for "due_on", is refused so that its value is not silently
  // lost. The first one ends the check, and the caller then skips the entry.
  for (const auto& [name, value] : object.items())
    if (std::none_of(names.begin(), names.end(),
                     [&](const char* known) { return name == known; })) {
      rules.refuse(field, name + " is not a member of a " + field + " entry");
      return false;
    }
  return true;
}

// A missing array and a JSON null both give no rows. A bad entry is refused on its own, and those
// after it are still checked.
void take_json_arrays(const ImportRow& row, LedgerRules& rules) {
  if (row.loans != nullptr && !row.loans->is_null()) {
    if (!row.loans->is_array())
      rules.refuse("loans", "is not an array");
    else
      for (const nlohmann::json& loan : *row.loans)
        if (only_members(loan, {"borrower", "lent_on", "due_on", "returned_on"}, "loans", rules))
          rules.loan("loans", {0, "", member(loan, "borrower", "loans", rules),
                               member(loan, "lent_on", "loans", rules),
                               member(loan, "due_on", "loans", rules),
                               member(loan, "returned_on", "loans", rules)});
  }
  if (row.viewings != nullptr && !row.viewings->is_null()) {
    if (!row.viewings->is_array())
      rules.refuse("viewings", "is not an array");
    else
      for (const nlohmann::json& viewing : *row.viewings)
        if (only_members(viewing, {"date", "note"}, "viewings", rules))
          rules.viewing("viewings", member(viewing, "date", "viewings", rules),
                        member(viewing, "note", "viewings", rules));
  }
}

}  // namespace

void add_ledger_columns(TitleRow& row, const ledger::TitleLedger& rows,
                        const store::PurchaseRecord& purchase) {
  // The purchase record's six digits have no room for the century, so the full date is taken from
  // the newest viewing, but only if it shortens to the same digits. Otherwise the column stays as
  // the caller filled it.
  if (!rows.viewings.empty() &&
      ledger::stored_date(rows.viewings.front().date) == purchase.last_viewed())
    row[LastViewed] = rows.viewings.front().date;
  row[Place] = rows.place ? rows.place->place : "";
  if (rows.loan) {
    row[OnLoanTo] = rows.loan->borrower;
    row[LentOn] = rows.loan->lent_on;
    row[DueOn] = rows.loan->due_on;
  }
  // Appends to the column, which must therefore start empty. A viewing without a note is written
  // as its date alone, with no trailing blank.
  for (const ledger::Viewing& viewing : rows.viewings)
    row[Viewings] += (row[Viewings].empty() ? "" : "\n") + viewing.date +
                     (viewing.note.empty() ? "" : " " + viewing.note);
}

// Laid out as the rest of the title: two blanks a level, the members at the title's level.
void append_ledger_members(std::string& out, const ledger::TitleLedger& rows) {
  auto text_or_null = [&out](const std::string& text) {
    if (text.empty())
      out += "null";
    else
      append_json_string(out, text);
  };
  // Each list opens with a comma, so the object must already hold a member. An empty list closes
  // on the same line, as "loans": [].
  auto objects = [&out](const char* name, const auto& list, auto members) {
    out += ",\n    \"";
    out += name;
    out += "\": [";
    for (std::size_t n = 0; n < list.size(); ++n) {
      out += n == 0 ? "\n      {" : ",\n      {";
      members(list[n]);
      out += "\n      }";
    }
    out += list.empty() ? "]" : "\n    ]";
  };
  auto member = [&out](bool first, const char* name) {
    out += first ? "\n        \"" : ",\n        \"";
    out += name;
    out += "\": ";
  };
  out += ",\n    \"place\": ";
  if (rows.place)
    append_json_string(out, rows.place->place);
  else
    out += "null";
  objects("loans", rows.loans, [&](const ledger::Loan& loan) {
    member(true, "borrower");
    append_json_string(out, loan.borrower);
    member(false, "lent_on");
    append_json_string(out, loan.lent_on);
    member(false, "due_on");
    text_or_null(loan.due_on);
    member(false, "returned_on");
    text_or_null(loan.returned_on);
  });
  objects("viewings", rows.viewings, [&](const ledger::Viewing& viewing) {
    member(true, "date");
    append_json_string(out, viewing.date);
    member(false, "note");
    append_json_string(out, viewing.note);
  });
}

// Called while the purchase dates are being checked, before the ledger values are, so it must cope
// with entries of any shape. It records no refusals; take_ledger_rows does that later.
bool viewing_given(const ImportRow& row, const std::string& date) {
  if (row.viewings != nullptr && row.viewings->is_array())
    for (const nlohmann::json& viewing : *row.viewings)
      if (viewing.is_object() && viewing.value("date", nlohmann::json()) == date) return true;
  const std::string& lines = row.values[Viewings];
  for (std::size_t start = 0; start < lines.size();) {
    auto end = std::min(lines.find('\n', start), lines.size());
    // The date must fill the line or be followed by a blank or CR, so longer text that merely
    // begins with it does not match. On a line too short for it the comparison fails first, which
    // keeps the index within the text.
    if (lines.compare(start, date.size(), date) == 0 &&
        (start + date.size() == end || lines[start + date.size()] == ' ' ||
         lines[start + date.size()] == '\r'))
      return true;
    start = end + 1;
  }
  return false;
}

// accept_row calls this only once the form's rules have passed, so the title text copied into the
// rows is final. On a refusal `title.ledger` is left untouched.
bool take_ledger_rows(const ImportRow& row, NewTitle& title, std::vector<Refusal>& refused) {
  LedgerRules rules(row, refused, ledger::recorded_title(title.title));
  if (row.loans != nullptr || row.viewings != nullptr) take_json_arrays(row, rules);
  // Runs for JSON rows too, since their place arrives among the column values. An open loan from
  // the array is already in the rows by now, so a second one in the columns is refused.
  take_csv_columns(row, rules);
  if (!rules.accepted()) return false;
  title.ledger = std::move(rules.rows);
  return true;
}

}  // namespace tools
