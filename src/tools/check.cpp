// What the three files hold that neither the program nor the tools can have written, and the
// mends that cannot lose anything: clearing bad links, filling gaps with empty records, making a
// missing file as a reset makes it, cutting a partial last record or the bytes after the last
// one. A title's text is never changed. What the program itself writes (any key as a code, a
// year typed as "8h", a file shorter than a reset makes it) is listed as a note, no damage.

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/cp437.h"
#include "platform/errors.h"
#include "tools/internal.h"
#include "tools/tools.h"

namespace tools {
namespace {

std::string quoted(std::string_view bytes) {
  std::string text(1, '"');
  text += platform::cp437_to_utf8(bytes);
  text += '"';
  return text;
}

bool all_nul(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char ch) { return ch == '\0'; });
}

// Characters from `allowed` and then blanks only, at least one character.
// A field of blanks reads as not entered: a change typed as nothing stores one, and the title
// display shows it as 0 (the counter as "0000").
bool reads_as(std::string_view field, std::string_view allowed) {
  return platform::trim_right(field).find_first_not_of(allowed) == std::string_view::npos;
}

std::string record_name(const FileImage& file, int n) {
  return file.name + " record " + std::to_string(n);
}

// The form's cost: an optional blank, digits with at most one point, then blanks; older
// records may add a power of ten (" 1.2E+08").
bool cost_reads(std::string_view cost) {
  std::string_view text = cost.substr(cost.starts_with(' ') ? 1 : 0);
  text = platform::trim_right(text);
  std::size_t exponent = text.find_first_of("EeDd");
  if (exponent != std::string_view::npos) {
    std::string_view power = text.substr(exponent + 1);
    if (!power.empty() && (power[0] == '+' || power[0] == '-')) power.remove_prefix(1);
    if (power.empty() || power.find_first_not_of("0123456789") != std::string_view::npos)
      return false;
    text = text.substr(0, exponent);
  }
  return !text.empty() && text.find_first_not_of("0123456789.") == std::string_view::npos &&
         std::count(text.begin(), text.end(), '.') <= 1 && text != ".";
}

struct Finding {
  std::string text;
  bool mendable = false;
  bool note = false;  // a value the forms store, listed only
  bool in_ledger = false;
};

// The mends of one file: records to write and, for a partial last record, the length to cut
// it back to.
struct FileMends {
  std::map<int, std::string> records;
  std::optional<off_t> cut_to;
  bool any() const { return !records.empty() || cut_to.has_value(); }
};

struct Checker {
  const CatalogueImage& catalogue;
  std::vector<Finding> findings;
  FileMends titles, extended, purchases;

  void find(const std::string& text, bool mendable = false) {
    findings.push_back({text, mendable});
  }
  void note(const std::string& text) { findings.push_back({text, false, true}); }
  // A record of status 0 that is not a run of NUL bytes.
  bool holds_title(int n) const {
    auto bytes = catalogue.titles.record(n);
    return bytes && (*bytes)[0] == store::InUseMarker && !all_nul(*bytes);
  }

  // The ledger's rows that no title in use owns, and viewings a killed `watched` left pending.
  std::vector<ledger::StaleRow> stale_rows;
  int pending_viewings = 0;

  void check_length(const FileImage& file, int prepared, const std::string& empty,
                    FileMends& mends);
  void check_ledger(const std::string& directory);
  void check_titles();
  void check_title_fields(int n, const store::TitleRecord& title);
  void check_links();
  void check_extended();
  void check_purchases();
};

void Checker::check_ledger(const std::string& directory) {
  const std::string name = ledger::LedgerFileName;
  std::map<int, std::string> titles;
  for (int n = 1; n < store::LastTitleRecord; ++n)
    if (holds_title(n)) titles[n] = ledger::recorded_title(catalogue.title(n));
  try {
    ledger::Ledger ledger(directory, ledger::Ledger::Access::Read);
    stale_rows = ledger.stale_rows(titles);
    pending_viewings = ledger.pending_viewings();
  } catch (const ledger::LedgerError& failure) {
    find(name + ": " + failure.what());
    return;
  }
  for (const ledger::StaleRow& row : stale_rows) {
    const std::string kind = row.table == "loans"    ? "a loan"
                             : row.table == "places" ? "a place"
                                                     : "a viewing";
    const std::string slot = "slot " + std::to_string(row.number);
    findings.push_back(
        {name + ": " + kind + " of title " + std::to_string(row.number) + " (\"" + row.title +
             "\"), but " + slot +
             (row.slot_free
                  ? " is free"
                  : " holds \"" + ledger::recorded_title(catalogue.title(row.number)) + "\""),
         true, false, true});
  }
  if (pending_viewings > 0)
    findings.push_back({name + ": " + std::to_string(pending_viewings) +
                            (pending_viewings == 1 ? " viewing" : " viewings") +
                            " not settled with " + store::PurchaseFileName,
                        true, false, true});
}

