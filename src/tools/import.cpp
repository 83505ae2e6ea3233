#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/cp437.h"
#include "platform/errors.h"
#include "tools/internal.h"
#include "tools/json_scan.h"
#include "tools/tools.h"

namespace tools {
namespace {

// A whole catalogue exports to well under a megabyte; anything far larger is not an export.
constexpr std::uintmax_t LargestImportFile = 16u << 20;
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// The titles accepted so far and the refusals, row by row as the file is read.
struct ImportFile {
  std::vector<NewTitle> titles;
  std::vector<Refusal> refused;

  void take(const ImportRow& row) {
    if (auto title = accept_row(row, refused)) titles.push_back(std::move(*title));
  }
};

// What a path is when it is no regular file, for the refusal.
std::string kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return S_ISSOCK(mode) ? "a socket" : "a special file";
}

// The text of a regular file, or of standard input for "-"; nothing (with the reason on err)
// for anything else. A pipe, a device or a directory is refused before it is opened: reading a
// pipe that nobody writes to would wait for ever.
std::optional<std::string> read_import_file(const std::string& path, std::ostream& err) {
  auto refuse = [&](const std::string& problem) {
    err << "reelchronicle: " << path << ": " << problem << "\n";
    return std::nullopt;
  };
  constexpr const char* TooLarge = "is larger than 16 MB, far more than a catalogue of 1000 titles";
  int fd = STDIN_FILENO;
  std::size_t expected = 0;
  if (path != "-") {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
      return refuse(errno == ENOENT ? "there is no such file" : "cannot be read");
    if (!S_ISREG(st.st_mode))
      return refuse("is " + kind_of(st.st_mode) +
                    ", not a file (import reads a regular file, or - for standard input)");
    if (static_cast<std::uintmax_t>(st.st_size) > LargestImportFile) return refuse(TooLarge);
    // Not blocking, and checked again once open: the name may have been swapped meanwhile.
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refuse("cannot be read");
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      return refuse("is no longer a regular file");
    }
    expected = std::min(static_cast<std::uintmax_t>(st.st_size), LargestImportFile);
  }
  // Standard input has no size to check beforehand: no more than the limit is read. A file is
  // read straight into a text of its size.
  constexpr std::size_t Chunk = 1 << 16;
  std::string text;
  text.reserve(expected + Chunk);
  ssize_t got = 0;
  for (;;) {
    const std::size_t had = text.size();
    text.resize(had + Chunk);
    got = ::read(fd, text.data() + had, Chunk);
    text.resize(had + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    if (got == 0 || (got < 0 && errno != EINTR) || text.size() > LargestImportFile) break;
  }
  if (fd != STDIN_FILENO) ::close(fd);
  if (got < 0) return refuse("cannot be read");
  if (got > 0) return refuse(TooLarge);
  return text;
}

// The header names the columns; every record after it is a row.
class CsvRows {
 public:
  explicit CsvRows(ImportFile& file) : file_(file) {}

  void take(CsvRecord& record) {
    if (!header_read_) {
      header_read_ = true;
      read_header(record);
    } else if (header_good_) {
      take_row(record);
    }
  }

 private:
  void read_header(const CsvRecord& header) {
    std::set<int> seen;
    for (const std::string& field : header.fields) {
      std::string name(platform::trim(field));
      auto column = column_of(name);
      if (!column)
        file_.refused.push_back({header.line, name, "is not a column of an export"});
      else if (!seen.insert(*column).second)
        file_.refused.push_back({header.line, name, "is a column named twice"});
      columns_.push_back(column.value_or(-1));
    }
    header_good_ = file_.refused.empty();
  }

  void take_row(CsvRecord& record) {
    if (record.fields.size() != columns_.size()) {
      file_.refused.push_back({record.line, "",
                               "has " + std::to_string(record.fields.size()) +
                                   " fields where the header has " +
                                   std::to_string(columns_.size())});
      return;
    }
    row_.line = record.line;
    for (auto& value : row_.values) value.clear();
    for (std::size_t k = 0; k < columns_.size(); ++k)
      row_.values[columns_[k]].swap(record.fields[k]);
    file_.take(row_);
  }

