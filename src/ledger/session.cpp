// The subcommands' common ground: the lock, the ledger, the title named, typed text and dates.
#include <cstdio>

#include "ledger/internal.h"
#include "platform/cp437.h"
#include "platform/errors.h"

namespace ledger {

// Prints the reason once and hands back Refused, so a subcommand can end with `return
// context.refuse(...)`. The helpers below that return an optional drop the code and return
// nothing, so their callers must not print a second message.
int Context::refuse(const std::string& message) const {
  err << "reelchronicle: " << message << "\n";
  return Refused;
}

// The order matters: the lock comes before recovery, so that recovery does not touch files another
// running instance is changing, and recovery comes before the ledger, so that viewings are settled
// against restored data. The returned session owns the lock as well as the ledger, so callers must
// keep it until their last write.
std::optional<Session> Session::open(const Context& context, Ledger::Access access) {
  using platform::RecordFile;
  const std::string titles =
      RecordFile::resolve(context.files, context.directory, store::TitleFileName);
  if (!context.files.is_regular_file(titles)) {
    context.refuse(std::string("there is no catalogue here (no ") + store::TitleFileName + ")");
    return std::nullopt;
  }
  Session session;
  session.lock = std::make_unique<store::InstanceLock>(context.files, context.directory);
  if (session.lock->held_by_another()) {
    context.refuse("REELCHRONICLE is running on the catalogue in this directory; end it first");
    return std::nullopt;
  }
  // A step of writes a kill cut off is undone before anything is read, and before the
  // viewings it left pending are settled against the purchase file.
  try {
    // Runs for Read access too, so even a subcommand that only reads may change the catalogue's
    // files here. Both kinds of repair are reported and the opening goes on.
    switch (store::recover(context.files, context.directory)) {
      case store::Recovery::None:
        break;
      case store::Recovery::RolledBack:
        context.err << "reelchronicle: the last change to the catalogue was cut off; it has been "
                       "undone\n";
        break;
      case store::Recovery::TornRemoved:
        context.err << "reelchronicle: the last change was cut off before it began; nothing to "
                       "undo\n";
        break;
    }
  } catch (const platform::DeviceError&) {
    context.refuse(std::string("the last change was cut off and cannot be undone; ") +
                   store::JournalFileName + " is kept for later");
    return std::nullopt;
  }
  try {
    session.ledger = std::make_unique<Ledger>(context.directory, access);
    // Only a writer settles pending viewings; a Read session leaves those rows as they are.
    if (access == Ledger::Access::Write)
      session.ledger->settle_viewings(stored_last_viewed(context.files, context.directory));
  } catch (const LedgerError& failure) {
    context.refuse(failure.what());
    return std::nullopt;
  } catch (const platform::DeviceError&) {
    context.refuse(std::string("cannot read ") + store::PurchaseFileName);
    return std::nullopt;
  }
  return session;
}

std::optional<TitleFacts> title_named(const Context& context, const Session& session,
                                      const std::string& typed) {
  // The length test keeps std::stoi within range, at most 9999. Text that fails either test
  // becomes 0, which the range check below refuses: "0012" gives 12, "12a" gives 0.
  const bool digits = typed.size() <= 4 && platform::all_digits(typed);
  const int number = digits ? std::stoi(typed) : 0;
  if (number < 1 || number >= store::LastTitleRecord) {
    context.refuse("\"" + typed + "\" is not a title number (1 to " +
                   std::to_string(store::LastTitleRecord - 1) + ")");
    return std::nullopt;
  }
  try {
    auto title = read_title(context.files, context.directory, *session.ledger, number);
    if (!title)
      context.refuse("there is no title " + std::to_string(number) + " (the slot is free)");
    return title;
  } catch (const platform::DeviceError&) {
    context.refuse("cannot read the catalogue");
    return std::nullopt;
  }
}

std::string named(const TitleFacts& title) {
  return "title " + std::to_string(title.number) + " (" + title.title_text() + ")";
}

std::optional<std::string> date_option(const Context& context, const std::string& typed,
                                       const std::string& option) {
  if (typed.empty()) return today();
  auto date = parse_date(typed);
  if (!date) context.refuse(option + " " + typed + " is not a date (use 2026-12-25 or today)");
  return date;
}

// Returns the empty string when the text is acceptable. `longest` counts characters, not bytes:
// next_utf8 moves `i` past a whole character, so an "é" of two bytes counts once.
std::string text_fault(const std::string& text, const std::string& what, std::size_t longest) {
  if (text.find_first_not_of(' ') == std::string::npos) return what + " is empty";
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++characters) {
    const auto ch = platform::next_utf8(text, i);
    if (!ch) return what + " is not UTF-8 text";
    if (*ch < 0x20 || (*ch >= 0x7F && *ch < 0xA0)) return what + " holds a control character";
  }
  if (characters > longest)
    return what + " is longer than " + std::to_string(longest) + " characters";
  return "";
}

// Needs the fixed form YYYY-MM-DD, since the parts are cut out by position. The result counts from
// 1970-01-01 as day 0; 2026-12-25 gives era 5, day of era 9795 and so 20812.
long long day_number(const std::string& iso) {
  // Days from the civil date (H. Hinnant's algorithm), good for any year of four digits.
  int y = std::stoi(iso.substr(0, 4));
  const int m = std::stoi(iso.substr(5, 2)), d = std::stoi(iso.substr(8, 2));
  // January and February count as the end of the year before, which puts the leap day last:
  // 2024-02-29 becomes day 365 of the year that began in March 2023.
  y -= m <= 2;
  const int era = y / 400;
  const int year_of_era = y - era * 400;
  const int day_of_year = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097LL + day_of_era - 719468;
}

bool overdue(const Loan& loan, const std::string& on) {
  // Dates with the year first compare correctly as text. A loan due on the very day `on` is not
  // yet overdue, and one without a due date never is.
  return loan.returned_on.empty() && !loan.due_on.empty() && loan.due_on < on;
}

std::string title_line(const TitleFacts& title) {
  char number[16];
  std::snprintf(number, sizeof number, "%4d", title.number);
  return std::string("Title # ") + number + "   " + title.title_text();
}

}  // namespace ledger
