// The three files and the ledger read together, and the dates they share.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "ledger/internal.h"
#include "platform/cp437.h"

namespace ledger {
namespace {

using platform::all_digits;

// Gregorian calendar check. The month is tested before it is used as an index into Days.
// 2000-02-29 passes because 2000 divides by 400; 1900-02-29 fails because 1900 divides by 100 but
// not by 400.
bool real_day(int year, int month, int day) {
  constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= Days[month - 1] + (month == 2 && leap ? 1 : 0);
}

// The whole records of a file that exists, else nothing; the file is never created.
std::string read_records(platform::FileSystem& files, const std::string& directory,
                         const std::string& name, int length, int last) {
  // A missing file reads as an empty string, and record() then finds nothing in it for any number,
  // so callers need no separate case.
  if (!files.is_regular_file(platform::RecordFile::resolve(files, directory, name))) return "";
  platform::RecordFile file(files, directory, name, length);
  file.open();
  std::string bytes = file.read_run(1, last);
  file.close();
  return bytes;
}

// The three files held whole in memory, so that many titles can be put together from one reading.
struct Files {
  std::string titles, extended, purchases;

  // Records count from 1: with a length of 10, record 3 is bytes 20 to 29 and needs at least 30
  // bytes. A number below 1 or past the end gives nothing. The view points into `bytes` and is
  // valid only while that string lives unchanged.
  std::optional<std::string_view> record(const std::string& bytes, int length, int n) const {
    auto offset = static_cast<std::size_t>(n - 1) * length;
    if (n < 1 || offset + length > bytes.size()) return std::nullopt;
    return std::string_view(bytes).substr(offset, static_cast<std::size_t>(length));
  }
};

Files read_files(platform::FileSystem& files, const std::string& directory) {
  using namespace store;
  // The order must match the members of Files; all three are strings, so a swapped pair would
  // still compile.
  return {read_records(files, directory, TitleFileName, TitleLength, LastTitleRecord),
          read_records(files, directory, ExtendedFileName, ExtendedLength, LastExtendedRecord),
          read_records(files, directory, PurchaseFileName, PurchaseLength, LastPurchaseRecord)};
}

// A number alone does not tie a ledger row to a title: rows recorded under another text are left
// out. The match is exact, and the order of viewings and loans is kept, which viewed() needs for
// its front().
TitleLedger made_under(const TitleLedger& rows, const std::string& text) {
  TitleLedger mine;
  if (rows.place && rows.place->title == text) mine.place = rows.place;
  if (rows.loan && rows.loan->title == text) mine.loan = rows.loan;
  for (const Viewing& viewing : rows.viewings)
    if (viewing.title == text) mine.viewings.push_back(viewing);
  for (const Loan& loan : rows.loans)
    if (loan.title == text) mine.loans.push_back(loan);
  return mine;
}

// Title n with its purchase record and description, when it is in use; the ledger rows are
// those made under its present text.
std::optional<TitleFacts> facts_of(const Files& data, int n, const TitleLedger* rows) {
  using namespace store;
  auto title_bytes = data.record(data.titles, TitleLength, n);
  // The first byte is the status. The cast matters where char is signed, as a marker above 127
  // would otherwise compare as negative.
  if (!title_bytes || static_cast<std::uint8_t>((*title_bytes)[0]) != InUseMarker)
    return std::nullopt;
  TitleFacts facts;
  facts.number = n;
  facts.title.assign(*title_bytes);
  // The purchase record shares the title's number. If the file is too short for it, the purchase
  // stays as constructed.
  if (auto purchase = data.record(data.purchases, PurchaseLength, n))
    facts.purchase.assign(*purchase);
  // The description has a number of its own, held in the title. A link outside the file leaves the
  // description unset instead of failing.
  if (facts.title.has_extended_description()) {
    if (auto extended =
            data.record(data.extended, ExtendedLength, facts.title.extended_record_number())) {
      ExtendedRecord description;
      description.assign(*extended);
      facts.description = description.text();
    }
  }
  if (rows != nullptr) facts.ledger = made_under(*rows, recorded_title(facts.title));
  return facts;
}

}  // namespace

// The local date as YYYY-MM-DD. tm_year counts from 1900 and tm_mon from 0, so 124 and 2 print as
// "2024-03".
std::string today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday);
  return text;
}

// Takes "today" or a real date written in exactly ten characters. The length is tested before the
// dashes are indexed, and the digits before std::stoi, which would throw on other text. The year
// can be compared as text because it has four digits: "0999" sorts below "1000" and is refused.
std::optional<std::string> parse_date(std::string_view text) {
  if (text == "today") return today();
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto year = text.substr(0, 4), month = text.substr(5, 2), day = text.substr(8, 2);
  if (!all_digits(year) || !all_digits(month) || !all_digits(day)) return std::nullopt;
  if (!real_day(std::stoi(std::string(year)), std::stoi(std::string(month)),
                std::stoi(std::string(day))) ||
      year < "1000")
    return std::nullopt;
  return std::string(text);
}