  ImportFile& file_;
  bool header_read_ = false, header_good_ = false;
  std::vector<int> columns_;
  ImportRow row_;
};

void read_csv(std::string_view text, ImportFile& file) {
  CsvRows rows(file);
  if (auto error = parse_csv(text, [&](CsvRecord& record) { rows.take(record); }))
    file.refused.push_back(*error);
}

int line_at(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
}

// The line of each bracket of `brackets` that opens `depth` deep (0 the outermost) in JSON text.
std::vector<int> opening_lines(std::string_view text, int wanted, std::string_view brackets) {
  std::vector<int> lines;
  int depth = 0, line = 1;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (ch == '\n') ++line;
    if (in_string) {
      if (ch == '\\')
        ++i;
      else if (ch == '"')
        in_string = false;
      continue;
    }
    if (ch == '"') in_string = true;
    if (ch == '{' || ch == '[') {
      if (depth == wanted && brackets.find(ch) != std::string_view::npos) lines.push_back(line);
      ++depth;
    }
    if (ch == '}' || ch == ']') --depth;
  }
  return lines;
}

// The titles of a JSON export as the parser meets them, each object's members gathered into
// one row; no tree of the document is built. Each title is handed on as it ends while the line
// of every element so far is known (an export's array holds objects only); after an element
// that is no object, the rest wait for the end. A failure anywhere refuses the file alone
// (where it happened, the member whose value was being read, and why): what was handed on is
// taken back then.
class JsonTitles {
 public:
  using json = nlohmann::json;

  // `lines`: the line of each object of the top-level array, known by the time it starts.
  // Only a reading whose failures count (`telling`) keeps the member at hand for them.
  JsonTitles(const std::vector<int>& lines, bool telling, ImportFile& file)
      : lines_(lines), telling_(telling), file_(file) {}

  // Null is a value left empty.
  bool null() { return value(Kind::Null, ""); }
  bool boolean(bool) { return value(Kind::Other, ""); }
  bool number_integer(json::number_integer_t number) {
    return value(Kind::Number, std::to_string(number));
  }
  bool number_unsigned(json::number_unsigned_t number) {
    return value(Kind::Number, std::to_string(number));
  }
  // Written back as the parsed number is written, not as the file spells it.
  bool number_float(json::number_float_t number, const std::string&) {
    return value(Kind::Number, json(number).dump());
  }
  bool string(std::string& text) { return value(Kind::Text, std::move(text)); }
  bool binary(json::binary_t&) { return value(Kind::Other, ""); }
  bool start_object(std::size_t) { return open(true); }
  bool start_array(std::size_t) { return open(false); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool key(std::string& name) {
    if (telling_) member_ = name;
    if (depth_ == 2)
      key_ = std::move(name);
    else if (!kept_.empty())
      kept_key_ = std::move(name);
    return true;
  }
  template <typename Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& failure) {
    // The token can be anything the file holds: it is shown escaped and cut.
    std::string reason = shown(token) + " is a number too large to read";
    if (failure.id != 406) {
      reason = failure.what();
      auto colon = reason.find(": ");
      reason = reason.substr(colon == std::string::npos ? reason.find("] ") + 2 : colon + 2);
      auto last_read = reason.find("; last read: ");
      if (last_read != std::string::npos)
        reason = reason.substr(0, last_read) + "; last read: " + shown(token);
    }
    error_ = Refusal{0, member_, reason};
    error_position_ = position;
    return false;
  }

  // Once the whole text has parsed (or failed).
  void finish(std::string_view text) {
    if (error_) {
      if (too_deep_)
        error_->line = opening_lines(text, Deepest, "[{").front();
      else
        error_->line = line_at(text, error_position_ == 0 ? 0 : error_position_ - 1);
      file_ = ImportFile{};
      file_.refused.push_back(*error_);
      return;
    }
    if (!top_is_array_) {
      file_.refused.push_back({1, "", "is not an array of titles"});
      return;
    }
    while (!elements_.empty()) hand_on_first();
  }

 private:
  enum class Kind { Text, Number, Null, Other };
  struct Member {
    std::string name;
    Kind kind;
    std::string text;
  };
  struct Element {
    std::optional<ImportRow> row;
    std::vector<Refusal> refused;
    json loans, viewings;  // the ledger's arrays of the title, as small documents
  };

