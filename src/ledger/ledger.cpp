// The ledger's database: its schema, its reads and its writes, each write one transaction.
#include "ledger/ledger.h"

#include <sqlite3.h>

#include <filesystem>

namespace ledger {
namespace {

// Keeps loans, places and viewings in an SQLite file, in rows that carry a title's number and its
// text, since a number can pass to another title. The constructor opens and checks the file and
// sets db_ last; reads answer with nothing while db_ is null, whereas most writes rely on it and
// so need a ledger opened for writing. Writes go through Transaction and Statement, and SQLite's
// errors end in fail, which throws. A viewing can be entered as pending, hidden from the normal
// reads, and be settled once the catalogue holds its date.
constexpr const char* Schema = R"(
CREATE TABLE loans(
  number INTEGER NOT NULL, title TEXT NOT NULL, borrower TEXT NOT NULL,
  lent_on TEXT NOT NULL, due_on TEXT, returned_on TEXT);
CREATE UNIQUE INDEX one_loan_out ON loans(number) WHERE returned_on IS NULL;
CREATE TABLE places(number INTEGER PRIMARY KEY, title TEXT NOT NULL, place TEXT NOT NULL);
CREATE TABLE viewings(
  number INTEGER NOT NULL, title TEXT NOT NULL, date TEXT NOT NULL,
  note TEXT NOT NULL DEFAULT '', pending INTEGER NOT NULL DEFAULT 0);
CREATE INDEX viewings_of_title ON viewings(number, date);
)";

// Another process writing the ledger holds it for a moment at most; longer is a lock.
constexpr int BusyMilliseconds = 3000;

std::string name_in_messages() {
  return std::string("the ledger ") + LedgerFileName;
}

// The low byte of a code is its primary kind, so extended codes fall under the same cases. The
// message is built before the throw unwinds and closes db, which owns the error text. Without a
// connection the text comes from the code alone.
[[noreturn]] void fail(sqlite3* db, int code) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
      throw LedgerError(name_in_messages() + " is not a database");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      throw LedgerError(name_in_messages() + " is locked by another process");
    case SQLITE_READONLY:
    case SQLITE_PERM:
      throw LedgerError(name_in_messages() + " cannot be written (read-only)");
    case SQLITE_CANTOPEN:
      throw LedgerError(name_in_messages() + " cannot be opened");
    default:
      break;
  }
  throw LedgerError(name_in_messages() + ": " +
                    (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code)));
}

// One prepared statement with its values bound by position; never text pasted into SQL.
class Statement {
 public:
  // When preparing fails the destructor does not run, but SQLite then leaves statement_ null, so
  // nothing is leaked.
  Statement(sqlite3* db, const char* sql) : db_(db) {
    int code = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr);
    if (code != SQLITE_OK) fail(db, code);
  }
  ~Statement() { sqlite3_finalize(statement_); }
  // A copy would finalize the same statement a second time.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Positions count from 1 here, while the columns read by integer and text count from 0. The bind
  // calls return the statement so that they can be chained into step.
  Statement& bind(int position, std::int64_t value) {
    check(sqlite3_bind_int64(statement_, position, value));
    return *this;
  }
  Statement& bind(int position, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller may pass a temporary.
    check(sqlite3_bind_text(statement_, position, text.data(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT));
    return *this;
  }
  // An empty text is stored as NULL (no date).
  Statement& bind_optional(int position, const std::string& text) {
    if (text.empty()) {
      check(sqlite3_bind_null(statement_, position));
      return *this;
    }
    return bind(position, text);
  }
  // True while there is a row to read.
  bool step() {
    // For an insert, update or delete one call does the whole work and returns false; a constraint
    // that is broken also shows up here, as a throw.
    int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code != SQLITE_DONE) fail(db_, code);
    return false;
  }
  std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
  std::string text(int column) const {
    // The text must be fetched before its length, as the fetch may convert the value and the
    // length is that of the converted form. NULL reads as an empty text, the reverse of
    // bind_optional.
    auto bytes = sqlite3_column_text(statement_, column);
    if (bytes == nullptr) return "";
    return std::string(reinterpret_cast<const char*>(bytes),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
  }

 private:
  void check(int code) {
    if (code != SQLITE_OK) fail(db_, code);
  }
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

// Takes several statements parted by semicolons, which the schema and forget_all need; a Statement
// would prepare just the first.
void execute(sqlite3* db, const char* sql) {
  int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) fail(db, code);
}

