#include "store/store.h"

namespace store {

// Runs to its end without reading the keyboard, so no function key can stop it half-way.
void reset_files(Store& store) {
  // A blank free record rather than the buffer's leftovers: a deleted title's links must not
  // live on in a thousand free slots.
  store.title = TitleRecord{};
  for (int n = 1; n <= LastTitleRecord; ++n) store.write_title(n);
  store.delete_extended_file();
  store.purchase.set_no_purchase();
  for (int n = 1; n <= LastPurchaseRecord; ++n) store.write_purchase(n);
  store.extended_file.open();
  store.extended = ExtendedRecord{};
  store.extended.set_kind(PlaceholderKind);
  store.write_extended(1);
  // One flush for the whole reset rather than one per record.
  store.sync_all();
}

}  // namespace store
