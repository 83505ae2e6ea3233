#include <chrono>

#include "app/app.h"
#include "app/internal.h"
#include "catalogue/catalogue.h"
#include "entry/entry.h"
#include "help/help.h"
#include "ledger/commands.h"
#include "printing/printing.h"

namespace app {

namespace key = catalogue::key;
namespace {

void bind_handlers(Program& p) {
  auto& keyboard = p.keyboard;
  // Every key but F1 opens a window or redraws the screen: an open window holds it.
  constexpr auto Held = platform::Keyboard::InWindow::Held;
  keyboard.bind(key::End, [&p] { end_program(p); });
  keyboard.bind(
      key::KeyStrip, [&p] { toggle_key_strip(p); }, Held);
  keyboard.bind(
      key::TitleLabel, [&p] { printing::print_title_label(p); }, Held);
  keyboard.bind(
      key::IndexCard, [&p] { printing::print_index_card(p); }, Held);
  keyboard.bind(
      key::AdultFilter, [&p] { set_adult_filter(p); }, Held);
  keyboard.bind(
      key::ShowPurchase, [&p] { entry::show_purchase_details(p); }, Held);
  keyboard.bind(
      key::ChangeViewed,
      [&p] {
        entry::change_last_viewed(p);
        // Once the new date stands in the purchase file, the ledger adds it as a viewing.
        p.store.commit();
        ledger::title_viewed(p.store.directory(), p.shell.TitleNumber, p.store.title,
                             p.store.purchase.last_viewed());
      },
      Held);
  keyboard.bind(
      key::AddPurchase, [&p] { entry::add_purchase_details(p); }, Held);
  keyboard.bind(
      key::Instructions, [&p] { help::show_instructions(p); }, Held);
  // While a finished printout is watched, the screen stands as the operation goes on from, and
  // only F1 works.
  p.printer.set_between_looks([&p] { p.keyboard.check_point_only(key::End); });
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

  p.keyboard.enable(key::End);
  p.screen.set_mode(80);
  p.shell.KeyStripShown = false;
  p.keyboard.enable(key::Instructions);

  p.store.open_all();
}

}  // namespace app