// Copies the ledger to REELCHRN.DB.bak, then removes its stale rows and settles its pending
// viewings by what the purchase file holds.
bool repair_ledger(const std::string& directory, const Checker& checker, std::ostream& err) {
  try {
    ledger::Ledger ledger(directory, ledger::Ledger::Access::Write);
    ledger.back_up(ledger::Ledger::path_in(directory) + ".bak");
    ledger.remove(checker.stale_rows);
    std::map<int, std::string> last_viewed;
    for (int n = 1; n <= store::LastPurchaseRecord; ++n)
      last_viewed[n] = checker.catalogue.purchase(n).last_viewed();
    ledger.settle_viewings(last_viewed);
    return true;
  } catch (const ledger::LedgerError& failure) {
    err << "reelchronicle: the ledger was not mended: " << failure.what() << "\n";
    return false;
  }
}

void Checker::check_length(const FileImage& file, int prepared, const std::string& empty,
                           FileMends& mends) {
  const off_t length = file.record_length;
  off_t held = file.records();
  if (file.is_directory) {
    find(file.name + " is a directory, not a catalogue file");
  } else if (!file.exists) {
    find(file.name + ": missing", true);
    for (int n = 1; n <= prepared; ++n) mends.records[n] = empty;
  } else if (file.size > length * file.last_record) {
    find(file.name + ": " + std::to_string(file.size - length * file.last_record) +
             " bytes after record " + std::to_string(file.last_record) + ", which are never read",
         true);
    mends.cut_to = length * file.last_record;
  } else if (file.size % length != 0) {
    find(file.name + ": a partial record of " + std::to_string(file.size % length) +
             " bytes after record " + std::to_string(held),
         true);
    mends.cut_to = held * length;
  }
  // The program itself writes short files where option 9 never ran, and reads the records they
  // lack as empty ones.
  if (file.exists && !file.is_directory && held < prepared)
    note(file.name + ": holds " + std::to_string(held) + (held == 1 ? " record" : " records") +
         "; a reset makes " + std::to_string(prepared));
}

void Checker::check_titles() {
  const FileImage& file = catalogue.titles;
  check_length(file, store::LastTitleRecord, store::TitleRecord{}.bytes(), titles);
  for (int n = 1; n <= file.records(); ++n) {
    std::string_view bytes = *file.record(n);
    store::TitleRecord title = catalogue.title(n);
    if (all_nul(bytes)) {
      find(record_name(file, n) + ": all NUL bytes, a gap rather than a title", true);
      titles.records[n] = store::TitleRecord{}.bytes();
    } else if (title.status() != store::InUseMarker && title.status() != store::FreeMarker) {
      find(record_name(file, n) + ": status " + std::to_string(title.status()) +
           " is neither 0 (in use) nor 7 (free)");
    } else if (title.status() == store::InUseMarker && n == store::LastTitleRecord) {
      find(record_name(file, n) + ": holds a title, but this last record must stay free");
    } else if (title.status() == store::InUseMarker) {
      check_title_fields(n, title);
    }
  }
}

// The forms take any key as a code and keep a year, running time or counter as typed: values
// outside the tables are notes. No form stores a NUL byte in them, nor a rating outside its
// table.
void Checker::check_title_fields(int n, const store::TitleRecord& title) {
  std::string where = record_name(catalogue.titles, n) + ": ";
  auto typed = [&](const std::string& what, const std::string& stored, bool reads,
                   const std::string& how) {
    if (stored.find('\0') != std::string::npos)
      find(where + what + " " + quoted(stored) + " holds a NUL byte, which no form stores");
    else if (!reads)
      note(where + what + " " + quoted(stored) + " " + how);
  };
  auto code = [&](const catalogue::CodeTable& table, const std::string& stored) {
    bool known = catalogue::find_stored_code(table, stored) != nullptr;
    typed(std::string(table.field), stored, known, "is not in its code table");
  };
  code(catalogue::Medium, title.medium());
  code(catalogue::Classification, title.classification());
  code(catalogue::Chroma, title.chroma());
  code(catalogue::Sound, title.sound());
  code(catalogue::NoiseReduction, title.noise_reduction());
  if (!catalogue::find_stored_code(catalogue::Rating, title.rating()))
    find(where + "rating " + quoted(title.rating()) + " is not in its code table");
  std::string year = title.year();
  bool year_reads =
      year == "  " || (std::isdigit(static_cast<unsigned char>(year[0])) &&
                       (std::isdigit(static_cast<unsigned char>(year[1])) || year[1] == ' '));
  typed("year", year, year_reads, "is not a number, kept as typed");
  typed("running time", title.running_time(), reads_as(title.running_time(), "0123456789"),
        "is not a number, kept as typed");
  typed("counter", title.counter_index(), reads_as(title.counter_index(), "0123456789./:"),
        "is not a counter reading, kept as typed");
}

