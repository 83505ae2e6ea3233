#include <chrono>

#include "app/app.h"
#include "app/internal.h"
#include "console/console.h"
#include "entry/entry.h"
#include "help/help.h"
#include "ledger/commands.h"
#include "printing/printing.h"

namespace app {
namespace {

void bind_handlers(Program& p) {
  auto& keyboard = p.keyboard;
  keyboard.bind(1, [&p] { end_program(p); });
  keyboard.bind(2, [&p] { toggle_key_strip(p); });
  keyboard.bind(3, [&p] { printing::print_title_label(p); });
  keyboard.bind(4, [&p] { printing::print_index_card(p); });
  keyboard.bind(6, [&p] { set_adult_filter(p); });
  keyboard.bind(7, [&p] { entry::show_purchase_details(p); });
  keyboard.bind(8, [&p] {
    entry::change_last_viewed(p);
    // The new date is in the purchase file; the ledger adds it as a viewing.
    ledger::title_viewed(p.store.directory(), p.shell.TitleNumber, p.store.title,
                         p.store.purchase.last_viewed());
  });
  keyboard.bind(9, [&p] { entry::add_purchase_details(p); });
  keyboard.bind(10, [&p] { help::show_instructions(p); });
  // While a finished printout is watched, the screen stands as the operation goes on from, and
  // only F1 works.
  p.printer.set_between_looks([&p] { p.keyboard.check_point_only(1); });
}

}  // namespace

void start_up(Program& p) {
  bind_handlers(p);
  p.shell.HitAnyKey = "Hit any key ";
  p.shell.random.seed(
      static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));

  p.screen.set_mode(40);
  p.shell.FirstMenu = true;
  p.screen.hold();
  p.screen.set_colour(15, 1);
  p.screen.clear();
  p.shell.AdultFilter = false;
  draw_title_picture(p.screen);
  p.screen.release();
  run_title_animation(p);

  p.keyboard.enable(1);
  p.screen.set_mode(80);
  p.shell.KeyStripShown = false;
  p.keyboard.enable(10);

  p.store.open_all();
}

}  // namespace app
