#include "store/store.h"

#include <algorithm>
#include <exception>

#include "platform/errors.h"

namespace store {
namespace {

void check_record_number(int n, int last) {
  if (n < 1 || n > last) throw platform::DeviceError{platform::error::BadRecordNumber};
}

// Record n of a file into a buffer; false when the file does not hold it (the buffer is then
// as the caller left it).
template <typename Record>
bool read_into(platform::RecordFile& file, int n, int last, Record& buffer) {
  if (n < 1 || n > last) return false;
  auto bytes = file.read(n);
  if (!bytes) return false;
  buffer.assign(*bytes);
  return true;
}

// Records between the end of a file and record n are written as the file's empty record first:
// a gap would otherwise read back as NUL bytes, which a purchase record takes for a date.
void fill_gap(platform::RecordFile& file, int n, std::string_view empty) {
  for (int k = file.whole_records() + 1; k < n; ++k) file.write(k, empty);
}

// The reset deletes the extended-description file under this spelling of its name.
constexpr const char* ExtendedDeleteName = "Reelchr2.dat";

}  // namespace

Store::Store(platform::FileSystem& files, const std::string& directory)
    : title_file(files, directory, TitleFileName, TitleLength),
      extended_file(files, directory, ExtendedFileName, ExtendedLength),
      purchase_file(files, directory, PurchaseFileName, PurchaseLength),
      journal(files, directory),
      files_(files),
      directory_(directory) {}

void Store::open_all() {
  title_file.open();
  extended_file.open();
  purchase_file.open();
}

void Store::close_all() {
  // Every file is closed even when one fails; the first failure is the one reported. A commit
  // that fails leaves its journal, and the next open undoes the step.
  std::exception_ptr failure;
  try {
    commit();
  } catch (const platform::DeviceError&) {
    failure = std::current_exception();
  }
  for (platform::RecordFile* file : {&title_file, &extended_file, &purchase_file}) {
    try {
      file->close();
    } catch (const platform::DeviceError&) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
}

void Store::roll_back() {
  journal.roll_back();
  // A file the rollback made again or removed is not the one an open descriptor still names.
  if (!title_file.is_open()) return;
  for (platform::RecordFile* file : {&title_file, &extended_file, &purchase_file}) {
    try {
      file->close();
    } catch (const platform::DeviceError&) {
      // What it held is what the rollback put back, already on the disk.
    }
    file->open();
  }
}

void Store::put(platform::RecordFile& file, int n, const std::string& bytes,
                std::string_view empty) {
  const int gap = std::min(file.whole_records() + 1, n);
  journal.keep(file, gap, n - gap + 1);
  fill_gap(file, n, empty);
  file.write(n, bytes);
}

void Store::read_title(int n) {
  if (!read_into(title_file, n, LastTitleRecord, title)) title = TitleRecord{};
}

std::vector<TitleRecord> Store::read_titles(int first, int last) {
  first = std::max(first, 1);
  last = std::min(last, LastTitleRecord);
  std::vector<TitleRecord> records(static_cast<std::size_t>(std::max(last - first + 1, 0)));
  if (records.empty()) return records;
  const std::string bytes = title_file.read_run(first, static_cast<int>(records.size()));
  for (std::size_t i = 0; (i + 1) * TitleLength <= bytes.size(); ++i)
    records[i].assign(std::string_view(bytes).substr(i * TitleLength, TitleLength));
  title = records.back();
  return records;
}

void Store::write_title(int n) {
  check_record_number(n, LastTitleRecord);
  put(title_file, n, title.bytes(), TitleRecord{}.bytes());
}

void Store::read_extended(int n) {
  extended_end_of_file_ = !read_into(extended_file, n, LastExtendedRecord, extended);
  if (extended_end_of_file_) extended = ExtendedRecord{};
}

void Store::write_extended(int n) {
  check_record_number(n, LastExtendedRecord);
  // A file that option 9 never prepared gets the placeholder record 1 first, as the reset
  // writes it, so that no description lands there and no gap makes it free.
  ExtendedRecord erased;
  erased.set_kind(ErasedKind);
  if (n > 1 && extended_file.whole_records() == 0) {
    ExtendedRecord placeholder;
    placeholder.set_kind(PlaceholderKind);
    put(extended_file, 1, placeholder.bytes(), erased.bytes());
  }
  put(extended_file, n, extended.bytes(), erased.bytes());
}

void Store::read_purchase(int n) {
  if (!read_into(purchase_file, n, LastPurchaseRecord, purchase)) purchase = PurchaseRecord{};
}

void Store::write_purchase(int n) {
  check_record_number(n, LastPurchaseRecord);
  put(purchase_file, n, purchase.bytes(), PurchaseRecord{}.bytes());
}

void Store::delete_extended_file() {
  using platform::RecordFile;
  extended_file.open();
  journal.keep_all(extended_file);
  extended_file.close();
  RecordFile::remove(files_, directory_, ExtendedDeleteName);
  // Every other spelling goes too, so that the file created next is the only one of the name.
  auto another_spelling = [this] {
    return files_.is_regular_file(RecordFile::resolve(files_, directory_, ExtendedDeleteName));
  };
  while (another_spelling()) RecordFile::remove(files_, directory_, ExtendedDeleteName);
}

int find_free_title_slot(Store& store) {
  for (int n = 1;; ++n) {
    store.read_title(n);
    if (store.title.status() == FreeMarker || n == LastTitleRecord) return n;
  }
}

int find_free_extended_record(Store& store) {
  for (int n = FirstDescriptionRecord;; ++n) {
    store.read_extended(n);
    if (store.extended_end_of_file()) return n;
    if (store.extended.kind() == ErasedKind || n == LastExtendedRecord) return n;
  }
}

int available_extended_record(Store& store) {
  const int n = find_free_extended_record(store);
  const bool in_use = !store.extended_end_of_file() && store.extended.kind() != ErasedKind;
  return n == LastExtendedRecord && in_use ? 0 : n;
}

void take_extended_record(Store& store, int n) {
  store.extended = ExtendedRecord{};
  store.extended.set_kind(TypedKind);
  store.write_extended(n);
}

int reserve_extended_record(Store& store) {
  const int n = available_extended_record(store);
  if (n != 0) take_extended_record(store, n);
  return n;
}

}  // namespace store