void Checker::check_links() {
  std::map<int, int> owner;  // extended record -> the first title that points to it
  const FileImage& file = catalogue.titles;
  for (int n = 1; n <= std::min(file.records(), store::LastTitleRecord - 1); ++n) {
    if (!holds_title(n)) continue;
    store::TitleRecord title = catalogue.title(n);
    int form = title.extended_form(), record = title.extended_record();
    if (form == 0 && record == 0) continue;
    std::string where = record_name(file, n) + ": ";
    std::string problem;
    if (form != 0 && form != 1 && form != 2) {
      problem = "extended form " + std::to_string(form) + " is not 0, 1 or 2";
    } else if (form == 0) {
      problem = "extended record " + std::to_string(record) + " without an extended form";
    } else if (record == 0) {
      problem = "extended form " + std::to_string(form) + " without an extended record";
    } else if (record < 1 || record > store::LastExtendedRecord) {
      problem = "extended record " + std::to_string(record) + " is outside 1 to 1001";
    } else if (record > catalogue.extended.records()) {
      problem = "extended record " + std::to_string(record) + " is beyond the end of " +
                catalogue.extended.name;
    } else if (auto [first, fresh] = owner.emplace(record, n); !fresh) {
      problem = "extended record " + std::to_string(record) + " is also the description of title " +
                std::to_string(first->second);
    }
    if (!problem.empty()) {
      find(where + problem + "; the link is cleared", true);
      title.set_extended_form(0);
      title.set_extended_record(0);
      // Nothing but NUL bytes once the link is gone: a gap, mended into a free slot as one.
      titles.records[n] = all_nul(title.bytes()) ? store::TitleRecord{}.bytes() : title.bytes();
      continue;
    }
    store::ExtendedRecord description = catalogue.extended_record(record);
    if (description.kind() == store::ErasedKind) {
      // Marked in use again, so that the next new description does not take it.
      find(record_name(catalogue.extended, record) + ": the description of title " +
               std::to_string(n) + " is marked erased (kind 101)",
           true);
      description.set_kind(99);
      extended.records[record] = description.bytes();
    }
  }
}

void Checker::check_extended() {
  const FileImage& file = catalogue.extended;
  store::ExtendedRecord placeholder;
  placeholder.set_kind(store::PlaceholderKind);
  check_length(file, 1, placeholder.bytes(), extended);
  std::set<int> linked;
  for (int n = 1; n < store::LastTitleRecord; ++n) {
    store::TitleRecord title = catalogue.title(n);
    if (title.status() == store::InUseMarker && catalogue.description(title))
      linked.insert(title.extended_record_number());
  }
  store::ExtendedRecord erased;
  erased.set_kind(store::ErasedKind);
  for (int n = 1; n <= file.records(); ++n) {
    std::string_view bytes = *file.record(n);
    auto kind = static_cast<std::uint8_t>(bytes[0]);
    if (all_nul(bytes)) {
      bool free = !linked.count(n);
      find(record_name(file, n) + ": all NUL bytes" +
               (free ? ", a gap" : ", yet title links to it and it is left as it is"),
           free);
      if (free) extended.records[n] = erased.bytes();
    } else if (kind != 0 && kind != 99 && kind != store::ErasedKind &&
               kind != store::PlaceholderKind) {
      find(record_name(file, n) + ": kind " + std::to_string(kind) +
           " is none of 0, 99 (c), 101 (e) and 255");
    }
  }
}

void Checker::check_purchases() {
  const FileImage& file = catalogue.purchases;
  check_length(file, store::LastPurchaseRecord, store::PurchaseRecord{}.bytes(), purchases);
  for (int n = 1; n <= file.records(); ++n) {
    std::string_view bytes = *file.record(n);
    if (all_nul(bytes)) {
      find(record_name(file, n) + ": all NUL bytes, a gap", true);
      purchases.records[n] = store::PurchaseRecord{}.bytes();
      continue;
    }
    // Only a title in use has its purchase record read.
    if (!holds_title(n)) continue;
    store::PurchaseRecord purchase = catalogue.purchase(n);
    std::string where = record_name(file, n) + ": ";
    bool no_purchase = purchase.purchased() == store::NoPurchaseDate;
    if (no_purchase != (purchase.last_viewed() == store::NoPurchaseDate) ||
        no_purchase != (purchase.cost() == store::NoPurchaseCost)) {
      find(where + "the no-purchase marker " + quoted(bytes) + " is incomplete");
      continue;
    }
    if (no_purchase) continue;
    for (auto [what, date] : {std::pair{"date purchased", purchase.purchased()},
                              std::pair{"date last viewed", purchase.last_viewed()}})
      if (!reads_as(date, "0123456789") || date.find(' ') != std::string::npos)
        find(where + what + " " + quoted(date) + " does not read");
    if (!cost_reads(purchase.cost()))
      find(where + "cost " + quoted(purchase.cost()) + " does not read");
  }
}

