/*
 * Runs start-up, then the menu in a loop; a device error goes through the trap and back to the
 * menu, while EndProgram leaves the loop.
 */
#include "app/app.h"

namespace app {

void run(Program& p) {
  try {
    try {
      start_up(p);
    } catch (const platform::DeviceError& failure) {
      error_trap(p, failure);
    }
    for (;;) {
      try {
        main_menu(p);
      } catch (const platform::DeviceError& failure) {
        error_trap(p, failure);
      }
    }
  } catch (const platform::EndProgram&) {
  }
}

int close_after_run(Program& p) {
  try {
    p.store.close_all();
  } catch (const platform::DeviceError& failure) {
    // A failure already recorded by end_program is kept.
    if (p.shell.EndFailure == 0) p.shell.EndFailure = failure.number;
  }
  return p.shell.EndFailure;
}

}  // namespace app
