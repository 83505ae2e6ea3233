// The two listings of the collection on the screen: in full (option 3) and title only
// (option 4), with the listing by title number.
#include <cstdio>

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "listing/internal.h"
#include "listing/listing.h"
#include "platform/cp437.h"
#include "store/store.h"

namespace listing {

namespace key = catalogue::key;
namespace {
inline constexpr int LinesPerPage = 22;

// A number printed alone: a blank for the sign, the digits, a blank.
std::string number_alone(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "% d ", n);
  return text;
}

// The page break of the title lists: a key, then a fresh frame.
void next_list_page(Program& p, int& row) {
  p.screen.print_at(24, 40, p.shell.HitAnyKey + "to continue");
  console::wait_key(p);
  p.screen.clear();
  console::show_screen(p, catalogue::TitleListFrame);
  row = 1;
}

}  // namespace

void list_all_titles(Program& p) {
  choose_listing(p, ListingMenuMode::Normal);
  console::suspend_key_strip(p);
  p.screen.clear();
  console::show_screen(p, catalogue::GeneralFrame);
  p.listing.CallerMode = ListingState::Caller::ListAll;
  console::resume_key_strip(p);
  p.keyboard.disable(key::KeyStrip);
  const bool testing = p.shell.AdultFilter || p.selection.ListingCriterion != 0;
  ScanListing scan;
  scan.scanning_display = [&] {
    p.screen.set_colour(15, 1);
    p.screen.print_at(11, 20, "SCANNING FILES...");
    p.listing.Listed = false;
  };
  scan.prepare = [&] {
    if (p.selection.ListingCriterion == 0) return;
    console::suspend_key_strip(p);
    console::show_screen(p, catalogue::SortingFrame);
    console::resume_key_strip(p);
    p.screen.set_colour(10, 0);
  };
  scan.after_search = [&](int step) {
    if (testing) p.screen.print_at(15, 52, number_alone(step));
  };
  scan.action = [&](int number) {
    p.keyboard.enable(key::KeyStrip);
    p.shell.TitleNumber = number;
    show_title(p);
  };
  scan_titles_in_order(p, scan);
  if (!p.listing.Listed) report_not_found(p);
  p.screen.print_at(15, 27, p.shell.HitAnyKey + "to RETURN to Menu  ");
  console::wait_key(p);
}

void list_all_title_only(Program& p) {
  console::suspend_key_strip(p);
  p.keyboard.disable(key::KeyStrip);
  if (choose_listing(p, ListingMenuMode::TitleOnly) == ListingRequest::ByTitleNumber) {
    list_by_title_number(p);
    return;
  }
  bool begun = false;
  int lines = 0, row = 1;
  ScanListing scan;
  scan.scanning_display = [&] {
    p.screen.set_foreground(15);
    p.screen.print_at(11, 20, "FILE SCAN...");
  };
  scan.prepare = [&] {
    console::show_screen(p, catalogue::SortingFrame);
    p.screen.set_colour(10, 0);
  };
  scan.before_search = [&](int step) {
    if (!begun) p.screen.print_at(15, 55, number_alone(step));
  };
  scan.action = [&](int number) {
    if (!begun) {
      p.screen.set_colour(15, 1);
      console::show_screen(p, catalogue::TitleListFrame);
      begun = true;
    }
    ++row;
    p.screen.print_at(row, 16, "Title #" + four_columns(number) + "  " + p.TitleKeyTable[number]);
    p.listing.Listed = true;
    if (++lines % LinesPerPage == 0) next_list_page(p, row);
  };
  scan.after_step = [&](int step) {
    if (begun) p.screen.print_at(24, 40, "Scanning" + number_alone(step));
  };
  scan_titles_in_order(p, scan);
  if (p.listing.Listed) {
    p.screen.print_at(24, 40, p.shell.HitAnyKey + std::string(11, ' '));
    console::wait_key(p);
    // Row 25 takes the prompt without a line end, so the screen does not scroll.
    p.screen.print_at(25, 25, p.shell.HitAnyKey + "to RETURN to Menu");
  } else {
    report_not_found(p);
    p.screen.print(p.shell.HitAnyKey + "to RETURN to Menu");
  }
  console::wait_key(p);
}

void list_by_title_number(Program& p) {
  p.screen.set_foreground(15);
  int lines = 1, row = 1;
  p.screen.clear();
  console::show_screen(p, catalogue::TitleListFrame);
  for (int n = 1; n <= 1000; ++n) {
    p.keyboard.check_point();
    p.store.read_title(n);
    const store::TitleRecord& title = p.store.title;
    // Only titles in use, as the alphabetical scan counts them: a damaged status is no title.
    if (title.status() != store::InUseMarker) continue;
    // The adult filter promises that such titles are not listed, by number too.
    if (adult_title_hidden(p)) continue;
    ++row;
    const std::string shown(platform::trim_right(title.title()));
    p.screen.print_at(row, 16, "Title # " + four_columns(n) + "   " + shown);
    if (++lines % LinesPerPage == 0) next_list_page(p, row);
  }
  if (lines % LinesPerPage != 0) {
    p.screen.print_at(24, 40, p.shell.HitAnyKey);
    console::wait_key(p);
  }
}

}  // namespace listing
