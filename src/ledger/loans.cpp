// lend, return, loans and shelve: who has a title, and where it stands.
#include <nlohmann/json.hpp>

#include "ledger/commands.h"
#include "ledger/internal.h"

namespace ledger {
namespace {

// Runs one ledger write for the commands here and turns a LedgerError into a refusal carrying its
// text. A return of 0 means the write went through, and callers print their success line only
// then. Other exceptions are not caught and pass on to the caller.
template <typename Write>
int write_or_refuse(const Context& context, Write write) {
  try {
    write();
    return 0;
  } catch (const LedgerError& failure) {
    return context.refuse(failure.what());
  }
}

}  // namespace

// Each check runs before the single write, so a refusal leaves the loans as they were. The lending
// date is settled before the due date because the due date is measured against it.
int lend(const Context& context, const LendOptions& options) {
  auto session = Session::open(context, Ledger::Access::Write);
  if (!session) return Refused;
  auto title = title_named(context, *session, options.number);
  if (!title) return Refused;
  if (auto fault = text_fault(options.borrower, "the borrower's name", LongestName); !fault.empty())
    return context.refuse(fault);
  auto lent_on = date_option(context, options.on, "--on");
  if (!lent_on) return Refused;
  std::string due_on;
  if (!options.due.empty()) {
    auto due = parse_date(options.due);
    if (!due) return context.refuse("--due " + options.due + " is not a date (use 2026-12-25)");
    // ISO dates have fixed width with the year first, so comparing them as strings compares them
    // as days: "2026-02-01" sorts before "2026-12-25". A due date equal to the lending date is
    // accepted.
    if (*due < *lent_on)
      return context.refuse("the due date " + *due + " is before the lending date " + *lent_on);
    due_on = *due;
  }
  // A title has at most one open loan through this command. The loan seen here is one made under
  // the title's present text, as TitleLedger rows in TitleFacts are.
  if (const auto& loan = title->ledger.loan)
    return context.refuse(named(*title) + " is already out: lent to " + loan->borrower + " on " +
                          loan->lent_on);
  int status = write_or_refuse(context, [&] {
    session->ledger->lend(title->number, title->title_text(), options.borrower, *lent_on, due_on);
  });
  if (status != 0) return status;
  context.out << named(*title) << " lent to " << options.borrower << " on " << *lent_on
              << (due_on.empty() ? "" : ", due " + due_on) << "\n";
  return 0;
}

// Closes the open loan. It needs a loan to exist, and a return date no earlier than the lending
// date; returning on the same day is accepted.
int give_back(const Context& context, const ReturnOptions& options) {
  auto session = Session::open(context, Ledger::Access::Write);
  if (!session) return Refused;
  auto title = title_named(context, *session, options.number);
  if (!title) return Refused;
  auto returned_on = date_option(context, options.on, "--on");
  if (!returned_on) return Refused;
  // This refers into the facts read before the write, so the borrower's name can still be printed
  // after the loan has been closed in the ledger.
  const auto& loan = title->ledger.loan;
  if (!loan) return context.refuse(named(*title) + " is not on loan");
  if (*returned_on < loan->lent_on)
    return context.refuse("the return date " + *returned_on + " is before the lending date " +
                          loan->lent_on);
  int status =
      write_or_refuse(context, [&] { session->ledger->give_back(title->number, *returned_on); });
  if (status != 0) return status;
  context.out << named(*title) << " returned by " << loan->borrower << " on " << *returned_on
              << "\n";
  return 0;
}

int list_loans(const Context& context, const LoansOptions& options) {
  // Read access creates no database: with no ledger file the list is simply empty.
  auto session = Session::open(context, Ledger::Access::Read);
  if (!session) return Refused;
  std::vector<TitleFacts> titles;
  try {
    titles = read_collection(context.files, context.directory, *session->ledger);
  } catch (const std::exception&) {
    return context.refuse("cannot read the catalogue");
  }
  // Taken once, so that all loans are judged against the same day even if midnight passes during
  // the listing.
  const std::string now = today();
  std::string text;
  auto json = nlohmann::ordered_json::array();
  if (options.format == Format::Csv) text = "number,title,borrower,lent_on,due_on,overdue\r\n";
  for (const TitleFacts& title : titles) {
    if (!title.ledger.loan) continue;
    const Loan& loan = *title.ledger.loan;
    const bool late = overdue(loan, now);
    if (options.overdue_only && !late) continue;
    switch (options.format) {
      case Format::Text:
        text += title_line(title) + "  " + loan.borrower + ", since " + loan.lent_on;
        if (!loan.due_on.empty()) text += ", due " + loan.due_on;
        if (late) text += "  OVERDUE";
        text += "\n";
        break;
      case Format::Csv:
        // Each of the five fields is followed by a comma, and the yes or no below closes the row
        // as the sixth column. A column added here has to be added to the header line too, in the
        // same position.
        for (const std::string& field : {std::to_string(title.number), title.title_text(),
                                         loan.borrower, loan.lent_on, loan.due_on})
          store::append_csv_field(text, field), text += ',';
        text += late ? "yes\r\n" : "no\r\n";
        break;
      case Format::Json:
        // With no date set, due_on is written as null rather than an empty string, so the key is
        // present in every object. The ordered type keeps the keys as listed here.
        json.push_back({{"number", title.number},
                        {"title", title.title_text()},
                        {"borrower", loan.borrower},
                        {"lent_on", loan.lent_on},
                        {"due_on", loan.due_on.empty() ? nlohmann::ordered_json()
                                                       : nlohmann::ordered_json(loan.due_on)},
                        {"overdue", late}});
        break;
    }
  }
  // A borrower another program left that is not UTF-8 shows as U+FFFD, as in the export.
  if (options.format == Format::Json)
    text = json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  // The whole list is built in memory first, so a catalogue that cannot be read leaves no
  // half-written output.
  context.out << text;
  return 0;
}

int shelve(const Context& context, const ShelveOptions& options) {
  auto session = Session::open(context, Ledger::Access::Write);
  if (!session) return Refused;
  auto title = title_named(context, *session, options.number);
  if (!title) return Refused;
  // True when both or neither were given: --clear with a place compares true to true, no --clear
  // and no place compares false to false. Past this line exactly one of the two is set.
  if (options.clear == !options.place.empty())
    return context.refuse("give either a place or --clear");
  if (options.clear) {
    int status = write_or_refuse(context, [&] { session->ledger->clear_place(title->number); });
    if (status == 0) context.out << named(*title) << " has no place now\n";
    return status;
  }
  if (auto fault = text_fault(options.place, "the place", LongestPlace); !fault.empty())
    return context.refuse(fault);
  int status = write_or_refuse(context, [&] {
    session->ledger->set_place(title->number, title->title_text(), options.place);
  });
  // The status is returned either way; only a write that succeeded is reported.
  if (status == 0) context.out << named(*title) << " stands at " << options.place << "\n";
  return status;
}

}  // namespace ledger
