#pragma once
// The application shell: start-up and the title screen, the main menu and its dispatch, the
// end of the program, the adult-title filter and the error trap.
#include "platform/errors.h"
#include "program.h"

namespace app {

// Start-up once, then the main menu until the program ends.
void run(Program& p);
// Closes the files after the run (the end of a replay leaves them open; F1 and 0 have closed
// them). Returns the error number of a flush or close that failed as the program ended, else 0.
int close_after_run(Program& p);

void start_up(Program& p);
// One entry of the main menu: its picture, one digit, the chosen operation.
void main_menu(Program& p);
[[noreturn]] void end_program(Program& p);
void toggle_key_strip(Program& p);
void set_adult_filter(Program& p);
// Menu option 9: after a confirming Y, the reset of every file.
void reset_all_files(Program& p);
void error_trap(Program& p, const platform::DeviceError& failure);

}  // namespace app
