// The forms of a title page: each change one ledger operation under the instance lock.
#include <optional>

#include "web/internal.h"

namespace web {
namespace {

constexpr const char* ProgramOpen =
    "The catalogue is open in the program (REELCHRONICLE is running on it in this directory); "
    "nothing was changed. End the program and send the form again.";

// A borrower's name or a note as the ledger keeps it: one line of printable text.
std::optional<std::string> refused_text(std::string_view what, const std::string& text,
                                        std::size_t longest) {
  if (text.size() > longest)
    return std::string(what) + " is longer than " + std::to_string(longest) + " characters.";
  for (unsigned char ch : text)
    if (ch < 32 || ch == 127) return std::string(what) + " holds a control character.";
  return std::nullopt;
}

// An ISO date of a form, empty meaning `empty`; nothing when it does not read.
std::optional<std::string> form_date(const std::string& text, const std::string& empty) {
  if (text.empty()) return empty;
  return ledger::parse_date(text);
}

Outcome run_change(platform::FileSystem& files, const std::string& directory, int number,
                   const Change& change) {
  ledger::Ledger book(directory, ledger::Ledger::Access::Write);
  auto facts = ledger::read_title(files, directory, book, number);
  if (!facts) return {404, "There is no title with that number in the catalogue."};
  const std::string title = facts->title_text();
  auto on = form_date(change.on, ledger::today());
  if (!on) return {400, "The date " + change.on + " does not read (write it as 2026-12-25)."};
  if (change.action == "lend") {
    if (facts->ledger.loan)
      return {409, "Title " + std::to_string(number) + " is already lent to " +
                       facts->ledger.loan->borrower + "; return it first."};
    if (change.to.empty()) return {400, "Say to whom the title is lent."};
    if (auto refusal = refused_text("The borrower's name", change.to, 200)) return {400, *refusal};
    auto due = form_date(change.due, "");
    if (!due) return {400, "The due date " + change.due + " does not read (write it as 2026-12-25)."};
    if (!due->empty() && *due < *on) return {400, "The due date is before the day of lending."};
    book.lend(number, title, change.to, *on, *due);
    return {200, "Lent to " + change.to + " on " + *on + "."};
  }
  if (change.action == "return") {
    if (!facts->ledger.loan)
      return {409, "Title " + std::to_string(number) + " is not on loan."};
    if (*on < facts->ledger.loan->lent_on)
      return {400, "The day of return is before the day of lending."};
    book.give_back(number, *on);
    return {200, "Returned on " + *on + "."};
  }
  return {404, "There is no such change."};
}

}  // namespace

Outcome apply_change(platform::FileSystem& files, const std::string& directory, int number,
                     const Change& change) {
  if (number == 0) return {404, "There is no title with that number in the catalogue."};
  // A catalogue without a title file has no program on it, and is not created here.
  std::unique_ptr<store::InstanceLock> lock;
  if (files.is_regular_file(
          platform::RecordFile::resolve(files, directory, store::TitleFileName))) {
    lock = std::make_unique<store::InstanceLock>(files, directory);
    if (lock->held_by_another()) return {409, ProgramOpen};
  }
  try {
    return run_change(files, directory, number, change);
  } catch (const ledger::LedgerError& failure) {
    return {503, std::string(failure.what()) + "; nothing was changed."};
  }
}

}  // namespace web