  void start_element(bool object) {
    elements_.emplace_back();
    in_title_ = object;
    members_.clear();
    if (!object) {
      // The quick reader knows the lines of objects only: this one's is known at the end.
      streaming_ = false;
      elements_.back().refused.push_back(
          {0, "", "title " + std::to_string(handed_ + elements_.size()) + " is not an object"});
    }
  }
  void hand_on_first() {
    Element& element = elements_.front();
    const int line = handed_ < lines_.size() ? lines_[handed_] : 1;
    for (auto& refusal : element.refused) {
      refusal.line = line;
      file_.refused.push_back(std::move(refusal));
    }
    if (element.row) {
      element.row->line = line;
      if (!element.loans.is_null()) element.row->loans = &element.loans;
      if (!element.viewings.is_null()) element.row->viewings = &element.viewings;
      file_.take(*element.row);
    }
    elements_.pop_front();
    ++handed_;
  }
  bool open(bool object) {
    // An export nests four deep; a file nested far deeper is refused before it costs memory.
    if (depth_ == Deepest) {
      too_deep_ = true;
      error_ = Refusal{0, member_, "is nested more than " + std::to_string(Deepest) + " deep"};
      return false;
    }
    if (depth_ == 0) top_is_array_ = !object;
    if (depth_ == 1 && top_is_array_) start_element(object);
    if (depth_ == 2 && in_title_) {
      if (json* array = ledger_member(key_)) {
        *array = object ? json::object() : json::array();
        kept_.push_back(array);
      } else {
        members_.push_back({std::move(key_), Kind::Other, ""});
      }
    } else if (depth_ > 2 && !kept_.empty()) {
      kept_.push_back(&keep(object ? json::object() : json::array()));
    }
    ++depth_;
    return true;
  }
  // A value, or the end of a container, ends the member it belongs to.
  bool close() {
    --depth_;
    member_.clear();
    if (depth_ >= 2 && !kept_.empty()) kept_.pop_back();
    if (depth_ == 1 && top_is_array_ && in_title_) finish_title();
    return true;
  }
  bool value(Kind kind, std::string text) {
    member_.clear();
    if (depth_ == 0) top_is_array_ = false;
    if (depth_ == 1 && top_is_array_) start_element(false);
    if (depth_ == 2 && in_title_) {
      if (json* array = ledger_member(key_))
        // Not an array: the ledger's rules refuse it.
        *array = kind == Kind::Null ? json() : json(false);
      else
        members_.push_back({std::move(key_), kind, std::move(text)});
    } else if (depth_ > 2 && !kept_.empty()) {
      // Within the arrays only text is taken; anything else is kept as something that is not.
      keep(kind == Kind::Text ? json(std::move(text)) : kind == Kind::Null ? json() : json(0));
    }
    return true;
  }
  // The ledger's arrays of the title being read ("loans", "viewings"), kept whole.
  json* ledger_member(const std::string& name) {
    if (name == "loans") return &elements_.back().loans;
    if (name == "viewings") return &elements_.back().viewings;
    return nullptr;
  }
  // A value added to the innermost kept container; the added value.
  json& keep(json value) {
    json& into = *kept_.back();
    if (into.is_array()) {
      into.push_back(std::move(value));
      return into.back();
    }
    return into[kept_key_] = std::move(value);
  }
  void finish_title() {
    in_title_ = false;
    Element& element = elements_.back();
    ImportRow row{0, {}};
    // Mostly every member is a column with a value: the last of two with one name wins.
    bool plain = true;
    for (std::size_t i = 0; i < members_.size(); ++i) {
      Member& member = members_[i];
      auto column = column_at(i, member.name);
      if (!column || member.kind == Kind::Other) {
        plain = false;
        break;
      }
      row.values[*column] = std::move(member.text);
    }
    if (!plain) row = sorted_members(element);
    if (element.refused.empty()) element.row = std::move(row);
    if (streaming_) hand_on_first();
  }
  // The titles of an export name their members in one order: the column of the name at each
  // place is looked up once.
  std::optional<int> column_at(std::size_t place, const std::string& name) {
    if (place >= columns_by_place_.size()) columns_by_place_.resize(place + 1);
    auto& [known, column] = columns_by_place_[place];
    if (known != name) {
      known = name;
      column = column_of(name);
    }
    return column;
  }
  // The members in the order of their names, the last of two with one name counting, as an
  // object of the parsed document gives them; what does not belong is refused.
  ImportRow sorted_members(Element& element) {
    std::stable_sort(members_.begin(), members_.end(),
                     [](const Member& a, const Member& b) { return a.name < b.name; });
    ImportRow row{0, {}};
    for (std::size_t i = 0; i < members_.size(); ++i) {
      if (i + 1 < members_.size() && members_[i + 1].name == members_[i].name) continue;
      Member& member = members_[i];
      auto column = column_of(member.name);
      if (!column) {
        element.refused.push_back({0, member.name, "is not a member of an export"});
      } else if (member.kind == Kind::Other) {
        element.refused.push_back({0, member.name, "is neither text nor a number"});
      } else {
        row.values[*column] = std::move(member.text);
      }
    }
    return row;
  }

