#include "app/app.h"
#include "catalogue/catalogue.h"
#include "console/console.h"

namespace app {
namespace {

// Held for the length of the trap: no function key interrupts the warning.
struct TrapsHeld {
  platform::Keyboard& keyboard;
  explicit TrapsHeld(platform::Keyboard& k) : keyboard(k) { keyboard.hold_traps(true); }
  ~TrapsHeld() { keyboard.hold_traps(false); }
};

}  // namespace

void error_trap(Program& p, const platform::DeviceError& failure) {
  TrapsHeld held(p.keyboard);
  // The step the failure cut off is undone whole; when even that fails, its journal stays on
  // the disk and the next step or start puts the files back first.
  try {
    p.store.roll_back();
  } catch (const platform::DeviceError&) {
  }
  // Whatever was being printed is abandoned: a queued job must not come out later by surprise.
  p.printer.abort_job();
  p.screen.set_background(4);
  p.screen.clear();
  console::show_screen(p, catalogue::ErrorWarning);
  console::beep(p);
  if (platform::is_printer_not_answering(failure.number)) {
    p.screen.set_colour(14, 4);
    p.screen.print_at(13, 17, "The Printer is not responding. Check that it is on.");
    p.screen.print_at(15, 15, "If it is then there is a fault with the connections.");
    p.screen.print_at(17, 13, "      You are being returned to the program.             ");
  }
  console::pause(p, console::Pause::Count85000);
  console::beep(p);
  p.screen.set_colour(15, 1);
}

}  // namespace app
