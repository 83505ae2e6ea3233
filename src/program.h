#pragma once
// The run-wide state of the program, handed by reference to every operation.
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/record_file.h"
#include "platform/speaker.h"
#include "platform/text_screen.h"
#include "store/store.h"

// The PC as the program sees it.
struct Machine {
  platform::TextScreen& screen;
  platform::Keyboard& keyboard;
  platform::Speaker& speaker;
  platform::LinePrinter& printer;
  platform::FileSystem& files;
  std::string directory;  // where the data files live
};

// The shared input state of the field editor family.
struct InputState {
  platform::Key LastKey;
  std::string FieldText;
  int FieldPos = 0;
  int MenuChoice = 0;
  std::string DateResult;
  int DateRowBase = 0;
};

// Run-wide variables of the application shell.
struct ShellState {
  bool FirstMenu = true;
  bool AdultFilter = false;
  bool KeyStripShown = false;
  int TitleNumber = 0;
  std::string HitAnyKey = "Hit any key ";
  int EndFailure = 0;  // the error of the flush or close as the program ended, 0 for none
  std::mt19937 random;
};

// The instructions viewer and its printout.
struct HelpState {
  int page = 0;  // 1 to 14 on the help pages, 0 outside them
  bool page_key_pressed = false;
  bool printed = false;  // F5 printed them on the third introduction page
};

// The title display, shared by option 2 and the listings that show titles through it.
struct ListingState {
  // Who called show_title, which decides how the screen is left after the title.
  enum class Caller { ListOne = 1, ListAll = 2 };
  Caller CallerMode = Caller::ListOne;
  bool Listed = false;         // set by show_title; the listings read it at their end
  bool details_shown = false;  // the F7 window is on the screen
};

// Which titles the current listing shows, as its listing menu chose them.
struct SelectionState {
  std::int16_t ListingCriterion = 0;  // 0 all titles, 1 to 9 one criterion
  std::string SearchKey;
};

struct Program {
  explicit Program(Machine machine)
      : screen(machine.screen),
        keyboard(machine.keyboard),
        speaker(machine.speaker),
        printer(machine.printer),
        store(machine.files, machine.directory),
        TitleKeyTable(1002) {
    // The writes made between two waits for a key are one step, whole or not at all.
    keyboard.on_wait([this] { store.commit(); });
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  platform::TextScreen& screen;
  platform::Keyboard& keyboard;
  platform::Speaker& speaker;
  platform::LinePrinter& printer;

  store::Store store;
  InputState input;
  ShellState shell;
  HelpState help;
  ListingState listing;
  std::array<platform::Cell, 2001> SaveBuffer{};
  std::vector<std::string> TitleKeyTable;
  SelectionState selection;
};