  static constexpr int Deepest = 16;

  const std::vector<int>& lines_;
  const bool telling_;
  int depth_ = 0;
  bool too_deep_ = false;
  std::string member_;  // the member whose value is being read, for a failure
  bool top_is_array_ = false;
  bool in_title_ = false;
  std::string key_;
  std::vector<json*> kept_;  // the open containers of a ledger array being kept
  std::string kept_key_;
  std::vector<Member> members_;
  std::vector<std::pair<std::string, std::optional<int>>> columns_by_place_;
  ImportFile& file_;
  std::deque<Element> elements_;  // not handed on yet; a deque, so that none is moved
  std::size_t handed_ = 0;
  bool streaming_ = true;
  std::optional<Refusal> error_;
  std::size_t error_position_ = 0;
};

void read_json(std::string_view text, ImportFile& file) {
  {
    std::vector<int> lines;
    JsonTitles quick(lines, false, file);
    if (scan_json(text, quick, lines)) {
      quick.finish(text);
      return;
    }
  }
  // The quick reader does not vouch for this text: nlohmann's parser has the last word.
  file = ImportFile{};
  const std::vector<int> lines = opening_lines(text, 1, "{");
  JsonTitles titles(lines, true, file);
  nlohmann::json::sax_parse(text, &titles);
  titles.finish(text);
}

std::string taken_reason(const CatalogueImage& catalogue, int n) {
  int status = catalogue.title(n).status();
  if (status == store::InUseMarker)
    return "title " + std::to_string(n) + " is already in the catalogue";
  return "title slot " + std::to_string(n) + " is not free (its status is " +
         std::to_string(status) + "; see check)";
}

// Title slots and extended records for the accepted titles, in the order the form would take
// them; refusals when the catalogue has too few.
void place_titles(const CatalogueImage& catalogue, std::vector<NewTitle>& titles,
                  std::vector<Refusal>& refused) {
  auto free_slot = [&](int n) { return catalogue.title(n).status() == store::FreeMarker; };
  std::map<int, int> line_of_number;
  for (const NewTitle& title : titles) {
    if (title.number == 0) continue;
    auto [earlier, first] = line_of_number.emplace(title.number, title.line);
    if (!first)
      refused.push_back({title.line, column_name(Number),
                         "title " + std::to_string(title.number) + " is also on line " +
                             std::to_string(earlier->second)});
    else if (!free_slot(title.number))
      refused.push_back({title.line, column_name(Number), taken_reason(catalogue, title.number)});
  }
  int next_slot = 1;
  for (NewTitle& title : titles) {
    if (title.number != 0) continue;
    while (next_slot < store::LastTitleRecord &&
           (!free_slot(next_slot) || line_of_number.count(next_slot)))
      ++next_slot;
    if (next_slot == store::LastTitleRecord) {
      refused.push_back({title.line, column_name(Number),
                         "no free title slot is left (the catalogue holds 1000 titles)"});
      continue;
    }
    title.number = next_slot++;
  }

  // An erased record, or one past the end of the file, that no title still points to.
  std::set<int> linked;
  for (int n = 1; n < store::LastTitleRecord; ++n) {
    store::TitleRecord title = catalogue.title(n);
    if (title.status() == store::InUseMarker && catalogue.description(title))
      linked.insert(title.extended_record_number());
  }
  int next_record = store::FirstDescriptionRecord;
  auto free_record = [&](int n) {
    return !linked.count(n) && (n > catalogue.extended.records() ||
                                catalogue.extended_record(n).kind() == store::ErasedKind);
  };
  for (NewTitle& title : titles) {
    if (!title.description) continue;
    while (next_record <= store::LastExtendedRecord && !free_record(next_record)) ++next_record;
    if (next_record > store::LastExtendedRecord) {
      refused.push_back({title.line, column_name(ExtendedForm),
                         "no free record is left in the extended-description file"});
      continue;
    }
    title.title.set_extended_record(static_cast<std::int16_t>(next_record++));
  }
}

