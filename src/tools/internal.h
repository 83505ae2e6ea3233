#pragma once
// What the files of the catalogue tools share among themselves.
#include <sys/types.h>

#include <array>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/ledger.h"
#include "platform/record_file.h"
#include "store/store.h"
#include "tools/tools.h"

namespace tools {

// One data file as it lay on the disk when the tool started: its bytes up to its last record
// (the rest, if any, is never read by the program) and its length.
struct FileImage {
  std::string name;
  int record_length = 0;
  int last_record = 0;
  bool exists = false;
  bool is_directory = false;  // a directory stands where the file should be
  off_t size = 0;
  std::string bytes;

  // Whole records held, at most last_record.
  int records() const { return static_cast<int>(bytes.size()) / record_length; }
  std::optional<std::string_view> record(int n) const;
};

struct CatalogueImage {
  FileImage titles, extended, purchases;

  // What the program reads for record n (a free title, a blank description, the no-purchase
  // marker where the file holds no such record).
  store::TitleRecord title(int n) const;
  store::ExtendedRecord extended_record(int n) const;
  store::PurchaseRecord purchase(int n) const;
  // The description text of a title with a valid link, else nothing.
  std::optional<std::string> description(const store::TitleRecord& title) const;
};

// Reads the three files without creating any; DeviceError when one cannot be read.
CatalogueImage read_catalogue(platform::FileSystem& files, const std::string& directory);
// "REELCHRN.DAT is a directory, not a catalogue file" for the first of the three that is one.
std::optional<std::string> directory_in_place(const CatalogueImage& catalogue);

// The instance lock for a tool. A catalogue whose title file does not exist has no program
// running on it, and is left uncreated.
struct ToolLock {
  std::unique_ptr<store::InstanceLock> lock;
  // False, with one line on err, while a program runs on the catalogue; then, as
  // recover_catalogue, a step left cut off is rolled back.
  bool take(platform::FileSystem& files, const std::string& directory, std::ostream& err);
};

// UTF-8 text as code page 437 bytes, or the reason it has none.
struct Decoded {
  std::string cp437;
  std::string error;
};
Decoded from_utf8(std::string_view utf8);
// Text of a file being read, fit for a message to a terminal: control characters (C1 ones and
// bytes that are not UTF-8 included) as \x1b, and cut after 60 characters with "...".
std::string escaped(std::string_view text);
// The same in double quotes: a value quoted in a refusal.
std::string shown(std::string_view value);

// The columns of an exported title, in order; the CSV header and the JSON member names.
enum Column {
  Number,
  Title,
  Artist,
  Year,
  Medium,
  MediumName,
  Classification,
  ClassificationName,
  Chroma,
  ChromaName,
  RunningTime,
  CounterIndex,
  Sound,
  SoundName,
  NoiseReduction,
  NoiseReductionName,
  Rating,
  RatingName,
  ShortDescription,
  ExtendedForm,
  Extended1,
  Extended10 = Extended1 + 9,
  Purchased,
  LastViewed,
  Cost,
  // The ledger's columns; JSON has `place`, and the arrays `loans` and `viewings` in place of
  // the others.
  Place,
  OnLoanTo,
  LentOn,
  DueOn,
  Viewings,
  ColumnCount
};
const std::string& column_name(int column);
std::optional<int> column_of(std::string_view name);

using TitleRow = std::array<std::string, ColumnCount>;
// A title in use as exported text, UTF-8.
TitleRow export_row(const CatalogueImage& catalogue, int number);

// The ledger's columns of a title being exported; its last-viewed date in full when the ledger
// holds the viewing of the date the purchase record keeps.
void add_ledger_columns(TitleRow& row, const ledger::TitleLedger& rows,
                        const store::PurchaseRecord& purchase);
// The ledger's members of a title's JSON object, after its columns, laid out as the export
// lays out the rest.
void append_ledger_members(std::string& out, const ledger::TitleLedger& rows);
// `text` as a JSON string, UTF-8 as it is; bytes that are not UTF-8 (text another program left
// in the ledger) show as U+FFFD rather than stop the export.
void append_json_string(std::string& out, std::string_view text);

// A row of an import file as its values by column (absent columns empty), with its line; from
// JSON, its `loans` and `viewings` arrays when it has them.
struct ImportRow {
  int line = 0;
  TitleRow values;
  const nlohmann::json* loans = nullptr;
  const nlohmann::json* viewings = nullptr;
};
// What an accepted row puts into the files.
struct NewTitle {
  int line = 0;
  int number = 0;  // 0: the first free slot
  store::TitleRecord title;
  store::PurchaseRecord purchase;
  std::optional<std::string> description;  // the 200 characters of the extended record
  ledger::TitleLedger ledger;              // the rows the slot starts with
};
// One refusal: the line, the column (or none for the whole row) and the reason.
struct Refusal {
  int line = 0;
  std::string field;
  std::string reason;
};
// The new-title form's rules applied to one row; refusals are added to `refused`.
std::optional<NewTitle> accept_row(const ImportRow& row, std::vector<Refusal>& refused);
// The ledger rows of an accepted row, checked as the subcommands check them, under the title
// text of `title`; false when any is refused.
bool take_ledger_rows(const ImportRow& row, NewTitle& title, std::vector<Refusal>& refused);
// Whether the row gives the ledger a viewing on this ISO date.
bool viewing_given(const ImportRow& row, const std::string& date);

// CSV of RFC 4180, as store::append_csv_field writes it: parse_csv takes off the one leading
// quote that guards a formula.
struct CsvRecord {
  int line = 0;
  std::vector<std::string> fields;
};
// Hands each record of a CSV text to `take`, in order (one record object, reused); LF, CRLF or
// CR line ends; empty lines are skipped. A text that does not read stops there with the line
// and the reason.
std::optional<Refusal> parse_csv(std::string_view text,
                                 const std::function<void(CsvRecord&)>& take);

}  // namespace tools
