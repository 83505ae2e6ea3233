#pragma once
// The collector's ledger: loans, places on the shelves and every viewing of the titles, kept in
// a SQLite database beside the three data files, which never change layout for it. Every row
// records the title's text as it stood when the row was made, so that a row left behind by a
// title that has gone is never taken for the row of the title that took its slot.
//
// Text here is UTF-8 (borrowers, places, notes, the recorded title texts) and dates are ISO
// ("2026-12-25"); the title records themselves stay code page 437.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/record_file.h"
#include "store/store.h"

struct sqlite3;

namespace ledger {

inline constexpr const char* LedgerFileName = "REELCHRN.DB";
// The layout of the tables; a ledger of a higher version is refused, never changed.
inline constexpr int SchemaVersion = 1;

// Why the ledger cannot be used, as one line for the user (not a database, locked by another
// process, read-only, of a newer version).
struct LedgerError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Loan {
  int number = 0;
  std::string title;  // the title text when the loan was made
  std::string borrower;
  std::string lent_on;
  std::string due_on;       // empty: no date set
  std::string returned_on;  // empty: still out
};

struct Viewing {
  int number = 0;
  std::string title;
  std::string date;
  std::string note;
};

struct Place {
  int number = 0;
  std::string title;
  std::string place;
};

// The ledger rows of one title.
struct TitleLedger {
  std::optional<Place> place;
  std::optional<Loan> loan;       // the loan not yet returned
  std::vector<Viewing> viewings;  // newest first
  std::vector<Loan> loans;        // every loan, returned or not, the newest first
};

// A row whose title is not the one in its slot now: the slot is free, or holds another text.
struct StaleRow {
  std::string table;  // "loans", "places" or "viewings"
  std::int64_t row = 0;
  int number = 0;
  std::string title;  // the title text the row recorded
  bool slot_free = false;
};

// The ledger file of one catalogue directory. Each write is one transaction of its own.
class Ledger {
 public:
  enum class Access { Read, Write };
  // Read: a ledger that does not exist reads as an empty one and is not created. Write: it is
  // created at its first use, with its schema. LedgerError when it cannot be used.
  Ledger(const std::string& directory, Access access);
  ~Ledger();
  Ledger(const Ledger&) = delete;
  Ledger& operator=(const Ledger&) = delete;

  static std::string path_in(const std::string& directory);

  // ---- Reads: rows exactly as stored; `facts_of` below picks the ones of the title in the slot.
  std::optional<Place> place(int number) const;
  std::optional<Loan> current_loan(int number) const;
  std::vector<Viewing> viewings(int number) const;   // newest first
  std::vector<Loan> loan_history(int number) const;  // every loan, the newest first
  // All rows at once, by title number, for the readers of the whole collection.
  std::map<int, TitleLedger> all() const;

  // ---- Writes. `title` is the title's text now (UTF-8, trailing blanks cut).
  void lend(int number, const std::string& title, const std::string& borrower,
            const std::string& lent_on, const std::string& due_on);
  void give_back(int number, const std::string& returned_on);
  void set_place(int number, const std::string& title, const std::string& place);
  void clear_place(int number);
  // A viewing not yet settled with REELCHR3.DAT; see `settle_viewings`.
  std::int64_t add_pending_viewing(int number, const std::string& title, const std::string& date,
                                   const std::string& note);
  void settle_viewing(std::int64_t row);
  // Pending viewings left by a process that was killed between its two writes are kept when
  // the purchase file's last-viewed date holds their date, and removed when it does not.
  void settle_viewings(const std::map<int, std::string>& stored_last_viewed);
  // A viewing that is settled at once (F8, whose date the purchase file already holds).
  void add_viewing(int number, const std::string& title, const std::string& date,
                   const std::string& note);
  // The title in the slot is gone (option 8, import into the slot).
  void forget_title(int number);
  // Every title is gone (option 9).
  void forget_all();
  // The title's text changed (option 7): the rows made under the old text follow it.
  void retitle(int number, const std::string& old_title, const std::string& new_title);
  // The rows that belong to no title in use. `titles` maps each slot in use to its text.
  std::vector<StaleRow> stale_rows(const std::map<int, std::string>& titles) const;
  void remove(const std::vector<StaleRow>& rows);
  // How many viewings a killed `watched` left pending.
  int pending_viewings() const;
  // A copy of the whole ledger as a database at `path`, made in one consistent read.
  void back_up(const std::string& path) const;
  // Replaces the rows of each title number by the ones given, `loans` and `viewings` newest
  // first, in one transaction (the import of exported titles); `place.title` and the others
  // carry the title text as for any row.
  void replace_titles(const std::map<int, TitleLedger>& titles);

 private:
  struct Database;
  std::unique_ptr<Database> db_;
};

// The longest texts the ledger keeps, in characters.
inline constexpr std::size_t LongestName = 60;
inline constexpr std::size_t LongestPlace = 60;
inline constexpr std::size_t LongestNote = 200;

// Why a typed text (a borrower, a place, a note, named `what` in the reason) cannot be kept:
// empty, not UTF-8, a control character, or too long. Empty when it can.
std::string text_fault(const std::string& text, const std::string& what, std::size_t longest);

// ---- Dates ----

// Today's date (local time), ISO.
std::string today();
// An ISO date of the command line, or "today"; nothing when it does not read or is no real day.
std::optional<std::string> parse_date(std::string_view text);
// The six digits the purchase file stores for an ISO date: month, day, year in two digits.
std::string stored_date(std::string_view iso);
// A date of the purchase file read as export reads it ("19" before the year); empty for none,
// and the trimmed text for one that does not read as a date.
std::string file_date(std::string_view stored);

// ---- The collection: the three files and the ledger together ----

// One title in use with what the ledger knows of it.
struct TitleFacts {
  int number = 0;
  store::TitleRecord title;
  store::PurchaseRecord purchase;
  std::string description;  // the extended description's text (code page 437), empty if none
  TitleLedger ledger;       // only the rows made under the title's present text

  std::string title_text() const;  // UTF-8, trailing blanks cut
  // The last-viewed date: the ledger's newest viewing when the purchase file holds its date,
  // else the purchase file's date as export reads it; empty when never viewed.
  std::string viewed() const;
  std::string bought() const;  // the purchase date as export reads it; empty for none
};

// The cost of a purchase record in cents; 0, as on the screen, for none.
long long cents_of(const store::PurchaseRecord& purchase);

// The title text as the ledger records it: UTF-8 with the trailing blanks cut.
std::string recorded_title(const store::TitleRecord& title);
// The rows of `all` made under the present text of `title`, the title in use in slot `number`.
TitleLedger rows_of(const std::map<int, TitleLedger>& all, int number,
                    const store::TitleRecord& title);

// Every title in use in the catalogue of `directory` (those `keep` keeps, when given), in
// title-number order, with its ledger rows. Nothing is created: a missing file reads as empty.
// DeviceError when a file cannot be read.
std::vector<TitleFacts> read_collection(platform::FileSystem& files, const std::string& directory,
                                        const Ledger& ledger,
                                        const std::function<bool(const TitleFacts&)>& keep = {});
// The same with the ledger's rows as `Ledger::all` gives them, or none for a reader that needs
// none of them.
std::vector<TitleFacts> read_collection(platform::FileSystem& files, const std::string& directory,
                                        const std::map<int, TitleLedger>& rows,
                                        const std::function<bool(const TitleFacts&)>& keep = {});
// One title, when it is in use.
std::optional<TitleFacts> read_title(platform::FileSystem& files, const std::string& directory,
                                     const Ledger& ledger, int number);

}  // namespace ledger
