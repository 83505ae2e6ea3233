// Menu option 9: the warning, the one confirmation, then the reset of every file.
#include "app/app.h"
#include "catalogue/catalogue.h"
#include "console/console.h"
#include "ledger/commands.h"
#include "store/store.h"

namespace app {
namespace {

void show_warning(Program& p) {
  // The F2 strip shares the one save area: it comes off before the screen is redrawn and goes
  // back on top of the new picture, so that F2 still takes it away cleanly.
  console::suspend_key_strip(p);
  p.screen.set_colour(15, 1);
  p.screen.clear();
  console::show_screen(p, catalogue::TitleListFrame);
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
  store::reset_files(p.store);
  // The ledger's rows go once the reset stands: a kill between leaves rows of free slots,
  // which no reader takes for a title's and `check` reports.
  p.store.commit();
  ledger::all_titles_deleted(p.store.directory());
}

}  // namespace app
