#include <string>

#include "store/store.h"

namespace store {
namespace {

std::string repeated(const std::string& record, int count) {
  std::string bytes;
  bytes.reserve(record.size() * static_cast<std::size_t>(count));
  for (int n = 0; n < count; ++n) bytes += record;
  return bytes;
}

}  // namespace

// Runs to its end without reading the keyboard, so no function key can stop it half-way. Each
// file takes one journal write and one write of all its records.
void reset_files(Store& store) {
  // Journalled first, so that a catalogue that cannot be written is refused before any copy.
  store.journal.keep(store.title_file, 1, LastTitleRecord);
  store.journal.keep_all(store.extended_file);
  store.journal.keep(store.purchase_file, 1, LastPurchaseRecord);
  // A wrong Y loses nothing: the files as they were stay beside the new ones.
  store.back_up();
  // A blank free record rather than the buffer's leftovers: a deleted title's links must not
  // live on in a thousand free slots.
  store.title = TitleRecord{};
  store.title_file.write_run(1, repeated(store.title.bytes(), LastTitleRecord));
  store.delete_extended_file();
  store.purchase.set_no_purchase();
  store.purchase_file.write_run(1, repeated(store.purchase.bytes(), LastPurchaseRecord));
  store.extended_file.open();
  store.extended = ExtendedRecord{};
  store.extended.set_kind(PlaceholderKind);
  store.write_extended(1);
}

}  // namespace store
