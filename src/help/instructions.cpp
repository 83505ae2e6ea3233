#include <algorithm>
#include <string>

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "help/help.h"

namespace help {

namespace key = catalogue::key;
namespace {

using platform::trap::PageDown;
using platform::trap::PageUp;
constexpr console::ScreenId Introduction[3] = {catalogue::Introduction1, catalogue::Introduction2,
                                               catalogue::Introduction3};

constexpr int HelpPages = 14;
constexpr int LinesPerPage = 19;
// Lines 134 and 211 fall between two pages.
constexpr int FirstLineOfPage[HelpPages] = {1,   20,  39,  58,  77,  96,  115,
                                            135, 154, 173, 192, 212, 231, 250};

constexpr int PrintedPages = 10;
constexpr int LinesPerSheet = 66;
constexpr int TextLinesPerSheet = 26;

// A number as the PC prints one without a format: a blank for the plus sign, a trailing blank.
std::string signed_form(int number) {
  return (number < 0 ? "" : " ") + std::to_string(number) + " ";
}

void previous_help_page(Program& p) {
  p.help.page = std::max(p.help.page - 1, 1);
  p.help.page_key_pressed = true;
}

void next_help_page(Program& p) {
  p.help.page = std::min(p.help.page + 1, HelpPages);
  p.help.page_key_pressed = true;
}

void draw_help_page(Program& p) {
  p.screen.clear();
  console::show_screen(p, catalogue::InstructionsFrame);
  p.help.page = std::clamp(p.help.page, 1, HelpPages);
  p.screen.set_colour(14, 1);
  if (p.help.page != 1) p.screen.print_at(22, 7, "Page Down - Previous");
  if (p.help.page != HelpPages) p.screen.print_at(22, 30, "Page Up - Next");
  p.screen.print_at(22, 50, "Esc - Return to Main Menu");
  p.screen.set_foreground(15);
  p.screen.print_at(2, 68, "page" + signed_form(p.help.page));
  int first = FirstLineOfPage[p.help.page - 1];
  for (int i = 0; i < LinesPerPage; ++i) p.screen.print_at(i + 3, 8, help_line(first + i));
}

// Pages until Escape; every other key is taken here and dropped, so none reaches the menu.
void page_through_help(Program& p) {
  for (;;) {
    // Cleared before the page is drawn: a page key taken meanwhile turns the page again.
    p.help.page_key_pressed = false;
    draw_help_page(p);
    for (;;) {
      auto key = p.keyboard.wait_key_until([&p] { return p.help.page_key_pressed; });
      if (!key) break;
      if (*key == platform::keys::Escape) return;
    }
  }
}

void leave_viewer(Program& p) {
  p.screen.clear();
  console::show_screen(p, catalogue::MenuScreen);
  p.keyboard.disable(PageDown);
  p.keyboard.disable(PageUp);
  p.help.page = 0;
  p.keyboard.enable(key::KeyStrip);
  p.keyboard.enable(key::End);
  if (!p.shell.AdultFilter) p.keyboard.enable(key::AdultFilter);
  console::resume_key_strip(p);
}

// One sheet of 66 lines: two empty lines, the page number, an empty line, the heading, two
// empty lines, 26 text lines each after an empty line, and empty lines to the end.
void print_sheet(Program& p, int sheet, int& next_line) {
  platform::LinePrinter& printer = p.printer;
  printer.end_line();
  printer.end_line();
  printer.tab(65);
  printer.print("Page" + signed_form(sheet));
  printer.end_line();
  printer.end_line();
  printer.tab(30);
  printer.print("REELCHRONICLE INSTRUCTIONS");
  printer.end_line();
  printer.end_line();
  printer.end_line();
  for (int i = 0; i < TextLinesPerSheet; ++i) {
    printer.end_line();
    printer.tab(7);
    printer.print(help_line(next_line++));
    printer.end_line();
  }
  for (int line = 8 + 2 * TextLinesPerSheet; line <= LinesPerSheet; ++line) printer.end_line();
}

}  // namespace

void show_instructions(Program& p) {
  platform::Keyboard& keyboard = p.keyboard;
  console::suspend_key_strip(p);
  keyboard.disable(key::KeyStrip);
  keyboard.disable(key::AdultFilter);
  p.help.page_key_pressed = false;

  p.screen.set_colour(15, 0);
  p.screen.clear();
  console::show_screen(p, Introduction[0]);
  keyboard.bind(key::PrintInstructions, [&p] { print_instructions(p); });
  keyboard.bind(PageDown, [&p] { previous_help_page(p); });
  keyboard.bind(PageUp, [&p] { next_help_page(p); });
  console::wait_key(p);
  p.screen.clear();
  console::show_screen(p, Introduction[1]);
  console::wait_key(p);

  keyboard.enable(key::PrintInstructions);
  p.screen.clear();
  console::show_screen(p, Introduction[2]);
  console::wait_key(p);
  keyboard.enable(PageDown);
  keyboard.enable(PageUp);
  keyboard.disable(key::PrintInstructions);

  if (p.help.printed) {
    p.help.printed = false;
  } else {
    page_through_help(p);
  }
  leave_viewer(p);
}

void print_instructions(Program& p) {
  console::beep(p);
  p.screen.clear();
  p.screen.set_colour(15, 1);
  console::show_screen(p, catalogue::ReelFrame);
  p.screen.print_at(9, 25, p.shell.HitAnyKey + "TO PRINT INSTRUCTIONS.");
  p.screen.print_at(12, 28, "MAKE CERTAIN PRINTER IS ON.");
  console::wait_key(p);

  p.keyboard.disable(key::PrintInstructions);
  p.screen.print_at(9, 25, "      PRINTING INSTRUCTIONS        ");
  p.screen.print_at(12, 28, std::string(27, ' '));
  // The message is on the screen before the first line goes out.
  p.keyboard.check_point();
  int next_line = 1;
  for (int sheet = 1; sheet <= PrintedPages; ++sheet) {
    print_sheet(p, sheet, next_line);
    p.keyboard.check_point();
  }
  // The ten sheets are one job, so a queue keeps them together in order.
  p.printer.end_job();

  p.help.printed = true;
  p.screen.print_at(9, 25, p.shell.HitAnyKey + "TO CONTINUE        ");
  // F2 stays off until the viewer is left: its strip would paste old rows over this frame.
  p.keyboard.enable(key::End);
}

}  // namespace help
