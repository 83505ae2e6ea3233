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

// Runs to its end without reading the keyboard, so no function key can stop it half-way.
void reset_files(Program& p) {
  Store& store = p.store;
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

}  // namespace

bool reset_all_files(Program& p) {
  show_warning(p);
  if (!confirmed(p)) return false;
  p.screen.set_foreground(14);
  p.screen.print_at(16, 30, "YES");
  p.screen.set_foreground(30);
  p.screen.print_at(17, 38, "REMOVING ALL FILES");
  // Shown while the files are written; no key is read until the reset is done.
  p.keyboard.input().present(p.screen);
  reset_files(p);
  return true;
}

}  // namespace store
