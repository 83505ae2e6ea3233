/*
 * Asks for a key in the printer window and, if it is the space bar, sends the current title to the
 * line printer as a label or a card. Another key prints nothing and just closes the window. Both
 * handlers suspend the key strip first and resume it on the way out, and end the print job only
 * after the window is closed.
 */
#include "catalogue/catalogue.h"
#include "console/console.h"
#include "printing/printing.h"

namespace printing {
namespace {

bool space_pressed(const Program& p) {
  return p.input.LastKey == " ";
}

// Back to the title display's colours, the window closed.
void close_window(Program& p) {
  p.screen.set_colour(10, 0);
  console::restore_window(p, catalogue::PrinterWindow);
}

void print_line(platform::LinePrinter& printer, const std::string& text) {
  printer.print(text);
  printer.end_line();
}

void print_card(Program& p) {
  const store::TitleRecord& title = p.store.title;
  platform::LinePrinter& printer = p.printer;
  printer.end_line();
  print_line(printer, title.title());
  printer.end_line();

  printer.tab(3);
  printer.print(catalogue::classification_name(title.classification()));
  printer.tab(20);
  printer.print("\"" + catalogue::rating_name(title.rating()) + "\"");
  printer.tab(33);
  print_line(printer, " 19" + title.year());

  printer.print(title.artist());
  printer.tab(32);
  print_line(printer, catalogue::chroma_name(title.chroma()));

  printer.print(catalogue::medium_name(title.medium()));
  printer.tab(14);
  printer.print(title.running_time() + " min  ");
  // A sound not entered is left out, but its line still ends, so the card stays thirteen lines
  // long.
  if (catalogue::sound_entered(title.sound())) printer.print(catalogue::sound_name(title.sound()));
  printer.end_line();
  printer.end_line();

  std::string description = title.short_description();
  // A break at 35 puts characters 1 to 35 on the first line, blank included, and the rest on the
  // second.
  auto split = static_cast<std::size_t>(description_break(description));
  print_line(printer, description.substr(0, split));
  print_line(printer, description.substr(split));
  printer.end_line();

  printer.tab(2);
  print_line(printer, " " + std::to_string(p.shell.TitleNumber) + " ");
  printer.end_line();
  printer.end_line();
}

}  // namespace

// Positions count from 1, so position 40 is index 39 and the text must have at least 40
// characters. Searching downwards makes the first line as long as it can be: blanks at 33 and 38
// give 38. Without a blank the result is 29, which may split a word.
int description_break(const std::string& short_description) {
  for (int position = 40; position >= 30; --position)
    if (short_description[static_cast<std::size_t>(position - 1)] == ' ') return position;
  return 29;
}

void print_title_label(Program& p) {
  console::suspend_key_strip(p);
  console::open_window(p, catalogue::PrinterWindow);
  // Black on the window's green, steady, over the window's own heading.
  p.screen.set_colour(0, 2);
  p.screen.print_at(12, 33, "Title Label");
  console::wait_key(p);
  // Asked once and kept, so both tests below go by the same answer.
  bool printed = space_pressed(p);
  if (printed) {
    p.printer.end_line();
    p.printer.tab(3);
    print_line(p.printer, p.store.title.title());
  }
  console::beep(p);
  close_window(p);
  // The job is watched over the title display it goes back to.
  if (printed) {
    p.printer.end_job();
    console::wait_key(p);
  }
  console::resume_key_strip(p);
}

void print_index_card(Program& p) {
  console::suspend_key_strip(p);
  console::open_window(p, catalogue::PrinterWindow);
  console::wait_key(p);
  if (!space_pressed(p)) {
    console::beep(p);
    close_window(p);
    console::resume_key_strip(p);
    return;
  }
  print_card(p);
  console::beep(p);
  close_window(p);
  p.printer.end_job();
  console::wait_key(p);
  console::resume_key_strip(p);
}

}  // namespace printing
