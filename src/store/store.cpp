#include "store/store.h"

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

// The records a file does not hold before record n become that file's empty record, so that a
// write far past the end leaves no run of NUL bytes behind to be read as records.
void fill_gap_before(platform::RecordFile& file, int n, std::string_view empty_record) {
  auto held = static_cast<int>(file.size() / file.record_length());
  for (int k = held + 1; k < n; ++k) file.write(k, empty_record);
}

ExtendedRecord erased_extended_record() {
  ExtendedRecord record;
  record.set_kind(ErasedKind);
  return record;
}

// The reset deletes the extended-description file under this spelling of its name.
constexpr const char* ExtendedDeleteName = "Reelchr2.dat";

}  // namespace

Store::Store(platform::FileSystem& files, const std::string& directory)
    : title_file(files, directory, TitleFileName, TitleLength),
      extended_file(files, directory, ExtendedFileName, ExtendedLength),
      purchase_file(files, directory, PurchaseFileName, PurchaseLength),
      files_(files),
      directory_(directory) {}

void Store::open_all() {
  title_file.open();
  extended_file.open();
  purchase_file.open();
}

void Store::close_all() {
  title_file.close();
  extended_file.close();
  purchase_file.close();
}

void Store::sync_all() {
  title_file.sync();
  extended_file.sync();
  purchase_file.sync();
}

void Store::read_title(int n) {
  if (!read_into(title_file, n, LastTitleRecord, title)) title = TitleRecord{};
}

void Store::write_title(int n) {
  check_record_number(n, LastTitleRecord);
  fill_gap_before(title_file, n, TitleRecord{}.bytes());
  title_file.write(n, title.bytes());
}

void Store::read_extended(int n) {
  extended_end_of_file_ = !read_into(extended_file, n, LastExtendedRecord, extended);
  if (extended_end_of_file_) extended = ExtendedRecord{};
}

void Store::write_extended(int n) {
  check_record_number(n, LastExtendedRecord);
  fill_gap_before(extended_file, n, erased_extended_record().bytes());
  extended_file.write(n, extended.bytes());
}

void Store::read_purchase(int n) {
  if (!read_into(purchase_file, n, LastPurchaseRecord, purchase)) purchase = PurchaseRecord{};
}

void Store::write_purchase(int n) {
  check_record_number(n, LastPurchaseRecord);
  fill_gap_before(purchase_file, n, PurchaseRecord{}.bytes());
  purchase_file.write(n, purchase.bytes());
}

void Store::delete_extended_file() {
  using platform::RecordFile;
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
  for (int n = 1;; ++n) {
    store.read_extended(n);
    if (store.extended_end_of_file()) return n;
    if (store.extended.kind() == ErasedKind || n == LastExtendedRecord) return n;
  }
}

}  // namespace store
