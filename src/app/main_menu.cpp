#include "app/app.h"
#include "app/internal.h"
#include "catalogue/catalogue.h"
#include "console/console.h"
#include "entry/entry.h"
#include "ledger/commands.h"
#include "listing/listing.h"
#include "maintenance/maintenance.h"
#include "store/store.h"

namespace app {

namespace key = catalogue::key;
namespace {

void dispatch(Program& p, int choice) {
  switch (choice) {
    case 1: {
      // Rows a kill left behind in the free slot must not come back to life under a new
      // title of the same text: they go before the title is written.
      const int slot = store::find_free_title_slot(p.store);
      if (slot < store::LastTitleRecord) ledger::title_deleted(p.store.directory(), slot);
      entry::new_title(p);
      break;
    }
    case 2:
      listing::list_one_title(p);
      break;
    case 3:
      listing::list_all_titles(p);
      break;
    case 4:
      listing::list_all_title_only(p);
      break;
    case 5:
      listing::print_all_titles(p);
      break;
    case 6:
      listing::print_all_title_only(p);
      break;
    case 7:
      maintenance::change_one_element(p);
      break;
    case 8:
      maintenance::delete_one_title(p);
      break;
    case 9:
      reset_all_files(p);
      break;
    case 10:
      end_program(p);
    default:
      // Options whose operations are not built in yet come straight back to the menu.
      break;
  }
}

}  // namespace

void main_menu(Program& p) {
  console::suspend_key_strip(p);
  p.shell.TitleNumber = 0;
  p.input.FieldText.clear();
  p.input.FieldPos = 0;
  // An operation cut short by the error trap leaves neither its window nor its keys behind.
  p.keyboard.release_window();
  for (int trap :
       {key::TitleLabel, key::IndexCard, key::PrintInstructions, key::ShowPurchase,
        key::ChangeViewed, key::AddPurchase, platform::trap::PageUp, platform::trap::PageDown})
    p.keyboard.disable(trap);
  p.keyboard.enable(key::KeyStrip);
  p.input.MenuChoice = 0;
  p.screen.set_colour(15, 1);
  p.screen.clear();
  if (!p.shell.AdultFilter) p.keyboard.enable(key::AdultFilter);
  console::show_screen(p, catalogue::MenuScreen);
  console::resume_key_strip(p);
  if (p.shell.FirstMenu) {
    p.screen.set_colour(15, 1);
    p.screen.print_at(24, 20, " F1 - End");
    p.screen.print_at(24, 51, "F10 - Instructions");
    p.shell.FirstMenu = false;
  }
  console::read_menu_digit(p);
  p.screen.clear();
  p.keyboard.disable(key::Instructions);
  p.keyboard.disable(key::AdultFilter);
  int choice = p.input.MenuChoice == 0 ? 10 : p.input.MenuChoice;
  dispatch(p, choice);
}

void end_program(Program& p) {
  try {
    p.store.close_all();
  } catch (const platform::DeviceError& failure) {
    // The program ends all the same, but not in silence: the last changes may be lost.
    p.shell.EndFailure = failure.number;
    error_trap(p, failure);
  }
  p.screen.clear();
  throw platform::EndProgram{};
}

void toggle_key_strip(Program& p) {
  // A strip switched on but taken off by an operation is shown again: the user sees none.
  if (console::key_strip_on_screen(p)) {
    console::restore_window(p, catalogue::KeyStripScreen);
    p.shell.KeyStripShown = false;
  } else {
    console::open_window(p, catalogue::KeyStripScreen);
    p.shell.KeyStripShown = true;
  }
}

}  // namespace app