void apply(store::Journal& journal, platform::RecordFile& file, const FileMends& mends) {
  file.open();
  if (mends.cut_to) {
    journal.keep_all(file);
    file.truncate(*mends.cut_to);
  }
  for (const auto& [n, bytes] : mends.records) {
    journal.keep(file, n, 1);
    file.write(n, bytes);
  }
}

// Copies, then mends, in one step: after a failure the files are as they were read.
bool repair(platform::FileSystem& files, const std::string& directory, const Checker& checker,
            std::ostream& err) {
  store::Store store(files, directory);
  try {
    store.back_up();
  } catch (const platform::DeviceError& failure) {
    err << "reelchronicle: the copies could not be made (" << error_text(failure.number)
        << "); nothing was mended\n";
    return false;
  }
  try {
    if (checker.titles.any()) apply(store.journal, store.title_file, checker.titles);
    if (checker.extended.any()) apply(store.journal, store.extended_file, checker.extended);
    if (checker.purchases.any()) apply(store.journal, store.purchase_file, checker.purchases);
    store.commit();
  } catch (const platform::DeviceError& failure) {
    err << "reelchronicle: the repair failed (" << error_text(failure.number) << ")";
    try {
      store.journal.roll_back();
      err << "; the files are as they were\n";
    } catch (const platform::DeviceError& again) {
      err << " and the files could not be put back yet (" << error_text(again.number)
          << "): the next open of the catalogue puts them back, and the *.bak copies hold them "
             "as they were\n";
    }
    return false;
  }
  // Committed, the mends stand: a file that then fails to close holds them all the same.
  try {
    store.close_all();
  } catch (const platform::DeviceError& failure) {
    err << "reelchronicle: the mends are made, but a catalogue file could not be closed ("
        << error_text(failure.number) << ")\n";
  }
  return true;
}

}  // namespace

int check_catalogue(platform::FileSystem& files, const std::string& directory, bool mend,
                    std::ostream& out, std::ostream& err) {
  ToolLock lock;
  if (!lock.take(files, directory, err)) return 1;
  CatalogueImage catalogue;
  try {
    catalogue = read_catalogue(files, directory);
  } catch (const platform::DeviceError& failure) {
    err << "reelchronicle: cannot read the catalogue: " << error_text(failure.number) << "\n";
    return 1;
  }
  Checker checker{catalogue, {}, {}, {}, {}, {}, 0};
  checker.check_titles();
  checker.check_links();
  checker.check_extended();
  checker.check_purchases();
  checker.check_ledger(directory);
  auto count = [&](auto keep) {
    return static_cast<int>(std::count_if(checker.findings.begin(), checker.findings.end(), keep));
  };
  const int found = count([](const Finding& f) { return !f.note; });
  const int in_files = count([](const Finding& f) { return f.mendable && !f.in_ledger; });
  const int in_ledger = count([](const Finding& f) { return f.mendable && f.in_ledger; });
  const int mendable = in_files + in_ledger;
  // Nothing to mend: no copies, not one write. A directory in place of a file can be neither
  // copied nor opened, so nothing is mended beside it either.
  const bool blocked = directory_in_place(catalogue).has_value();
  const bool files_mended =
      mend && in_files > 0 && !blocked && repair(files, directory, checker, err);
  const bool ledger_mended = mend && in_ledger > 0 && !blocked && (in_files == 0 || files_mended) &&
                             repair_ledger(directory, checker, err);
  const bool mended = files_mended || ledger_mended;
  for (const Finding& finding : checker.findings) {
    const bool done = finding.mendable && (finding.in_ledger ? ledger_mended : files_mended);
    out << (finding.note ? "note: " : "") << finding.text << (done ? " (mended)" : "") << "\n";
  }
  if (found == 0) {
    out << "the catalogue is sound\n";
    return 0;
  }
  out << found << (found == 1 ? " finding" : " findings");
  if (mended)
    out << ", " << (files_mended ? in_files : 0) + (ledger_mended ? in_ledger : 0)
        << " mended; the files as they were are in *.bak";
  else if (mendable > 0 && !mend)
    out << ", " << mendable << " of them can be mended with check --repair";
  else if (mend && mendable == 0)
    out << ", none of them safe to mend";
  else if (mend && blocked)
    out << ", none mended while a directory stands in place of a catalogue file";
  out << "\n";
  return 1;
}

}  // namespace tools