// Month, day and two-digit year, so "2024-03-15" becomes "031524". The century is lost, and `iso`
// must already have the form that parse_date returns.
std::string stored_date(std::string_view iso) {
  return std::string(iso.substr(5, 2)) + std::string(iso.substr(8, 2)) +
         std::string(iso.substr(2, 2));
}

// The way back from the stored form, with the year put in the 1900s: "031588" becomes
// "1988-03-15". The empty forms give "", and text that is not all digits is returned trimmed and
// converted, not rearranged.
std::string file_date(std::string_view stored) {
  if (stored == store::NoPurchaseDate || stored == "000000" || platform::trim(stored).empty())
    return "";
  if (!all_digits(stored)) return platform::cp437_to_utf8(platform::trim(stored));
  return "19" + std::string(stored.substr(4, 2)) + "-" + std::string(stored.substr(0, 2)) + "-" +
         std::string(stored.substr(2, 2));
}

long long cents_of(const store::PurchaseRecord& purchase) {
  // In decimal, as the screen rounds it: the nearest double of 1.005 is below it.
  return std::max(0LL, store::cost_cents(purchase.cost()));
}

// The text that ledger rows are matched by: trailing blanks removed, leading ones kept, in UTF-8.
// For an all-blank title npos + 1 wraps to 0, so everything is erased.
std::string recorded_title(const store::TitleRecord& title) {
  std::string text = title.title();
  text.erase(text.find_last_not_of(' ') + 1);
  return platform::cp437_to_utf8(text);
}

TitleLedger rows_of(const std::map<int, TitleLedger>& all, int number,
                    const store::TitleRecord& title) {
  auto found = all.find(number);
  return found == all.end() ? TitleLedger{} : made_under(found->second, recorded_title(title));
}

std::string TitleFacts::title_text() const {
  return recorded_title(title);
}

std::string TitleFacts::viewed() const {
  const std::string stored = purchase.last_viewed();
  // The stored date has no century, so the front viewing's full date is preferred when it shortens
  // to the same six digits. A viewing on 2024-03-15 matches "031524", which file_date alone would
  // turn into 1924.
  if (!ledger.viewings.empty() && stored_date(ledger.viewings.front().date) == stored)
    return ledger.viewings.front().date;
  return file_date(stored);
}

std::string TitleFacts::bought() const {
  return file_date(purchase.purchased());
}

std::map<int, std::string> stored_last_viewed(platform::FileSystem& files,
                                              const std::string& directory) {
  using namespace store;
  const std::string bytes =
      read_records(files, directory, PurchaseFileName, PurchaseLength, LastPurchaseRecord);
  std::map<int, std::string> dates;
  // Goes by whole records, so a partial one at the end is skipped: with a length of 10, 25 bytes
  // give records 1 and 2. Dates stay in stored form, whether or not a title uses the number.
  for (std::size_t n = 1; n * PurchaseLength <= bytes.size(); ++n) {
    PurchaseRecord record;
    record.assign(std::string_view(bytes).substr((n - 1) * PurchaseLength, PurchaseLength));
    dates[static_cast<int>(n)] = record.last_viewed();
  }
  return dates;
}

std::vector<TitleFacts> read_collection(platform::FileSystem& files, const std::string& directory,
                                        const Ledger& ledger,
                                        const std::function<bool(const TitleFacts&)>& keep) {
  return read_collection(files, directory, ledger.all(), keep);
}

// Reads the files once and returns the titles in number order. `keep` sees the complete facts,
// ledger rows included.
std::vector<TitleFacts> read_collection(platform::FileSystem& files, const std::string& directory,
                                        const std::map<int, TitleLedger>& rows,
                                        const std::function<bool(const TitleFacts&)>& keep) {
  const Files data = read_files(files, directory);
  std::vector<TitleFacts> titles;
  for (int n = 1; n < store::LastTitleRecord; ++n) {
    auto found = rows.find(n);
    auto facts = facts_of(data, n, found == rows.end() ? nullptr : &found->second);
    // An empty `keep` accepts every title; it is tested first because calling an empty
    // std::function throws.
    if (facts && (!keep || keep(*facts))) titles.push_back(std::move(*facts));
  }
  return titles;
}

std::optional<TitleFacts> read_title(platform::FileSystem& files, const std::string& directory,
                                     const Ledger& ledger, int number) {
  // Refused before any file is read; the upper limit is the same as in read_collection.
  if (number < 1 || number >= store::LastTitleRecord) return std::nullopt;
  const Files data = read_files(files, directory);
  // Asks the ledger for this one number only. facts_of still drops the rows made under another
  // title text.
  TitleLedger rows{ledger.place(number), ledger.current_loan(number), ledger.viewings(number),
                   ledger.loan_history(number)};
  return facts_of(data, number, &rows);
}

}  // namespace ledger
