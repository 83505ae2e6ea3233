#include "app/app.h"
#include "console/console.h"

namespace app {

void set_adult_filter(Program& p) {
  constexpr console::ScreenId FilterWindow = 18;
  console::suspend_key_strip(p);
  console::open_window(p, FilterWindow);
  p.speaker.play("MB  T188 E4 B8 O4 C4 E8 C4 O3");
  console::pause(p, console::Pause::Count85000);
  console::restore_window(p, FilterWindow);
  p.keyboard.disable(6);
  p.shell.AdultFilter = true;
  console::resume_key_strip(p);
}

}  // namespace app
