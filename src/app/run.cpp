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

}  // namespace app
