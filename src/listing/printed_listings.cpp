// The two listings of the collection on the printer: in full (option 5) and title only
// (option 6). Pages of 66 lines are made by counting lines; no form feed is ever sent.
#include "catalogue/catalogue.h"
#include "console/console.h"
#include "listing/internal.h"
#include "listing/listing.h"
#include "platform/cp437.h"

namespace listing {
namespace {
inline constexpr int PageLines = 66;

void empty_lines(platform::LinePrinter& printer, int count) {
  for (int i = 0; i < count; ++i) printer.end_line();
}

// The extended description under an entry: the table's two columns of five rows, or the
// paragraph's four rows of 50. Returns the lines printed.
int print_extended(Program& p, const store::TitleRecord& title) {
  if (!title.has_extended_description()) return 0;
  const int form = title.extended_form();
  p.store.read_extended(title.extended_record_number());
  const std::string text = p.store.extended.text();
  platform::LinePrinter& printer = p.printer;
  if (form == 1) {
    for (std::size_t k = 0; k < 5; ++k) {
      printer.tab(5);
      printer.print(text.substr(20 * k, 20));
      printer.next_zone();
      printer.print(text.substr(100 + 20 * k, 20));
      printer.end_line();
    }
    return 5;
  }
  for (std::size_t k = 0; k < 4; ++k) {
    printer.tab(6);
    printer.print(text.substr(50 * k, 50));
    printer.end_line();
  }
  return 4;
}

// Option 5's entry of title `n`, read into the title buffer. Returns the lines printed.
int print_full_entry(Program& p, int n) {
  const store::TitleRecord& title = p.store.title;
  platform::LinePrinter& printer = p.printer;
  printer.tab(2);
  printer.print("# " + four_columns(n));
  printer.tab(20);
  printer.print(catalogue::classification_name(title.classification()));
  printer.tab(35);
  printer.print(title.running_time() + " min");
  printer.tab(44);
  printer.print(catalogue::medium_name(title.medium()));
  printer.tab(58);
  printer.print(catalogue::chroma_printed(title.chroma()));
  printer.tab(69);
  printer.print(catalogue::rating_name(title.rating()));
  printer.end_line();

  printer.print(platform::trim_right(title.title()));
  if (title.counter_index() != "0000") {
    printer.tab(52);
    printer.print("Counter/Index: " + title.counter_index());
  }
  printer.end_line();

  printer.tab(2);
  printer.print("19" + title.year());
  printer.tab(10);
  printer.print(platform::trim_right(title.artist()));
  printer.tab(50);
  printer.print(platform::trim_right(catalogue::sound_name(title.sound())));
  printer.end_line();

  // Centred by its length; an empty one leaves a line of 39 blanks.
  const std::string description(platform::trim_right(title.short_description()));
  printer.tab((80 - static_cast<int>(description.size())) / 2);
  printer.print(description);
  printer.end_line();

  int lines = 4 + print_extended(p, title);
  printer.end_line();
  return lines + 1;
}

void print_title_line(Program& p, int n) {
  p.printer.tab(8);
  p.printer.print("# " + four_columns(n) + "   " + p.store.title.title());
  p.printer.end_line();
}

enum class Layout { Full, TitleOnly };

void print_listing(Program& p, Layout layout) {
  choose_listing(p, ListingMenuMode::Normal);
  console::show_screen(p, catalogue::GeneralFrame);
  p.screen.set_foreground(31);
  p.screen.print_at(12, 14, "TURN PRINTER ON");
  p.screen.set_foreground(15);
  p.screen.print_at(15, 20, "SCANNING FILES...");

  int lines = 0;
  ScanListing scan;
  scan.prepare = [&] {
    p.listing.Listed = false;
    lines = 0;
  };
  scan.after_search = [&](int step) {
    p.screen.print_at(15, 39, " " + std::to_string(step) + " ");
  };
  scan.action = [&](int n) {
    // The buffer may hold another title (the last key read, or none tested): each entry
    // prints its own record.
    p.store.read_title(n);
    p.listing.Listed = true;
    if (layout == Layout::Full) {
      lines += print_full_entry(p, n);
      if (lines > 52) {
        empty_lines(p.printer, PageLines - lines);
        lines = 0;
      }
    } else {
      print_title_line(p, n);
      if (++lines == 60) {
        empty_lines(p.printer, 6);
        lines = 0;
      }
    }
  };
  scan_titles_in_order(p, scan);
  // The job is finished before the prompt: a printer that fails now goes to the trap instead.
  p.printer.end_job();

  if (!p.listing.Listed) report_not_found(p);
  p.screen.print_at(15, 20, p.shell.HitAnyKey + "to RETURN to MENU");
  console::wait_key(p);
}

}  // namespace

void print_all_titles(Program& p) {
  print_listing(p, Layout::Full);
}

void print_all_title_only(Program& p) {
  print_listing(p, Layout::TitleOnly);
}

}  // namespace listing
