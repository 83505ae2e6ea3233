#pragma once
// Listing and search: the display of one title and menu option 2, which shows one title by
// its number; the alphabetical scan of the title file, the selection of titles by one
// criterion, and the screen listings of options 3 and 4.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "program.h"

namespace listing {

// Menu option 2: asks for a title number and shows that title.
void list_one_title(Program& p);

// Shows title p.shell.TitleNumber, as p.listing.CallerMode asks, and sets p.listing.Listed:
// the television-set page, then the page of its extended description when it has one. F3 and
// F4 are live on both pages, F7 and F8 on the first for a title with purchase details, F9 on
// both for one without; all five are off when it returns. Called from a listing (ListAll) it
// ends on the searching picture; from option 2 (ListOne) it leaves the screen as it is.
void show_title(Program& p);

// Whether the adult filter hides the title in the title buffer: the filter is on and the
// rating code is exactly "NC", "X " or "XX".
bool adult_title_hidden(const Program& p);

// ---- The alphabetical scan ----

// Key order: byte by byte as unsigned codes, a key that begins another coming first.
bool key_before(std::string_view a, std::string_view b);
// Only keys above "!" and below "zz" take part in the alphabetical listings.
bool key_in_range(std::string_view key);

// Fills p.TitleKeyTable 1 to 1000 from the title file: a title in use gets its title without
// trailing blanks, every other slot "zz". Returns the number of titles in use (at most 1000);
// the title buffer is left holding record 1000.
int build_title_keys(Program& p);

// The titles of `keys` (entries 1 to 1000) in visiting order: every key in range, by key and,
// for equal keys, by title number. One stable sort.
std::vector<int> titles_in_order(const std::vector<std::string>& keys);

// The repeated minimum search the sorted order must match, one pass over all keys per call:
// the next title after `previous`, which it then becomes; none at the end. Kept as the
// reference for the order's test and benchmark.
struct PreviousVisit {
  std::optional<std::string> key;  // empty before the first visit
  int number = 0;
};
std::optional<int> next_title_in_order(const std::vector<std::string>& keys,
                                       PreviousVisit& previous);

// What one listing does around the visiting loop; every part may be left empty. `step` counts
// from 1 to the number of titles in use, whether or not a title was found at that step.
struct ScanListing {
  std::function<void()> scanning_display;  // before the keys are built
  std::function<void()> prepare;           // once the keys are built
  std::function<void(int step)> before_search;
  std::function<void(int step)> after_search;
  std::function<void(int number)> action;  // for each accepted title
  std::function<void(int step)> after_step;
  std::function<void()> ending;
};
// The loop the four whole-collection listings share: visits the titles in order, tests each
// with title_selected when the adult filter or a criterion is in force, and acts on those
// accepted.
void scan_titles_in_order(Program& p, const ScanListing& listing);

// ---- Selection criteria ----

enum class ListingMenuMode { Normal, TitleOnly };
enum class ListingRequest { Criterion, ByTitleNumber };
// The listing menu and the prompt of the chosen criterion: sets p.selection. In the title-only
// mode, choice 9 asks for the listing by title number instead.
ListingRequest choose_listing(Program& p, ListingMenuMode mode);
// Whether title `number` meets p.selection and passes the adult filter. May read the title
// record and the title's extended record.
bool title_selected(Program& p, int number);
// What a listing that selected nothing shows; the cursor is left at row 16, column 25.
void report_not_found(Program& p);

// ---- Screen listings ----

void list_all_titles(Program& p);       // option 3
void list_all_title_only(Program& p);   // option 4
void list_by_title_number(Program& p);  // option 4, choice 9

// ---- Printed listings ----

void print_all_titles(Program& p);      // option 5
void print_all_title_only(Program& p);  // option 6

}  // namespace listing
