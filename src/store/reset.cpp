#include <string>
#include <string_view>

#include "console/console.h"
#include "store/store.h"

namespace store {
namespace {

constexpr console::ScreenId WarningScreen = 13;

void show_warning(Program& p) {
  // The F2 strip shares the one save area: it comes off before the screen is redrawn and goes
  // back on top of the new picture, so that F2 still takes it away cleanly.
  console::suspend_key_strip(p);
  p.screen.set_colour(15, 1);
  p.screen.clear();
  console::show_screen(p, WarningScreen);
  console::resume_key_strip(p);
  console::beep(p);
  p.screen.set_colour(29, 1);
  p.screen.print_at(10, 17, "WARNING!!");
  p.screen.set_colour(15, 1);
  p.screen.print(" YOU HAVE DECIDED TO DELETE ALL FILES");
  p.screen.print_at(12, 20, "THIS WILL DESTROY ALL DATA ENTRIES.");
  p.screen.print_at(13, 22, "TO CONTINUE TYPE ");
  p.screen.set_foreground(14);
  p.screen.print("\"Y\"");
  p.screen.set_foreground(15);
  p.screen.print(" ELSE");
  p.screen.print_at(14, 20, "HIT ANY OTHER KEY TO RETURN TO MENU");
}

bool confirmed(Program& p) {
  console::wait_key(p);
  const platform::Key& key = p.input.LastKey;
  return key == "Y" || key == "y";
}

std::string repeated(const std::string& record, int count) {
  std::string bytes;
  bytes.reserve(record.size() * static_cast<std::size_t>(count));
  for (int n = 0; n < count; ++n) bytes += record;
  return bytes;
}

// Runs to its end without reading the keyboard, so no function key can stop it half-way. Each
// file takes one journal write and one write of all its records.
void reset_files(Program& p) {
  Store& store = p.store;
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

}  // namespace

void reset_all_files(Program& p) {
  show_warning(p);
  if (!confirmed(p)) return;
  p.screen.set_foreground(14);
  p.screen.print_at(16, 30, "YES");
  p.screen.set_foreground(30);
  p.screen.print_at(17, 38, "REMOVING ALL FILES");
  // Shown while the files are written; no key is read until the reset is done.
  p.keyboard.input().present(p.screen);
  reset_files(p);
}

}  // namespace store
