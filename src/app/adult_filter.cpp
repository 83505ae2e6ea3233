/*
 * Shows the filter window briefly, then sets the flag that keeps the menu from enabling this key
 * again.
 */
#include "app/app.h"
#include "catalogue/catalogue.h"
#include "console/console.h"

namespace app {

namespace key = catalogue::key;

void set_adult_filter(Program& p) {
  // The strip shares the window's save area, so it comes off first.
  console::suspend_key_strip(p);
  console::open_window(p, catalogue::AdultFilterWindow);
  p.speaker.play("MB  T188 E4 B8 O4 C4 E8 C4 O3");
  console::pause(p, console::Pause::Count85000);
  console::restore_window(p, catalogue::AdultFilterWindow);
  p.keyboard.disable(key::AdultFilter);
  p.shell.AdultFilter = true;
  console::resume_key_strip(p);
}

}  // namespace app