// The records an import writes into one file, by number.
using Records = std::map<int, std::string>;

// The records of the titles, with the gap between the end of each file and its first new
// record filled with that file's empty record, as every write past the end does.
struct Planned {
  Records titles, extended, purchases;

  Planned(const CatalogueImage& before, const std::vector<NewTitle>& new_titles) {
    for (const NewTitle& title : new_titles) {
      titles[title.number] = title.title.bytes();
      purchases[title.number] = title.purchase.bytes();
      if (title.description) {
        store::ExtendedRecord description;
        description.set_kind(99);
        description.set_text(*title.description);
        extended[title.title.extended_record()] = description.bytes();
      }
    }
    // Record 1 of a description file never prepared is the reset's placeholder, never a title's.
    if (!extended.empty() && before.extended.records() == 0) {
      store::ExtendedRecord placeholder;
      placeholder.set_kind(store::PlaceholderKind);
      extended.emplace(1, placeholder.bytes());
    }
    store::ExtendedRecord erased;
    erased.set_kind(store::ErasedKind);
    fill_gap(titles, before.titles, store::TitleRecord{}.bytes());
    fill_gap(extended, before.extended, erased.bytes());
    fill_gap(purchases, before.purchases, store::PurchaseRecord{}.bytes());
  }

  static void fill_gap(Records& records, const FileImage& before, const std::string& empty) {
    if (records.empty()) return;
    for (int n = before.records() + 1; n < records.rbegin()->first; ++n) records.emplace(n, empty);
  }
};

// Each run of consecutive records in one write, journalled first: an import into a reset
// catalogue is three.
void write_runs(store::Journal& journal, platform::RecordFile& file, const Records& records) {
  for (auto it = records.begin(); it != records.end();) {
    int first = it->first, next = first;
    std::string run;
    for (; it != records.end() && it->first == next; ++it, ++next) run += it->second;
    journal.keep(file, first, next - first);
    file.write_run(first, run);
  }
}

// The whole import is one step: the commit makes all of it stand at once.
void write_titles(store::Store& store, const Planned& planned) {
  store.open_all();
  write_runs(store.journal, store.extended_file, planned.extended);
  write_runs(store.journal, store.purchase_file, planned.purchases);
  write_runs(store.journal, store.title_file, planned.titles);
  store.commit();
}

// The titles of the file, checked against the form's rules and placed in the catalogue; nothing
// (with every refusal on err) when any row is refused.
std::optional<std::vector<NewTitle>> checked_titles(std::string_view content, Format format,
                                                    const CatalogueImage& catalogue,
                                                    const std::string& path, std::ostream& err) {
  if (content.starts_with(ByteOrderMark)) content.remove_prefix(ByteOrderMark.size());
  ImportFile file;
  if (format == Format::Json)
    read_json(content, file);
  else
    read_csv(content, file);
  std::vector<NewTitle>& titles = file.titles;
  if (file.refused.empty()) place_titles(catalogue, titles, file.refused);
  if (file.refused.empty() && titles.empty())
    file.refused.push_back({1, "", "the file holds no titles"});
  if (file.refused.empty()) return std::move(file.titles);
  std::stable_sort(file.refused.begin(), file.refused.end(),
                   [](const Refusal& a, const Refusal& b) { return a.line < b.line; });
  for (const Refusal& refusal : file.refused)
    err << path << ":" << refusal.line << ": "
        << (refusal.field.empty() ? "" : escaped(refusal.field) + ": ") << refusal.reason << "\n";
  err << "reelchronicle: nothing was imported\n";
  return std::nullopt;
}

