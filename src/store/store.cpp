#include "store/store.h"

namespace store {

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

}  // namespace store