// A write transaction, taken at once so that two writers never meet half-way; rolled back
// unless committed.
class Transaction {
 public:
  // IMMEDIATE takes the write lock here, waiting up to the busy timeout. If that fails the
  // constructor throws and the destructor, with its rollback, does not run.
  explicit Transaction(sqlite3* db) : db_(db) { execute(db, "BEGIN IMMEDIATE"); }
  ~Transaction() {
    // Calls SQLite directly and ignores the result, because execute could throw out of a
    // destructor, often while another exception is under way.
    if (!committed_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void commit() {
    execute(db_, "COMMIT");
    // Set after COMMIT has succeeded; if that throws, the destructor still rolls back.
    committed_ = true;
  }

 private:
  sqlite3* db_;
  bool committed_ = false;
};

Loan loan_from(const Statement& row) {
  return Loan{static_cast<int>(row.integer(0)),
              row.text(1),
              row.text(2),
              row.text(3),
              row.text(4),
              row.text(5)};
}

// The order of the columns is the one loan_from reads by index, so the two change together. The
// blank at the end lets a WHERE or ORDER BY follow.
constexpr const char* LoanColumns =
    "SELECT number, title, borrower, lent_on, due_on, returned_on FROM loans ";
// Already has its WHERE, so a further condition is added with AND. Leaving out pending rows here
// hides them from viewings and all alike.
constexpr const char* ViewingColumns =
    "SELECT number, title, date, note FROM viewings WHERE pending = 0 ";

Viewing viewing_from(const Statement& row) {
  return Viewing{static_cast<int>(row.integer(0)), row.text(1), row.text(2), row.text(3)};
}

constexpr const char* PlaceColumns = "SELECT number, title, place FROM places ";

Place place_from(const Statement& row) {
  return Place{static_cast<int>(row.integer(0)), row.text(1), row.text(2)};
}

// Every row of title `number`, within the caller's transaction.
void delete_rows_of(sqlite3* db, int number) {
  // The pending viewings of the title go as well.
  for (const char* sql :
       {"DELETE FROM loans WHERE number = ?", "DELETE FROM places WHERE number = ?",
        "DELETE FROM viewings WHERE number = ?"}) {
    Statement remove(db, sql);
    remove.bind(1, number).step();
  }
}

}  // namespace

// Owns the connection and closes it on every way out, a throw from the constructor included.
// Closing a null connection does nothing, and sqlite3_close_v2 waits for statements still open.
struct Ledger::Database {
  sqlite3* db = nullptr;
  ~Database() { sqlite3_close_v2(db); }
};

std::string Ledger::path_in(const std::string& directory) {
  return (std::filesystem::path(directory) / LedgerFileName).string();
}

// Opened for writing, it either sets db_ or throws. Opened for reading, it may also return with
// db_ null, when there is no file or an empty one.
Ledger::Ledger(const std::string& directory, Access access) {
  const std::string path = path_in(directory);
  std::error_code ignored;
  // Reading must not create the ledger, so a missing file simply counts as having no rows.
  if (access == Access::Read && !std::filesystem::exists(path, ignored)) return;
  auto database = std::make_unique<Database>();
  // SQLite falls back to read-only when the file cannot be written. That is enough for reading;
  // for writing, the sqlite3_db_readonly test below refuses it.
  int flags = SQLITE_OPEN_READWRITE | (access == Access::Write ? SQLITE_OPEN_CREATE : 0);
  int code = sqlite3_open_v2(path.c_str(), &database->db, flags, nullptr);
  // SQLite usually hands out a connection even when opening fails; database already owns it, so it
  // is closed once fail has read its message.
  if (code != SQLITE_OK) fail(database->db, code);
  sqlite3_extended_result_codes(database->db, 0);
  sqlite3_busy_timeout(database->db, BusyMilliseconds);
  sqlite3* db = database->db;

  Statement version(db, "PRAGMA user_version");
  version.step();
  const auto found = version.integer(0);
  if (found > SchemaVersion)
    throw LedgerError(name_in_messages() + " is of a newer version (" + std::to_string(found) +
                      ") than this program reads (" + std::to_string(SchemaVersion) + ")");
  if (access == Access::Write && sqlite3_db_readonly(db, "main") == 1)
    throw LedgerError(name_in_messages() + " cannot be written (read-only)");
  // Zero is what SQLite reports when no version was set. Any entry in the schema table then means
  // that the file belongs to something else, and it is left untouched.
  if (found == 0) {
    Statement tables(db, "SELECT count(*) FROM sqlite_schema");
    tables.step();
    if (tables.integer(0) != 0)
      throw LedgerError(name_in_messages() + " is a database of another program");
    if (access == Access::Write) {
      // Tables and version are committed together, so a kill in between leaves an empty file,
      // which the next opening for writing sets up anew, and not tables with version 0, which
      // would be refused as another program's.
      Transaction transaction(db);
      // The partial unique index in the schema is what holds a number to one open loan, while any
      // number of returned ones may stay as history.
      execute(db, Schema);
      execute(db, "PRAGMA user_version = 1");
      transaction.commit();
    } else {
      return;  // an empty file: no rows yet
    }
  }
  // Handed over after the checks, so a non-null db_ means a ledger whose version has been
  // accepted.
  db_ = std::move(database);
}

// Defined here because the unique_ptr needs the complete Database to destroy it.
Ledger::~Ledger() = default;

std::optional<Place> Ledger::place(int number) const {
  if (!db_) return std::nullopt;
  Statement row(db_->db, (std::string(PlaceColumns) + "WHERE number = ?").c_str());
  row.bind(1, number);
  if (!row.step()) return std::nullopt;
  return place_from(row);
}

// The unique index on open loans allows one such row at most, so the first step is enough.
std::optional<Loan> Ledger::current_loan(int number) const {
  if (!db_) return std::nullopt;
  Statement row(db_->db,
                (std::string(LoanColumns) + "WHERE number = ? AND returned_on IS NULL").c_str());
  row.bind(1, number);
  if (!row.step()) return std::nullopt;
  return loan_from(row);
}

// Newest first. ISO dates sort as text in time order, and among viewings of one day the higher
// rowid, the one entered later, comes first.
std::vector<Viewing> Ledger::viewings(int number) const {
  std::vector<Viewing> found;
  if (!db_) return found;
  Statement row(
      db_->db,
      (std::string(ViewingColumns) + "AND number = ? ORDER BY date DESC, rowid DESC").c_str());
  row.bind(1, number);
  while (row.step()) found.push_back(viewing_from(row));
  return found;
}

std::vector<Loan> Ledger::loan_history(int number) const {
  std::vector<Loan> found;
  if (!db_) return found;
  Statement row(
      db_->db,
      (std::string(LoanColumns) + "WHERE number = ? ORDER BY lent_on DESC, rowid DESC").c_str());
  row.bind(1, number);
  while (row.step()) found.push_back(loan_from(row));
  return found;
}

// Reads the three tables once instead of querying for each title. A number without rows has no
// entry in the map. The lists are newest first, the order replace_titles expects.
std::map<int, TitleLedger> Ledger::all() const {
  std::map<int, TitleLedger> rows;
  if (!db_) return rows;
  Statement places(db_->db, PlaceColumns);
  while (places.step()) {
    Place place = place_from(places);
    rows[place.number].place = std::move(place);
  }
  Statement loans(db_->db,
                  (std::string(LoanColumns) + "ORDER BY number, lent_on DESC, rowid DESC").c_str());
  while (loans.step()) {
    Loan loan = loan_from(loans);
    TitleLedger& title = rows[loan.number];
    // The open loan stands both here and in the list, so it is copied before the move below
    // empties it.
    if (loan.returned_on.empty()) title.loan = loan;
    title.loans.push_back(std::move(loan));
  }
  Statement viewings(
      db_->db, (std::string(ViewingColumns) + "ORDER BY number, date DESC, rowid DESC").c_str());
  while (viewings.step()) {
    Viewing viewing = viewing_from(viewings);
    rows[viewing.number].viewings.push_back(std::move(viewing));
  }
  return rows;
}

void Ledger::lend(int number, const std::string& title, const std::string& borrower,
                  const std::string& lent_on, const std::string& due_on) {
  Transaction transaction(db_->db);
  // A loan left open by a title that has since left the slot is not this title's.
  Statement stale(db_->db,
                  "DELETE FROM loans WHERE number = ? AND returned_on IS NULL AND title <> ?");
  stale.bind(1, number).bind(2, title).step();
  // If the same title still has a loan out, the unique index refuses this insert; the throw then
  // rolls back the delete above too.
  Statement insert(db_->db,
                   "INSERT INTO loans(number, title, borrower, lent_on, due_on) "
                   "VALUES(?, ?, ?, ?, ?)");
  insert.bind(1, number).bind(2, title).bind(3, borrower).bind(4, lent_on);
  insert.bind_optional(5, due_on).step();
  transaction.commit();
}

// With no loan open the update matches no row and nothing is reported, so a caller who needs to
// know asks current_loan first.
void Ledger::give_back(int number, const std::string& returned_on) {
  Transaction transaction(db_->db);
  Statement update(db_->db,
                   "UPDATE loans SET returned_on = ? WHERE number = ? AND returned_on IS NULL");
  update.bind(1, returned_on).bind(2, number).step();
  transaction.commit();
}

void Ledger::set_place(int number, const std::string& title, const std::string& place) {
  Transaction transaction(db_->db);
  // The number is the primary key, so a second place for it replaces the first, title included.
  Statement upsert(db_->db, "INSERT OR REPLACE INTO places(number, title, place) VALUES(?, ?, ?)");
  upsert.bind(1, number).bind(2, title).bind(3, place).step();
  transaction.commit();
}

void Ledger::clear_place(int number) {
  Transaction transaction(db_->db);
  Statement remove(db_->db, "DELETE FROM places WHERE number = ?");
  remove.bind(1, number).step();
  transaction.commit();
}

// First half of recording a viewing that also changes the catalogue: the row is committed but
// hidden, and the returned rowid is what settle_viewing takes to make it visible.
std::int64_t Ledger::add_pending_viewing(int number, const std::string& title,
                                         const std::string& date, const std::string& note) {
  Transaction transaction(db_->db);
  Statement insert(db_->db,
                   "INSERT INTO viewings(number, title, date, note, pending) "
                   "VALUES(?, ?, ?, ?, 1)");
  insert.bind(1, number).bind(2, title).bind(3, date).bind(4, note).step();
  // Read straight after the insert, as the value is that of the latest insert on this connection.
  std::int64_t row = sqlite3_last_insert_rowid(db_->db);
  transaction.commit();
  return row;
}

void Ledger::settle_viewing(std::int64_t row) {
  Transaction transaction(db_->db);
  Statement update(db_->db, "UPDATE viewings SET pending = 0 WHERE rowid = ?");
  update.bind(1, row).step();
  transaction.commit();
}

// Decides about viewings whose recording was cut short. If the purchase record holds the viewing's
// date in its stored form, the catalogue was written and the row is kept; if it holds another
// date, or there is no record, the row is deleted.
void Ledger::settle_viewings(const std::map<int, std::string>& stored_last_viewed) {
  if (!db_) return;
  // The decisions are gathered first and the inner block ends the read, so the rows are not
  // changed under the statement that walks them.
  std::vector<std::pair<std::int64_t, bool>> decided;
  {
    Statement pending(db_->db, "SELECT rowid, number, date FROM viewings WHERE pending = 1");
    while (pending.step()) {
      auto last = stored_last_viewed.find(static_cast<int>(pending.integer(1)));
      bool landed =
          last != stored_last_viewed.end() && last->second == stored_date(pending.text(2));
      decided.emplace_back(pending.integer(0), landed);
    }
  }
  // With nothing pending no write lock is taken.
  if (decided.empty()) return;
  Transaction transaction(db_->db);
  for (const auto& [row, landed] : decided) {
    Statement change(db_->db, landed ? "UPDATE viewings SET pending = 0 WHERE rowid = ?"
                                     : "DELETE FROM viewings WHERE rowid = ?");
    change.bind(1, row).step();
  }
  transaction.commit();
}

// Leaves pending at its default of 0, so the viewing is visible at once and needs no settling.
void Ledger::add_viewing(int number, const std::string& title, const std::string& date,
                         const std::string& note) {
  Transaction transaction(db_->db);
  Statement insert(db_->db, "INSERT INTO viewings(number, title, date, note) VALUES(?, ?, ?, ?)");
  insert.bind(1, number).bind(2, title).bind(3, date).bind(4, note).step();
  transaction.commit();
}

void Ledger::forget_title(int number) {
  Transaction transaction(db_->db);
  delete_rows_of(db_->db, number);
  transaction.commit();
}

void Ledger::forget_all() {
  Transaction transaction(db_->db);
  execute(db_->db, "DELETE FROM loans; DELETE FROM places; DELETE FROM viewings;");
  transaction.commit();
}

// Matches the old title as well as the number, so rows that an earlier title left in the slot keep
// their own text and are still found as stale.
void Ledger::retitle(int number, const std::string& old_title, const std::string& new_title) {
  Transaction transaction(db_->db);
  for (const char* sql : {"UPDATE loans SET title = ? WHERE number = ? AND title = ?",
                          "UPDATE places SET title = ? WHERE number = ? AND title = ?",
                          "UPDATE viewings SET title = ? WHERE number = ? AND title = ?"}) {
    Statement update(db_->db, sql);
    update.bind(1, new_title).bind(2, number).bind(3, old_title).step();
  }
  transaction.commit();
}

// titles maps the numbers in use to their texts. A row is stale when its number is missing there
// or its text differs: a row (12, ALIEN) is stale if 12 is now JAWS. Pending viewings are looked
// at too.
std::vector<StaleRow> Ledger::stale_rows(const std::map<int, std::string>& titles) const {
  std::vector<StaleRow> stale;
  if (!db_) return stale;
  for (const char* table : {"loans", "places", "viewings"}) {
    // The table names are this program's own, never input.
    Statement rows(db_->db, (std::string("SELECT rowid, number, title FROM ") + table +
                             " ORDER BY number, rowid")
                                .c_str());
    while (rows.step()) {
      int number = static_cast<int>(rows.integer(1));
      auto in_use = titles.find(number);
      if (in_use != titles.end() && in_use->second == rows.text(2)) continue;
      // The last value tells the two cases apart: true when the slot is not in use, false when it
      // holds another title.
      stale.push_back({table, rows.integer(0), number, rows.text(2), in_use == titles.end()});
    }
  }
  return stale;
}

void Ledger::remove(const std::vector<StaleRow>& rows) {
  Transaction transaction(db_->db);
  for (const StaleRow& row : rows) {
    // The table name is picked from three literals and not pasted from the row; a name other than
    // loans or places means viewings. The rowids are those that stale_rows read.
    Statement remove(db_->db, (std::string("DELETE FROM ") +
                               (row.table == "loans"    ? "loans"
                                : row.table == "places" ? "places"
                                                        : "viewings") +
                               " WHERE rowid = ?")
                                  .c_str());
    remove.bind(1, row.row).step();
  }
  transaction.commit();
}

int Ledger::pending_viewings() const {
  if (!db_) return 0;
  Statement count(db_->db, "SELECT count(*) FROM viewings WHERE pending = 1");
  count.step();
  return static_cast<int>(count.integer(0));
}

// Copies with SQLite's backup calls, which give a consistent database where a plain file copy
// could catch a write half-way.
void Ledger::back_up(const std::string& path) const {
  std::error_code ignored;
  // Done before the test of db_, so that without a ledger no older copy stays behind at this path.
  std::filesystem::remove(path, ignored);
  if (!db_) return;
  Database copy;
  int code =
      sqlite3_open_v2(path.c_str(), &copy.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code != SQLITE_OK) fail(copy.db, code);
  sqlite3_backup* backup = sqlite3_backup_init(copy.db, "main", db_->db, "main");
  if (backup == nullptr) fail(copy.db, sqlite3_errcode(copy.db));
  // The -1 copies all pages in one step. The backup is finished before the result is tested, so
  // that it is released on failure too, and before copy closes.
  code = sqlite3_backup_step(backup, -1);
  sqlite3_backup_finish(backup);
  if (code != SQLITE_DONE) fail(copy.db, code);
}

// Replaces the rows of the numbers in the map and leaves other numbers alone. A number with empty
// lists and no place ends up with no rows. One transaction covers the whole map, so a failure
// leaves the ledger as it was.
void Ledger::replace_titles(const std::map<int, TitleLedger>& titles) {
  Transaction transaction(db_->db);
  for (const auto& [number, rows] : titles) {
    // Must come before the inserts, or an existing place or open loan of the number would clash
    // with the new one.
    delete_rows_of(db_->db, number);
    if (rows.place) {
      Statement insert(db_->db, "INSERT INTO places(number, title, place) VALUES(?, ?, ?)");
      insert.bind(1, number).bind(2, rows.place->title).bind(3, rows.place->place).step();
    }
    // Oldest first, so that the rows keep their order.
    for (auto loan = rows.loans.rbegin(); loan != rows.loans.rend(); ++loan) {
      Statement insert(db_->db,
                       "INSERT INTO loans(number, title, borrower, lent_on, due_on, returned_on) "
                       "VALUES(?, ?, ?, ?, ?, ?)");
      insert.bind(1, number).bind(2, loan->title).bind(3, loan->borrower);
      insert.bind(4, loan->lent_on).bind_optional(5, loan->due_on);
      insert.bind_optional(6, loan->returned_on).step();
    }
    // Reversed like the loans: of two viewings on one day the later gets the higher rowid, and so
    // is again read first. The rows go in as settled.
    for (auto viewing = rows.viewings.rbegin(); viewing != rows.viewings.rend(); ++viewing) {
      Statement insert(db_->db,
                       "INSERT INTO viewings(number, title, date, note) VALUES(?, ?, ?, ?)");
      insert.bind(1, number).bind(2, viewing->title).bind(3, viewing->date);
      insert.bind(4, viewing->note).step();
    }
  }
  transaction.commit();
}

}  // namespace ledger