// The slots of the titles start with the rows the file gives them, before the titles are
// written: a kill between leaves rows of free slots, which no reader takes for a title's. A
// ledger that cannot be used stops the import before anything is written; none is made for
// a file without ledger rows.
bool write_ledger(const std::string& directory, const std::vector<NewTitle>& titles,
                  std::ostream& err) {
  std::map<int, ledger::TitleLedger> rows;
  bool any = false;
  for (const NewTitle& title : titles) {
    rows[title.number] = title.ledger;
    any =
        any || title.ledger.place || !title.ledger.loans.empty() || !title.ledger.viewings.empty();
  }
  std::error_code ignored;
  if (!any && !std::filesystem::exists(ledger::Ledger::path_in(directory), ignored)) return true;
  try {
    ledger::Ledger(directory, ledger::Ledger::Access::Write).replace_titles(rows);
    return true;
  } catch (const ledger::LedgerError& failure) {
    err << "reelchronicle: " << failure.what() << "; nothing was imported\n";
    return false;
  }
}

// The rows written for titles that did not make it into the catalogue go again.
void forget_ledger(const std::string& directory, const std::vector<NewTitle>& titles) {
  std::error_code ignored;
  if (!std::filesystem::exists(ledger::Ledger::path_in(directory), ignored)) return;
  std::map<int, ledger::TitleLedger> empty;
  for (const NewTitle& title : titles) empty[title.number] = {};
  try {
    ledger::Ledger(directory, ledger::Ledger::Access::Write).replace_titles(empty);
  } catch (const ledger::LedgerError&) {
    // They belong to free slots, where no reader takes them for a title's.
  }
}

// Writes every title; after a failure, rolls the catalogue back as `before` shows it.
bool write_or_roll_back(platform::FileSystem& files, const std::string& directory,
                        const CatalogueImage& before, const std::vector<NewTitle>& titles,
                        std::ostream& err) {
  store::Store store(files, directory);
  try {
    write_titles(store, Planned(before, titles));
  } catch (const platform::DeviceError& failure) {
    err << "reelchronicle: the import failed (" << error_text(failure.number) << ")";
    try {
      store.journal.roll_back();
      err << "; the catalogue is as it was\n";
    } catch (const platform::DeviceError& again) {
      err << " and the catalogue could not be put back yet (" << error_text(again.number)
          << "): the next open of the catalogue puts it back\n";
    }
    return false;
  }
  // Committed, the titles stand: a file that then fails to close holds them all the same, and
  // a rollback would find nothing to undo.
  try {
    store.close_all();
  } catch (const platform::DeviceError& failure) {
    err << "reelchronicle: the titles are imported, but a catalogue file could not be closed ("
        << error_text(failure.number) << ")\n";
  }
  return true;
}

}  // namespace

int import_catalogue(platform::FileSystem& files, const std::string& directory,
                     const std::string& path, Format format, std::ostream& out, std::ostream& err) {
  auto text = read_import_file(path, err);
  if (!text) return 1;
  ToolLock lock;
  if (!lock.take(files, directory, err)) return 1;
  CatalogueImage before;
  try {
    before = read_catalogue(files, directory);
  } catch (const platform::DeviceError& failure) {
    err << "reelchronicle: cannot read the catalogue: " << error_text(failure.number) << "\n";
    return 1;
  }
  if (auto problem = directory_in_place(before)) {
    err << "reelchronicle: " << *problem << "\n";
    return 1;
  }
  auto titles = checked_titles(*text, format, before, path, err);
  if (!titles || !write_ledger(directory, *titles, err)) return 1;
  if (!write_or_roll_back(files, directory, before, *titles, err)) {
    forget_ledger(directory, *titles);
    return 1;
  }
  out << "imported " << titles->size() << (titles->size() == 1 ? " title\n" : " titles\n");
  return 0;
}

}  // namespace tools
